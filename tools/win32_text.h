// What the Windows side of quillarbor-cli shares at the system's edge: UTF-8 and UTF-16
// converted into each other, and Win32 error codes as the errno values the messages use.
#pragma once

#include <string>
#include <string_view>

namespace quillarbor_cli {

// The UTF-8 text as UTF-16; false (and out empty) for invalid UTF-8.
bool widen(std::string_view utf8, std::wstring& out);

// The UTF-16 text as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string narrow(std::wstring_view utf16);

// The errno value that says what a Win32 error code (GetLastError) says, EIO for the rest,
// so that both platforms give the same message for the same failure.
int errnoFromWin32(unsigned long error);

}  // namespace quillarbor_cli
