// Asking memory for bytes that a loop will read a little later, so that fetches far apart in
// a large table overlap instead of coming one by one. A hint only: where the compiler has no
// such builtin it does nothing.
#pragma once

namespace termdb {

inline void prefetch(const void* at) {
#if defined(__GNUC__)
    __builtin_prefetch(at);
#else
    (void)at;
#endif
}

}  // namespace termdb
