// The searches over a loaded thesaurus: root search, the two halves of the reverse search,
// and the return to the complete list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "recording_host.h"
#include "term_data.h"
#include "term_file.h"

namespace {

using test_support::RecordingHost;
using test_support::TermDataPtr;

// Six records; "xylophone" is a term that no record uses.
TermDataPtr loadFixture() {
    auto data = test_support::loadText(test_support::termText(
        {
            {"big", "large", "huge", "Great"},
            {"large", "big", "ample"},
            {"Happy", "glad", "content"},
            {"happiness", "joy", "gladness", "glad"},
            {"hat", "cap", "bonnet"},
            {"sad", "unhappy", "blue"},
        },
        {"xylophone"}));
    if (!data) {
        ADD_FAILURE() << "fixture did not load";
    }
    return data;
}

std::vector<std::string> shownRootsOf(const termdb::TermData& data) {
    std::vector<std::string> roots;
    for (int i = 0; i < data.shownCount; ++i) {
        roots.emplace_back(data.roots[data.shownRoots[i]]);
    }
    return roots;
}

int termIndex(const termdb::TermData& data, const std::string& term) {
    for (int k = 0; k < data.termCount; ++k) {
        if (term == data.terms[k]) {
            return k;
        }
    }
    return -1;
}

struct SearchCase {
    const char* name;
    const char* pattern;
    std::vector<std::string> roots;
};

std::string caseName(const testing::TestParamInfo<SearchCase>& info) {
    return info.param.name;
}

class FindRoots : public testing::TestWithParam<SearchCase> {};

TEST_P(FindRoots, ListsMatchingRootsInDataOrder) {
    const SearchCase& c = GetParam();
    const auto data = loadFixture();
    ASSERT_TRUE(data);
    const RecordingHost host;
    EXPECT_EQ(data->findRoots(c.pattern), !c.roots.empty()) << "pattern " << c.pattern;
    EXPECT_EQ(shownRootsOf(*data), c.roots) << "pattern " << c.pattern;
    EXPECT_EQ(data->shownCount, static_cast<int>(c.roots.size()));
    EXPECT_TRUE(host.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Queries, FindRoots,
    testing::Values(SearchCase{"SingleStarListsEveryRecord",
                               "*",
                               {"big", "large", "Happy", "happiness", "hat", "sad"}},
                    SearchCase{"PrefixInDataOrder", "hap*", {"Happy", "happiness"}},
                    SearchCase{"CaseIsIgnored", "BIG", {"big"}},
                    SearchCase{"QuestionMarkTakesOneCharacter", "?at", {"hat"}},
                    SearchCase{"SuffixPattern", "*ness", {"happiness"}},
                    SearchCase{"SynonymsAreNotSearched", "glad", {}},
                    SearchCase{"NothingMatches", "zzz", {}},
                    SearchCase{"XThenNineStarsReachesNoStar", "x*********", {}}),
    caseName);

TEST(FindRootsLimits, NoMatchKeepsTheEarlierEntries) {
    const auto data = loadFixture();
    ASSERT_TRUE(data);
    ASSERT_TRUE(data->findRoots("*a*"));
    const std::vector<int> before(data->shownRoots, data->shownRoots + data->shownCount);
    EXPECT_FALSE(data->findRoots("zzz"));
    EXPECT_EQ(data->shownCount, 0);
    EXPECT_EQ(std::vector<int>(data->shownRoots, data->shownRoots + before.size()), before);
}

TEST(FindRootsLimits, NineStarsWarnOnceAndStop) {
    const auto data = loadFixture();
    ASSERT_TRUE(data);
    const RecordingHost host;
    EXPECT_FALSE(data->findRoots("*********"));
    EXPECT_EQ(data->shownCount, -1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Too many * (8 max).");
}

class ReverseSearch : public testing::TestWithParam<SearchCase> {};

TEST_P(ReverseSearch, ListsRecordsHoldingAMatchingTerm) {
    const SearchCase& c = GetParam();
    const auto data = loadFixture();
    ASSERT_TRUE(data);
    const RecordingHost host;
    data->shownCount = 0;
    if (data->markMatchingTerms(c.pattern)) {
        data->collectMarkedRoots();
    }
    EXPECT_EQ(shownRootsOf(*data), c.roots) << "pattern " << c.pattern;
    EXPECT_TRUE(host.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Queries, ReverseSearch,
    testing::Values(SearchCase{"RootAndSynonymBothCount", "big", {"big", "large"}},
                    SearchCase{
                        "ARecordIsListedOnceForSeveralMarks", "glad*", {"Happy", "happiness"}},
                    SearchCase{"MarkedRootWithoutMarkedSynonym", "hat", {"hat"}},
                    SearchCase{"WildcardsOverEveryTerm", "*happ*", {"Happy", "happiness", "sad"}},
                    SearchCase{"TermThatNoRecordUses", "xylophone", {}},
                    SearchCase{"NothingMatches", "zzz", {}}),
    caseName);

TEST(MarkMatchingTerms, MarksExactlyTheMatchingTerms) {
    const auto data = loadFixture();
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->markMatchingTerms("GLAD*"));
    const int glad = termIndex(*data, "glad");
    const int gladness = termIndex(*data, "gladness");
    for (int k = 0; k < data->termCount; ++k) {
        EXPECT_EQ(data->termMarks[k], (k == glad || k == gladness) ? 1 : 0) << "term " << k;
    }
}

TEST(MarkMatchingTerms, MarksTermsThatNoRecordUses) {
    const auto data = loadFixture();
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->markMatchingTerms("xylo*"));
    EXPECT_EQ(data->termMarks[termIndex(*data, "xylophone")], 1);
}

TEST(MarkMatchingTerms, ASecondCallClearsTheMarksOfTheFirst) {
    const auto data = loadFixture();
    ASSERT_TRUE(data);
    ASSERT_TRUE(data->markMatchingTerms("*"));
    data->shownCount = 4;
    EXPECT_FALSE(data->markMatchingTerms("zzz"));
    EXPECT_TRUE(std::all_of(data->termMarks, data->termMarks + data->termCount,
                            [](unsigned char mark) { return mark == 0; }));
    EXPECT_EQ(data->shownCount, 4) << "marking leaves the listing alone";
}

TEST(MarkMatchingTerms, NineStarsWarnOnceAndMarkNothing) {
    const auto data = loadFixture();
    ASSERT_TRUE(data);
    const RecordingHost host;
    EXPECT_FALSE(data->markMatchingTerms("*a*********"));
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(std::all_of(data->termMarks, data->termMarks + data->termCount,
                            [](unsigned char mark) { return mark == 0; }));
}

TEST(ShowAllRoots, ListsEveryRecordAndLeavesTheCountAlone) {
    const auto data = loadFixture();
    ASSERT_TRUE(data);
    ASSERT_TRUE(data->findRoots("hap*"));
    data->showAllRoots();
    EXPECT_EQ(data->shownCount, 2);
    for (int i = 0; i < data->recordCount; ++i) {
        EXPECT_EQ(data->shownRoots[i], i);
    }
}

}  // namespace
