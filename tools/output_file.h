// Writing build's OUT so that nothing the user had is ever damaged: OUT is checked before
// any work, then replaced whole by termdb's FileReplacement, durably, keeping what the old
// file had.
#pragma once

#include <string>
#include <string_view>

#include "file_replacement.h"

namespace quillarbor_cli {

// Where the bytes go: the file that OUT names, after following symbolic links, and how it
// is replaced: durably, with an existing file's permissions and owner (POSIX) or attributes
// (Windows) kept, and a new one given the usual access of a new file.
struct OutputTarget {
    std::string path;  // the real file to replace (or to create); UTF-8 on Windows
    termdb::ReplacementOptions replacement;
};

// Checks out before anything is written. Refuses (returns the reason as text, else "") an
// OUT that is the same file as the open source (same device and inode, after following
// links), an existing OUT that is no regular file (a device, a FIFO, a directory, ...), a
// symbolic link to nothing, and a read-only file (one without any write permission bit, or
// one this user may not write), which is never replaced, not even by root. On Windows the
// same file is the same volume serial number and file index, and read-only is the
// attribute; a device name (NUL, CON, COM1, ...) is no regular file.
std::string checkOutput(const char* out, int sourceFd, OutputTarget& target);

// Replaces target.path with bytes as target.replacement says. Returns 0, or the errno value
// of the step that failed (on Windows the errno value that says what its Win32 error says);
// then the target is as it was and the temporary file gone.
int replaceFile(const OutputTarget& target, std::string_view bytes);

}  // namespace quillarbor_cli
