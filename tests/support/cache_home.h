// Where the programs keep their cache on this platform, as a test points it elsewhere: the
// variable that names the per-user cache's base folder, and the folder made in it.
#pragma once

namespace test_support {

#ifdef _WIN32
inline constexpr const char* CACHE_HOME = "LOCALAPPDATA";
inline constexpr const char* CACHE_SUBFOLDER = "Quillarbor";
#else
inline constexpr const char* CACHE_HOME = "XDG_CACHE_HOME";
inline constexpr const char* CACHE_SUBFOLDER = "quillarbor";
#endif

}  // namespace test_support
