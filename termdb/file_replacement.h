// Replacing a file whole: the one way the program writes a file (its cache, build's OUT).
#pragma once

#ifndef _WIN32
#include <sys/types.h>
#endif

#include <cstddef>
#include <string>

namespace termdb {

// One piece of a file's content.
struct FilePiece {
    const void* bytes;
    std::size_t size;
};

// Who may use the new file once it is in place.
enum class NewFileAccess {
    OwnerOnly,  // its owner alone: mode 0600 on POSIX (the cache)
    Usual,      // what a newly created file gets: 0666 & ~umask on POSIX (a new build OUT)
    Kept,       // what the replaced file had, as ReplacementOptions::kept says (an existing OUT)
};
// Windows files have no mode bits: there the file takes its folder's access rights in all
// three cases, and Kept carries the replaced file's attributes over.

// What an existing file hands on to the file that replaces it.
struct KeptProperties {
#ifdef _WIN32
    // Its attributes; of these only hidden, system, archive and not indexed carry over.
    unsigned long attributes = 0;
#else
    mode_t mode = 0;  // the permission bits (07777), which always carry over
    uid_t owner = 0;  // the owner and group: as far as this user may give a file away
    gid_t group = 0;
#endif
};

struct ReplacementOptions {
    // Whether commit makes the new content survive a crash of the system: the file reaches
    // the disk before the rename, and the rename before commit returns (fsync of the file
    // and of its folder; on Windows FlushFileBuffers and a write-through move). A cache can
    // be made again and goes without it.
    bool durable = false;
    NewFileAccess access = NewFileAccess::OwnerOnly;
    KeptProperties kept;  // read only when access is Kept
};

// A new content for path, written piece by piece into a fresh file beside it (mode 0600
// until its access is set, which happens before any content is written), which commit then
// puts in path's place in one rename, so that a reader opening path sees the old file or
// the new one whole, never a part. path stays as it was until commit succeeds; a
// replacement that failed (a full disk, a file-size limit: the program must ignore SIGXFSZ,
// see ignoreFileSizeSignal), or that ends uncommitted, leaves no temporary file behind. The
// temporary file's name is path, '.', and six characters. NewFileAccess::Usual reads the
// umask by setting it and back, so a program that creates files on other threads at the
// same time does not ask for it.
class FileReplacement {
  public:
    explicit FileReplacement(const std::string& path, const ReplacementOptions& options = {});
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Appends the piece. Returns false when this or an earlier step failed.
    bool write(const FilePiece& piece);
    // Renames the written file into path's place. Returns false when any step failed.
    bool commit();
    // Why the first step that failed did: its errno value on POSIX, its Win32 error code
    // (GetLastError) on Windows; 0 while no step has failed.
    int error() const { return error_; }

  private:
    void fail(int error);
    void discard();

    std::string path_;
    std::string temporary_;
    bool durable_ = false;
    bool ok_ = false;
    int error_ = 0;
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
