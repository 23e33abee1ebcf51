#include "term_letters.h"

#include <cstddef>

#include "wild_match.h"

namespace termdb {
namespace {

// letterBit for every byte: a start computes some 15 million of them (the cold one) and a
// lookup takes no branch.
struct LetterTable {
    std::uint32_t bits[256];
    constexpr LetterTable() : bits{} {
        for (int c = 0; c < 256; ++c) {
            bits[c] = letterBit(static_cast<unsigned char>(c));
        }
    }
};
constexpr LetterTable LETTERS;

}  // namespace

std::uint32_t termLetters(const char* term) {
    std::uint32_t letters = 0;
    for (const auto* p = reinterpret_cast<const unsigned char*>(term); *p != '\0'; ++p) {
        letters |= LETTERS.bits[*p];
    }
    return letters;
}

std::uint32_t patternLetters(const char* pattern) {
    std::uint32_t letters = 0;
    int stars = 0;
    for (const auto* p = reinterpret_cast<const unsigned char*>(pattern); *p != '\0'; ++p) {
        if (*p == '*') {
            if (++stars > MAX_STARS) {
                break;
            }
        } else if (*p != '?') {
            letters |= LETTERS.bits[*p];
        }
    }
    return letters;
}

void fillTermLetters(TermData& data) {
    auto* out = const_cast<std::uint32_t*>(data.termLetters);
    const auto* p = reinterpret_cast<const unsigned char*>(data.text);
    const unsigned char* const end = p + data.textLength;
    std::int32_t k = 0;
    std::uint32_t letters = 0;
    for (; k < data.termCount && p < end; ++p) {
        if (*p == '\0') {
            out[k++] = letters;
            letters = 0;
        } else {
            letters |= LETTERS.bits[*p];
        }
    }
    for (; k < data.termCount; ++k) {
        out[k] = ~0u;
    }
}

}  // namespace termdb
