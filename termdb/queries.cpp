// The searches over a loaded TermData. None of them allocates: results go into the tables
// shownRoots and termMarks, which the load sized.
#include <cstdint>
#include <cstring>

#include "number_list.h"
#include "term_data.h"
#include "wild_match.h"
#include "wild_pattern.h"

namespace termdb {

bool TermData::findRoots(const char* pattern) {
    const WildPattern compiled(pattern);
    shownCount = 0;
    for (std::int32_t i = 0; i < recordCount && shownCount >= 0; ++i) {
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
    std::memset(termMarks, 0, static_cast<std::size_t>(termCount));
    bool marked = false;
    for (std::int32_t k = 0; k < termCount; ++k) {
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

// Each record's numbers were parsed once by the load, so this reads 4-byte numbers instead
// of their digits. It reads them as one run, 8 at a time with one test for the 8: a search
// for a rare term finds no mark in nearly every block and so costs little more than the
// reading. At a mark, the record that holds it is listed and the rest of that record
// skipped. A number that names no term (only a damaged cache could hold one) looks up the
// mark byte after the last term, which is always 0.
void TermData::collectMarkedRoots() {
    shownCount = 0;
    const auto limit = static_cast<std::uint32_t>(termCount);
    const auto mark = [&](std::int32_t n) {
        const auto term = static_cast<std::uint32_t>(n);
        return termMarks[term < limit ? term : limit];
    };
    const std::int32_t* const n = recordNumbers;
    const std::int32_t total = numberStarts[recordCount];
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
}

void TermData::showAllRoots() {
    for (std::int32_t i = 0; i < recordCount; ++i) {
        shownRoots[i] = i;
    }
}

}  // namespace termdb
