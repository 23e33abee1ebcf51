/*
 * Reads a file's identity and the wall clock through POSIX calls, with both as nanoseconds since
 * 1970 so that they can be compared.
 */
#include "file_identity.h"

#include <sys/stat.h>

#include <ctime>

namespace termdb {
namespace {

std::int64_t nanoseconds(const timespec& t) {
    // Widened before multiplying, so the product is 64-bit: 2 s and 5 ns give 2000000005.
    return std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

}  // namespace

bool identifyFile(std::FILE* file, FileIdentity& out) {
    struct stat info {};
    if (fstat(fileno(file), &info) != 0) {
        return false;
    }
    out.device = static_cast<std::uint64_t>(info.st_dev);
    out.inode = static_cast<std::uint64_t>(info.st_ino);
    out.size = static_cast<std::int64_t>(info.st_size);
    out.modified = nanoseconds(info.st_mtim);
    out.changed = nanoseconds(info.st_ctim);
    return true;
}

std::int64_t wallClockNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now);
}

}  // namespace termdb
