#include "wild_pattern.h"

#include <cstring>

#include "ascii_fold.h"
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

}  // namespace

WildPattern::WildPattern(const char* pattern)
    : pattern_(pattern), literal_(pattern), literalLength_(0), shape_(Shape::General) {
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
                        leadingStars + trailingStars <= static_cast<std::size_t>(MAX_STARS) &&
                        (leadingStars == 0 || trailingStars == 0);
    if (!simple) {
        return;
    }
    literal_ = literal;
    literalLength_ = literalLength;
    if (leadingStars > 0 && literalLength > 0) {
        shape_ = Shape::Suffix;
    } else if (leadingStars + trailingStars > 0) {
        shape_ = Shape::Prefix;  // stars alone are the empty prefix
    } else {
        shape_ = Shape::Exact;
    }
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
        case Shape::General:
            break;
    }
    return wildMatch(text, pattern_);
}

}  // namespace termdb
