// Cases shared by the matcher's tests: the table of edge cases and a generator of random
// (text, pattern) pairs over a small alphabet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "wild_match.h"

namespace wild_cases {

struct WildCase {
    const char* name;
    std::string_view text;  // string_view so that rows can hold any byte
    std::string_view pattern;
    int want;
};

inline constexpr int MATCH = termdb::WILD_MATCH;
inline constexpr int NO_MATCH = termdb::WILD_NO_MATCH;
inline constexpr int TOO_MANY = termdb::WILD_TOO_MANY_STARS;

// 60 a's, for the rows where a star-heavy pattern meets a long text.
inline constexpr std::string_view SIXTY_AS =
    "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";

inline const WildCase EDGE_CASES[] = {
    {"EmptyMatchesEmpty", "", "", MATCH},
    {"EmptyPatternRejectsText", "abc", "", NO_MATCH},
    {"LoneStarMatchesEmpty", "", "*", MATCH},
    {"LoneStarMatchesAnyText", "a b*?", "*", MATCH},
    {"QuestionMarkNeedsACharacter", "", "?", NO_MATCH},
    {"QuestionMarkTakesOne", "a", "?", MATCH},
    {"QuestionMarkTakesOnlyOne", "ab", "?", NO_MATCH},
    {"StarStandsForNothing", "ab", "a*b", MATCH},
    {"StarsTakeOneCharacterEach", "abc", "a*b*c", MATCH},
    {"StarsTakeRuns", "aXbYc", "a*b*c", MATCH},
    {"NoImplicitStarAtTheEnd", "abcd", "a*b*c", NO_MATCH},
    {"PrefixAloneDoesNotMatch", "abc", "ab", NO_MATCH},
    {"SuffixAloneDoesNotMatch", "abc", "bc", NO_MATCH},
    {"TrailingStarStandsForNothing", "ab", "ab*", MATCH},
    {"TrailingStarsStandForNothing", "ab", "ab**", MATCH},
    {"TrailingQuestionMarkNeedsACharacter", "ab", "ab?", NO_MATCH},
    {"LeadingStarTakesAllButTheEnd", "abcab", "*ab", MATCH},
    {"UpperTextMatchesLowerPattern", "ABC", "abc", MATCH},
    {"LowerTextMatchesUpperPattern", "abc", "ABC", MATCH},
    {"FoldedFirstLetterBeforeStar", "Zebra", "z*", MATCH},
    {"AccentedCapitalDoesNotFold", "\xC9t\xE9", "\xE9t\xE9", NO_MATCH},
    {"AsciiLetterFoldsBesideAccents", "\xE9T\xE9", "\xE9t\xE9", MATCH},
    {"OnlyLettersFoldNotAtSign", "@", "`", NO_MATCH},
    {"OnlyLettersFoldNotBracket", "[", "{", NO_MATCH},
    {"HighByteMatchesItself", "\xFF\x80", "\xFF\x80", MATCH},
    {"QuestionMarkMatchesHighByte", "\xFF", "?", MATCH},
    {"StarInTextIsOrdinary", "a*c", "a?c", MATCH},
    {"QuestionMarkInTextIsOrdinary", "a?c", "a*c", MATCH},
    {"QuestionMarkMatchesBlank", "a b", "a?b", MATCH},
    {"BlankIsALiteral", "ab", "a b", NO_MATCH},
    {"BackslashIsALiteral", "abc", "a\\*c", NO_MATCH},
    {"BackslashMatchesBackslash", "a\\bc", "a\\*c", MATCH},
    {"LatestStarRetriesAfterPartialMatch", "abcbcd", "a*bcd", MATCH},
    {"LatestStarTakesMoreAfterEarlierStars", "mississippi", "m*iss*ppi", MATCH},
    {"QuestionMarkAfterStar", "abc", "*?", MATCH},
    {"QuestionMarkAfterStarNeedsACharacter", "", "*?", NO_MATCH},
    {"EightStarsAreFollowed", "abc", "********", MATCH},
    {"EightStarsBetweenLetters", "abcdefghi", "a*b*c*d*e*f*g*h*i", MATCH},
    {"NineStarsOnText", "abc", "*********", TOO_MANY},
    {"NineStarsOnEmptyText", "", "*********", TOO_MANY},
    {"NineStarsOnOneLetter", "x", "*********", TOO_MANY},
    {"NineStarsAfterMatchedPrefix", "abc", "abc*********", TOO_MANY},
    {"NineStarsAfterPrefixOfLongerText", "abcdef", "abc*********", TOO_MANY},
    {"NinthStarNeverReachedAfterMismatch", "abd", "abc*********", NO_MATCH},
    {"NinthStarNeverReachedAfterOtherFirstLetter", "xyz", "a*********", NO_MATCH},
    {"NinthStarReachedAfterGoingBack", "abac", "*ac********", TOO_MANY},
    {"NinthStarNeverReachedAfterGoingBack", "abab", "*ac********", NO_MATCH},
    {"WhatFollowsTheNinthStarIsNeverRead", "ab", "ab*********?", TOO_MANY},
    {"NinthStarBeyondTheEndOfTheText", "ab", "ab?*********", NO_MATCH},
    {"ManyStarsFailOnLongText", SIXTY_AS, "*a*a*a*a*a*a*a*ab", NO_MATCH},
    {"ManyStarsMatchLongText", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab",
     "*a*a*a*a*a*a*a*ab", MATCH},
};

// The bytes of s, with every byte outside printable ASCII written as \xHH.
inline std::string escaped(std::string_view s) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F && u != '\\') {
            out += c;
        } else {
            out += "\\x";
            out += hex[u >> 4];
            out += hex[u & 0xF];
        }
    }
    return out;
}

