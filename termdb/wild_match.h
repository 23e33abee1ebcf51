// Matching a whole term against a wildcard pattern.
//
// Pattern language: '*' matches any run of characters (also none), '?' exactly one
// character; every other byte, the blank included, matches itself. There is no escape
// character. The whole text must match the whole pattern (no implicit star at either end).
// Only the ASCII letters A-Z and a-z compare without regard to case; no locale is consulted
// and bytes 0x80-0xFF stand only for themselves. In the text '*' and '?' are ordinary.
//
// At most MAX_STARS stars are followed. A pattern with more never matches: it gives
// WILD_TOO_MANY_STARS when the part before its ninth star matches some beginning of the text
// (the empty one included), and WILD_NO_MATCH otherwise.
#pragma once

namespace termdb {

inline constexpr int MAX_STARS = 8;

inline constexpr int WILD_MATCH = 0;
inline constexpr int WILD_NO_MATCH = 1;
inline constexpr int WILD_TOO_MANY_STARS = -9999;

// Matches the NUL-terminated text against the NUL-terminated pattern. Allocates nothing,
// never reads past either NUL, and takes time proportional to at most
// length(text) * length(pattern).
int wildMatch(const char* text, const char* pattern);

// Shows "Too many * (8 max)." as a task-modal warning titled "Quillarbor" through the
// message host, and returns when it has been closed.
void warnTooManyStars();

}  // namespace termdb
