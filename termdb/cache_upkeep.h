// Keeping the cache folder small: at most MAX_CACHES caches, and no temporary file left by a
// program that died while writing one.
#pragma once

#include <cstdint>
#include <string>

namespace termdb {

inline constexpr int MAX_CACHES = 8;
// A temporary file older than this is no longer being written.
inline constexpr std::int64_t STALE_TEMPORARY = std::int64_t{3600} * 1000 * 1000 * 1000;

// Whether name is a cache's name (termdata-, 16 hex digits, .cache) or, with its six
// characters after a '.', the name of a temporary one.
bool isCacheName(const std::string& name);
bool isCacheTemporaryName(const std::string& name);

// Called after the cache `kept` has been put in folder: removes the temporary cache files
// older than STALE_TEMPORARY, and the least recently used caches beyond the MAX_CACHES most
// recent (kept counting as just used). Files of any other name are left alone.
void tidyCacheFolder(const std::string& folder, const std::string& kept, std::int64_t now);

}  // namespace termdb
