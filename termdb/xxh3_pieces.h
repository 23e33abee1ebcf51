// The hashing behind contentHash (content_hash.h), compiled once for the baseline and, where
// content_hash.cpp asks for it, once more for AVX2: xxHash picks its vector code by the
// instruction set that its translation unit is compiled for. Every function here is static
// (XXH_INLINE_ALL), so the two copies never meet at link time; and xxHash used header-only
// needs no library of it in the cross build.
#pragma once

#include <cstddef>
#include <cstdint>

#include "content_hash.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace termdb {
namespace {

std::uint64_t hashPieces(const HashPiece* pieces, std::size_t count) {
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

}  // namespace
}  // namespace termdb
