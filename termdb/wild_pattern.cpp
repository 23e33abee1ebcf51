#include "wild_pattern.h"

#include <cstring>

#include "ascii_fold.h"
#include "term_letters.h"
#include "wild_match.h"

namespace termdb {
namespace {

// Compares length bytes of text with the literal (which holds no NUL). A NUL in text is a
// mismatch, so text is never read past its end.
inline bool sameFolded(const char* text, const char* literal, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        if (foldAscii(static_cast<unsigned char>(text[i])) !=
            foldAscii(static_cast<unsigned char>(literal[i]))) {
            return false;
        }
    }
    return true;
}

// The two cases of byte c: c itself for anything but a letter.
void bothCases(unsigned char c, unsigned char& lower, unsigned char& upper) {
    lower = foldAscii(c);
    upper = lower >= 'a' && lower <= 'z' ? static_cast<unsigned char>(lower - ('a' - 'A')) : lower;
}

}  // namespace

WildPattern::WildPattern(const char* pattern)
    : pattern_(pattern),
      literal_(pattern),
      literalLength_(0),
      leadLength_(std::strcspn(pattern, "*?")),
      shape_(Shape::General),
      letters_(patternLetters(pattern)) {
    std::size_t leadingStars = 0;
    while (pattern[leadingStars] == '*') {
        ++leadingStars;
    }
    const char* literal = pattern + leadingStars;
    std::size_t literalLength = std::strcspn(literal, "*?");
    std::size_t trailingStars = 0;
    while (literal[literalLength + trailingStars] == '*') {
        ++trailingStars;
    }
    // Anything past the trailing stars ('?', or more literal after a star) needs wildMatch,
    // and so does a pattern with more stars than the limit, whose result depends on the text.
    const bool simple = literal[literalLength + trailingStars] == '\0' &&
                        leadingStars + trailingStars <= static_cast<std::size_t>(MAX_STARS);
    if (!simple) {
        return;
    }
    literal_ = literal;
    literalLength_ = literalLength;
    if (leadingStars > 0 && trailingStars > 0 && literalLength > 0) {
        shape_ = Shape::Contains;
    } else if (leadingStars > 0 && literalLength > 0) {
        shape_ = Shape::Suffix;
    } else if (leadingStars + trailingStars > 0) {
        shape_ = Shape::Prefix;  // stars alone are the empty prefix
    } else {
        shape_ = Shape::Exact;
    }
    // One byte whose bit stands for it alone (a letter in either case, the blank, '-'),
    // anywhere in the text: present exactly when the bit is.
    const bool oneByteAnywhere =
        shape_ == Shape::Contains && literalLength == 1 && (letters_ & OTHER_LETTER) == 0;
    lettersDecide_ = oneByteAnywhere || (shape_ == Shape::Prefix && literalLength == 0);
}

int WildPattern::match(const char* text) const {
    switch (shape_) {
        case Shape::Exact:
            return sameFolded(text, literal_, literalLength_) && text[literalLength_] == '\0'
                       ? WILD_MATCH
                       : WILD_NO_MATCH;
        case Shape::Prefix:
            return sameFolded(text, literal_, literalLength_) ? WILD_MATCH : WILD_NO_MATCH;
        case Shape::Suffix: {
            const std::size_t length = std::strlen(text);
            return length >= literalLength_ &&
                           sameFolded(text + length - literalLength_, literal_, literalLength_)
                       ? WILD_MATCH
                       : WILD_NO_MATCH;
        }
        case Shape::Contains: {
            // The first byte in both cases, compared directly: most places fail there.
            unsigned char lower = 0;
            unsigned char upper = 0;
            bothCases(static_cast<unsigned char>(literal_[0]), lower, upper);
            for (const char* t = text; *t != '\0'; ++t) {
                const auto c = static_cast<unsigned char>(*t);
                if ((c == lower || c == upper) &&
                    sameFolded(t + 1, literal_ + 1, literalLength_ - 1)) {
                    return WILD_MATCH;
                }
            }
            return WILD_NO_MATCH;
        }
        case Shape::General:
            break;
    }
    // Up to its first wildcard the pattern must match the text byte for byte; wildMatch
    // would fail at the first difference there, having passed no star.
    if (!sameFolded(text, pattern_, leadLength_)) {
        return WILD_NO_MATCH;
    }
    return wildMatch(text + leadLength_, pattern_ + leadLength_);
}

bool WildPattern::firstByte(unsigned char& lower, unsigned char& upper) const {
    // leadLength_ counts the literal bytes before the first wildcard whatever the shape; an
    // empty pattern has none and matches only the empty text.
    if (leadLength_ == 0) {
        return false;
    }
    bothCases(static_cast<unsigned char>(pattern_[0]), lower, upper);
    return true;
}

}  // namespace termdb
