#include "term_tables.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace termdb {
namespace {

// A start fills the whole block at once, and a fault for each of its pages would cost more
// than the filling (some 400 of them for the thesaurus, a millisecond here): on Linux the
// kernel is asked to map the block's pages in one go. Elsewhere, or should it refuse, the
// pages simply fault in as they are written.
void prefault(void* block, std::size_t size) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    const std::size_t page = 4096;
    const auto start = (reinterpret_cast<std::uintptr_t>(block) + page - 1) / page * page;
    const auto stop = (reinterpret_cast<std::uintptr_t>(block) + size) / page * page;
    if (stop > start) {
        madvise(reinterpret_cast<void*>(start), stop - start, MADV_POPULATE_WRITE);
    }
#else
    (void)block;
    (void)size;
#endif
}

// Even mapped in one go, each small page is had, charged and cleared on its own. For the
// 1.6 MB of a warm start's tables, having and filling them took a median 0.53 ms here, and
// freeing them 62 us, against 0.45 ms and 27 us on one huge page; a large thesaurus gains
// more. So a cache's block of half a huge page or more is rounded up to whole huge pages,
// aligned to them, and offered to the kernel for them (it may decline: then the pages are
// small, as anywhere else); the rounding at most doubles it. A smaller block, and a
// decode's, stays on the plain heap: a decode's third of a second would not notice, and its
// peak memory would.
constexpr std::size_t HUGE_PAGE = std::size_t{2} << 20;

void* allocateBlock(std::size_t& size, TableBlock use) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (use == TableBlock::forCache && size >= HUGE_PAGE / 2) {
        const std::size_t rounded = (size + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
        if (void* block = std::aligned_alloc(HUGE_PAGE, rounded)) {
            madvise(block, rounded, MADV_HUGEPAGE);
            size = rounded;
            return block;
        }
    }
#else
    (void)use;
#endif
    return std::malloc(size);
}

}  // namespace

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
    data.recordMarks = nullptr;
    data.termRecordStarts = nullptr;
    data.termRecords = nullptr;
    data.recordLetters = nullptr;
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
    const std::size_t pointerBytes = (terms + 2 * slots) * sizeof(const char*);
    const std::size_t shownBytes = slots * sizeof(std::int32_t);
    // numberStarts, rootTerms and termLetters, when the block holds them.
    const bool withNumberStarts = use == TableBlock::forDecode;
    const std::size_t startBytes =
        withNumberStarts ? 2 * slots * sizeof(std::int32_t) + terms * sizeof(std::uint32_t) : 0;
    std::size_t total = pointerBytes + shownBytes + startBytes + terms + 1 + slots;
    auto* block = static_cast<unsigned char*>(allocateBlock(total, use));
    if (block == nullptr) {
        return false;
    }
    data.storage.tables = block;
    prefault(block, total);
    data.terms = reinterpret_cast<const char**>(block);
    data.records = data.terms + terms;
    data.roots = data.records + slots;
    data.shownRoots = reinterpret_cast<std::int32_t*>(block + pointerBytes);
    data.numberStarts = withNumberStarts ? data.shownRoots + slots : nullptr;
    data.rootTerms = withNumberStarts ? data.shownRoots + 2 * slots : nullptr;
    data.termLetters = withNumberStarts
                           ? reinterpret_cast<const std::uint32_t*>(data.shownRoots + 3 * slots)
                           : nullptr;
    data.termMarks = block + pointerBytes + shownBytes + startBytes;
    data.termMarks[terms] = 0;  // the mark of every number that names no term
    data.recordMarks = data.termMarks + terms + 1;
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
