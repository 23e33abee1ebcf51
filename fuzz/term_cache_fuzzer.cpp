// Fuzz target: arbitrary bytes as a cache file, through the cache reader's checks and, when
// they pass, the queries and synonym lists over the tables it gives.
//
// The key is taken from the bytes themselves, and each input is tried as it is and once more
// with its checksum made good, so that the checks behind the key and the checksum are
// reached too. The bytes sit in a heap block of exactly their size, so any read past them is
// caught; whatever a cache holds, nothing may read outside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "message_host.h"
#include "synonym_list.h"
#include "term_cache.h"
#include "term_data.h"

namespace {

class SilentHost : public termdb::MessageHost {
  public:
    void show(const termdb::Message&) override {}
};

termdb::TermData data;
termdb::SynonymList list;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool inside(const char* p, const char* begin, const char* end) {
    return p >= begin && p < end;
}

void runQueries(const char* begin, const char* end) {
    for (std::int32_t k = 0; k < data.termCount; ++k) {
        check(inside(data.terms[k], begin, end));
    }
    for (std::int32_t i = 0; i <= data.recordCount; ++i) {
        check(inside(data.records[i], begin, end));
        check(data.shownRoots[i] == i);
    }
    check(data.roots[data.recordCount] == nullptr);
    static const char* const patterns[] = {"*", "a*", "*e?", "?", "", "b*"};
    for (const char* pattern : patterns) {
        if (data.findRoots(pattern)) {
            list.addSynonyms(data, data.shownRoots[0]);
            check(list.synonyms[list.synonymCount] == nullptr);
        }
        if (data.markMatchingTerms(pattern)) {
            data.collectMarkedRoots();
            check(data.shownCount >= 0 && data.shownCount <= data.recordCount);
            for (std::int32_t i = 0; i < data.shownCount; ++i) {
                check(data.shownRoots[i] >= 0 && data.shownRoots[i] < data.recordCount);
            }
        }
    }
    for (std::int32_t i = 0; i < data.recordCount; ++i) {
        list.addSynonyms(data, i);
        check(list.synonymCount >= 0 && list.synonyms[list.synonymCount] == nullptr);
    }
}

void tryCache(const std::string& bytes) {
    termdb::DataFileKey key;
    if (bytes.size() >= sizeof(termdb::CacheHeader)) {
        std::memcpy(&key.hash, bytes.data() + offsetof(termdb::CacheHeader, dataHash),
                    sizeof key.hash);
        std::memcpy(&key.size, bytes.data() + offsetof(termdb::CacheHeader, dataSize),
                    sizeof key.size);
    }
    // Exactly the bytes' size (one byte for none, as malloc(0) may give null).
    char* block = static_cast<char*>(std::malloc(bytes.empty() ? 1 : bytes.size()));
    check(block != nullptr);
    std::memcpy(block, bytes.data(), bytes.size());
    if (termdb::adoptTermCache(data, block, bytes.size(), key)) {
        runQueries(block, block + bytes.size());
    }
    termdb::releaseTermData(data);
    std::free(block);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static SilentHost host;
    termdb::setMessageHost(&host);
    std::string copy(reinterpret_cast<const char*>(bytes), size);
    tryCache(copy);
    if (termdb::resealTermCache(copy)) {
        tryCache(copy);
    }
    return 0;
}
