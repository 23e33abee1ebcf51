// The reverse search's pass over every record number for a few marked terms
// (ReverseWay::fewMarks), written in blocks that the compiler turns into vector
// instructions, in one version for each instruction set the build holds.
//
// x86-64's baseline has SSE2 alone; a build with QUILLARBOR_AVX2 (CMake, on x86-64 Linux)
// holds an AVX2 version as well, which compares twice the numbers an instruction: the pass
// takes 0.6 of the baseline's time, and the reverse search of a rare term over a decoded
// thesaurus a sixth to a quarter less (search_bench's versions/ and rare/ rows). The search
// takes the last version that the processor runs.
#pragma once

#include <cstdint>
#include <span>

#include "reverse_way.h"

namespace termdb {

// The index of the first number of n from j on (up to total) that is one of the first
// marks entries of want, or total. marks is 1 to FEW_MARKS; the entries of want after the
// first marks repeat want[0].
using FindFirstOf = std::int32_t (*)(const std::int32_t* n, std::int32_t j, std::int32_t total,
                                     const std::int32_t (&want)[FEW_MARKS], int marks);

struct FindFirstOfVersion {
    const char* name;  // "baseline", "avx2"
    FindFirstOf find;
    bool runs;  // whether this processor (and its system) runs it
};

// Every version this build holds, the baseline first.
std::span<const FindFirstOfVersion> findFirstOfVersions();

}  // namespace termdb
