#include "term_letters.h"

#include "wild_match.h"

namespace termdb {
namespace {

// letterBit for every byte: the decode looks up each byte of the term section (about a
// million), and a lookup takes no branch.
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
    // Read as unsigned: where plain char is signed, a byte from 0x80 up would index before the
    // table.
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
            // Stopping here can only leave bits out, which weakens the filter but rejects no
            // possible match.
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
    for (std::int32_t k = 0; k < data.termCount; ++k) {
        out[k] = termLetters(data.terms[k]);
    }
}

}  // namespace termdb
