// contentHash is XXH3 of the bytes, however they are cut into pieces: a cache written on one
// machine or by one build names and checks the same content as any other.
#include "content_hash.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

// The reference: xxHash's hash of the bytes in one piece.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace {

struct HashCase {
    const char* name;
    std::size_t size;
    std::vector<std::size_t> cuts;  // where the bytes are cut into pieces
};

class ContentHash : public testing::TestWithParam<HashCase> {};

TEST_P(ContentHash, IsXxh3OfTheBytesWhole) {
    const HashCase& c = GetParam();
    std::string bytes(c.size, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
    }
    std::vector<termdb::HashPiece> pieces;
    std::size_t from = 0;
    for (const std::size_t cut : c.cuts) {
        pieces.push_back({bytes.data() + from, cut - from});
        from = cut;
    }
    pieces.push_back({bytes.data() + from, bytes.size() - from});
    EXPECT_EQ(termdb::contentHash(pieces.data(), pieces.size()),
              XXH3_64bits(bytes.data(), bytes.size()))
        << c.size << " bytes in " << pieces.size() << " pieces";
}

// XXH3 takes a different way below 17, 129 and 241 bytes, and its long inputs go in
// stripes of 64 and blocks of 1024 bytes, where a piece may end anywhere.
INSTANTIATE_TEST_SUITE_P(
    Table, ContentHash,
    testing::Values(HashCase{"Empty", 0, {}}, HashCase{"ThreeBytes", 3, {}},
                    HashCase{"SixteenBytes", 16, {}}, HashCase{"MidSize", 200, {}},
                    HashCase{"JustPastMidSize", 241, {}}, HashCase{"OneLongBlock", 100000, {}},
                    HashCase{"EmptyPieces", 300, {0, 0, 300}},
                    HashCase{"ShortPiecesOfALongInput", 5000, {1, 65, 1024, 1025}},
                    HashCase{"PiecesOfCacheSizes", 3 << 20, {96, 1000096, 1600000}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
