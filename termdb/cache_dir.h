// Where the program keeps its per-user cache.
#pragma once

#include <string>

namespace termdb {

// The cache folder, created if it is missing: $XDG_CACHE_HOME/quillarbor when that is an
// absolute path, else $HOME/.cache/quillarbor (on Windows %LOCALAPPDATA%\Quillarbor).
// Returns "" when there is no such place or it cannot be made; then there is no cache.
std::string cacheFolder();

}  // namespace termdb
