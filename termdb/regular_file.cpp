#include "regular_file.h"

#include <sys/stat.h>

#include <cerrno>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace termdb {

#ifndef _WIN32

RegularFile openRegularFile(const char* path) {
    RegularFile result;
    // O_NONBLOCK lets the open of a FIFO return at once instead of waiting for a writer;
    // the file is only kept once fstat has shown it to be regular.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        result.error = errno;
        return result;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result.notRegular = true;
        result.error = S_ISDIR(info.st_mode) ? EISDIR : 0;
        close(fd);
        return result;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        result.error = errno;
        close(fd);
        return result;
    }
    result.file = fdopen(fd, "rb");
    if (result.file == nullptr) {
        result.error = errno;
        close(fd);
        return result;
    }
    result.size = info.st_size;
    return result;
}

#else

RegularFile openRegularFile(const char* path) {
    RegularFile result;
    // Windows has no FIFOs in the file system; devices (CON, NUL, COM1, ...) open as files
    // but are no regular files.
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        result.error = errno;
        return result;
    }
    struct _stat64 info {};
    if (_fstat64(_fileno(file), &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) {
        result.notRegular = true;
        result.error = (info.st_mode & _S_IFMT) == _S_IFDIR ? EISDIR : 0;
        std::fclose(file);
        return result;
    }
    result.file = file;
    result.size = info.st_size;
    return result;
}

#endif

}  // namespace termdb
