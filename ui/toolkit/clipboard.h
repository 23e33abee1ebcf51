// The clipboard, for handing over 8-bit text.
//
// The text travels in a fixed block that the caller allocates and fills; SetText hands the
// block over, and from then on the clipboard owns it. Every step may fail.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

class CWnd;

class CClipboardBlock {
  public:
    // A zeroed block of size bytes; nullptr when there is no memory for it.
    static std::unique_ptr<CClipboardBlock> Allocate(std::size_t size);
    ~CClipboardBlock();
    CClipboardBlock(const CClipboardBlock&) = delete;
    CClipboardBlock& operator=(const CClipboardBlock&) = delete;

    char* Data();
    std::size_t Size() const;

  private:
    struct Memory;  // the backend's storage for a block
    explicit CClipboardBlock(std::unique_ptr<Memory> memory);

    std::unique_ptr<Memory> memory_;
    friend class CClipboard;
};

class CClipboard {
  public:
    // Opens the clipboard for owner; false when it is open already.
    static bool Open(CWnd* owner);
    // Empties the clipboard; false unless it is open.
    static bool Empty();
    // Puts the block's text (up to its first NUL) on the clipboard; false unless it is open.
    static bool SetText(std::unique_ptr<CClipboardBlock> block);
    // Reads the clipboard's text as 8-bit text; false, with text emptied, unless it is open.
    static bool GetText(std::string& text);
    static bool Close();
};

// Which of the desktop's texts ReadDesktopText reads: the clipboard, or the primary selection
// (the text last selected, on X11 and Wayland; where the platform has none, the clipboard).
enum class DesktopText { Clipboard, Selection };

// The desktop's text as UTF-8, read without opening the clipboard for the program; empty when
// it holds no text or cannot be read.
std::string ReadDesktopText(DesktopText which);
