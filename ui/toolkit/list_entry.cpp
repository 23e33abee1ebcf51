/*
 * Gives a view into the caller's text, not a copy: a 4001-byte entry yields its first 3999 bytes,
 * without the mark.
 */
#include "list_entry.h"

std::string_view shownEntryPart(std::string_view text) {
    return entryIsCut(text) ? text.substr(0, LIST_ENTRY_SHOWN_MAX - LIST_ENTRY_CUT_MARK.size())
                            : text;
}
