// Loops over a whole table written so that the compiler turns them into vector instructions.
#pragma once

#include <cstdint>

namespace termdb {

// Calls visit(k) for every k below count: in blocks of 32 with no early exit, then the few
// left one by one. When visit is plain arithmetic without a branch (a count, an AND, an OR
// of comparisons), each block becomes a few vector instructions.
template <typename Visit>
void inBlocks(std::int32_t count, Visit visit) {
    constexpr std::int32_t BLOCK = 32;
    std::int32_t k = 0;
    for (; count - k >= BLOCK; k += BLOCK) {
        for (std::int32_t j = k; j < k + BLOCK; ++j) {
            visit(j);
        }
    }
    for (; k < count; ++k) {
        visit(k);
    }
}

}  // namespace termdb
