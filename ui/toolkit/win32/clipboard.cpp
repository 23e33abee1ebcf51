// The clipboard: the block is a movable global memory block, handed over as CF_TEXT; the
// same text goes along as CF_UNICODETEXT, converted from Windows-1252 here, so that every
// program pastes the right characters whatever the system's code page. CF_LOCALE names a
// locale whose ANSI code page is 1252, for programs that read CF_TEXT themselves.
#include "clipboard.h"

#include <cstring>

#include "platform.h"
#include "utf16_text.h"
#include "wide_text.h"
#include "wnd.h"

struct CClipboardBlock::Memory {
    HGLOBAL handle = nullptr;  // null once handed over
    char* bytes = nullptr;     // locked while the block is ours
    std::size_t size = 0;
};

namespace {

bool clipboardOpen = false;

// English (United States), whose ANSI code page is 1252.
constexpr LCID LOCALE_OF_TEXT = 0x0409;

HGLOBAL globalCopy(const void* data, std::size_t size) {
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, size);
    if (handle == nullptr) {
        return nullptr;
    }
    void* target = GlobalLock(handle);
    if (target == nullptr) {
        GlobalFree(handle);
        return nullptr;
    }
    std::memcpy(target, data, size);
    GlobalUnlock(handle);
    return handle;
}

void setData(UINT format, HGLOBAL handle) {
    if (handle != nullptr && SetClipboardData(format, handle) == nullptr) {
        GlobalFree(handle);
    }
}

}  // namespace

CClipboardBlock::CClipboardBlock(std::unique_ptr<Memory> memory) : memory_(std::move(memory)) {}

CClipboardBlock::~CClipboardBlock() {
    if (memory_ != nullptr && memory_->handle != nullptr) {
        GlobalUnlock(memory_->handle);
        GlobalFree(memory_->handle);
    }
}

std::unique_ptr<CClipboardBlock> CClipboardBlock::Allocate(std::size_t size) {
    auto memory = std::make_unique<Memory>();
    memory->handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (memory->handle == nullptr) {
        return nullptr;
    }
    memory->bytes = static_cast<char*>(GlobalLock(memory->handle));
    if (memory->bytes == nullptr) {
        GlobalFree(memory->handle);
        return nullptr;
    }
    memory->size = size;
    return std::unique_ptr<CClipboardBlock>(new CClipboardBlock(std::move(memory)));
}

char* CClipboardBlock::Data() {
    return memory_->bytes;
}

std::size_t CClipboardBlock::Size() const {
    return memory_->size;
}

bool CClipboard::Open(CWnd* owner) {
    if (clipboardOpen || !OpenClipboard(owner != nullptr ? owner->GetSafeHwnd() : nullptr)) {
        return false;
    }
    clipboardOpen = true;
    return true;
}

bool CClipboard::Empty() {
    return clipboardOpen && EmptyClipboard() != FALSE;
}

bool CClipboard::SetText(std::unique_ptr<CClipboardBlock> block) {
    if (!clipboardOpen || block == nullptr) {
        return false;
    }
    CClipboardBlock::Memory& memory = *block->memory_;
    const void* nul = std::memchr(memory.bytes, '\0', memory.size);
    const std::size_t length =
        nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - memory.bytes)
                       : memory.size;
    std::wstring wide = toWide(std::string_view(memory.bytes, length));

    GlobalUnlock(memory.handle);
    if (SetClipboardData(CF_TEXT, memory.handle) == nullptr) {
        return false;  // the block's destructor frees it
    }
    memory.handle = nullptr;  // the clipboard's now
    setData(CF_UNICODETEXT, globalCopy(wide.c_str(), (wide.size() + 1) * sizeof(wchar_t)));
    setData(CF_LOCALE, globalCopy(&LOCALE_OF_TEXT, sizeof LOCALE_OF_TEXT));
    return true;
}

bool CClipboard::GetText(std::string& text) {
    text.clear();
    if (!clipboardOpen) {
        return false;
    }
    HANDLE handle = GetClipboardData(CF_UNICODETEXT);
    if (handle == nullptr) {
        return true;
    }
    if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(handle))) {
        text = toCp1252(wide);
        GlobalUnlock(handle);
    }
    return true;
}

bool CClipboard::Close() {
    if (!clipboardOpen) {
        return false;
    }
    clipboardOpen = false;
    return CloseClipboard() != FALSE;
}

// Windows has no primary selection: both read the clipboard.
std::string ReadDesktopText(DesktopText) {
    std::string text;
    // Another program may hold the clipboard open for a moment; a few tries wait it out.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (OpenClipboard(nullptr)) {
            if (HANDLE handle = GetClipboardData(CF_UNICODETEXT)) {
                if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(handle))) {
                    text = utf16::narrow(wide);
                    GlobalUnlock(handle);
                }
            }
            CloseClipboard();
            break;
        }
        Sleep(10);
    }
    return text;
}
