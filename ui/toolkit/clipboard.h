// The clipboard, for handing over 8-bit text.
//
// The text travels in a fixed block that the caller allocates and fills; SetText hands the
// block over, and from then on the clipboard owns it. Every step may fail.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>

class CWnd;

class CClipboardBlock {
  public:
    // A zeroed block of size bytes; nullptr when there is no memory for it.
    static std::unique_ptr<CClipboardBlock> Allocate(std::size_t size);

    char* Data() { return bytes_.get(); }
    std::size_t Size() const { return size_; }

  private:
    CClipboardBlock(std::unique_ptr<char[]> bytes, std::size_t size)
        : bytes_(std::move(bytes)), size_(size) {}

    std::unique_ptr<char[]> bytes_;
    std::size_t size_;
};

class CClipboard {
  public:
    // Opens the clipboard for owner; false when it is open already.
    static bool Open(CWnd* owner);
    // Empties the clipboard; false unless it is open.
    static bool Empty();
    // Puts the block's text (up to its first NUL) on the clipboard; false unless it is open.
    static bool SetText(std::unique_ptr<CClipboardBlock> block);
    static bool Close();
};
