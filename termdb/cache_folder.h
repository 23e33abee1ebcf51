// Where the program keeps its per-user cache, and what lies there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace termdb {

// The cache folder, made with mode 0700 if it is missing: $XDG_CACHE_HOME/quillarbor when
// that is an absolute path, else $HOME/.cache/quillarbor (on Windows
// %LOCALAPPDATA%\Quillarbor, made with the wide API, so any profile path works). Returns ""
// when there is no such place, when it cannot be made, or (POSIX) when it is not a folder
// of this user's own that no one else may write, as ssh treats its files: then there is no
// cache.
std::string cacheFolder();

// One file of a folder, as listFolder finds it.
struct FolderEntry {
    std::string name;
    std::int64_t lastUsed = 0;  // access time, nanoseconds since 1970
    std::int64_t modified = 0;  // modification time, nanoseconds since 1970
};

// The regular files of folder that belong to this user (the names only, not the paths).
std::vector<FolderEntry> listFolder(const std::string& folder);

// Removes the file at path; false when it cannot.
bool removeFile(const std::string& path);

// Sets the file's access time to now, which tells the cache's eviction that it was used.
void markUsed(const std::string& path);

}  // namespace termdb
