#include "synonym_list.h"

#include "message_host.h"
#include "number_list.h"

namespace termdb {

void SynonymList::addSynonyms(const TermData& data, std::int32_t record) {
    synonymCount = 0;
    const std::int32_t needed =
        (data.longestRecord < SYNONYM_SLOTS - 1 ? data.longestRecord : SYNONYM_SLOTS - 1) + 1;
    if (capacity < needed) {
        storage.reset(new const char*[static_cast<std::size_t>(needed)]);
        synonyms = storage.get();
        capacity = needed;
    }
    if (record < 0 || record >= data.recordCount) {
        showMessage(
            {"Internal error in addSynonyms: invalid argument.\nYou did not cause this error.",
             "Quillarbor Error", MessageIcon::Error, false});
    } else {
        // Numbers past the last slot are read but dropped.
        // The capacity bounds the list even when the longest record was misstated.
        readNumberList(data.records[record], data.termCount, [&](std::int32_t n) {
            if (synonymCount < capacity - 1) {
                synonyms[synonymCount++] = data.terms[n];
            }
            return true;
        });
    }
    synonyms[synonymCount] = nullptr;
}

void SynonymList::clear() {
    synonymCount = 0;
    synonyms[0] = nullptr;
}

}  // namespace termdb
