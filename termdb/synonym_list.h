// The synonym list of one record: pointers to its terms, root first, null after the last.
#pragma once

#include <cstddef>
#include <cstdint>

#include "term_data.h"

namespace termdb {

inline constexpr int SYNONYM_SLOTS = 1500;  // so at most 1499 entries and the null

// What a synonym list shown to a person puts before each entry that matches the pattern in
// hand; copying an entry or taking it into the word field drops it again.
inline constexpr char MATCH_MARK[] = "-> ";
inline constexpr std::size_t MATCH_MARK_LENGTH = sizeof MATCH_MARK - 1;

struct SynonymList {
    const char* synonyms[SYNONYM_SLOTS];  // pointers into the TermData's text, not copies
    std::int32_t synonymCount;

    // Rebuilds the list from record `record` of data: its root, then its entries in record
    // order, at most SYNONYM_SLOTS - 1 of them. For an index outside the records shows the
    // internal-error box (title "Quillarbor Error") and leaves the list empty.
    void addSynonyms(const TermData& data, std::int32_t record);

    // Empties the list: count 0, first entry null.
    void clear();
};

}  // namespace termdb
