// How much of a list box entry is shown. A list keeps every entry's whole text, but shows at
// most LIST_ENTRY_SHOWN_MAX characters of it: no line of a list can show more, and laying
// out a list must cost time in proportion to what it shows, whatever the data holds (a
// hostile data file may hold a term of a gigabyte).
#pragma once

#include <string_view>

inline constexpr std::size_t LIST_ENTRY_SHOWN_MAX = 4000;
// Stands after an entry that was cut: the ellipsis, in Windows-1252.
inline constexpr std::string_view LIST_ENTRY_CUT_MARK = "\x85";

// The part of text a list shows: text itself when it fits, else its first
// LIST_ENTRY_SHOWN_MAX - 1 bytes followed by LIST_ENTRY_CUT_MARK.
std::string_view shownEntryPart(std::string_view text);

inline bool entryIsCut(std::string_view text) {
    return text.size() > LIST_ENTRY_SHOWN_MAX;
}
