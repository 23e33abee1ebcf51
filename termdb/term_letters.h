// Which letters a term holds, as one 32-bit word a term: the prefilter of the term sweeps.
//
// A pattern's literal bytes must each meet a byte of the text that folds to the same one
// (wild_match.h), so a text can match only if its letters include the pattern's. Testing
// that on a word costs one AND, where a match costs a call and a walk over the text; the
// sweeps over every term or root test it first.
//
// Bits 0-25 stand for the ASCII letters a-z in either case, bit 26 for the blank, bit 27
// for '-', and bit 28 for every other byte (digits, the apostrophe, other punctuation, bytes
// 0x80-0xFF, which do not fold). '*' and '?' in a pattern stand for no byte of their own and
// give no bit.
#pragma once

#include <cstdint>

#include "term_data.h"

namespace termdb {

inline constexpr std::uint32_t BLANK_LETTER = 1u << 26;
inline constexpr std::uint32_t HYPHEN_LETTER = 1u << 27;
inline constexpr std::uint32_t OTHER_LETTER = 1u << 28;

// The bit of text byte c (0 for NUL).
constexpr std::uint32_t letterBit(unsigned char c) {
    const auto folded = static_cast<unsigned char>(c | 0x20);
    if (folded >= 'a' && folded <= 'z') {
        return 1u << (folded - 'a');
    }
    return c == '\0' ? 0 : c == ' ' ? BLANK_LETTER : c == '-' ? HYPHEN_LETTER : OTHER_LETTER;
}

// The bits of every byte of the NUL-terminated term.
std::uint32_t termLetters(const char* term);

// The bits that every text holds for which wildMatch(text, pattern) is not WILD_NO_MATCH:
// those of the pattern's literal bytes up to its (MAX_STARS + 1)-th star, since the part
// before that star is all that a text must meet to reach the star limit.
std::uint32_t patternLetters(const char* pattern);

// Sets data.termLetters[k] = termLetters(data.terms[k]) for each of the data.termCount
// terms. The terms table must be filled, and the letters table allocated and writable.
void fillTermLetters(TermData& data);

}  // namespace termdb
