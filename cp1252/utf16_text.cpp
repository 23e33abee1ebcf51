/*
 * Both directions call the Windows converter twice, first without a buffer to learn the length,
 * then to fill a string of exactly that length. Lengths are always passed explicitly, so embedded
 * NULs are converted like any other character and no terminator is counted.
 */
#include "utf16_text.h"

#include <windows.h>

#include <climits>

namespace utf16 {

bool widen(std::string_view utf8, std::wstring& out) {
    out.clear();
    // MultiByteToWideChar fails on a count of 0, so empty text has to succeed before the call.
    if (utf8.empty()) {
        return true;
    }
    if (utf8.size() > static_cast<std::size_t>(INT_MAX)) {
        return false;
    }
    const int size = static_cast<int>(utf8.size());
    const int length =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (length <= 0) {
        return false;
    }
    out.resize(static_cast<std::size_t>(length));
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, out.data(), length);
    return true;
}

std::string narrow(std::wstring_view utf16) {
    // Overlong text gives the same empty result as empty text.
    if (utf16.empty() || utf16.size() > static_cast<std::size_t>(INT_MAX)) {
        return {};
    }
    const int size = static_cast<int>(utf16.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) {
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, out.data(), length, nullptr, nullptr);
    }
    return out;
}

}  // namespace utf16
