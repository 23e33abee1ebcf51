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
    data.terms = {};
    data.records = nullptr;
    data.roots = {};
    data.termStarts = nullptr;
    data.shownRoots = nullptr;
    data.termMarks = nullptr;
    data.recordMarks = nullptr;
    data.termRecordStarts = nullptr;
    data.termRecords = nullptr;
    data.numberStarts = nullptr;
    data.recordNumbers = nullptr;
    data.rootTerms = nullptr;
    data.termLetters = nullptr;
}

bool allocateTermTables(TermData& data, std::int32_t termCount, std::int32_t recordCount,
                        TableBlock use) {
    std::free(data.storage.tables);
    data.storage.tables = nullptr;
    const auto terms = static_cast<std::size_t>(termCount);
    const std::size_t slots = static_cast<std::size_t>(recordCount) + 1;
    const bool decode = use == TableBlock::forDecode;
    // The 8-byte record pointers first, then the 4-byte tables, then the bytes.
    const std::size_t recordBytes = decode ? slots * sizeof(const char*) : 0;
    const std::size_t wordCount = slots + (decode ? (terms + 1) + 2 * slots + terms : 0);
    const std::size_t total = recordBytes + wordCount * sizeof(std::int32_t) + terms + 1 + slots;
    auto* block = static_cast<unsigned char*>(std::malloc(total));
    if (block == nullptr) {
        return false;
    }
    data.storage.tables = block;
    auto* words = reinterpret_cast<std::int32_t*>(block + recordBytes);
    data.shownRoots = words;
    if (decode) {
        data.records = reinterpret_cast<const char**>(block);
        data.termStarts = words + slots;
        data.numberStarts = words + slots + (terms + 1);
        data.rootTerms = words + 2 * slots + (terms + 1);
        data.termLetters = reinterpret_cast<const std::uint32_t*>(words + 3 * slots + (terms + 1));
    }
    data.termMarks = block + recordBytes + wordCount * sizeof(std::int32_t);
    data.termMarks[terms] = 0;  // the mark of every number that names no term
    data.recordMarks = data.termMarks + terms + 1;
    // A cache's tables are verified, and shownRoots filled, on first use (tablesReadable).
    if (decode) {
        for (std::size_t i = 0; i < slots; ++i) {
            data.shownRoots[i] = static_cast<std::int32_t>(i);
        }
    }
    return true;
}

void linkTermViews(TermData& data, const char* text) {
    // Every term ends with a NUL at or before the last term's end.
    const std::int32_t end = data.termCount > 0 ? data.termStarts[data.termCount] - 1 : 0;
    data.terms = {text, data.termStarts, static_cast<std::uint32_t>(end > 0 ? end : 0)};
    data.roots = {data.terms, data.rootTerms, data.recordCount};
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

void scanTerms(std::int32_t* starts, const char* begin, const char* dot) {
    std::int32_t* out = starts;
    const char* termStart = begin;
    for (const char* p = begin; p < dot; ++p) {
        if (*p == '\0') {
            *out++ = static_cast<std::int32_t>(termStart - begin);
            termStart = p + 1;
        }
    }
    *out = static_cast<std::int32_t>(termStart - begin);
}

}  // namespace termdb
