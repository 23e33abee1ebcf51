#include "synonym_list.h"

#include "message_host.h"
#include "number_list.h"

namespace termdb {

void SynonymList::addSynonyms(const TermData& data, std::int32_t record) {
    synonymCount = 0;
    if (record < 0 || record >= data.recordCount) {
        showMessage(
            {"Internal error in addSynonyms: invalid argument.\nYou did not cause this error.",
             "Quillarbor Error", MessageIcon::Error, false});
    } else {
        // Numbers past the last slot are read but dropped.
        readNumberList(data.records[record], [&](std::int32_t n) {
            if (synonymCount < SYNONYM_SLOTS - 1) {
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
