#include "term_tables.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace termdb {
void dropTermTables(TermData& data) {
    std::free(data.storage.tables);
    std::free(data.storage.numbers);
    data.storage.tables = nullptr;
    data.storage.numbers = nullptr;
    data.terms = nullptr;
    data.records = nullptr;
    data.roots = nullptr;
    data.shownRoots = nullptr;
    data.termMarks = nullptr;
    data.numberStarts = nullptr;
    data.recordNumbers = nullptr;
}

bool allocateTermTables(TermData& data, std::int32_t termCount, std::int32_t recordCount,
                        bool withNumberStarts) {
    std::free(data.storage.tables);
    data.storage.tables = nullptr;
    const auto terms = static_cast<std::size_t>(termCount);
    const std::size_t slots = static_cast<std::size_t>(recordCount) + 1;
    const std::size_t pointerBytes = (terms + 2 * slots) * sizeof(const char*);
    const std::size_t shownBytes = slots * sizeof(std::int32_t);
    const std::size_t startBytes = withNumberStarts ? slots * sizeof(std::int32_t) : 0;
    const std::size_t total = pointerBytes + shownBytes + startBytes + terms + 1;
    auto* block = static_cast<unsigned char*>(std::malloc(total));
    if (block == nullptr) {
        return false;
    }
    data.storage.tables = block;
    data.terms = reinterpret_cast<const char**>(block);
    data.records = data.terms + terms;
    data.roots = data.records + slots;
    data.shownRoots = reinterpret_cast<std::int32_t*>(block + pointerBytes);
    data.numberStarts = withNumberStarts ? data.shownRoots + slots : nullptr;
    data.termMarks = block + pointerBytes + shownBytes + startBytes;
    data.termMarks[terms] = 0;  // the mark of every number that names no term
    for (std::size_t i = 0; i < slots; ++i) {
        data.shownRoots[i] = static_cast<std::int32_t>(i);
    }
    return true;
}

// Terms are short (about ten bytes in the thesaurus), so one plain loop over the section
// beats a memchr call per term, whose set-up costs about as much as the term.
std::int64_t countTerms(const char* begin, const char* dot) {
    std::int64_t count = 0;
    for (const char* p = begin; p < dot; ++p) {
        count += *p == '\0';
    }
    return count;
}

void scanTerms(TermData& data, const char* begin, const char* dot) {
    const char** out = data.terms;
    const char* termStart = begin;
    for (const char* p = begin; p < dot; ++p) {
        if (*p == '\0') {
            *out++ = termStart;
            termStart = p + 1;
        }
    }
}

}  // namespace termdb
