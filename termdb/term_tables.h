// The pieces of a load that the decode and the cache share: the heap block the tables live
// in and the term scan.
#pragma once

#include <cstdint>

#include "term_data.h"

namespace termdb {

// Frees data's table block and number block, if set, and nulls every pointer into them.
void dropTermTables(TermData& data);

// Allocates data's table block for termCount terms and recordCount records (terms, records,
// roots, shownRoots, termMarks with one byte more, always 0, recordMarks, and numberStarts,
// rootTerms and termLetters when withNumberStarts), freeing an earlier one, and sets
// shownRoots[i] = i for 0..recordCount. Returns false when the memory cannot be had.
bool allocateTermTables(TermData& data, std::int32_t termCount, std::int32_t recordCount,
                        bool withNumberStarts);

// The number of terms in the term section [begin, dot): the NULs before the dot.
std::int64_t countTerms(const char* begin, const char* dot);

// Fills data.terms with the start of each NUL-ended term in [begin, dot); the table must
// hold countTerms(begin, dot) entries.
void scanTerms(TermData& data, const char* begin, const char* dot);

}  // namespace termdb