// Random texts of 0 to 12 bytes from a small alphabet (letters in both cases, a blank,
// bytes from 0x80 up, and '*' and '?' as ordinary characters), and patterns with 0 to 12
// stars. Half of the patterns are made from their text (some characters kept, some case-
// flipped, some turned into '?', runs turned into a star) so that many of them match.
class RandomCases {
  public:
    explicit RandomCases(std::uint32_t seed) : random_(seed) {}

    void next(std::string& text, std::string& pattern) {
        static constexpr std::string_view textBytes = "aAbBcC \x80\xC9\xE9\xFF*?";
        static constexpr std::string_view literalBytes = "aAbBcC \x80\xC9\xE9\xFF";
        text.clear();
        pattern.clear();
        const int textLength = pick(13);
        for (int i = 0; i < textLength; ++i) {
            text += textBytes[pick(textBytes.size())];
        }
        const int stars = pick(13);
        if (pick(2) == 0) {
            for (std::size_t i = 0; i < text.size(); ++i) {
                const int what = pick(8);
                if (what == 0) {
                    pattern += '?';
                } else if (what == 1) {
                    pattern += '*';
                    i += pick(4);  // the star stands for this run (or nothing)
                } else if (what == 2) {
                    pattern += flipCase(text[i]);
                } else {
                    // A '*' or '?' of the text can only be met by a '?'.
                    pattern += text[i] == '*' || text[i] == '?' ? '?' : text[i];
                }
            }
        } else {
            const int literals = pick(9);
            for (int i = 0; i < literals; ++i) {
                pattern += pick(5) == 0 ? '?' : literalBytes[pick(literalBytes.size())];
            }
        }
        int have = 0;
        for (const char c : pattern) {
            have += c == '*';
        }
        for (; have < stars; ++have) {
            pattern.insert(pattern.begin() + pick(pattern.size() + 1), '*');
        }
    }

  private:
    int pick(std::size_t n) {
        return static_cast<int>(std::uniform_int_distribution<std::size_t>(0, n - 1)(random_));
    }
    static char flipCase(char c) {
        if (c >= 'a' && c <= 'z') {
            return static_cast<char>(c - 'a' + 'A');
        }
        if (c >= 'A' && c <= 'Z') {
            return static_cast<char>(c - 'A' + 'a');
        }
        return c;
    }

    std::mt19937 random_;
};

}  // namespace wild_cases
