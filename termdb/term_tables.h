// The pieces of a load that the decode and the cache share: the heap block the tables live
// in and the term scan.
#pragma once

#include <cstdint>

#include "term_data.h"

namespace termdb {

// Frees data's table block and number block, if set, and nulls every pointer into them.
void dropTermTables(TermData& data);

// Who fills a table block, which decides what it holds and how it is had.
enum class TableBlock {
    // A decode: numberStarts, rootTerms and termLetters are in the block too.
    forDecode,
    // A cache, which holds those itself: on Linux a block of a megabyte or more lies on huge
    // pages where the system allows, since a warm start fills it whole at once.
    forCache,
};

// Allocates data's table block for termCount terms and recordCount records (terms, records,
// roots, shownRoots, termMarks with one byte more, always 0, recordMarks, and what `use`
// adds), freeing an earlier one, and sets shownRoots[i] = i for 0..recordCount. Returns
// false when the memory cannot be had.
bool allocateTermTables(TermData& data, std::int32_t termCount, std::int32_t recordCount,
                        TableBlock use);

// The number of terms in the term section [begin, dot): the NULs before the dot.
std::int64_t countTerms(const char* begin, const char* dot);

// Fills data.terms with the start of each NUL-ended term in [begin, dot); the table must
// hold countTerms(begin, dot) entries.
void scanTerms(TermData& data, const char* begin, const char* dot);

}  // namespace termdb
