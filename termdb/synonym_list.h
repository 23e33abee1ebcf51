// The synonym list of one record: pointers to its terms, root first, null after the last.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "term_data.h"

namespace termdb {

// What a synonym list shown to a person puts before each entry that matches the pattern in
// hand; copying an entry or taking it into the word field drops it again.
inline constexpr char MATCH_MARK[] = "-> ";
inline constexpr std::size_t MATCH_MARK_LENGTH = sizeof MATCH_MARK - 1;

struct SynonymList {
    SynonymList() = default;
    SynonymList(const SynonymList&) = delete;
    SynonymList& operator=(const SynonymList&) = delete;

    // Pointers into the TermData's text, not copies; the storage is sized to the data's
    // longest record, and grows for a longer one should the data misstate it.
    const char** synonyms = noEntries;
    std::int32_t synonymCount = 0;

    // Rebuilds the list from record `record` of data: its root, then all its entries in
    // record order. For an index outside the records shows the
    // internal-error box (title "Quillarbor Error") and leaves the list empty. Allocates
    // only when data's longest record needs more room than the list has. Returns false,
    // with the list empty, when the cache's tables or the block of the record's numbers fail
    // their check (data.cacheDamaged).
    bool addSynonyms(const TermData& data, std::int32_t record);

    // Empties the list: count 0, first entry null.
    void clear();

  private:
    const char* noEntries[1] = {nullptr};
    std::unique_ptr<const char*[]> storage;
    std::int32_t capacity = 1;
};

}  // namespace termdb
