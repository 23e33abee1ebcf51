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

// Two ways to the same listing. The index lists, for each marked term, the records that
// hold it; gathering those costs about as many steps as they are many. The record scan reads
// each record's numbers up to its first marked one, which costs about recordCount / p numbers
// when a share p of all entries is marked. So the index wins for the few entries of a rare
// term (a reverse search of one rare term reads a few dozen numbers instead of the whole
// record section) and the scan wins when marks are everywhere ("*e*" stops after a number or
// two per record). They cost the same near listed^2 = recordCount * entries, where the choice
// changes.
void TermData::collectMarkedRoots() {
    shownCount = 0;
    const std::int32_t* const starts = termRecordStarts;
    std::int64_t listed = 0;
    std::int32_t markedTerms = 0;
    std::int32_t lastMarked = 0;
    for (std::int32_t k = 0; k < termCount; ++k) {
        if (termMarks[k] != 0) {
            listed += starts[k + 1] - starts[k];
            ++markedTerms;
            lastMarked = k;
        }
    }
    const std::int64_t entries = starts[termCount];
    if (listed * listed > static_cast<std::int64_t>(recordCount) * entries) {
        for (std::int32_t i = 0; i < recordCount; ++i) {
            readNumberList(records[i], termCount, [&](std::int32_t n) {
                if (termMarks[n] == 0) {
                    return true;
                }
                shownRoots[shownCount++] = i;
                return false;  // listed once: the rest of the record is not read
            });
        }
        return;
    }
    // An entry that names no record, or a list out of order, can only come from a damaged
    // cache; it is passed over, so the listing never outgrows shownRoots.
    const auto limit = static_cast<std::uint32_t>(recordCount);
    if (markedTerms == 1) {
        // One ascending list is the listing itself.
        std::int64_t previous = -1;
        for (std::int32_t at = starts[lastMarked]; at < starts[lastMarked + 1]; ++at) {
            const std::int32_t record = termRecords[at];
            if (static_cast<std::uint32_t>(record) < limit && record > previous) {
                shownRoots[shownCount++] = record;
                previous = record;
            }
        }
        return;
    }
    std::memset(recordMarks, 0, static_cast<std::size_t>(recordCount));
    for (std::int32_t k = 0; k < termCount; ++k) {
        if (termMarks[k] == 0) {
            continue;
        }
        for (std::int32_t at = starts[k]; at < starts[k + 1]; ++at) {
            const auto record = static_cast<std::uint32_t>(termRecords[at]);
            if (record < limit) {
                recordMarks[record] = 1;
            }
        }
    }
    for (std::int32_t i = 0; i < recordCount; ++i) {
        if (recordMarks[i] != 0) {
            shownRoots[shownCount++] = i;
        }
    }
}

void TermData::showAllRoots() {
    for (std::int32_t i = 0; i < recordCount; ++i) {
        shownRoots[i] = i;
    }
}

}  // namespace termdb
