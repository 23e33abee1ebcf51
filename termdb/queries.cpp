// The searches over a loaded TermData. None of them allocates: results go into the tables
// shownRoots, termMarks and recordMarks, which the load sized.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "cache_check.h"
#include "find_first_of.h"
#include "reverse_way.h"
#include "term_data.h"
#include "wild_match.h"
#include "wild_pattern.h"

namespace termdb {

namespace {

// Whether text can match at all, by its first byte; see WildPattern::firstByte. Most
// patterns begin with a letter, so a sweep spends most of its terms here.
struct FirstByte {
    explicit FirstByte(const WildPattern& pattern) : any(!pattern.firstByte(lower, upper)) {}
    bool admits(const char* text) const {
        const auto c = static_cast<unsigned char>(*text);
        return any || c == lower || c == upper;
    }
    unsigned char lower = 0;
    unsigned char upper = 0;
    bool any;
};

}  // namespace

bool TermData::findRoots(const char* pattern) {
    shownCount = 0;
    if (!tablesReadable()) {
        return false;
    }
    const WildPattern compiled(pattern);
    const FirstByte first(compiled);
    const std::uint32_t need = compiled.letters();
    for (std::int32_t i = 0; i < recordCount && shownCount >= 0; ++i) {
        if ((termLetters[rootTerms[i]] & need) != need) {
            continue;
        }
        if (compiled.lettersDecide()) {
            shownRoots[shownCount++] = i;
            continue;
        }
        if (!first.admits(roots[i])) {
            continue;
        }
        const int result = compiled.match(roots[i]);
        if (result == WILD_TOO_MANY_STARS) {
            warnTooManyStars();
            shownCount = -1;
        } else if (result == WILD_MATCH) {
            shownRoots[shownCount++] = i;
        }
    }
    return shownCount > 0;
}

bool TermData::markMatchingTerms(const char* pattern) {
    if (!tablesReadable()) {
        std::memset(termMarks, 0, static_cast<std::size_t>(termCount));
        return false;
    }
    const WildPattern compiled(pattern);
    const FirstByte first(compiled);
    const std::uint32_t need = compiled.letters();
    if (compiled.lettersDecide()) {
        unsigned char any = 0;
        for (std::int32_t k = 0; k < termCount; ++k) {
            const auto mark = static_cast<unsigned char>((termLetters[k] & need) == need);
            termMarks[k] = mark;
            any |= mark;
        }
        return any != 0;
    }
    std::memset(termMarks, 0, static_cast<std::size_t>(termCount));
    bool marked = false;
    for (std::int32_t k = 0; k < termCount; ++k) {
        if ((termLetters[k] & need) != need || !first.admits(terms[k])) {
            continue;
        }
        const int result = compiled.match(terms[k]);
        if (result == WILD_TOO_MANY_STARS) {
            warnTooManyStars();
            break;
        }
        if (result == WILD_MATCH) {
            termMarks[k] = 1;
            marked = true;
        }
    }
    return marked;
}

namespace {

// The number of marked terms.
std::int32_t countMarks(const unsigned char* marks, std::int32_t termCount) {
    std::int32_t count = 0;
    for (std::int32_t k = 0; k < termCount; ++k) {
        count += marks[k] != 0 ? 1 : 0;
    }
    return count;
}

// Each version of FindFirstOf (find_first_of.h) is one function that the template below is
// inlined into, compiled for that version's instruction set.
#ifdef QUILLARBOR_AVX2
#define INLINED_INTO_EACH_VERSION __attribute__((always_inline)) inline
#else
#define INLINED_INTO_EACH_VERSION inline
#endif

// FindFirstOf for the first K entries of want. The comparisons of a block of 64 are written
// so that the compiler turns them into vector instructions (64 rather than 16: the test of
// the block costs as much as 16 comparisons); only a block with a hit is looked at one by
// one.
template <int K>
INLINED_INTO_EACH_VERSION std::int32_t findFirstOf(const std::int32_t* n, std::int32_t j,
                                                   std::int32_t total,
                                                   const std::int32_t (&want)[FEW_MARKS]) {
    static_assert(K == 1 || K == 2 || K == 4);
    const std::int32_t w0 = want[0];
    const std::int32_t w1 = want[K > 1 ? 1 : 0];
    const std::int32_t w2 = want[K > 2 ? 2 : 0];
    const std::int32_t w3 = want[K > 3 ? 3 : 0];
    for (; total - j >= 64; j += 64) {
        unsigned any = 0;
        for (int i = 0; i < 64; ++i) {
            const std::int32_t v = n[j + i];
            if constexpr (K == 1) {
                any |= static_cast<unsigned>(v == w0);
            } else if constexpr (K == 2) {
                any |= static_cast<unsigned>((v == w0) | (v == w1));
            } else {
                any |= static_cast<unsigned>((v == w0) | (v == w1) | (v == w2) | (v == w3));
            }
        }
        if (any != 0) {
            break;
        }
    }
    for (; j < total; ++j) {
        const std::int32_t v = n[j];
        if (v == w0 || v == w1 || v == w2 || v == w3) {
            return j;
        }
    }
    return total;
}

// Three or four marks take the comparisons of four (want repeats its first entry).
INLINED_INTO_EACH_VERSION std::int32_t findFirstOfMarks(const std::int32_t* n, std::int32_t j,
                                                        std::int32_t total,
                                                        const std::int32_t (&want)[FEW_MARKS],
                                                        int marks) {
    static_assert(FEW_MARKS == 4);
    return marks == 1   ? findFirstOf<1>(n, j, total, want)
           : marks == 2 ? findFirstOf<2>(n, j, total, want)
                        : findFirstOf<4>(n, j, total, want);
}

std::int32_t findFirstOfBaseline(const std::int32_t* n, std::int32_t j, std::int32_t total,
                                 const std::int32_t (&want)[FEW_MARKS], int marks) {
    return findFirstOfMarks(n, j, total, want, marks);
}

#ifdef QUILLARBOR_AVX2
[[gnu::target("avx2")]] std::int32_t findFirstOfAvx2(const std::int32_t* n, std::int32_t j,
                                                     std::int32_t total,
                                                     const std::int32_t (&want)[FEW_MARKS],
                                                     int marks) {
    return findFirstOfMarks(n, j, total, want, marks);
}
#endif

// The last version of findFirstOfVersions() that runs here.
FindFirstOf chosenFindFirstOf() {
    FindFirstOf chosen = nullptr;
    for (const FindFirstOfVersion& version : findFirstOfVersions()) {
        chosen = version.runs ? version.find : chosen;
    }
    return chosen;
}

// Calls visit(k) for every marked term k, in order, skipping unmarked stretches 8 bytes at
// a time.
template <typename Visit>
void forEachMarked(const unsigned char* marks, std::int32_t termCount, Visit visit) {
    for (std::int32_t k = 0; k < termCount; ++k) {
        if (termCount - k >= 8) {
            std::uint64_t block = 0;
            std::memcpy(&block, marks + k, sizeof block);
            if (block == 0) {
                k += 7;
                continue;
            }
        }
        if (marks[k] != 0) {
            visit(k);
        }
    }
}

// Term k's list in the index, its bounds kept inside the index whatever the starts hold (an
// index from a cache is verified only as its lists are read).
std::pair<std::int32_t, std::int32_t> listOf(const TermData& data, std::int32_t k) {
    const std::int32_t total = data.numberStarts[data.recordCount];
    const std::int32_t begin = std::clamp(data.termRecordStarts[k], 0, total);
    return {begin, std::clamp(data.termRecordStarts[k + 1], begin, total)};
}

// ReverseWay::index. A record number outside the records is passed over, so that even a
// forged index is read only within itself.
bool collectThroughIndex(TermData& data) {
    const auto records = static_cast<std::uint32_t>(data.recordCount);
    std::memset(data.recordMarks, 0, records);
    bool readable = true;
    forEachMarked(data.termMarks, data.termCount, [&](std::int32_t k) {
        readable = readable && data.indexStartsReadable(k, k + 2);
        const auto [begin, end] = listOf(data, k);
        readable = readable && data.indexReadable(begin, end);
        for (std::int32_t j = begin; readable && j < end; ++j) {
            const auto record = static_cast<std::uint32_t>(data.termRecords[j]);
            if (record < records) {
                data.recordMarks[record] = 1;
            }
        }
    });
    if (!readable) {
        return false;
    }
    for (std::int32_t i = 0; i < data.recordCount; ++i) {
        if (data.recordMarks[i] != 0) {
            data.shownRoots[data.shownCount++] = i;
        }
    }
    return true;
}

// ReverseWay::fewMarks.
void collectFewMarks(TermData& data, std::int32_t markCount) {
    std::int32_t few[FEW_MARKS] = {};
    int found = 0;
    forEachMarked(data.termMarks, data.termCount, [&](std::int32_t k) { few[found++] = k; });
    for (int k = markCount; k < FEW_MARKS; ++k) {
        few[k] = few[0];  // a repeat changes nothing
    }
    static const FindFirstOf find = chosenFindFirstOf();
    const std::int32_t* const n = data.recordNumbers;
    const std::int32_t* const starts = data.numberStarts;
    const std::int32_t total = starts[data.recordCount];
    std::int32_t record = 0;
    for (std::int32_t j = find(n, 0, total, few, markCount); j < total;
         j = find(n, j, total, few, markCount)) {
        // The record that holds number j: the last whose numbers start at or before j.
        record = static_cast<std::int32_t>(
            std::upper_bound(starts + record, starts + data.recordCount + 1, j) - starts - 1);
        data.shownRoots[data.shownCount++] = record;
        j = starts[record + 1];  // listed once: the rest of the record is not read
        ++record;
    }
}

// The mark of the term that a number names; a number that names no term (only a damaged
// cache could hold one) looks up the mark byte after the last term, which is always 0.
struct MarkOf {
    explicit MarkOf(const TermData& data)
        : marks(data.termMarks), limit(static_cast<std::uint32_t>(data.termCount)) {}
    unsigned char operator()(std::int32_t number) const {
        const auto term = static_cast<std::uint32_t>(number);
        return marks[term < limit ? term : limit];
    }
    const unsigned char* marks;
    std::uint32_t limit;
};

// ReverseWay::dense. Most records are listed for their root, which the root table tells
// without reading the record's numbers at all; only the others' numbers are read, and from
// a cache only their blocks are verified.
bool collectDense(TermData& data) {
    const MarkOf mark(data);
    const std::int32_t* const n = data.recordNumbers;
    const std::int32_t total = data.numberStarts[data.recordCount];
    // The numbers below checkedTo are verified as far as this pass reads them: a record's
    // numbers are verified up to the end of the block they end in, so that the check runs
    // once a block, not once a record.
    std::int32_t checkedTo = 0;
    for (std::int32_t i = 0; i < data.recordCount; ++i) {
        std::int32_t j = data.numberStarts[i];
        const std::int32_t stop = data.numberStarts[i + 1];
        if (mark(data.rootTerms[i]) == 0) {
            if (stop > checkedTo) {
                const std::int64_t blockEnd = (std::int64_t{stop} + CACHE_BLOCK_NUMBERS - 1) /
                                              CACHE_BLOCK_NUMBERS * CACHE_BLOCK_NUMBERS;
                checkedTo = static_cast<std::int32_t>(std::min<std::int64_t>(blockEnd, total));
                if (!data.numbersReadable(j, checkedTo)) {
                    data.shownCount = 0;
                    return false;
                }
            }
            // With a quarter or more of the terms marked, a marked one comes within a few
            // numbers: they are read one by one, not in blocks.
            for (; j < stop && mark(n[j]) == 0; ++j) {
            }
            if (j == stop) {
                continue;
            }
        }
        data.shownRoots[data.shownCount++] = i;
    }
    return true;
}

// ReverseWay::markLookups: since a search that marks little finds no mark in nearly every
// block of 8, one test for the 8 passes over most of them.
void collectByLookups(TermData& data) {
    const MarkOf mark(data);
    const std::int32_t* const n = data.recordNumbers;
    const std::int32_t total = data.numberStarts[data.recordCount];
    std::int32_t record = 0;
    for (std::int32_t j = 0; j < total;) {
        if (total - j >= 8 &&
            (mark(n[j]) | mark(n[j + 1]) | mark(n[j + 2]) | mark(n[j + 3]) | mark(n[j + 4]) |
             mark(n[j + 5]) | mark(n[j + 6]) | mark(n[j + 7])) == 0) {
            j += 8;
            continue;
        }
        if (mark(n[j]) == 0) {
            ++j;
            continue;
        }
        while (data.numberStarts[record + 1] <= j) {
            ++record;
        }
        data.shownRoots[data.shownCount++] = record;
        j = data.numberStarts[record + 1];  // listed once: the rest of the record is not read
        ++record;
    }
}

}  // namespace

namespace {

// chooseReverseWay for marks already counted.
ReverseWay chooseWay(const TermData& data, std::int32_t markCount) {
    if (markCount == 0) {
        return ReverseWay::none;
    }
    if (DENSE_SHARE * markCount >= data.termCount) {
        return ReverseWay::dense;
    }
    if (data.termRecords != nullptr) {
        // The starts are read here unverified: they only choose, and the index way verifies
        // what it reads.
        std::int64_t listed = 0;
        forEachMarked(data.termMarks, data.termCount, [&](std::int32_t k) {
            const auto [begin, end] = listOf(data, k);
            listed += end - begin;
        });
        if (INDEX_SHARE * listed <= data.numberStarts[data.recordCount]) {
            return ReverseWay::index;
        }
    }
    return markCount <= FEW_MARKS ? ReverseWay::fewMarks : ReverseWay::markLookups;
}

}  // namespace

ReverseWay chooseReverseWay(const TermData& data) {
    return chooseWay(data, countMarks(data.termMarks, data.termCount));
}

// Each record's numbers were parsed once by the load, so every way but the index reads
// 4-byte numbers instead of their digits; at a hit the record is listed and the rest of it
// skipped.
bool TermData::collectMarkedRoots() {
    shownCount = 0;
    if (!tablesReadable()) {
        return false;
    }
    const std::int32_t markCount = countMarks(termMarks, termCount);
    const ReverseWay way = chooseWay(*this, markCount);
    // The ways that read every number verify them all first.
    if ((way == ReverseWay::fewMarks || way == ReverseWay::markLookups) &&
        !numbersReadable(0, numberStarts[recordCount])) {
        return false;
    }
    switch (way) {
        case ReverseWay::none:
            return true;
        case ReverseWay::index:
            return collectThroughIndex(*this);
        case ReverseWay::fewMarks:
            collectFewMarks(*this, markCount);
            return true;
        case ReverseWay::dense:
            return collectDense(*this);
        case ReverseWay::markLookups:
            collectByLookups(*this);
            return true;
    }
    return true;
}

std::span<const FindFirstOfVersion> findFirstOfVersions() {
    static const FindFirstOfVersion versions[] = {
        {"baseline", findFirstOfBaseline, true},
#ifdef QUILLARBOR_AVX2
        // GCC's and Clang's test checks that the system saves the AVX registers too.
        {"avx2", findFirstOfAvx2, __builtin_cpu_supports("avx2") != 0},
#endif
    };
    return versions;
}

void TermData::showAllRoots() {
    for (std::int32_t i = 0; i < recordCount; ++i) {
        shownRoots[i] = i;
    }
}

}  // namespace termdb
