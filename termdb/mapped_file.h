// Files the cache needs from the platform: mapping one read-only, and replacing one whole.
#pragma once

#include <cstddef>
#include <string>

namespace termdb {

// Maps the regular file at path read-only and whole. Returns the first byte and sets size,
// or returns null (for a file that is missing, unreadable, empty, no regular file, or
// larger than the address space). The mapping lives until unmapFile, even when the file is
// replaced or removed meanwhile.
const void* mapFile(const char* path, std::size_t& size);

// Ends a mapping that mapFile made.
void unmapFile(const void* bytes, std::size_t size);

// One piece of a file's content.
struct FilePiece {
    const void* bytes;
    std::size_t size;
};

// A new content for path, written piece by piece into a fresh file beside it, which commit
// then puts in path's place in one rename, so that a reader opening path sees the old file or
// the new one whole, never a part. path stays as it was until commit succeeds; a replacement
// that failed, or that ends uncommitted, leaves no temporary file behind.
class FileReplacement {
  public:
    explicit FileReplacement(const std::string& path);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Appends the piece. Returns false when this or an earlier step failed.
    bool write(const FilePiece& piece);
    // Renames the written file into path's place. Returns false when any step failed.
    bool commit();

  private:
    // Closes the temporary file if still open, and removes it unless it was put in place.
    void discard();
    // The platform's part: whether the temporary file is open; closing it (false on failure).
    bool isOpen() const;
    bool closeFile();

    std::string path_;
    std::string temporary_;
    bool ok_ = false;
#ifdef _WIN32
    void* file_ = nullptr;  // the temporary file's HANDLE
#else
    int fd_ = -1;
#endif
};

}  // namespace termdb
