// The thesaurus whose cache the term cache target edits, and the data file that cache says it
// was made from. make_seeds writes the same cache as a seed, so both must agree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "term_cache.h"
#include "term_text_writer.h"

namespace fuzz {

// 600 records, each root a made-up word of its own. The even ones hold two words drawn from
// 1,000, six of 40 "hub" terms zz00 to zz39, and each of the common terms zzzza to zzzzd five
// times; the odd ones five drawn words and no hub. Some 1,000 terms and 10,500 numbers, so
// the numbers and the index's records span three blocks each; the common terms hold more
// than half of the numbers, so that a search for them, or for all hubs, reads the numbers
// rather than the index, and lists the even records alone. The same on every run.
inline std::string termCacheSourceText() {
    static const char* const syllables[16] = {"ba", "ke", "di", "lo", "mu", "ra", "se", "ti",
                                              "vo", "nu", "ga", "he", "pi", "co", "fe", "ju"};
    const auto word = [](std::uint32_t i) {
        std::string w;
        for (int d = 0; d < 3; ++d) {
            w += syllables[i % 16];
            i /= 16;
        }
        return w;
    };
    std::uint32_t state = 4242;
    const auto next = [&state](std::uint32_t bound) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % bound;
    };
    std::vector<std::vector<std::string>> records;
    for (std::uint32_t r = 0; r < 600; ++r) {
        // Roots scattered over the words, so that those of any stretch of records differ in
        // their letters as all roots do.
        std::vector<std::string> record{word(r * 331 % 1000)};
        const bool hubs = r % 2 == 0;
        for (int s = 0; s < (hubs ? 2 : 5); ++s) {
            record.push_back(word(next(1000)));
        }
        if (hubs) {
            for (int s = 0; s < 6; ++s) {
                const std::uint32_t h = next(40);
                record.push_back("zz" + std::to_string(h / 10) + std::to_string(h % 10));
            }
            for (int s = 0; s < 20; ++s) {
                record.push_back(std::string("zzzz") + static_cast<char>('a' + s % 4));
            }
        }
        records.push_back(std::move(record));
    }
    return termdb::termTextOf(records, {"unused"});
}

// The data file the cache was made from (made up: the target never opens one).
inline constexpr termdb::CacheSource TERM_CACHE_SOURCE{
    {0x0123456789ABCDEFu, 4242, 98765, 1'700'000'000'000'000'000, 1'700'000'000'000'000'001},
    true,
    0x5EED5EED5EED5EEDu};

}  // namespace fuzz
