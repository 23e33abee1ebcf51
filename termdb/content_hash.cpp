#include "content_hash.h"

#include "xxh3_pieces.h"

namespace termdb {

#ifdef QUILLARBOR_HASH_AVX2
// content_hash_avx2.cpp
std::uint64_t contentHashAvx2(const HashPiece* pieces, std::size_t count);
#endif

std::uint64_t contentHash(const HashPiece* pieces, std::size_t count) {
#ifdef QUILLARBOR_HASH_AVX2
    // GCC's and Clang's test checks that the system saves the AVX registers too.
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) {
        return contentHashAvx2(pieces, count);
    }
#endif
    return hashPieces(pieces, count);
}

}  // namespace termdb
