// Fuzz target: the cache of one fixed thesaurus (term_cache_source.h), damaged as the input
// says, through the cache reader and every search over what it adopts.
//
// An input that begins with the cache magic is taken as a cache file of its own. Any other
// input is a list of edits to the fixed thesaurus's sound cache: five bytes each, a
// little-endian offset (taken modulo the cache's size) and the byte to store there; one to
// four bytes left over give, little-endian, the length the cache is then cut to (modulo its
// size).
//
// Such bytes are adopted as the cache of the fixed thesaurus's data file, and every answer
// must be the decoded thesaurus's, but for a search that reports the damage (cacheDamaged).
// The same bytes with their hashes made good again (resealTermCache) reach the checks behind
// the hashes; whatever they hold then, no search may read outside them, which the sanitizers
// tell since the bytes sit in a heap block of exactly their size.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "reverse_way.h"
#include "synonym_list.h"
#include "term_cache.h"
#include "term_cache_source.h"
#include "term_data.h"

namespace {

using fuzz::check;
using fuzz::inside;

const char* const ROOT_PATTERNS[] = {"*", "ba*", "*e?", "?", "", "zz*", "hemuke", "*a*e*"};
// A rare term; a hub and a common term, which the index answers; all common terms and all
// hubs, which a pass over the numbers answers; dense patterns with a letter and without; and
// nothing.
const char* const REVERSE_PATTERNS[] = {"hemuke", "zz07", "zzzza", "zzzz?",  "zz*",
                                        "*e*",    "*",    "?*",    "nothing"};

termdb::TermData data;
termdb::SynonymList list;

// What the decoded thesaurus answers.
struct Reference {
    std::string text;
    std::string cache;
    std::int32_t termCount = 0;
    std::int32_t recordCount = 0;
    std::vector<std::vector<std::int32_t>> roots;
    std::vector<std::vector<std::string>> synonyms;
    std::vector<std::vector<unsigned char>> marks;
    std::vector<std::vector<std::int32_t>> reverse;
};

std::vector<std::int32_t> shown(const termdb::TermData& data) {
    return {data.shownRoots, data.shownRoots + (data.shownCount > 0 ? data.shownCount : 0)};
}

const Reference& reference() {
    static const Reference ref = [] {
        Reference r;
        r.text = fuzz::termCacheSourceText();
        termdb::TermData decoded;
        decoded.text = r.text.data();
        decoded.textLength = static_cast<std::int32_t>(r.text.size());
        check(termdb::buildTermTables(decoded));
        r.termCount = decoded.termCount;
        r.recordCount = decoded.recordCount;
        for (const char* pattern : ROOT_PATTERNS) {
            decoded.findRoots(pattern);
            r.roots.push_back(shown(decoded));
        }
        termdb::SynonymList list;
        for (std::int32_t i = 0; i < decoded.recordCount; ++i) {
            check(list.addSynonyms(decoded, i));
            r.synonyms.emplace_back(list.synonyms, list.synonyms + list.synonymCount);
        }
        for (const char* pattern : REVERSE_PATTERNS) {
            const bool marked = decoded.markMatchingTerms(pattern);
            r.marks.emplace_back(decoded.termMarks, decoded.termMarks + decoded.termCount);
            decoded.shownCount = 0;
            if (marked) {
                check(decoded.collectMarkedRoots());
            }
            r.reverse.push_back(shown(decoded));
        }
        r.cache = termdb::termCacheBytes(decoded, fuzz::TERM_CACHE_SOURCE);
        check(!r.cache.empty());
        termdb::releaseTermData(decoded);
        // The searches over the cache take every way there is.
        check(termdb::adoptTermCache(decoded, r.cache.data(), r.cache.size(),
                                     fuzz::TERM_CACHE_SOURCE.identity));
        const auto wayOf = [&decoded](const char* pattern) {
            decoded.markMatchingTerms(pattern);
            return termdb::chooseReverseWay(decoded);
        };
        using termdb::ReverseWay;
        check(wayOf("hemuke") == ReverseWay::index && wayOf("zzzza") == ReverseWay::index &&
              wayOf("zzzz?") == ReverseWay::fewMarks && wayOf("zz*") == ReverseWay::markLookups &&
              wayOf("*e*") == ReverseWay::dense && wayOf("nothing") == ReverseWay::none);
        termdb::releaseTermData(decoded);
        return r;
    }();
    return ref;
}

std::uint32_t littleEndian(const std::uint8_t* bytes, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = count; i-- > 0;) {
        value = value << 8 | bytes[i];
    }
    return value;
}

