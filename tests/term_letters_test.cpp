// The letters prefilter of the term sweeps: a term it rules out never matches, the letters
// alone answer where they are said to, and a load gives every term the letters of its bytes,
// decoded or from the cache.
#include "term_letters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cache_home.h"
#include "scoped_env.h"
#include "scratch_dir.h"
#include "term_data.h"
#include "term_file.h"
#include "wild_cases.h"
#include "wild_match.h"
#include "wild_pattern.h"

namespace {

using wild_cases::escaped;

// Whether the sweeps' test lets term through to the match for pattern.
bool admitted(const std::string& term, const termdb::WildPattern& compiled) {
    const std::uint32_t need = compiled.letters();
    return (termdb::termLetters(term.c_str()) & need) == need;
}

struct LettersCase {
    const char* name;
    std::string term;
    const char* pattern;
    bool admitted;
};

class LettersPrefilter : public testing::TestWithParam<LettersCase> {};

TEST_P(LettersPrefilter, RulesOutOnlyTermsThatCannotMatch) {
    const LettersCase& c = GetParam();
    const termdb::WildPattern compiled(c.pattern);
    const int result = termdb::wildMatch(c.term.c_str(), c.pattern);
    EXPECT_EQ(admitted(c.term, compiled), c.admitted)
        << "term \"" << escaped(c.term) << "\", pattern \"" << escaped(c.pattern) << "\"";
    if (!c.admitted) {
        EXPECT_EQ(result, termdb::WILD_NO_MATCH) << "a ruled-out term gives " << result;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, LettersPrefilter,
    testing::Values(
        LettersCase{"UpperCaseTermMeetsLowerPattern", "HAPPY", "happ?", true},
        LettersCase{"LowerCaseTermMeetsUpperPattern", "happy", "*APP*", true},
        LettersCase{"MissingLetterRulesOut", "hippy", "*a*", false},
        LettersCase{"AccentedByteIsNoLetter", "caf\xE9", "*e*", false},
        LettersCase{"AccentedPatternByteNeedsAnOtherByte", "cafe", "caf\xE9", false},
        LettersCase{"AccentedBytesShareOneBit", "caf\xE8", "caf\xE9", true},
        LettersCase{"BytesThatFoldToNoLetterAreOther", "[@]", "?`?", true},
        LettersCase{"DigitNeedsAnOtherByte", "route sixty", "*6*", false},
        LettersCase{"DigitMeetsDigit", "route 66", "route ?6", true},
        LettersCase{"ApostropheNeedsAnOtherByte", "oclock", "o'*", false},
        LettersCase{"ApostropheMeetsApostrophe", "o'clock", "o'c*", true},
        LettersCase{"HyphenIsNoBlank", "well off", "*-*", false},
        LettersCase{"BlankIsNoHyphen", "well-off", "* *", false},
        LettersCase{"HyphenMeetsHyphen", "well-off", "*-*", true},
        LettersCase{"WildcardsAskForNoLetter", "xyz", "?*?", true},
        LettersCase{"QuestionMarkAsksForNoLetter", "glad", "gla?", true},
        LettersCase{"StarAndQuestionMarkInTheTermAreOtherBytes", "a*b", "a?b", true},
        LettersCase{"EmptyPatternAsksForNothing", "", "", true},
        LettersCase{"LetterAbsentFromEveryPlaceRulesOut", "glad", "?l?x*", false},
        LettersCase{"LettersBeforeTheNinthStarAreAsked", "abd", "abc*********", false},
        // Here wildMatch reaches the star limit (and the search warns) without reading the z.
        LettersCase{"LettersPastTheNinthStarAreNotAsked", "abc", "abc*********z", true}),
    [](const auto& info) { return std::string(info.param.name); });

struct DecideCase {
    const char* name;
    const char* pattern;
    bool decides;
};

class LettersDecide : public testing::TestWithParam<DecideCase> {};

TEST_P(LettersDecide, OnlyWhereHoldingTheLettersIsAMatch) {
    EXPECT_EQ(termdb::WildPattern(GetParam().pattern).lettersDecide(), GetParam().decides)
        << GetParam().pattern;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LettersDecide,
    testing::Values(
        DecideCase{"OneLetterAnywhere", "*e*", true},
        DecideCase{"OneUpperCaseLetterAmongStars", "**E***", true},
        DecideCase{"BlankAnywhere", "* *", true}, DecideCase{"HyphenAnywhere", "*-*", true},
        DecideCase{"LoneStar", "*", true}, DecideCase{"EightStars", "********", true},
        DecideCase{"NineStars", "*********", false}, DecideCase{"DigitAnywhere", "*6*", false},
        DecideCase{"ApostropheAnywhere", "*'*", false},
        DecideCase{"AccentedByteAnywhere", "*\xE9*", false},
        DecideCase{"TwoLettersAnywhere", "*ee*", false}, DecideCase{"Prefix", "e*", false},
        DecideCase{"Suffix", "*e", false}, DecideCase{"QuestionMarkAnywhere", "*?*", false},
        DecideCase{"EmptyPattern", "", false}, DecideCase{"TwoLettersInOrder", "*e*x*", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Random texts and patterns (letters of both cases, a blank, bytes from 0x80 up, '*' and '?'
// in both, up to 12 stars): a text ruled out never matches nor reaches the star limit, and
// where the letters decide, they give the match's answer.
TEST(LettersPrefilterRandom, AgreesWithWildMatch) {
    wild_cases::RandomCases cases(2024);
    std::string text;
    std::string pattern;
    int failures = 0;
    for (int i = 0; i < 200000 && failures < 10; ++i) {
        cases.next(text, pattern);
        const termdb::WildPattern compiled(pattern.c_str());
        const int result = termdb::wildMatch(text.c_str(), pattern.c_str());
        const bool through = admitted(text, compiled);
        const bool wrong = (!through && result != termdb::WILD_NO_MATCH) ||
                           (compiled.lettersDecide() && through != (result == termdb::WILD_MATCH));
        if (wrong) {
            ++failures;
            ADD_FAILURE() << "text \"" << escaped(text) << "\", pattern \"" << escaped(pattern)
                          << "\": admitted " << through << ", wildMatch gives " << result;
        }
    }
}

// A load's letters are those of each term's bytes, whether decoded or mapped from the cache.
TEST(LoadedLetters, AreEachTermsOwnDecodedAndCached) {
    const test_support::ScratchDir dir;
    const test_support::ScopedEnv home(test_support::CACHE_HOME, (dir.path() / "cache").string());
    const std::string file = test_support::writeTermFile(
        dir, test_support::termText({{"Happy", "glad", "o'clock", "well-off", "well off"},
                                     {"caf\xE9", "route 66", "A-Z", ""}},
                                    {"zyzzyva"}));
    for (const bool fromCache : {false, true}) {
        termdb::TermDataPtr data(new termdb::TermData{});
        ASSERT_TRUE(termdb::loadTermDataFrom(*data, file.c_str())) << data->errorText;
        ASSERT_EQ(data->storage.mapping != nullptr, fromCache);
        ASSERT_EQ(data->termCount, 10);
        for (std::int32_t k = 0; k < data->termCount; ++k) {
            EXPECT_EQ(data->termLetters[k], termdb::termLetters(data->terms[k]))
                << "term \"" << escaped(data->terms[k]) << "\", from the cache " << fromCache;
        }
    }
}

}  // namespace
