// The searches over a loaded TermData. None of them allocates: results go into the tables
// shownRoots, termMarks and recordMarks, which the load sized.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "in_blocks.h"
#include "prefetch.h"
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
    const WildPattern compiled(pattern);
    const FirstByte first(compiled);
    const std::uint32_t need = compiled.letters();
    shownCount = 0;
    for (std::int32_t i = 0; i < recordCount && shownCount >= 0; ++i) {
        // In a large thesaurus the roots' letters lie far apart: asked for early, they come
        // in parallel.
        if (recordCount - i > ROOTS_AHEAD) {
            prefetch(termLetters + rootTerms[i + ROOTS_AHEAD]);
        }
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

// Up to this many marked terms, the reverse search compares every number against them
// instead of looking up its mark: a rare term then costs a quarter of the lookups' time.
constexpr int FEW_MARKS = 4;

// From this share of marked terms on (1 in DENSE_SHARE), most records hold a marked term
// near their start, and the reverse search goes record by record, the root first.
constexpr std::int32_t DENSE_SHARE = 4;

// How far ahead the dense reverse search fetches the numbers of a record with no marked
// root.
constexpr std::int32_t RECORDS_AHEAD = 32;

// The number of marked terms.
std::int32_t countMarks(const unsigned char* marks, std::int32_t termCount) {
    std::int32_t count = 0;
    inBlocks(termCount, [&](std::int32_t k) { count += marks[k] != 0 ? 1 : 0; });
    return count;
}

// x86-64's baseline has SSE2 alone; on Linux the comparisons below get an AVX2 version as
// well, which the loader picks when the processor has it: it compares twice the numbers an
// instruction and takes a third less time.
// (Clang clones no templates, so the template is inlined into three plain functions.)
#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__)
#define AVX2_WHERE_AVAILABLE __attribute__((target_clones("avx2", "default")))
#define INLINED_INTO_EACH_VERSION __attribute__((always_inline)) inline
#else
#define AVX2_WHERE_AVAILABLE
#define INLINED_INTO_EACH_VERSION inline
#endif

// The index of the first number from j on (up to total) that is one of the first K entries
// of want, or total. The comparisons of a block of 64 are written so that the compiler turns
// them into vector instructions (64 rather than 16: the test of the block costs as much as
// 16 comparisons); only a block with a hit is looked at one by one.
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

AVX2_WHERE_AVAILABLE std::int32_t findFirstOf1(const std::int32_t* n, std::int32_t j,
                                               std::int32_t total,
                                               const std::int32_t (&want)[FEW_MARKS]) {
    return findFirstOf<1>(n, j, total, want);
}

AVX2_WHERE_AVAILABLE std::int32_t findFirstOf2(const std::int32_t* n, std::int32_t j,
                                               std::int32_t total,
                                               const std::int32_t (&want)[FEW_MARKS]) {
    return findFirstOf<2>(n, j, total, want);
}

AVX2_WHERE_AVAILABLE std::int32_t findFirstOf4(const std::int32_t* n, std::int32_t j,
                                               std::int32_t total,
                                               const std::int32_t (&want)[FEW_MARKS]) {
    return findFirstOf<4>(n, j, total, want);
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

// The index is read when the marked terms' lists hold at most 1 in INDEX_SHARE of all the
// numbers; past that, a pass over the numbers reads less.
constexpr std::int64_t INDEX_SHARE = 2;

// How a search through the index went.
enum class IndexWay { notTaken, listed, damaged };

// The reverse search through the index, for fewer marks than DENSE_SHARE asks: each marked
// term's records are marked, then listed in data order. Not taken, having listed nothing,
// when there is no index, or when the marked terms' lists are so long that the passes over
// the numbers below do better; damaged when a block of the index fails its check. A list's
// bounds are kept inside the index and a record number outside the records is passed over,
// so that even a forged index is read only within itself.
IndexWay collectThroughIndex(TermData& data) {
    if (data.termRecords == nullptr) {
        return IndexWay::notTaken;
    }
    const std::int32_t total = data.numberStarts[data.recordCount];
    const std::int32_t* const starts = data.termRecordStarts;
    const auto listOf = [&](std::int32_t k) {
        const std::int32_t begin = std::clamp(starts[k], 0, total);
        return std::pair(begin, std::clamp(starts[k + 1], begin, total));
    };
    std::int64_t listed = 0;
    bool readable = true;
    forEachMarked(data.termMarks, data.termCount, [&](std::int32_t k) {
        readable = readable && data.indexStartsReadable(k, k + 2);
        const auto [begin, end] = listOf(k);
        listed += end - begin;
    });
    if (!readable) {
        return IndexWay::damaged;
    }
    if (INDEX_SHARE * listed > total) {
        return IndexWay::notTaken;
    }
    const auto records = static_cast<std::uint32_t>(data.recordCount);
    std::memset(data.recordMarks, 0, records);
    forEachMarked(data.termMarks, data.termCount, [&](std::int32_t k) {
        const auto [begin, end] = listOf(k);
        readable = readable && data.indexReadable(begin, end);
        for (std::int32_t j = begin; readable && j < end; ++j) {
            const auto record = static_cast<std::uint32_t>(data.termRecords[j]);
            if (record < records) {
                data.recordMarks[record] = 1;
            }
        }
    });
    if (!readable) {
        return IndexWay::damaged;
    }
    for (std::int32_t i = 0; i < data.recordCount; ++i) {
        if (data.recordMarks[i] != 0) {
            data.shownRoots[data.shownCount++] = i;
        }
    }
    return IndexWay::listed;
}

}  // namespace

// From a cache, the index answers most searches (collectThroughIndex). Otherwise, and for
// the densest, each record's numbers were parsed once by the load, so this reads 4-byte
// numbers instead of their digits, in one of three ways by how much is marked:
// - few marked terms: the numbers, as one run, are compared against them (findFirstOf),
//   and the record of a hit is found by a binary search over the record starts;
// - a quarter of the terms or more: record by record, the root's mark first;
// - in between: each number's mark is looked up, as one run, 8 at a time with one test for
//   the 8, since a search that marks little finds no mark in nearly every block.
// At a hit the record is listed and the rest of it skipped. A number that names no term
// (only a damaged cache could hold one) equals no marked term and looks up the mark byte
// after the last term, which is always 0.
bool TermData::collectMarkedRoots() {
    shownCount = 0;
    const std::int32_t* const n = recordNumbers;
    const std::int32_t total = numberStarts[recordCount];
    const std::int32_t markCount = countMarks(termMarks, termCount);
    const bool dense = DENSE_SHARE * markCount >= termCount;
    if (markCount == 0) {
        return true;
    }
    if (!dense) {
        const IndexWay way = collectThroughIndex(*this);
        if (way != IndexWay::notTaken) {
            return way == IndexWay::listed;
        }
        // Both other ways read every number.
        if (!numbersReadable(0, total)) {
            return false;
        }
    }
    if (markCount <= FEW_MARKS) {
        std::int32_t few[FEW_MARKS] = {};
        int found = 0;
        forEachMarked(termMarks, termCount, [&](std::int32_t k) { few[found++] = k; });
        for (int k = markCount; k < FEW_MARKS; ++k) {
            few[k] = few[0];  // a repeat changes nothing
        }
        const auto next = markCount == 1   ? findFirstOf1
                          : markCount == 2 ? findFirstOf2
                                           : findFirstOf4;
        const std::int32_t* const starts = numberStarts;
        std::int32_t record = 0;
        for (std::int32_t j = next(n, 0, total, few); j < total; j = next(n, j, total, few)) {
            // The record that holds number j: the last whose numbers start at or before j.
            record = static_cast<std::int32_t>(
                std::upper_bound(starts + record, starts + recordCount + 1, j) - starts - 1);
            shownRoots[shownCount++] = record;
            j = starts[record + 1];  // listed once: the rest of the record is not read
            ++record;
        }
        return true;
    }
    const auto limit = static_cast<std::uint32_t>(termCount);
    const auto mark = [&](std::int32_t number) {
        const auto term = static_cast<std::uint32_t>(number);
        return termMarks[term < limit ? term : limit];
    };
    if (dense) {
        // Many marks: most records are listed for their root, which the root table tells
        // without reading the record's numbers at all. The numbers of each of the others
        // are asked of memory RECORDS_AHEAD records early (far apart in a large mapping,
        // they are seldom cached), so that their fetches overlap instead of coming one by
        // one. From a cache, only those records' blocks are verified.
        for (std::int32_t i = 0; i < recordCount; ++i) {
            if (recordCount - i > RECORDS_AHEAD && mark(rootTerms[i + RECORDS_AHEAD]) == 0) {
                prefetch(n + numberStarts[i + RECORDS_AHEAD]);
            }
            std::int32_t j = numberStarts[i];
            const std::int32_t stop = numberStarts[i + 1];
            if (mark(rootTerms[i]) == 0) {
                if (!numbersReadable(j, stop)) {
                    shownCount = 0;
                    return false;
                }
                // With a quarter or more of the terms marked, a marked one comes within a
                // few numbers: they are read one by one, not in blocks.
                for (; j < stop && mark(n[j]) == 0; ++j) {
                }
                if (j == stop) {
                    continue;
                }
            }
            shownRoots[shownCount++] = i;
        }
        return true;
    }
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
        while (numberStarts[record + 1] <= j) {
            ++record;
        }
        shownRoots[shownCount++] = record;
        j = numberStarts[record + 1];  // listed once: the rest of the record is not read
        ++record;
    }
    return true;
}

void TermData::showAllRoots() {
    for (std::int32_t i = 0; i < recordCount; ++i) {
        shownRoots[i] = i;
    }
}

}  // namespace termdb
