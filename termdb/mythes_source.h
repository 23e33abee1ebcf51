// Converting a MyThes thesaurus (the .dat files of LibreOffice's thesauri, Debian's
// mythes-* packages) into the term data text that the program loads.
//
// The format: the first line names the encoding ("UTF-8", "ISO8859-1", ...; a UTF-8 byte
// order mark before it is skipped). Then every entry is a line "word|count" followed by
// count meaning lines "(part of speech)|synonym|synonym|...". Lines end in LF, CR LF or CR;
// empty lines between entries are passed over.
//
// Each entry becomes one record: its word is the root, followed by the synonyms of all its
// meanings in order, each once and the root not again. The part of speech is dropped. The
// annotations in parentheses at the end of a synonym ("city (generic term)", "Zaun (ugs.)")
// are dropped from it; a synonym whose annotation calls it an antonym is left out, since it
// is no synonym. Left out and counted are also: terms that Windows-1252 cannot hold, terms
// holding '.' or NUL (which the term data cannot hold), and every entry whose word is left
// out, with its meanings. Entries with the same word make one record: the synonyms of the
// later ones follow those of the first, each once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "term_source.h"

namespace termdb {

// Raised with every change to what convertMythesSource makes of a file: the cache of a
// MyThes file records the rules that made it and is used only under the same (term_cache.h).
inline constexpr std::uint32_t MYTHES_RULES = 1;

struct MythesLeftOut {
    std::size_t notCp1252 = 0;  // distinct terms with a character that Windows-1252 lacks
    std::size_t unfit = 0;      // distinct terms holding '.' or NUL
    std::size_t antonyms = 0;   // synonyms marked as antonyms, each time one stands
    std::size_t entries = 0;    // entries whose word was left out (or empty), with their meanings

    bool any() const { return notCp1252 + unfit + antonyms + entries != 0; }
};

struct MythesSource {
    TermSource converted;  // text, counts and messages, as convertTermSource gives them;
                           // the last warning sums up what was left out, when anything was
    std::string encoding;  // the encoding as the first line names it
    MythesLeftOut leftOut;
};

// Converts source (the whole file's bytes) into term data text; sourceName is only used in
// messages. Refuses, with converted.error "SOURCE:LINE: reason" and no text: a first line
// that names no encoding, or one unknown here (Windows knows only UTF-8, ISO8859-1 and
// Windows-1252), invalid UTF-8 or bytes outside the declared encoding, an entry line that is
// not "word|count", a meaning line without '|', a file that ends before an entry's meanings
// do, a file mostly outside Windows-1252 (the words of more than half of its entries hold
// a letter that Windows-1252 lacks), one without any record, and a text over 2 GiB.
MythesSource convertMythesSource(std::string_view source, std::string_view sourceName,
                                 TermNumbering numbering = TermNumbering::ByUse);

}  // namespace termdb
