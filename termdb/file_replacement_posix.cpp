#include "file_replacement.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace termdb {
namespace {

// Writes all of the bytes; false with errno set when a write failed.
bool writeAll(int fd, const void* bytes, std::size_t size) {
    const auto* p = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t written = write(fd, p, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            if (written == 0) {
                errno = EIO;
            }
            return false;
        }
        p += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The mode that open gives a new file: 0666 less the umask, which can only be read by
// setting it.
mode_t usualMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Gives the open file the access the options ask for; false with errno set when that fails.
bool setAccess(int fd, const ReplacementOptions& options) {
    switch (options.access) {
        case NewFileAccess::OwnerOnly:
            return true;  // as mkstemp made it
        case NewFileAccess::Usual:
            return fchmod(fd, usualMode()) == 0;
        case NewFileAccess::Kept: {
            const KeptProperties& kept = options.kept;
            // Only root may give a file away; anyone may keep their own group. Changing the
            // owner clears the set-user-ID bit, so the mode comes after it.
            if (fchown(fd, kept.owner, kept.group) != 0) {
                static_cast<void>(fchown(fd, static_cast<uid_t>(-1), kept.group));
            }
            return fchmod(fd, kept.mode & 07777) == 0;
        }
    }
    return true;
}

// The folder part of path ("." when it has none).
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes a rename in path's folder durable; a folder that cannot be synced (some file
// systems refuse) does not undo a replacement that is complete.
void syncFolder(const std::string& path) {
    const int fd = open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

}  // namespace

FileReplacement::FileReplacement(const std::string& path, const ReplacementOptions& options)
    : path_(path), temporary_(path + ".XXXXXX"), durable_(options.durable) {
    // mkstemp gives each writer a file of its own (mode 0600), so two programs writing at
    // once never mix their bytes; whichever renames last wins, and both files are whole.
    fd_ = mkostemp(temporary_.data(), O_CLOEXEC);
    ok_ = fd_ >= 0;
    if (!ok_) {
        error_ = errno;
        temporary_.clear();  // no file was made
    } else if (!setAccess(fd_, options)) {
        fail(errno);
    }
}

void FileReplacement::fail(int error) {
    ok_ = false;
    if (error_ == 0) {
        error_ = error != 0 ? error : EIO;
    }
}

bool FileReplacement::write(const FilePiece& piece) {
    if (ok_ && !writeAll(fd_, piece.bytes, piece.size)) {
        fail(errno);
    }
    return ok_;
}

bool FileReplacement::commit() {
    if (fd_ >= 0) {
        if (ok_ && durable_ && fsync(fd_) != 0) {
            fail(errno);
        }
        if (close(fd_) != 0) {
            fail(errno);
        }
        fd_ = -1;
        if (ok_ && std::rename(temporary_.c_str(), path_.c_str()) != 0) {
            fail(errno);
        }
        if (ok_ && durable_) {
            syncFolder(path_);
        }
    }
    discard();
    return ok_;
}

void FileReplacement::discard() {
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
        ok_ = false;
    }
    if (!ok_ && !temporary_.empty()) {
        unlink(temporary_.c_str());
    }
    temporary_.clear();
}

FileReplacement::~FileReplacement() {
    discard();
}

void ignoreFileSizeSignal() {
    signal(SIGXFSZ, SIG_IGN);
}

}  // namespace termdb
