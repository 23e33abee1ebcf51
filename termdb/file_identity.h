// What tells an unchanged file from a changed one without reading it: the identity of the
// open file as the file system keeps it.
#pragma once

#include <cstdint>
#include <cstdio>

namespace termdb {

// Device and file number say which file it is; size and the two times say whether it has
// changed. The change time is the system's own (setting the modification time back with
// touch -d sets it to now), so a rewrite shows in it even when size and modification time
// are the same as before.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified = 0;  // nanoseconds since 1970
    std::int64_t changed = 0;   // nanoseconds since 1970
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the open file. Returns false when the system cannot tell it.
bool identifyFile(std::FILE* file, FileIdentity& out);

// The wall clock now, in nanoseconds since 1970, as file times count.
std::int64_t wallClockNow();

// How long after a file's last change its identity is trusted to show the next one: file
// times are kept at a coarse step (on some file systems two seconds), so a change within
// that step of the last may leave the identity as it was.
inline constexpr std::int64_t IDENTITY_SETTLED = std::int64_t{3} * 1000 * 1000 * 1000;

}  // namespace termdb
