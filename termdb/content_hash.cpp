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

ContentHasher::ContentHasher() : state_(XXH3_createState()) {
    XXH3_64bits_reset(static_cast<XXH3_state_t*>(state_));
}

ContentHasher::~ContentHasher() {
    XXH3_freeState(static_cast<XXH3_state_t*>(state_));
}

void ContentHasher::add(const void* bytes, std::size_t size) {
    XXH3_64bits_update(static_cast<XXH3_state_t*>(state_), bytes, size);
}

std::uint64_t ContentHasher::digest() const {
    return XXH3_64bits_digest(static_cast<const XXH3_state_t*>(state_));
}

}  // namespace termdb
