/*
 * Broken expectations end in abort here, both in the block copy and in the searches, which reuse
 * the caller's tables and list from one pattern to the next.
 */
#include "fuzz_support.h"

#include <cstring>

#include "message_host.h"

namespace fuzz {

namespace {

class SilentHost : public termdb::MessageHost {
  public:
    void show(const termdb::Message&) override {}
};

}  // namespace

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool inside(const char* p, const char* begin, const char* end) {
    return p >= begin && p < end;
}

void silenceMessages() {
    // Static, so the host outlives this call and repeated calls hand over the same object.
    static SilentHost host;
    termdb::setMessageHost(&host);
}

ExactBlock copyExactly(const void* bytes, std::size_t size) {
    ExactBlock block(static_cast<char*>(std::malloc(size == 0 ? 1 : size)));
    check(block != nullptr);
    // An empty input may come with a null pointer, which memcpy must not be given even for 0
    // bytes.
    if (size != 0) {
        std::memcpy(block.get(), bytes, size);
    }
    return block;
}

void runSearches(termdb::TermData& data, termdb::SynonymList& list,
                 std::span<const char* const> patterns) {
    for (const char* pattern : patterns) {
        if (data.findRoots(pattern)) {
            check(data.shownCount > 0 && data.shownCount <= data.recordCount);
            list.addSynonyms(data, data.shownRoots[0]);
            check(list.synonyms[list.synonymCount] == nullptr);
        }
        // Unlike a successful root search, this one may end with nothing shown, so 0 is accepted.
        if (data.markMatchingTerms(pattern)) {
            data.collectMarkedRoots();
            check(data.shownCount >= 0 && data.shownCount <= data.recordCount);
            for (std::int32_t i = 0; i < data.shownCount; ++i) {
                check(data.shownRoots[i] >= 0 && data.shownRoots[i] < data.recordCount);
            }
        }
    }
}

}  // namespace fuzz
