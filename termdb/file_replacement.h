// Replacing a file whole: the one way the program writes a file (its cache, build's OUT).
#pragma once

#include <cstddef>
#include <string>

namespace termdb {

// One piece of a file's content.
struct FilePiece {
    const void* bytes;
    std::size_t size;
};

// A new content for path, written piece by piece into a fresh file beside it (mode 0600
// before commit), which commit then puts in path's place in one rename, so that a reader
// opening path sees the old file or the new one whole, never a part. path stays as it was
// until commit succeeds; a replacement that failed (a full disk, a file-size limit: the
// program must ignore SIGXFSZ, see ignoreFileSizeSignal), or that ends uncommitted, leaves no
// temporary file behind. The temporary file's name is path, '.', and six characters.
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
    void discard();

    std::string path_;
    std::string temporary_;
    bool ok_ = false;
#ifdef _WIN32
    void* file_ = nullptr;  // the temporary file's HANDLE
#else
    int fd_ = -1;
#endif
};

// Makes a write beyond the process's file-size limit fail with an error instead of killing
// the process (SIGXFSZ ignored; nothing on Windows). Called once by each program's main.
void ignoreFileSizeSignal();

}  // namespace termdb