// The cache bytes the input stands for.
std::string cacheOf(const std::uint8_t* input, std::size_t size) {
    if (size >= sizeof termdb::CACHE_MAGIC &&
        std::memcmp(input, termdb::CACHE_MAGIC, sizeof termdb::CACHE_MAGIC) == 0) {
        return {reinterpret_cast<const char*>(input), size};
    }
    std::string bytes = reference().cache;
    std::size_t at = 0;
    for (; size - at >= 5; at += 5) {
        bytes[littleEndian(input + at, 4) % bytes.size()] = static_cast<char>(input[at + 4]);
    }
    if (at < size) {
        bytes.resize(littleEndian(input + at, size - at) % bytes.size());
    }
    return bytes;
}

// The kinds of search, each run over a cache of its own adoption, so that each meets the
// damage itself rather than after another reported it: the root searches, every record's
// synonyms, each reverse search, show all.
constexpr int PARTS = 3 + static_cast<int>(std::size(REVERSE_PATTERNS));

// Every answer of that part over data, adopted from a cache of the fixed thesaurus, is the
// decode's, or the search reports the damage it met.
void checkAnswers(int part) {
    const Reference& r = reference();
    check(data.termCount == r.termCount && data.recordCount == r.recordCount);
    if (part == 0) {
        for (std::size_t p = 0; p < std::size(ROOT_PATTERNS); ++p) {
            data.findRoots(ROOT_PATTERNS[p]);
            check(data.cacheDamaged ? data.shownCount == 0 : shown(data) == r.roots[p]);
        }
    } else if (part == 1) {
        for (std::int32_t i = 0; i < data.recordCount; ++i) {
            if (list.addSynonyms(data, i)) {
                const std::vector<std::string>& want = r.synonyms[static_cast<std::size_t>(i)];
                check(list.synonymCount == static_cast<std::int32_t>(want.size()));
                for (std::int32_t k = 0; k < list.synonymCount; ++k) {
                    check(want[static_cast<std::size_t>(k)] == list.synonyms[k]);
                }
            } else {
                check(data.cacheDamaged && list.synonymCount == 0 && list.synonyms[0] == nullptr);
            }
        }
    } else if (part < PARTS - 1) {
        const auto p = static_cast<std::size_t>(part - 2);
        const bool marked = data.markMatchingTerms(REVERSE_PATTERNS[p]);
        if (data.cacheDamaged) {
            check(!marked &&
                  std::count(data.termMarks, data.termMarks + data.termCount, 0) == data.termCount);
            return;
        }
        check(std::memcmp(data.termMarks, r.marks[p].data(), r.marks[p].size()) == 0);
        data.shownCount = 0;
        if (marked && !data.collectMarkedRoots()) {
            check(data.cacheDamaged && data.shownCount == 0);
        } else {
            check(shown(data) == r.reverse[p]);
        }
    } else if (data.tablesReadable()) {
        data.showAllRoots();
        for (std::int32_t i = 0; i <= data.recordCount; ++i) {
            check(data.shownRoots[i] == i);
        }
    }
}

// Whatever a sealed forgery holds: the searches keep inside it and list records that exist.
void runSearchesInside(const char* begin, const char* end) {
    if (!data.tablesReadable()) {
        return;  // refused before any search reads it
    }
    for (std::int32_t k = 0; k < data.termCount; ++k) {
        check(inside(data.terms[k], begin, end));
    }
    check(data.roots[data.recordCount] == nullptr);
    fuzz::runSearches(data, list, ROOT_PATTERNS);
    fuzz::runSearches(data, list, REVERSE_PATTERNS);
    for (std::int32_t i = 0; i < data.recordCount; ++i) {
        list.addSynonyms(data, i);
        check(list.synonymCount >= 0 && list.synonyms[list.synonymCount] == nullptr);
        for (std::int32_t k = 0; k < list.synonymCount; ++k) {
            check(inside(list.synonyms[k], begin, end));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    fuzz::silenceMessages();
    std::string cache = cacheOf(bytes, size);
    {
        const fuzz::ExactBlock block = fuzz::copyExactly(cache.data(), cache.size());
        for (int part = 0; part < PARTS; ++part) {
            const bool adopted = termdb::adoptTermCache(data, block.get(), cache.size(),
                                                        fuzz::TERM_CACHE_SOURCE.identity);
            // The sound cache itself is adopted.
            check(adopted || cache != reference().cache);
            if (!adopted) {
                break;
            }
            checkAnswers(part);
            termdb::releaseTermData(data);
        }
        termdb::releaseTermData(data);
    }
    if (termdb::resealTermCache(cache)) {
        termdb::FileIdentity identity;
        std::memcpy(&identity, cache.data() + offsetof(termdb::CacheHeader, identity),
                    sizeof identity);
        const fuzz::ExactBlock block = fuzz::copyExactly(cache.data(), cache.size());
        if (termdb::adoptTermCache(data, block.get(), cache.size(), identity)) {
            runSearchesInside(block.get(), block.get() + cache.size());
        }
        termdb::releaseTermData(data);
    }
    return 0;
}
