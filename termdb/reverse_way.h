// The ways the reverse search (TermData::collectMarkedRoots) finds the records that hold a
// marked term, and the one function that picks the way from the marks. Each way gives the
// same records; they differ in what they read.
#pragma once

#include <cstdint>

#include "term_data.h"

namespace termdb {

// From this share of marked terms on (1 in DENSE_SHARE), most records hold a marked term
// near their start.
inline constexpr std::int32_t DENSE_SHARE = 4;
// The index is read when the marked terms' lists hold at most 1 in INDEX_SHARE of all the
// numbers; past that, a pass over the numbers reads less.
inline constexpr std::int64_t INDEX_SHARE = 2;
// Up to this many marked terms, comparing every number against them beats looking up its
// mark: a rare term then costs a quarter of the lookups' time.
inline constexpr int FEW_MARKS = 4;

enum class ReverseWay {
    // Iff no term is marked: nothing is read, nothing listed.
    none,
    // Iff 1 in DENSE_SHARE of the terms or more are marked: record by record, the root's mark
    // first (most records are listed for it), else the record's numbers up to a marked one.
    dense,
    // Iff not dense, the data has the index of each term's records (it came from a cache)
    // and the marked terms' lists hold at most 1 in INDEX_SHARE of all numbers: those lists
    // are read, their records marked, and the marked records listed in data order.
    index,
    // Iff neither of those and at most FEW_MARKS terms are marked: all the numbers, as one
    // run, are compared against the marked terms in blocks, and a hit's record is found by a
    // binary search over the record starts.
    fewMarks,
    // Otherwise: each number's mark is looked up, as one run, 8 at a time.
    markLookups,
};

// The way collectMarkedRoots takes for data's termMarks as they stand.
ReverseWay chooseReverseWay(const TermData& data);

}  // namespace termdb
