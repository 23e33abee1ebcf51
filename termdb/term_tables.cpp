#include "term_tables.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "number_list.h"

namespace termdb {
namespace {

// Rounds a byte count up to the alignment of a pointer, so the next table starts aligned.
std::size_t aligned(std::size_t bytes) {
    constexpr std::size_t ALIGN = alignof(const char*);
    return (bytes + ALIGN - 1) / ALIGN * ALIGN;
}

}  // namespace

void dropTermTables(TermData& data) {
    std::free(data.storage.tables);
    std::free(data.storage.index);
    data.storage.tables = nullptr;
    data.storage.index = nullptr;
    data.terms = nullptr;
    data.records = nullptr;
    data.roots = nullptr;
    data.shownRoots = nullptr;
    data.termMarks = nullptr;
    data.recordMarks = nullptr;
    data.termRecordStarts = nullptr;
    data.termRecords = nullptr;
}

bool allocateTermTables(TermData& data, std::int32_t termCount, std::int32_t recordCount) {
    std::free(data.storage.tables);
    data.storage.tables = nullptr;
    const auto terms = static_cast<std::size_t>(termCount);
    const std::size_t slots = static_cast<std::size_t>(recordCount) + 1;
    const std::size_t pointerBytes = (terms + 2 * slots) * sizeof(const char*);
    const std::size_t shownBytes = aligned(slots * sizeof(std::int32_t));
    const std::size_t total = pointerBytes + shownBytes + terms + slots;
    auto* block = static_cast<unsigned char*>(std::malloc(total));
    if (block == nullptr) {
        return false;
    }
    data.storage.tables = block;
    data.terms = reinterpret_cast<const char**>(block);
    data.records = data.terms + terms;
    data.roots = data.records + slots;
    data.shownRoots = reinterpret_cast<std::int32_t*>(block + pointerBytes);
    data.termMarks = block + pointerBytes + shownBytes;
    data.recordMarks = data.termMarks + terms;
    for (std::size_t i = 0; i < slots; ++i) {
        data.shownRoots[i] = static_cast<std::int32_t>(i);
    }
    return true;
}

std::int64_t countTerms(const char* begin, const char* dot) {
    std::int64_t count = 0;
    for (const char* p = begin;; ++count) {
        p = static_cast<const char*>(std::memchr(p, '\0', static_cast<std::size_t>(dot - p)));
        if (p == nullptr) {
            return count;
        }
        ++p;
    }
}

void scanTerms(TermData& data, const char* begin, const char* dot) {
    std::int32_t k = 0;
    for (const char* termStart = begin;;) {
        const auto* nul = static_cast<const char*>(
            std::memchr(termStart, '\0', static_cast<std::size_t>(dot - termStart)));
        if (nul == nullptr) {
            return;
        }
        data.terms[k++] = termStart;
        termStart = nul + 1;
    }
}

bool buildTermIndex(TermData& data, std::int32_t* uses) {
    std::free(data.storage.index);
    data.storage.index = nullptr;
    const auto terms = static_cast<std::size_t>(data.termCount);
    std::size_t listed = 0;
    for (std::size_t k = 0; k < terms; ++k) {
        listed += static_cast<std::size_t>(uses[k]);
    }
    auto* block =
        static_cast<std::int32_t*>(std::malloc((terms + 1 + listed) * sizeof(std::int32_t)));
    if (block == nullptr) {
        return false;
    }
    data.storage.index = block;
    std::int32_t* starts = block;
    std::int32_t* entries = block + terms + 1;
    // uses becomes each term's write position.
    std::int32_t position = 0;
    for (std::size_t k = 0; k < terms; ++k) {
        starts[k] = position;
        position += uses[k];
        uses[k] = starts[k];
    }
    starts[terms] = position;
    // Records come in order, so each list is ascending; a term that stands twice in one
    // record is listed once, as its counting did.
    for (std::int32_t i = 0; i < data.recordCount; ++i) {
        readNumberList(data.records[i], data.termCount, [&](std::int32_t n) {
            const std::int32_t at = uses[n];
            if (at == starts[n] || entries[at - 1] != i) {
                entries[at] = i;
                uses[n] = at + 1;
            }
            return true;
        });
    }
    data.termRecordStarts = starts;
    data.termRecords = entries;
    return true;
}

}  // namespace termdb
