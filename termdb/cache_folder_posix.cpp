#include "cache_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace termdb {
namespace {

std::int64_t nanoseconds(const timespec& t) {
    return std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

// mkdir that accepts a folder that is already there (a link to one too).
bool makeFolder(const std::string& path) {
    struct stat info {};
    if (mkdir(path.c_str(), 0700) == 0) {
        return true;
    }
    return errno == EEXIST && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Whether the folder at path is this user's own and no one else may write into it.
bool ownFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

std::string cacheFolder() {
    std::string base;
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/') {
            return {};
        }
        base = std::string(home) + "/.cache";
    }
    // The base may not exist yet; the program makes it, as it does its own folder in it.
    std::string folder = base + "/quillarbor";
    if (!makeFolder(base) || !makeFolder(folder) || !ownFolder(folder)) {
        return {};
    }
    return folder;
}

std::vector<FolderEntry> listFolder(const std::string& folder) {
    std::vector<FolderEntry> entries;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return entries;
    }
    const uid_t user = geteuid();
    while (const dirent* entry = readdir(dir)) {
        struct stat info {};
        if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == user) {
            entries.push_back(
                {entry->d_name, nanoseconds(info.st_atim), nanoseconds(info.st_mtim)});
        }
    }
    closedir(dir);
    return entries;
}

bool removeFile(const std::string& path) {
    return unlink(path.c_str()) == 0;
}

void markUsed(const std::string& path) {
    const timespec times[2] = {{0, UTIME_NOW}, {0, UTIME_OMIT}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

}  // namespace termdb
