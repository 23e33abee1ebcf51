// The lazy checks of a cache. The start set (the term text, the term and root tables, the
// number starts and the block hashes) is hashed whole before a search first reads any of it.
// The two large sections, the parsed numbers and the index, are checked a block at a time:
// each block of CACHE_BLOCK_NUMBERS numbers is hashed on its first read and compared with
// the hash that the verified start set holds for it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "content_hash.h"

namespace termdb {

// Numbers are verified in blocks of this many.
inline constexpr std::int32_t CACHE_BLOCK_NUMBERS = 4096;

// The sections of a cache that are verified block by block.
enum class CheckedSection { numbers, indexStarts, indexRecords };
inline constexpr int CHECKED_SECTIONS = 3;

// One such section: count 4-byte words at words, and the recorded hash of each block.
struct CheckedWords {
    const std::int32_t* words;
    std::int32_t count;
    const std::uint64_t* hashes;
};

// The number of blocks of count words.
constexpr std::int32_t blocksOf(std::int32_t count) {
    return static_cast<std::int32_t>((std::int64_t{count} + CACHE_BLOCK_NUMBERS - 1) /
                                     CACHE_BLOCK_NUMBERS);
}

// The hash of block b of count words, as the writer records it and the check compares it.
inline std::uint64_t blockHash(const std::int32_t* words, std::int32_t count, std::int32_t b) {
    const std::int32_t first = b * CACHE_BLOCK_NUMBERS;
    const std::int32_t inBlock = std::min(CACHE_BLOCK_NUMBERS, count - first);
    const HashPiece block{words + first, static_cast<std::size_t>(inBlock) * sizeof(std::int32_t)};
    return contentHash(&block, 1);
}

// What the start set's check needs: its bytes, their recorded hash, and two counts of the
// header that its tables must agree with.
struct StartSet {
    const char* bytes = nullptr;
    std::size_t size = 0;
    std::uint64_t hash = 0;
    std::int32_t termSectionLength = 0;
    std::int32_t numberCount = 0;
};

// Which parts of a cache have been verified.
class CacheCheck {
  public:
    CacheCheck(const StartSet& start, const CheckedWords (&sections)[CHECKED_SECTIONS])
        : start(start) {
        for (int i = 0; i < CHECKED_SECTIONS; ++i) {
            sections_[i] = sections[i];
            verified_[i].assign(static_cast<std::size_t>(blocksOf(sections[i].count)), 0);
        }
    }

    // Whether words [begin, end) of the section (clamped to it) hash as recorded. Each block
    // is hashed once: one already verified is not hashed again.
    bool check(CheckedSection which, std::int32_t begin, std::int32_t end) {
        const auto index = static_cast<int>(which);
        const CheckedWords& s = sections_[index];
        begin = std::clamp(begin, 0, s.count);
        end = std::clamp(end, begin, s.count);
        unsigned char* done = verified_[index].data();
        for (std::int32_t b = begin / CACHE_BLOCK_NUMBERS;
             begin < end && b <= (end - 1) / CACHE_BLOCK_NUMBERS; ++b) {
            if (done[b] != 0) {
                continue;
            }
            if (blockHash(s.words, s.count, b) != s.hashes[b]) {
                return false;
            }
            done[b] = 1;
        }
        return true;
    }

    const StartSet start;
    bool startVerified = false;  // set once the start set has passed (TermData::tablesReadable)

  private:
    CheckedWords sections_[CHECKED_SECTIONS] = {};
    std::vector<unsigned char> verified_[CHECKED_SECTIONS];
};

}  // namespace termdb
