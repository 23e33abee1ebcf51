// Win32 error codes as the errno values the messages use, for the Windows side of
// quillarbor-cli.
#pragma once

namespace quillarbor_cli {

// The errno value that says what a Win32 error code (GetLastError) says, EIO for the rest,
// so that both platforms give the same message for the same failure.
int errnoFromWin32(unsigned long error);

}  // namespace quillarbor_cli
