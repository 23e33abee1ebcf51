// contentHash's AVX2 version: this file alone is compiled with -mavx2, and content_hash.cpp
// calls it only on a processor (and a system) that runs AVX2.
#include "xxh3_pieces.h"

namespace termdb {

std::uint64_t contentHashAvx2(const HashPiece* pieces, std::size_t count) {
    return hashPieces(pieces, count);
}

}  // namespace termdb
