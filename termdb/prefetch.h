// Asking memory for bytes that a loop will read a little later, so that fetches far apart in
// a large table overlap instead of coming one by one. A hint only: where the compiler has no
// such builtin it does nothing.
#pragma once

#include <cstdint>

namespace termdb {

// How many entries ahead a pass over the roots asks for each root's own data (its pointer,
// its letters, its text), which in a large thesaurus lie far apart: far enough ahead that
// the fetches overlap, near enough that they are still cached when read.
inline constexpr std::int32_t ROOTS_AHEAD = 16;

inline void prefetch(const void* at) {
#if defined(__GNUC__)
    __builtin_prefetch(at);
#else
    (void)at;
#endif
}

}  // namespace termdb
