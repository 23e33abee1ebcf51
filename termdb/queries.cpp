// The searches over a loaded TermData. None of them allocates: results go into the
// fixed tables shownRoots and termMarks.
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
    std::memset(termMarks, 0, sizeof termMarks);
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

void TermData::collectMarkedRoots() {
    shownCount = 0;
    for (std::int32_t i = 0; i < recordCount; ++i) {
        readNumberList(records[i], [&](std::int32_t n) {
            if (termMarks[n] == 0) {
                return true;
            }
            shownRoots[shownCount++] = i;
            return false;  // listed once: the rest of the record is not read
        });
    }
}

void TermData::showAllRoots() {
    for (std::int32_t i = 0; i < recordCount; ++i) {
        shownRoots[i] = i;
    }
}

}  // namespace termdb
