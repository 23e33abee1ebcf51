#include "cache_dir.h"

#include <cerrno>
#include <cstdlib>

#ifndef _WIN32
#include <sys/stat.h>
#else
#include <windows.h>
#endif

namespace termdb {

#ifndef _WIN32

namespace {

// mkdir that accepts a folder that is already there.
bool makeFolder(const std::string& path) {
    struct stat info {};
    if (mkdir(path.c_str(), 0700) == 0) {
        return true;
    }
    return errno == EEXIST && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string cacheFolder() {
    std::string base;
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        base = xdg;
        // A cache folder named by XDG_CACHE_HOME may not exist yet; the program makes it.
        if (!makeFolder(base)) {
            return {};
        }
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/') {
            return {};
        }
        base = std::string(home) + "/.cache";
        if (!makeFolder(base)) {
            return {};
        }
    }
    std::string folder = base + "/quillarbor";
    return makeFolder(folder) ? folder : std::string();
}

#else

std::string cacheFolder() {
    const char* local = std::getenv("LOCALAPPDATA");
    if (local == nullptr || local[0] == '\0') {
        return {};
    }
    // The base folder always exists for a real user; made here like XDG_CACHE_HOME's.
    const std::string base = local;
    if (!CreateDirectoryA(base.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        return {};
    }
    std::string folder = base + "\\Quillarbor";
    if (!CreateDirectoryA(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        return {};
    }
    return folder;
}

#endif

}  // namespace termdb
