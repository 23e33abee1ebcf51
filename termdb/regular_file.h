// Opening a file for reading only when it is a regular file, so that a FIFO, a device or a
// socket given as a file name can neither block the program nor feed it endless bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace termdb {

// What openRegularFile found. On success file is open for reading in binary mode and the
// caller closes it with std::fclose; size is its size in bytes when opened.
struct RegularFile {
    std::FILE* file = nullptr;
    std::int64_t size = 0;
    bool notRegular = false;  // the name (after following links) is no regular file
    int error = 0;            // the errno value of a failed open; EISDIR for a directory
};

// Closes an opened file when it goes: std::unique_ptr<std::FILE, FileCloser>.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Opens path for reading, never waiting: a FIFO without a writer is refused at once, like
// every other kind of file that is not regular, directories included.
// On Windows path is UTF-8 and opened with the wide API, so any name can be reached.
RegularFile openRegularFile(const char* path);

// Whether path names a regular file that can be opened for reading.
bool isReadableFile(const char* path);

class ContentHasher;

// Reads the open file from where it stands to its end into out, adding every byte read to
// hasher when one is given, and telling read (when not empty) how many bytes out holds after
// each piece but the last. Returns 0; or -1, having read no further, when it holds more than
// limit bytes (by size, its size when opened, or by growing while it is read); or the errno
// value of a read that failed.
int readWholeFile(std::FILE* file, std::int64_t size, std::int64_t limit, std::string& out,
                  ContentHasher* hasher = nullptr,
                  const std::function<void(std::size_t)>& read = nullptr);

}  // namespace termdb
