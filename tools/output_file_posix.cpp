#include "output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace quillarbor_cli {

std::string checkOutput(const char* out, int sourceFd, OutputTarget& target) {
    target = OutputTarget{};
    target.path = out;
    target.replacement.durable = true;
    target.replacement.access = termdb::NewFileAccess::Usual;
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
    target.replacement.access = termdb::NewFileAccess::Kept;
    target.replacement.kept = {
        .mode = info.st_mode & 07777, .owner = info.st_uid, .group = info.st_gid};
    return "";
}

int replaceFile(const OutputTarget& target, std::string_view bytes) {
    termdb::FileReplacement file(target.path, target.replacement);
    file.write({bytes.data(), bytes.size()});
    return file.commit() ? 0 : file.error();
}

}  // namespace quillarbor_cli
