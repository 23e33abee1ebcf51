#include "file_replacement.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>

namespace termdb {
namespace {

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
    // mkstemp gives each writer a file of its own (mode 0600), so two programs writing at
    // once never mix their bytes; whichever renames last wins, and both files are whole.
    fd_ = mkostemp(temporary_.data(), O_CLOEXEC);
    ok_ = fd_ >= 0;
    if (!ok_) {
        temporary_.clear();  // no file was made
    }
}

bool FileReplacement::write(const FilePiece& piece) {
    ok_ = ok_ && writeAll(fd_, piece.bytes, piece.size);
    return ok_;
}

bool FileReplacement::commit() {
    if (fd_ >= 0) {
        ok_ = close(fd_) == 0 && ok_;
        fd_ = -1;
        ok_ = ok_ && rename(temporary_.c_str(), path_.c_str()) == 0;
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
