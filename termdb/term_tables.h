// The pieces of a load that the decode and the cache share: the heap block the tables live
// in and the term scan.
#pragma once

#include <cstdint>

#include "term_data.h"

namespace termdb {

// Frees data's table block and number block, if set, and nulls every pointer into them.
void dropTermTables(TermData& data);

// Who fills a table block, which decides what it holds.
enum class TableBlock {
    // A decode: termStarts, records, numberStarts, rootTerms and termLetters are in the
    // block too.
    forDecode,
    // A cache, which holds those itself.
    forCache,
};

// Allocates data's table block for termCount terms and recordCount records (shownRoots,
// termMarks with one byte more, always 0, recordMarks, and what `use` adds), freeing an
// earlier one, and for a decode sets shownRoots[i] = i for 0..recordCount. Returns false when
// the memory cannot be had.
bool allocateTermTables(TermData& data, std::int32_t termCount, std::int32_t recordCount,
                        TableBlock use);

// Points data.terms and data.roots at text (the text data.termStarts counts from),
// data.termStarts and data.rootTerms, for data.recordCount records. The text's byte before
// termStarts[termCount] must be a NUL.
void linkTermViews(TermData& data, const char* text);

// The number of terms in the term section [begin, dot): the NULs before the dot.
std::int64_t countTerms(const char* begin, const char* dot);

// Stores at starts the offset from begin of each NUL-ended term in [begin, dot), and after
// them the offset of the byte after the last NUL; starts must hold countTerms(begin, dot) + 1
// entries.
void scanTerms(std::int32_t* starts, const char* begin, const char* dot);

}  // namespace termdb
