/*
 * Recognises the cache files in a folder by the exact form of their names and removes the surplus.
 * Tidying lists the folder once, deletes stale temporaries on the way, then sorts the remaining
 * caches by last use and drops the oldest. Files with other names are left alone.
 */
#include "cache_upkeep.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "cache_folder.h"

namespace termdb {
namespace {

constexpr const char PREFIX[] = "termdata-";
constexpr const char SUFFIX[] = ".cache";
constexpr std::size_t PREFIX_LENGTH = sizeof PREFIX - 1;
constexpr std::size_t SUFFIX_LENGTH = sizeof SUFFIX - 1;
constexpr std::size_t HASH_DIGITS = 16;
// 9 + 16 + 6 = 31 characters; the sizeof values above drop the closing NUL.
constexpr std::size_t CACHE_NAME_LENGTH = PREFIX_LENGTH + HASH_DIGITS + SUFFIX_LENGTH;
constexpr std::size_t TEMPORARY_TAIL = 7;  // '.' and mkstemp's six characters

bool isLowerHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

}  // namespace

// The length is compared first, so the later ranges stay inside the name.
bool isCacheName(const std::string& name) {
    return name.size() == CACHE_NAME_LENGTH && name.compare(0, PREFIX_LENGTH, PREFIX) == 0 &&
           std::all_of(name.begin() + PREFIX_LENGTH, name.begin() + PREFIX_LENGTH + HASH_DIGITS,
                       isLowerHex) &&
           name.compare(PREFIX_LENGTH + HASH_DIGITS, SUFFIX_LENGTH, SUFFIX) == 0;
}

bool isCacheTemporaryName(const std::string& name) {
    return name.size() == CACHE_NAME_LENGTH + TEMPORARY_TAIL &&
           isCacheName(name.substr(0, CACHE_NAME_LENGTH)) && name[CACHE_NAME_LENGTH] == '.';
}

void tidyCacheFolder(const std::string& folder, const std::string& kept, std::int64_t now) {
    std::vector<FolderEntry> caches;
    for (FolderEntry& entry : listFolder(folder)) {
        if (isCacheTemporaryName(entry.name)) {
            // Both times are nanoseconds since 1970. A younger temporary stays, as another run may
            // still be writing it.
            if (now - entry.modified > STALE_TEMPORARY) {
                removeFile(folder + "/" + entry.name);
            }
        } else if (isCacheName(entry.name) && entry.name != kept) {
            caches.push_back(std::move(entry));
        }
    }
    // The newest MAX_CACHES - 1 others stay beside the one just written.
    const auto keep = static_cast<std::size_t>(MAX_CACHES - 1);
    if (caches.size() <= keep) {
        return;
    }
    // Most recently used first; equal times fall back to the name, so the order does not depend on
    // the listing.
    std::sort(caches.begin(), caches.end(), [](const FolderEntry& a, const FolderEntry& b) {
        return a.lastUsed != b.lastUsed ? a.lastUsed > b.lastUsed : a.name < b.name;
    });
    for (std::size_t i = keep; i < caches.size(); ++i) {
        removeFile(folder + "/" + caches[i].name);
    }
}

}  // namespace termdb
