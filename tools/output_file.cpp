#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace quillarbor_cli {

namespace {

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            if (put == 0) {
                errno = EIO;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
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

// Makes the rename itself durable; a folder that cannot be synced (some file systems
// refuse) does not undo a complete write.
void syncFolder(const std::string& path) {
    const int fd = open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

mode_t newFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

std::string checkOutput(const char* out, int sourceFd, OutputTarget& target) {
    target = OutputTarget{};
    target.path = out;
    struct stat link {};
    if (lstat(out, &link) != 0) {
        // A name that does not exist yet is simply created (a missing folder fails later,
        // with the system's own words).
        return "";
    }
    struct stat info {};
    if (stat(out, &info) != 0) {
        return "OUT is a symbolic link to nothing";
    }
    struct stat source {};
    if (fstat(sourceFd, &source) == 0 && source.st_dev == info.st_dev &&
        source.st_ino == info.st_ino) {
        return "OUT is the same file as SOURCE";
    }
    if (S_ISDIR(info.st_mode)) {
        return std::strerror(EISDIR);
    }
    if (!S_ISREG(info.st_mode)) {
        return "OUT exists and is not a regular file";
    }
    if ((info.st_mode & 0222) == 0 || access(out, W_OK) != 0) {
        return "OUT is read-only";
    }
    // The file behind a link is replaced, so that the link itself stays a link.
    if (S_ISLNK(link.st_mode)) {
        const std::unique_ptr<char, decltype(&std::free)> real(realpath(out, nullptr), &std::free);
        if (!real) {
            return "OUT is a symbolic link that cannot be followed";
        }
        target.path = real.get();
    }
    target.exists = true;
    target.mode = info.st_mode & 07777;
    target.owner = info.st_uid;
    target.group = info.st_gid;
    return "";
}

int replaceFile(const OutputTarget& target, std::string_view bytes) {
    std::string temporary = target.path + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    bool written = true;
    if (target.exists) {
        // Only root may give a file away; anyone may keep their own group.
        if (fchown(fd, target.owner, target.group) != 0) {
            static_cast<void>(fchown(fd, static_cast<uid_t>(-1), target.group));
        }
        written = fchmod(fd, target.mode) == 0;
    } else {
        // mkostemp creates the file for its owner alone.
        written = fchmod(fd, newFileMode()) == 0;
    }
    written = written && writeAll(fd, bytes) && fsync(fd) == 0;
    int error = written ? 0 : errno;
    if (close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && std::rename(temporary.c_str(), target.path.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        unlink(temporary.c_str());
        return error != 0 ? error : EIO;
    }
    syncFolder(target.path);
    return 0;
}

}  // namespace quillarbor_cli
