/*
 * Checks that a pattern compiled into a WildPattern gives the same result as wildMatch does on the
 * raw strings, whatever shape the pattern was sorted into. One table pins the shapes themselves.
 * The matcher's edge cases, a table of searches and two random runs then pass their pairs to
 * matchesLikeWildMatch, which compares the two results and also holds the first-byte test to them.
 * The search table is compared with written results too, so a mistake common to both matchers
 * would still show there. The random runs start from fixed seeds and stop after ten failures.
 */
#include "wild_pattern.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "wild_cases.h"
#include "wild_match.h"

namespace {

using termdb::WildPattern;
using wild_cases::escaped;
using Shape = WildPattern::Shape;

// Used for failure messages and for comparing shapes by name. The switch has no default, so a
// compiler that warns about unhandled enumerators can point at a newly added Shape; a value
// outside the enumeration falls through to "?".
const char* shapeName(Shape shape) {
    switch (shape) {
        case Shape::Exact:
            return "Exact";
        case Shape::Prefix:
            return "Prefix";
        case Shape::Suffix:
            return "Suffix";
        case Shape::Contains:
            return "Contains";
        case Shape::General:
            return "General";
    }
    return "?";
}

// Whether compiled, made from pattern, matches text as wildMatch does; a test failure
// naming the text, the pattern and its shape if not.
bool matchesLikeWildMatch(const WildPattern& compiled, const std::string& text,
                          const std::string& pattern) {
    const int got = compiled.match(text.c_str());
    const int want = termdb::wildMatch(text.c_str(), pattern.c_str());
    // The first-byte test that the sweeps make before match() may reject only non-matches.
    unsigned char lower = 0;
    unsigned char upper = 0;
    // For an empty text this reads the terminating NUL, so c is 0 and the empty text goes through
    // the first-byte check like the others.
    const auto c = static_cast<unsigned char>(text[0]);
    // When firstByte returns true, a text that starts with neither byte may be skipped by a
    // caller. That is right only for a non-match: skipping a text that gives WILD_TOO_MANY_STARS
    // would lose the warning, so that result fails here just as a match does. For "xbc" against
    // "ab*********" the result is a non-match, so ruling it out by its 'x' is allowed.
    if (compiled.firstByte(lower, upper) && c != lower && c != upper &&
        want != termdb::WILD_NO_MATCH) {
        ADD_FAILURE() << "text \"" << escaped(text) << "\", pattern \"" << escaped(pattern)
                      << "\": the first byte rules out a text that gives " << want;
        // Returning at once makes a bad pair count once in the callers' failure totals, even if
        // match() is wrong as well.
        return false;
    }
    if (got != want) {
        ADD_FAILURE() << "text \"" << escaped(text) << "\", pattern \"" << escaped(pattern)
                      << "\" (" << shapeName(compiled.shape()) << "): got " << got << ", expected "
                      << want;
        return false;
    }
    return true;
}

struct ShapeCase {
    const char* name;
    const char* pattern;
    Shape want;
};

class WildPatternShapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(WildPatternShapes, ClassifiesPattern) {
    const ShapeCase& c = GetParam();
    // Comparing names makes a failure print words. One side is a std::string so that the
    // characters are compared and not two pointers.
    EXPECT_EQ(shapeName(WildPattern(c.pattern).shape()), std::string(shapeName(c.want)))
        << "pattern \"" << escaped(c.pattern) << "\"";
}

// The rows mark the borders between the shapes. Stars at the ends keep a pattern on a fast path as
// long as there are eight or fewer in all: "********" is still a Prefix, while "****ab*****" has 4
// + 5 = 9 and is General. Past the limit the result depends on how far the text matches before the
// ninth star is met: "abc*********" gives too many stars for "abc" but a plain non-match for
// "abd". A '?' anywhere, or a star between literals, also makes a pattern General.
const ShapeCase SHAPE_CASES[] = {
    {"EmptyIsExact", "", Shape::Exact},
    {"WordIsExact", "happy", Shape::Exact},
    {"PhraseWithBlankIsExact", "in a way", Shape::Exact},
    {"TrailingStarIsPrefix", "hap*", Shape::Prefix},
    {"TrailingStarRunIsPrefix", "ab**", Shape::Prefix},
    {"LoneStarIsEmptyPrefix", "*", Shape::Prefix},
    {"EightStarsAreEmptyPrefix", "********", Shape::Prefix},
    {"LeadingStarIsSuffix", "*ness", Shape::Suffix},
    {"LeadingStarRunIsSuffix", "**ness", Shape::Suffix},
    {"QuestionMarkIsGeneral", "?at", Shape::General},
    {"QuestionMarkBeforeTrailingStarIsGeneral", "ha?*", Shape::General},
    {"InnerStarIsGeneral", "a*b", Shape::General},
    {"StarsOnBothSidesAreContains", "*ab*", Shape::Contains},
    {"StarRunsOnBothSidesAreContains", "**ab***", Shape::Contains},
    {"NineStarsAroundALiteralAreGeneral", "****ab*****", Shape::General},
    {"QuestionMarkBetweenStarsIsGeneral", "*a?b*", Shape::General},
    {"InnerStarBetweenStarsIsGeneral", "*a*b*", Shape::General},
    {"NineStarsAreGeneral", "*********", Shape::General},
    {"PrefixWithNineStarsIsGeneral", "abc*********", Shape::General},
    {"SuffixWithNineStarsIsGeneral", "*********abc", Shape::General},
};

INSTANTIATE_TEST_SUITE_P(Table, WildPatternShapes, testing::ValuesIn(SHAPE_CASES),
                         [](const testing::TestParamInfo<ShapeCase>& info) {
                             return std::string(info.param.name);
                         });

// Every fast path against the general matcher, on the matcher's own table.
class WildPatternEdgeCases : public testing::TestWithParam<wild_cases::WildCase> {};

// The rows hold string_views, which promise no NUL at their end; the std::string copies supply the
// one that match() and wildMatch() rely on. The returned bool can be dropped because the helper
// has already recorded the failure.
TEST_P(WildPatternEdgeCases, MatchesLikeWildMatch) {
    const wild_cases::WildCase& c = GetParam();
    const std::string text(c.text);
    const std::string pattern(c.pattern);
    matchesLikeWildMatch(WildPattern(pattern.c_str()), text, pattern);
}

INSTANTIATE_TEST_SUITE_P(Table, WildPatternEdgeCases, testing::ValuesIn(wild_cases::EDGE_CASES),
                         [](const testing::TestParamInfo<wild_cases::WildCase>& info) {
                             return std::string(info.param.name);
                         });

// The search of a part of a word ("*lit*") and the check of a general pattern's leading
// literal, each against the general matcher and the expected result.
class WildPatternSearches : public testing::TestWithParam<wild_cases::WildCase> {};

TEST_P(WildPatternSearches, MatchLikeWildMatch) {
    const wild_cases::WildCase& c = GetParam();
    const std::string text(c.text);
    const std::string pattern(c.pattern);
    const WildPattern compiled(pattern.c_str());
    // The written result is checked first, then agreement with wildMatch, so a failure shows
    // whether only the compiled pattern is wrong or both matchers are.
    EXPECT_EQ(compiled.match(text.c_str()), c.want)
        << "text \"" << escaped(text) << "\", pattern \"" << escaped(pattern) << "\"";
    matchesLikeWildMatch(compiled, text, pattern);
}

// "aab" against "*ab*" makes the search give up its first 'a' and start again one byte later, and
// "xxa" ends in the middle of a candidate. The last two rows differ only in the first letter of
// the text: "abc" gets past "ab" and reaches the ninth star, while "xbc" fails on the literal
// before any star counts.
const wild_cases::WildCase SEARCH_CASES[] = {
    {"PartAtTheStart", "abcd", "*ab*", wild_cases::MATCH},
    {"PartAtTheEnd", "xxab", "*ab*", wild_cases::MATCH},
    {"PartIsTheWholeText", "ab", "**ab**", wild_cases::MATCH},
    {"PartCutOffByTheEnd", "xxa", "*ab*", wild_cases::NO_MATCH},
    {"PartAfterAFalseStart", "aab", "*ab*", wild_cases::MATCH},
    {"PartInOtherCase", "xABy", "*ab*", wild_cases::MATCH},
    {"PartOfBlankAndLetter", "in a way", "* a*", wild_cases::MATCH},
    {"HighByteIsNotFolded", "\xC9t\xE9", "*\xE9t*", wild_cases::NO_MATCH},
    {"HighByteMatchesItself", "\xC9t\xE9", "*t\xE9*", wild_cases::MATCH},
    {"PartNotInEmptyText", "", "*a*", wild_cases::NO_MATCH},
    {"EightStarsAroundAPart", "xaby", "****ab****", wild_cases::MATCH},
    {"NineStarsAroundAPartWarn", "xaby", "****ab*****", wild_cases::TOO_MANY},
    {"LeadingLiteralDiffers", "felicity", "fel?x*", wild_cases::NO_MATCH},
    {"LeadingLiteralLongerThanText", "fe", "felicit?", wild_cases::NO_MATCH},
    {"LeadingLiteralInOtherCase", "FELICITY", "felicit?", wild_cases::MATCH},
    {"LeadingLiteralThenNineStarsWarn", "abc", "ab*********", wild_cases::TOO_MANY},
    {"LeadingLiteralMissThenNineStars", "xbc", "ab*********", wild_cases::NO_MATCH},
};

INSTANTIATE_TEST_SUITE_P(Table, WildPatternSearches, testing::ValuesIn(SEARCH_CASES),
                         [](const testing::TestParamInfo<wild_cases::WildCase>& info) {
                             return std::string(info.param.name);
                         });

// Random patterns of the special shapes (a literal with stars before or after it, up to
// ten so that the star limit is crossed) against texts made around the literal.
TEST(WildPatternRandom, FastPathsMatchLikeWildMatch) {
    static constexpr std::string_view bytes = "aAbB \xC9\xE9*?";
    std::mt19937 random(7);
    // Gives 0 to n - 1. n must be at least 1, since n - 1 would wrap round for 0.
    const auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    // The length is drawn from 0 to maxLength inclusive, so empty literals occur too and leave
    // patterns made of stars alone, or of nothing.
    const auto randomBytes = [&](std::size_t maxLength) {
        std::string s;
        for (std::size_t n = pick(maxLength + 1); n > 0; --n) {
            s += bytes[pick(bytes.size())];
        }
        return s;
    };
    int failures = 0;
    int fastPaths = 0;
    for (int i = 0; i < 200000 && failures < 10; ++i) {
        std::string literal = randomBytes(4);
        // Wildcards inside the literal would make the pattern General, so they become 'a'; the
        // stars added below are then the only ones.
        for (char& c : literal) {
            if (c == '*' || c == '?') {
                c = 'a';
            }
        }
        // Each side has an even chance of being given 0 to 10 stars, so a pattern can hold up to
        // 20 and the limit is crossed both from one side and by the sum of the two.
        const std::string pattern = std::string(pick(2) == 0 ? pick(11) : 0, '*') + literal +
                                    std::string(pick(2) == 0 ? pick(11) : 0, '*');
        // The literal is always in the text, so a pattern with stars on both sides finds it, while
        // the bytes around it decide whether a prefix, suffix or exact pattern fits. Those bytes
        // may include '*' and '?', which are ordinary characters in a text.
        std::string text = randomBytes(3) + literal + randomBytes(3);
        for (char& c : text) {
            // Flipping 0x20 swaps 'a' (0x61) with 'A' (0x41), which must not change the result.
            // The range test keeps other bytes out: the same flip would turn 0xC9 into 0xE9, and
            // the matcher does not fold those two together.
            if (pick(3) == 0 && ((c >= 'a' && c <= 'b') || (c >= 'A' && c <= 'B'))) {
                c = static_cast<char>(c ^ 0x20);
            }
        }
        const WildPattern compiled(pattern.c_str());
        fastPaths += compiled.shape() != Shape::General;
        failures += !matchesLikeWildMatch(compiled, text, pattern);
    }
    // About three in four of these patterns have eight stars or fewer, so well over half should
    // take a fast path. If classification slid towards General, the comparison would still pass
    // but test little; this bound catches that. It also fails when ten failures end the loop
    // early.
    EXPECT_GT(fastPaths, 100000);
}

// The general generator as well, whose patterns are mostly General.
TEST(WildPatternRandom, AllPatternsMatchLikeWildMatch) {
    wild_cases::RandomCases cases(99);
    std::string text;
    std::string pattern;
    int failures = 0;
    for (int i = 0; i < 200000 && failures < 10; ++i) {
        cases.next(text, pattern);
        const WildPattern compiled(pattern.c_str());
        failures += !matchesLikeWildMatch(compiled, text, pattern);
    }
}

}  // namespace
