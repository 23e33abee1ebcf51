// The user's settings on Windows: REG_SZ values of HKEY_CURRENT_USER\Software\<application>,
// as the platform's own programs keep theirs.
#include <vector>

#include "backend.h"
#include "utf16_text.h"

namespace {

// Null counts as an empty name, and an empty name gives an empty path, which both callers refuse,
// so that no value is read from or written to the Software key itself.
std::wstring keyPath(const char* application) {
    std::wstring name;
    utf16::widen(application != nullptr ? application : "", name);
    return name.empty() ? name : L"Software\\" + name;
}

}  // namespace

bool backend::readProfileString(const char* application, const char* name, std::string& value) {
    std::wstring wideName;
    const std::wstring path = keyPath(application);
    if (path.empty() || !utf16::widen(name, wideName)) {
        return false;
    }
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return false;
    }
    // Asked twice: for the size, then for the text, which may have grown in between.
    DWORD type = 0;
    DWORD size = 0;
    LONG result = RegQueryValueExW(key, wideName.c_str(), nullptr, &type, nullptr, &size);
    std::vector<wchar_t> text;
    // ERROR_MORE_DATA means the value grew after it was measured; size then holds the new need,
    // and the next pass allocates for it. Any other error, such as a value deleted in between,
    // ends the loop.
    while (result == ERROR_SUCCESS || result == ERROR_MORE_DATA) {
        // The extra unit covers an odd byte count and keeps the buffer from being empty: 5 bytes
        // give 5 / 2 + 1 = 3 units, or 6 bytes.
        text.assign(size / sizeof(wchar_t) + 1, L'\0');
        size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
        result = RegQueryValueExW(key, wideName.c_str(), nullptr, &type,
                                  reinterpret_cast<BYTE*>(text.data()), &size);
        if (result == ERROR_SUCCESS) {
            break;
        }
    }
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_SZ) {
        return false;
    }
    // The stored text need not end in a NUL of its own.
    std::size_t length = size / sizeof(wchar_t);
    // size is now what the last query wrote, not the buffer's size: "ab" stored with its NUL is 6
    // bytes, so length goes from 3 to 2.
    while (length > 0 && text[length - 1] == L'\0') {
        --length;
    }
    value = utf16::narrow(std::wstring_view(text.data(), length));
    return true;
}

bool backend::writeProfileString(const char* application, const char* name,
                                 const std::string& value) {
    std::wstring wideName;
    std::wstring wideValue;
    const std::wstring path = keyPath(application);
    if (path.empty() || !utf16::widen(name, wideName) || !utf16::widen(value, wideValue)) {
        return false;
    }
    HKEY key = nullptr;
    // Opens the key or creates it, so a first write succeeds where a read still finds no key.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    // The size is in bytes and counts the terminating NUL: "ab" takes (2 + 1) * 2 = 6.
    const auto size = static_cast<DWORD>((wideValue.size() + 1) * sizeof(wchar_t));
    const LONG result = RegSetValueExW(key, wideName.c_str(), 0, REG_SZ,
                                       reinterpret_cast<const BYTE*>(wideValue.c_str()), size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}
