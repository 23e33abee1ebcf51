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
// of their digits: for a rare term, which is read to the end of every record, that is about
// seven times faster than reading the record section. A number that names no term (only a
// damaged cache could hold one) is passed over.
void TermData::collectMarkedRoots() {
    shownCount = 0;
    const auto limit = static_cast<std::uint32_t>(termCount);
    for (std::int32_t i = 0; i < recordCount; ++i) {
        const std::int32_t* const last = recordNumbers + numberStarts[i + 1];
        for (const std::int32_t* n = recordNumbers + numberStarts[i]; n < last; ++n) {
            const auto term = static_cast<std::uint32_t>(*n);
            if (term < limit && termMarks[term] != 0) {
                shownRoots[shownCount++] = i;
                break;  // listed once: the rest of the record is not read
            }
        }
    }
}

void TermData::showAllRoots() {
    for (std::int32_t i = 0; i < recordCount; ++i) {
        shownRoots[i] = i;
    }
}

}  // namespace termdb
