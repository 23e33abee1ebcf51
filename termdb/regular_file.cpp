#include "regular_file.h"

#include <sys/stat.h>

#include <cerrno>

#include "content_hash.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#else
#include <windows.h>

#include "utf16_text.h"

#include <string>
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
    // The wide file APIs reach every name; the narrow ones would go through the ANSI code
    // page.
    std::wstring wide;
    if (!utf16::widen(path, wide)) {
        result.error = EILSEQ;
        return result;
    }
    // Windows has no FIFOs in the file system; devices (CON, NUL, COM1, ...) open as files
    // but are no regular files.
    std::FILE* file = _wfopen(wide.c_str(), L"rb");
    if (file == nullptr) {
        result.error = errno;
        // Windows refuses to open a folder as a file with "access denied"; say what it is.
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            result.notRegular = true;
            result.error = EISDIR;
        }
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

bool isReadableFile(const char* path) {
    const RegularFile opened = openRegularFile(path);
    if (opened.file == nullptr) {
        return false;
    }
    std::fclose(opened.file);
    return true;
}

int readWholeFile(std::FILE* file, std::int64_t size, std::int64_t limit, std::string& out,
                  ContentHasher* hasher, const std::function<void(std::size_t)>& read) {
    if (size > limit) {
        return -1;
    }
    out.reserve(static_cast<std::size_t>(size));
    char block[1 << 16];
    errno = 0;
    for (;;) {
        const std::size_t got = std::fread(block, 1, sizeof block, file);
        if (hasher != nullptr) {
            hasher->add(block, got);
        }
        if (static_cast<std::int64_t>(out.size() + got) > limit) {
            return -1;
        }
        out.append(block, got);
        if (got < sizeof block) {
            break;
        }
        if (read) {
            read(out.size());
        }
    }
    return std::ferror(file) != 0 ? (errno != 0 ? errno : EIO) : 0;
}

}  // namespace termdb
