// A file mapped read-only and whole whose bytes stay as they were when mapped, for as long as
// the mapping lives, whatever happens to the file meanwhile.
//
// A plain mapping shows later writes to the file, and a file cut short under it kills the
// reader with SIGBUS at the next read of a lost page. So on Linux the mapping holds a read
// lease on the file: before another program may open it for writing or truncate it, the
// kernel signals this one, whose handler copies the mapped bytes into memory of its own,
// puts the copy at the same address and only then lets the lease go. Where no lease can be
// had, the file is read into memory instead. On Windows the file stays open without write
// sharing, so nobody can change it while it is mapped.
#pragma once

#include <cstddef>
#include <cstdint>

namespace termdb {

class FileMapping {
  public:
    FileMapping() = default;
    ~FileMapping();
    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;

    // Maps the regular file at path (UTF-8), never blocking on a FIFO. With ownOnly, only a
    // file that belongs to this user and that no one else may write (POSIX; Windows, where the
    // per-user folders guard it, takes any). Returns false, holding nothing, for a file that is
    // missing, unreadable, empty, no regular file, not the user's own, or larger than the
    // address space.
    bool map(const char* path, bool ownOnly);

    const char* bytes() const { return bytes_; }
    std::size_t size() const { return size_; }
    // When the file was last read, as the file system kept it (nanoseconds since 1970).
    std::int64_t lastUsed() const { return lastUsed_; }

  private:
    void release();

    const char* bytes_ = nullptr;
    std::size_t size_ = 0;
    std::int64_t lastUsed_ = 0;
    int slot_ = -1;  // the lease's entry (POSIX), or -1 for a copy
#ifdef _WIN32
    void* file_ = nullptr;  // the HANDLE that keeps writers out
#endif
};

}  // namespace termdb
