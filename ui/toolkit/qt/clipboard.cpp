#include "clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <cstring>
#include <new>

#include "application.h"
#include "text_codec.h"

// In Qt a block is plain memory; the text is copied out when it is handed over.
struct CClipboardBlock::Memory {
    std::unique_ptr<char[]> bytes;
    std::size_t size;
};

namespace {

bool clipboardOpen = false;

}  // namespace

CClipboardBlock::CClipboardBlock(std::unique_ptr<Memory> memory) : memory_(std::move(memory)) {}

CClipboardBlock::~CClipboardBlock() = default;

std::unique_ptr<CClipboardBlock> CClipboardBlock::Allocate(std::size_t size) {
    // The trailing () zeroes the bytes, so text shorter than the block is terminated even if the
    // writer adds no NUL. With nothrow, running out of memory gives a null result instead of an
    // exception.
    std::unique_ptr<char[]> bytes(new (std::nothrow) char[size]());
    if (bytes == nullptr) {
        return nullptr;
    }
    std::unique_ptr<Memory> memory(new (std::nothrow) Memory{std::move(bytes), size});
    if (memory == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<CClipboardBlock>(new (std::nothrow) CClipboardBlock(std::move(memory)));
}

char* CClipboardBlock::Data() {
    return memory_->bytes.get();
}

std::size_t CClipboardBlock::Size() const {
    return memory_->size;
}

bool CClipboard::Open(CWnd*) {
    qt_backend::ensureApplication();
    // A second Open before Close fails, whichever window asks; the window argument is not used.
    if (clipboardOpen || QGuiApplication::clipboard() == nullptr) {
        return false;
    }
    clipboardOpen = true;
    return true;
}

bool CClipboard::Empty() {
    if (!clipboardOpen) {
        return false;
    }
    QGuiApplication::clipboard()->clear();
    return true;
}

bool CClipboard::SetText(std::unique_ptr<CClipboardBlock> block) {
    // The block was taken by value, so it is freed on return even when the call fails.
    if (!clipboardOpen || block == nullptr) {
        return false;
    }
    const char* data = block->Data();
    // The text ends at the first NUL, or at the block's end if it has none: "abc" in a block of 10
    // bytes gives length 3.
    const void* nul = std::memchr(data, '\0', block->Size());
    const std::size_t length = nul != nullptr
                                   ? static_cast<std::size_t>(static_cast<const char*>(nul) - data)
                                   : block->Size();
    QGuiApplication::clipboard()->setText(toQString(std::string_view(data, length)));
    return true;
}

bool CClipboard::GetText(std::string& text) {
    // Cleared before the check, so a failed call leaves an empty string and not the caller's old
    // text.
    text.clear();
    if (!clipboardOpen) {
        return false;
    }
    text = toCp1252(QGuiApplication::clipboard()->text());
    return true;
}

bool CClipboard::Close() {
    if (!clipboardOpen) {
        return false;
    }
    clipboardOpen = false;
    return true;
}

std::string ReadDesktopText(DesktopText which) {
    qt_backend::ensureApplication();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        return {};
    }
    const QClipboard::Mode mode = which == DesktopText::Selection && clipboard->supportsSelection()
                                      ? QClipboard::Selection
                                      : QClipboard::Clipboard;
    return clipboard->text(mode).toStdString();
}
