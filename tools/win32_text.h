// What the Windows side of quillarbor-cli shares at the system's edge: UTF-8 and UTF-16
// converted into each other (utf16_text.h), and Win32 error codes as the errno values the
// messages use.
#pragma once

#include "utf16_text.h"

namespace quillarbor_cli {

using utf16::narrow;
using utf16::widen;

// The errno value that says what a Win32 error code (GetLastError) says, EIO for the rest,
// so that both platforms give the same message for the same failure.
int errnoFromWin32(unsigned long error);

}  // namespace quillarbor_cli
