// Fuzz target: arbitrary bytes as a cache file, through the cache reader's checks and, when
// they pass, the queries and synonym lists over the tables it gives.
//
// The key is taken from the bytes themselves, and each input is tried as it is and once more
// with its checksum made good, so that the checks behind the key and the checksum are
// reached too. The bytes sit in a heap block of exactly their size, so any read past them is
// caught; whatever a cache holds, nothing may read outside it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "synonym_list.h"
#include "term_cache.h"
#include "term_data.h"

namespace {

using fuzz::check;
using fuzz::inside;

termdb::TermData data;
termdb::SynonymList list;

void runQueries(const char* begin, const char* end) {
    for (std::int32_t k = 0; k < data.termCount; ++k) {
        check(inside(data.terms[k], begin, end));
    }
    for (std::int32_t i = 0; i <= data.recordCount; ++i) {
        check(data.shownRoots[i] == i);
    }
    check(data.roots[data.recordCount] == nullptr);
    static const char* const patterns[] = {"*", "a*", "*e?", "?", "", "b*"};
    fuzz::runSearches(data, list, patterns);
    for (std::int32_t i = 0; i < data.recordCount; ++i) {
        list.addSynonyms(data, i);
        check(list.synonymCount >= 0 && list.synonyms[list.synonymCount] == nullptr);
    }
}

void tryCache(const std::string& bytes) {
    termdb::FileIdentity key;
    if (bytes.size() >= sizeof(termdb::CacheHeader)) {
        std::memcpy(&key, bytes.data() + offsetof(termdb::CacheHeader, identity), sizeof key);
    }
    const fuzz::ExactBlock block = fuzz::copyExactly(bytes.data(), bytes.size());
    if (termdb::adoptTermCache(data, block.get(), bytes.size(), key)) {
        runQueries(block.get(), block.get() + bytes.size());
    }
    termdb::releaseTermData(data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    fuzz::silenceMessages();
    std::string copy(reinterpret_cast<const char*>(bytes), size);
    tryCache(copy);
    if (termdb::resealTermCache(copy)) {
        tryCache(copy);
    }
    return 0;
}
