#include "synonym_list.h"

#include <algorithm>

#include "message_host.h"

namespace termdb {

bool SynonymList::addSynonyms(const TermData& data, std::int32_t record) {
    synonymCount = 0;
    if (!data.tablesReadable()) {
        synonyms[0] = nullptr;
        return false;
    }
    const bool known = record >= 0 && record < data.recordCount;
    // The record's own length bounds the list; the longest record sizes the storage once.
    const std::int32_t length =
        known ? data.numberStarts[record + 1] - data.numberStarts[record] : 0;
    const std::int32_t needed = std::max(length, data.longestRecord) + 1;
    if (capacity < needed) {
        storage.reset(new const char*[static_cast<std::size_t>(needed)]);
        synonyms = storage.get();
        capacity = needed;
    }
    if (!known) {
        showMessage(
            {"Internal error in addSynonyms: invalid argument.\nYou did not cause this error.",
             "Quillarbor Error", MessageIcon::Error, false});
    } else if (data.numbersReadable(data.numberStarts[record], data.numberStarts[record + 1])) {
        // A number that names no term (only a forged cache could hold one) is passed over.
        const auto limit = static_cast<std::uint32_t>(data.termCount);
        for (std::int32_t j = data.numberStarts[record]; j < data.numberStarts[record + 1]; ++j) {
            const std::int32_t n = data.recordNumbers[j];
            if (static_cast<std::uint32_t>(n) < limit) {
                synonyms[synonymCount++] = data.terms[n];
            }
        }
    }
    if (data.cacheDamaged) {
        synonymCount = 0;
    }
    synonyms[synonymCount] = nullptr;
    return !data.cacheDamaged;
}

void SynonymList::clear() {
    synonymCount = 0;
    synonyms[0] = nullptr;
}

}  // namespace termdb
