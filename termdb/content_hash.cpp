/*
 * Computes XXH3 over bytes in memory or read from a file; how the bytes are cut into pieces does
 * not change the result.
 */
#include "content_hash.h"

// xxHash used header-only needs no library of it in the cross build.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace termdb {

std::uint64_t contentHash(const HashPiece* pieces, std::size_t count) {
    // A single block is hashed in one call, without setting up a streaming state; both ways give
    // the same value.
    if (count == 1) {
        return XXH3_64bits(pieces[0].bytes, pieces[0].size);
    }
    XXH3_state_t state;
    XXH3_64bits_reset(&state);
    for (std::size_t i = 0; i < count; ++i) {
        XXH3_64bits_update(&state, pieces[i].bytes, pieces[i].size);
    }
    return XXH3_64bits_digest(&state);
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

std::optional<std::uint64_t> contentHashOfRest(std::FILE* file) {
    ContentHasher hasher;
    char piece[65536];
    std::size_t got = 0;
    while ((got = std::fread(piece, 1, sizeof piece, file)) > 0) {
        hasher.add(piece, got);
    }
    // fread returns 0 at the end of the file and on an error alike, so without this check a partly
    // read file would get a hash.
    if (std::ferror(file) != 0) {
        return std::nullopt;
    }
    return hasher.digest();
}

}  // namespace termdb
