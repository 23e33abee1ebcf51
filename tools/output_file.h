// Writing build's OUT so that nothing the user had is ever damaged: OUT is checked before
// any work, written to a temporary file beside it, and renamed over it only when complete.
#pragma once

#ifndef _WIN32
#include <sys/types.h>
#endif

#include <string>
#include <string_view>

namespace quillarbor_cli {

// Where the bytes go: the file that OUT names, after following symbolic links, and what an
// existing one had for permissions and owner (POSIX) or attributes (Windows).
struct OutputTarget {
    std::string path;  // the real file to replace (or to create); UTF-8 on Windows
    bool exists = false;
#ifdef _WIN32
    unsigned long attributes = 0;  // hidden, system, archive, not indexed
#else
    mode_t mode = 0;  // permission bits of the existing file
    uid_t owner = 0;
    gid_t group = 0;
#endif
};

// Checks out before anything is written. Refuses (returns the reason as text, else "") an
// OUT that is the same file as the open source (same device and inode, after following
// links), an existing OUT that is no regular file (a device, a FIFO, a directory, ...), a
// symbolic link to nothing, and a read-only file (one without any write permission bit, or
// one this user may not write), which is never replaced, not even by root. On Windows the
// same file is the same volume serial number and file index, and read-only is the
// attribute; a device name (NUL, CON, COM1, ...) is no regular file.
std::string checkOutput(const char* out, int sourceFd, OutputTarget& target);

// Writes bytes to a new temporary file in the target's folder, flushes it to the disk and
// renames it over target.path; an existing file's permissions (and, as far as allowed, its
// owner) carry over, a new one gets the usual mode of a new file. On Windows the flush is
// FlushFileBuffers, the rename MoveFileExW (replacing, write-through), and the attributes
// carry over. Returns 0, or the errno
// value of the step that failed; then the target is as it was and the temporary file gone.
int replaceFile(const OutputTarget& target, std::string_view bytes);

}  // namespace quillarbor_cli
