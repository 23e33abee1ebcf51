#include "term_records.h"

#include <new>

namespace termdb {

// A counting sort of the (term, record) pairs by term: one pass counts each term's uses,
// a second places each record at its term's next free slot. Records are visited in order,
// so every term's list comes out in data order.
TermRecordIndex buildTermRecordIndex(const TermData& data) {
    TermRecordIndex index;
    const auto terms = static_cast<std::size_t>(data.termCount);
    const std::int32_t* const n = data.recordNumbers;
    const std::int32_t total = data.numberStarts[data.recordCount];
    try {
        index.starts.assign(terms + 1, 0);
        index.records.resize(static_cast<std::size_t>(total));
    } catch (const std::bad_alloc&) {
        return {};
    }
    std::int32_t* const starts = index.starts.data();
    for (std::int32_t j = 0; j < total; ++j) {
        ++starts[n[j] + 1];
    }
    for (std::size_t k = 0; k < terms; ++k) {
        starts[k + 1] += starts[k];
    }
    // starts[k] serves as term k's next free slot, which leaves it at term k + 1's start;
    // the shift afterwards puts every start back.
    std::int32_t* const records = index.records.data();
    for (std::int32_t i = 0; i < data.recordCount; ++i) {
        for (std::int32_t j = data.numberStarts[i]; j < data.numberStarts[i + 1]; ++j) {
            records[starts[n[j]]++] = i;
        }
    }
    for (std::size_t k = terms; k > 0; --k) {
        starts[k] = starts[k - 1];
    }
    starts[0] = 0;
    return index;
}

}  // namespace termdb
