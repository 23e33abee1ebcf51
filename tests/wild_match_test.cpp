#include "wild_match.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording_host.h"
#include "wild_cases.h"
#include "wild_reference.h"

namespace {

using wild_cases::EDGE_CASES;
using wild_cases::escaped;
using wild_cases::WildCase;

// Copies s into a heap block of exactly its size plus the NUL, so that a read past the NUL
// leaves the block (and is caught under AddressSanitizer).
std::vector<char> exactCopy(std::string_view s) {
    std::vector<char> copy(s.begin(), s.end());
    copy.push_back('\0');
    copy.shrink_to_fit();
    return copy;
}

class WildMatchEdgeCases : public testing::TestWithParam<WildCase> {};

TEST_P(WildMatchEdgeCases, YieldsExpectedResult) {
    const WildCase& c = GetParam();
    const std::vector<char> text = exactCopy(c.text);
    const std::vector<char> pattern = exactCopy(c.pattern);
    EXPECT_EQ(termdb::wildMatch(text.data(), pattern.data()), c.want)
        << "text \"" << escaped(c.text) << "\", pattern \"" << escaped(c.pattern) << "\"";
}

// The reference agrees on the table too, so the table and the reference check each other
// (its budget cuts off the long rows, which it cannot finish).
TEST_P(WildMatchEdgeCases, ReferenceAgreesOrGivesUp) {
    const WildCase& c = GetParam();
    const std::string text(c.text);
    const std::string pattern(c.pattern);
    const int got = wild_reference::referenceMatch(text.c_str(), pattern.c_str(), {1'000'000});
    if (got != wild_reference::GAVE_UP) {
        EXPECT_EQ(got, c.want) << "text \"" << escaped(c.text) << "\", pattern \""
                               << escaped(c.pattern) << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WildMatchEdgeCases, testing::ValuesIn(EDGE_CASES),
                         [](const testing::TestParamInfo<WildCase>& info) {
                             return std::string(info.param.name);
                         });

// A million cases take about a second in an optimised build; sanitizer builds, several
// times slower, run fewer. A build may set the count with -DQUILLARBOR_WILD_RANDOM_CASES=n.
#ifndef QUILLARBOR_WILD_RANDOM_CASES
#if defined(__SANITIZE_ADDRESS__)
#define QUILLARBOR_WILD_RANDOM_CASES 300000
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define QUILLARBOR_WILD_RANDOM_CASES 300000
#endif
#endif
#endif
#ifndef QUILLARBOR_WILD_RANDOM_CASES
#define QUILLARBOR_WILD_RANDOM_CASES 1000000
#endif

TEST(WildMatchDifferential, AgreesWithBacktrackingSearchOnRandomCases) {
    wild_cases::RandomCases cases(20240611);
    std::string text;
    std::string pattern;
    int seen[3] = {0, 0, 0};  // matches, non-matches, too many stars
    int failures = 0;
    for (int i = 0; i < QUILLARBOR_WILD_RANDOM_CASES && failures < 10; ++i) {
        cases.next(text, pattern);
        const std::vector<char> t = exactCopy(text);
        const std::vector<char> p = exactCopy(pattern);
        const int got = termdb::wildMatch(t.data(), p.data());
        const int want = wild_reference::referenceMatch(text.c_str(), pattern.c_str());
        if (got != want) {
            ++failures;
            ADD_FAILURE() << "case " << i << ": text \"" << escaped(text) << "\", pattern \""
                          << escaped(pattern) << "\": got " << got << ", expected " << want;
        }
        seen[want == termdb::WILD_MATCH ? 0 : want == termdb::WILD_NO_MATCH ? 1 : 2] += 1;
    }
    // The generator must produce every outcome often, or agreement would prove little.
    for (const int count : seen) {
        EXPECT_GT(count, QUILLARBOR_WILD_RANDOM_CASES / 20)
            << "matches " << seen[0] << ", non-matches " << seen[1] << ", too many stars "
            << seen[2];
    }
}

TEST(WarnTooManyStars, ShowsTaskModalWarningWithTheLimit) {
    test_support::RecordingHost host;
    termdb::warnTooManyStars();
    ASSERT_EQ(host.messages.size(), 1u);
    const test_support::RecordedMessage& shown = host.messages[0];
    EXPECT_EQ(shown.text, "Too many * (8 max).");
    EXPECT_EQ(shown.title, "Quillarbor");
    EXPECT_EQ(shown.icon, termdb::MessageIcon::Warning);
    EXPECT_TRUE(shown.taskModal);
}

TEST(WildMatch, ShowsNothingItself) {
    test_support::RecordingHost host;
    EXPECT_EQ(termdb::wildMatch("abc", "*********"), termdb::WILD_TOO_MANY_STARS);
    EXPECT_TRUE(host.messages.empty());
}

}  // namespace
