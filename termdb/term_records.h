// The reverse search's index: for every term, the records whose number lists hold it.
#pragma once

#include <cstdint>
#include <vector>

#include "term_data.h"

namespace termdb {

// The records that hold term k are records[starts[k]] up to records[starts[k + 1]], in
// data order; a record that names a term twice is listed twice. starts has termCount + 1
// entries and records one per number of the number table.
struct TermRecordIndex {
    std::vector<std::int32_t> starts;
    std::vector<std::int32_t> records;
};

// Inverts the loaded data's number table (every number of it names a term). Empty
// vectors when the memory cannot be had.
TermRecordIndex buildTermRecordIndex(const TermData& data);

}  // namespace termdb
