// Converting a thesaurus text into the term data text that the program loads.
//
// The source holds one record a line: the root, then its entries, separated by commas; lines
// end with CR LF, LF or CR, and the last one may lack it. Blanks and tabs around a field are
// dropped; empty fields are skipped, and a line without a non-empty field makes no record. A
// leading UTF-8 byte order mark is skipped in either encoding. A term repeated within one record is
// kept only where it first stands. Terms are distinct byte strings after conversion to
// Windows-1252.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "term_collector.h"

namespace termdb {

enum class SourceEncoding {
    Cp1252,  // bytes taken as they are
    Utf8,    // converted to Windows-1252
};

struct TermSourceOptions {
    SourceEncoding encoding = SourceEncoding::Cp1252;
    TermNumbering numbering = TermNumbering::ByUse;
};

struct TermSource {
    std::string text;                   // the term data text; empty on failure
    std::string error;                  // "SOURCE:LINE: reason" on failure, else empty
    std::vector<std::string> warnings;  // "SOURCE:LINE: warning: ...", in line order
    std::int32_t termCount = 0;
    std::int32_t recordCount = 0;
    std::size_t repeatsDropped = 0;  // entries dropped as repeats within their record

    bool ok() const { return error.empty(); }
};

// Converts source (the whole file's bytes) into term data text; sourceName is only used in
// messages. Refuses, with error set and no text, a term holding '.' or NUL, invalid UTF-8 or
// a character that Windows-1252 cannot hold (Utf8 only), a source without any record (empty,
// or only commas and blanks), and a text that would not fit the loader's 32-bit length
// (which bounds the counts of terms and records too). Warns about records longer than the synonym
// list can show.
TermSource convertTermSource(std::string_view source, std::string_view sourceName,
                             const TermSourceOptions& options = {});

}  // namespace termdb
