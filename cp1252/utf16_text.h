// UTF-8 and UTF-16 converted into each other at the edge of the wide Windows API, for every
// part of the program that meets it. Windows only.
#pragma once

#include <string>
#include <string_view>

namespace utf16 {

// The UTF-8 text as UTF-16; false (and out empty) for invalid UTF-8.
bool widen(std::string_view utf8, std::wstring& out);

// The UTF-16 text as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string narrow(std::wstring_view utf16);

}  // namespace utf16
