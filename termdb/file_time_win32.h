// Windows file times as the rest of the program counts time: nanoseconds since 1970. Windows
// only.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>

namespace termdb {

// Windows counts 100-nanosecond ticks since 1601-01-01; this many lie before 1970-01-01.
inline constexpr std::int64_t TICKS_BEFORE_1970 = 116444736000000000;

// The time of ticks as nanoseconds since 1970. A time beyond what 64 bits of nanoseconds hold
// (before 1677 or after 2262, e.g. the zero that some file systems keep for "unknown") is
// held at the nearest end of that range.
inline std::int64_t nanosecondsSince1970(std::int64_t ticks) {
    constexpr std::int64_t LIMIT = INT64_MAX / 100;
    // The subtraction itself would overflow below this.
    if (ticks < INT64_MIN + TICKS_BEFORE_1970) {
        return -LIMIT * 100;
    }
    return std::clamp(ticks - TICKS_BEFORE_1970, -LIMIT, LIMIT) * 100;
}

// The same for a FILETIME, whose two halves make an unsigned count of ticks.
inline std::int64_t nanosecondsSince1970(const FILETIME& time) {
    const std::uint64_t ticks =
        (std::uint64_t{time.dwHighDateTime} << 32) | std::uint64_t{time.dwLowDateTime};
    return nanosecondsSince1970(ticks > static_cast<std::uint64_t>(INT64_MAX)
                                    ? INT64_MAX
                                    : static_cast<std::int64_t>(ticks));
}

}  // namespace termdb
