/*
 * Implements read-only mapping and whole-file replacement twice, for POSIX and for Windows, with
 * commit, discard and the destructor shared by both. A replacement goes from the constructor
 * through any number of writes to commit, which closes the temporary file, moves it over the
 * target and lets discard tidy up. The flag ok_ carries the first failure through all these steps,
 * and an open descriptor or handle means that commit has not yet run.
 */
#include "mapped_file.h"

#include <cstdint>
#include <string>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#else
#include <windows.h>
#endif

namespace termdb {

#ifndef _WIN32

const void* mapFile(const char* path, std::size_t& size) {
    // O_NONBLOCK so that a FIFO put in the cache's place cannot block the open.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat info {};
    void* bytes = MAP_FAILED;
    // mmap refuses a length of zero, so an empty file stops here; the SIZE_MAX test matters where
    // size_t is narrower than the file size.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
        static_cast<std::uint64_t>(info.st_size) <= SIZE_MAX) {
        size = static_cast<std::size_t>(info.st_size);
        bytes = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    }
    close(fd);  // the mapping holds the file
    // mmap reports failure as MAP_FAILED, which is not null, so it is translated for the caller.
    return bytes == MAP_FAILED ? nullptr : bytes;
}

void unmapFile(const void* bytes, std::size_t size) {
    munmap(const_cast<void*>(bytes), size);
}

namespace {

// write may take only part of the bytes: if 4 of 10 are written, p moves on by 4 and the loop asks
// for the other 6. A call interrupted by a signal before writing anything is repeated.
bool writeAll(int fd, const void* bytes, std::size_t size) {
    const auto* p = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t written = write(fd, p, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        p += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

FileReplacement::FileReplacement(const std::string& path)
    : path_(path), temporary_(path + ".XXXXXX") {
    // mkstemp gives each writer a file of its own, so two programs writing at once never
    // mix their bytes; whichever renames last wins, and both files are whole.
    fd_ = mkstemp(temporary_.data());
    // mkstemp has replaced the X's inside temporary_, so it now holds the real name that commit
    // and discard need.
    ok_ = fd_ >= 0;
    if (!ok_) {
        temporary_.clear();  // no file was made
    }
}

bool FileReplacement::write(const FilePiece& piece) {
    // Once ok_ is false, writeAll is not called again, so a descriptor of -1 is never written to.
    ok_ = ok_ && writeAll(fd_, piece.bytes, piece.size);
    return ok_;
}

bool FileReplacement::isOpen() const {
    return fd_ >= 0;
}

bool FileReplacement::closeFile() {
    const bool closed = close(fd_) == 0;
    // Reset even when close fails, so that the descriptor is not closed a second time.
    fd_ = -1;
    return closed;
}

namespace {

bool moveIntoPlace(const std::string& from, const std::string& to) {
    return rename(from.c_str(), to.c_str()) == 0;
}

void removeFile(const std::string& path) {
    unlink(path.c_str());
}

}  // namespace

#else

const void* mapFile(const char* path, std::size_t& size) {
    const HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    LARGE_INTEGER length{};
    const void* bytes = nullptr;
    if (GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &length) &&
        length.QuadPart > 0 && static_cast<std::uint64_t>(length.QuadPart) <= SIZE_MAX) {
        const HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
        if (mapping != nullptr) {
            bytes = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
            CloseHandle(mapping);  // the view holds the mapping
            size = static_cast<std::size_t>(length.QuadPart);
        }
    }
    CloseHandle(file);
    return bytes;
}

void unmapFile(const void* bytes, std::size_t) {
    UnmapViewOfFile(bytes);
}

FileReplacement::FileReplacement(const std::string& path)
    : path_(path),
      temporary_(path + "." + std::to_string(GetCurrentProcessId()) + "-" +
                 std::to_string(GetTickCount64())) {
    // A name of this process's own.
    const HANDLE file = CreateFileA(temporary_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ok_ = file != INVALID_HANDLE_VALUE;
    // INVALID_HANDLE_VALUE is not null, so a failure is stored as null for isOpen to test.
    file_ = ok_ ? file : nullptr;
    if (!ok_) {
        temporary_.clear();  // no file was made
    }
}

bool FileReplacement::write(const FilePiece& piece) {
    const auto* p = static_cast<const char*>(piece.bytes);
    std::size_t left = piece.size;
    while (ok_ && left > 0) {
        // WriteFile counts in a 32-bit DWORD, so large pieces go in steps of at most 1 GiB: 2.5
        // GiB takes three calls.
        const DWORD chunk = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
        DWORD written = 0;
        ok_ = WriteFile(file_, p, chunk, &written, nullptr) && written == chunk;
        p += chunk;
        left -= chunk;
    }
    return ok_;
}

bool FileReplacement::isOpen() const {
    return file_ != nullptr;
}

bool FileReplacement::closeFile() {
    const bool closed = CloseHandle(file_) != 0;
    file_ = nullptr;
    return closed;
}

namespace {

// MoveFileEx replaces the target in one step.
bool moveIntoPlace(const std::string& from, const std::string& to) {
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

void removeFile(const std::string& path) {
    DeleteFileA(path.c_str());
}

}  // namespace

#endif

bool FileReplacement::commit() {
    if (isOpen()) {
        // closeFile stands first so that it runs even after a failed write; its own failure also
        // prevents the rename.
        ok_ = closeFile() && ok_;
        ok_ = ok_ && moveIntoPlace(temporary_, path_);
    }
    discard();
    return ok_;
}

// A file still open here was never committed, so ok_ is cleared to have it removed. After a
// successful commit only the name is cleared, which makes the destructor's later call harmless.
void FileReplacement::discard() {
    if (isOpen()) {
        closeFile();
        ok_ = false;
    }
    if (!ok_ && !temporary_.empty()) {
        removeFile(temporary_);
    }
    temporary_.clear();
}

FileReplacement::~FileReplacement() {
    discard();
}

}  // namespace termdb
