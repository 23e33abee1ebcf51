// The searches over a loaded thesaurus: root search, the two halves of the reverse search,
// and the return to the complete list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "cache_home.h"
#include "find_first_of.h"
#include "recording_host.h"
#include "reverse_way.h"
#include "scoped_env.h"
#include "term_data.h"
#include "term_file.h"

namespace {

using test_support::RecordingHost;
using test_support::ScopedEnv;
using test_support::ScratchDir;
using test_support::TermDataPtr;

// Six records; "xylophone" is a term that no record uses.
TermDataPtr loadFixture() {
    // The first term of each list is the root. Capitals in "Great" and "Happy" let the searches
    // show that case is ignored, and "glad" stands in two records.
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
        // The fatal assertions of GoogleTest work only in functions returning void, so the failure
        // is noted here and each caller asserts on the pointer.
        ADD_FAILURE() << "fixture did not load";
    }
    return data;
}

// Each entry of shownRoots is the number of a record, which leads to that record's root.
std::vector<std::string> shownRootsOf(const termdb::TermData& data) {
    std::vector<std::string> roots;
    // shownCount is -1 after a pattern with too many stars. Without the clamp it would turn into a
    // huge size for reserve; the loop below simply does not run.
    roots.reserve(static_cast<std::size_t>(std::max(data.shownCount, 0)));
    for (int i = 0; i < data.shownCount; ++i) {
        roots.emplace_back(data.roots[data.shownRoots[i]]);
    }
    return roots;
}

// The comparison is exact, case included, unlike the searches. A term that is not in the data
// gives -1, which must not be used as an index.
int termIndex(const termdb::TermData& data, const std::string& term) {
    for (int k = 0; k < data.termCount; ++k) {
        if (term == data.terms[k]) {
            return k;
        }
    }
    return -1;
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores
// and must be unique within its suite. An empty roots list means that nothing may be found.
struct SearchCase {
    const char* name;
    const char* pattern;
    std::vector<std::string> roots;
};

template <typename Case>
std::string caseName(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

class FindRoots : public testing::TestWithParam<SearchCase> {};

TEST_P(FindRoots, ListsMatchingRootsInDataOrder) {
    const SearchCase& c = GetParam();
    const auto data = loadFixture();
    ASSERT_TRUE(data);
    // The host is set up before the search so that it can catch any message the search gives.
    const RecordingHost host;
    // The return value has to say whether anything was listed, in step with the count checked
    // below.
    EXPECT_EQ(data->findRoots(c.pattern), !c.roots.empty()) << "pattern " << c.pattern;
    EXPECT_EQ(shownRootsOf(*data), c.roots) << "pattern " << c.pattern;
    EXPECT_EQ(data->shownCount, static_cast<int>(c.roots.size()));
    EXPECT_TRUE(host.messages.empty());
}

// "glad" finds nothing because it is a synonym and never a root here. The pattern of x and nine
// stars is over the limit, yet gives no warning: no root begins with x, so matching ends before
// the stars. "xylophone" does not change this, as no record has it as root.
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
    caseName<SearchCase>);

TEST(FindRootsLimits, NoMatchKeepsTheEarlierEntries) {
    const auto data = loadFixture();
    ASSERT_TRUE(data);
    ASSERT_TRUE(data->findRoots("*a*"));
    // The five matches of "*a*" are copied now, because the next search sets shownCount to 0 and
    // their number would be lost.
    const std::vector<int> before(data->shownRoots, data->shownRoots + data->shownCount);
    EXPECT_FALSE(data->findRoots("zzz"));
    EXPECT_EQ(data->shownCount, 0);
    // A search without a match resets the count but writes nothing into the array.
    EXPECT_EQ(std::vector<int>(data->shownRoots, data->shownRoots + before.size()), before);
}

TEST(FindRootsLimits, NineStarsWarnOnceAndStop) {
    const auto data = loadFixture();
    ASSERT_TRUE(data);
    const RecordingHost host;
    EXPECT_FALSE(data->findRoots("*********"));
    // The count of -1 tells a refused pattern from one that matched nothing, which gives 0.
    EXPECT_EQ(data->shownCount, -1);
    // Six roots are tried, but only one message may come. The assertion also guards the access to
    // the first message below.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Too many * (8 max).");
}

class ReverseSearch : public testing::TestWithParam<SearchCase> {};

TEST_P(ReverseSearch, ListsRecordsHoldingAMatchingTerm) {
    const SearchCase& c = GetParam();
    const auto data = loadFixture();
    ASSERT_TRUE(data);
    const RecordingHost host;
    // Marking does not touch the count, and without a match nothing is collected, so the count
    // must be zeroed here for the "zzz" case to end with an empty list.
    data->shownCount = 0;
    if (data->markMatchingTerms(c.pattern)) {
        data->collectMarkedRoots();
    }
    EXPECT_EQ(shownRootsOf(*data), c.roots) << "pattern " << c.pattern;
    EXPECT_TRUE(host.messages.empty());
}

// "big" is the root of one record and a synonym in "large", so both are listed. "glad*" marks two
// terms of "happiness", which still appears once. "*happ*" reaches "sad" through "unhappy".
// "xylophone" does get a mark, but collecting then finds no record for it.
INSTANTIATE_TEST_SUITE_P(
    Queries, ReverseSearch,
    testing::Values(SearchCase{"RootAndSynonymBothCount", "big", {"big", "large"}},
                    SearchCase{
                        "ARecordIsListedOnceForSeveralMarks", "glad*", {"Happy", "happiness"}},
                    SearchCase{"MarkedRootWithoutMarkedSynonym", "hat", {"hat"}},
                    SearchCase{"WildcardsOverEveryTerm", "*happ*", {"Happy", "happiness", "sad"}},
                    SearchCase{"TermThatNoRecordUses", "xylophone", {}},
                    SearchCase{"NothingMatches", "zzz", {}}),
    caseName<SearchCase>);

// Enough records of varied length for the reverse search's ways of reading the numbers:
// 300 records of up to 150 numbers, over 500 shared terms; the last record alone holds
// "only-last1", and "unused1" stands in none. Every term holds a digit, a letter that tells
// no term from another. Loaded twice: decoded, and from its cache, whose index of each
// term's records answers all but the densest searches.
struct ManyRecords {
    std::vector<std::vector<std::string>> records;
    // Members are destroyed in reverse order, so the directory has to stand before the two
    // pointers: the mapped data is released first and its files go afterwards.
    ScratchDir dir;  // the data file and the cache, which the mapping needs while it lasts
    TermDataPtr decoded;
    TermDataPtr cached;
};

// Writes and loads m.records, plus a term that no record uses.
void load(ManyRecords& m) {
    const std::string file =
        test_support::writeTermFile(m.dir, test_support::termText(m.records, {"unused1"}));
    const ScopedEnv cacheHome(test_support::CACHE_HOME, (m.dir.path() / "cache").string());
    const ScopedEnv cacheOn("QUILLARBOR_NO_CACHE", "0");
    for (TermDataPtr* data : {&m.decoded, &m.cached}) {
        data->reset(new termdb::TermData{});
        if (!termdb::loadTermDataFrom(**data, file.c_str())) {
            data->reset();
        }
    }
    if (m.cached && m.cached->termRecords == nullptr) {
        m.cached.reset();  // not from the cache after all
    }
}

const ManyRecords& manyRecords() {
    static ManyRecords many;
    static const bool filled = [] {
        for (int i = 0; i < 300; ++i) {
            std::vector<std::string> record{"r" + std::to_string(i)};
            for (int j = 0; j < (i * 37) % 150; ++j) {
                record.push_back("t" + std::to_string((i * 7 + j * 13) % 500));
            }
            many.records.push_back(record);
        }
        many.records.back().push_back("only-last1");
        load(many);
        return true;
    }();
    (void)filled;
    return many;
}

// 300 short records, each its root and the two terms c1 and c2 that every record holds: the
// two hold two thirds of all numbers, so that the index no longer pays for them.
const ManyRecords& commonTerms() {
    static ManyRecords common;
    static const bool filled = [] {
        for (int i = 0; i < 300; ++i) {
            common.records.push_back({"r" + std::to_string(i), "c1", "c2"});
        }
        load(common);
        return true;
    }();
    (void)filled;
    return common;
}

// The records that hold any of the marked terms, and the way the search takes to them over
// the decoded data and over its cache (which has the index of each term's records).
struct CollectCase {
    const char* name;
    std::vector<std::string> marked;
    termdb::ReverseWay decodedWay;
    termdb::ReverseWay cachedWay;
    const ManyRecords& (*fixture)() = manyRecords;
};

// The bool chooses the copy to search: true for the one from the cache.
class CollectMarkedRoots : public testing::TestWithParam<std::tuple<CollectCase, bool>> {};

TEST_P(CollectMarkedRoots, ListsEveryRecordHoldingAMarkedTermOnce) {
    const CollectCase& collectCase = std::get<0>(GetParam());
    const ManyRecords& many = collectCase.fixture();
    const bool fromCache = std::get<1>(GetParam());
    const TermDataPtr& loaded = fromCache ? many.cached : many.decoded;
    ASSERT_TRUE(loaded);
    termdb::TermData& data = *loaded;
    std::fill(data.termMarks, data.termMarks + data.termCount, 0);
    for (const std::string& term : collectCase.marked) {
        const int k = termIndex(data, term);
        ASSERT_GE(k, 0) << term;
        data.termMarks[k] = 1;
    }
    std::vector<int> want;
    for (int i = 0; i < static_cast<int>(many.records.size()); ++i) {
        const auto& record = many.records[i];
        if (std::any_of(record.begin(), record.end(), [&](const std::string& term) {
                const auto& marked = collectCase.marked;
                return std::find(marked.begin(), marked.end(), term) != marked.end();
            })) {
            want.push_back(i);
        }
    }
    EXPECT_EQ(termdb::chooseReverseWay(data),
              fromCache ? collectCase.cachedWay : collectCase.decodedWay);
    EXPECT_TRUE(data.collectMarkedRoots());
    EXPECT_EQ(std::vector<int>(data.shownRoots, data.shownRoots + data.shownCount), want);
}

using Way = termdb::ReverseWay;

// Every step-th of the terms named prefix0, prefix1, ... up to count: enough marks for the
// reverse search to go record by record.
std::vector<std::string> everyNth(const std::string& prefix, int count, int step) {
    // With count 500 and step 2 this gives t0, t2 up to t498, 250 terms. The step must be above
    // zero or the loop does not end.
    std::vector<std::string> terms;
    for (int i = 0; i < count; i += step) {
        terms.push_back(prefix + std::to_string(i));
    }
    return terms;
}

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Queries, CollectMarkedRoots,
    testing::Combine(
        testing::Values(
            CollectCase{"NothingMarked", {}, Way::none, Way::none},
            CollectCase{"TermThatNoRecordUses", {"unused1"}, Way::fewMarks, Way::index},
            CollectCase{"TermOfTheLastRecordOnly", {"only-last1"}, Way::fewMarks, Way::index},
            CollectCase{"RootOfTheFirstRecord", {"r0"}, Way::fewMarks, Way::index},
            CollectCase{"OneTermOfManyRecords", {"t13"}, Way::fewMarks, Way::index},
            CollectCase{"TwoTerms", {"t13", "r299"}, Way::fewMarks, Way::index},
            CollectCase{"ThreeTerms", {"t1", "t250", "only-last1"}, Way::fewMarks, Way::index},
            CollectCase{"FourTerms", {"r5", "t2", "t3", "t499"}, Way::fewMarks, Way::index},
            CollectCase{"FiveTermsAndOneRecordHoldsTwo",
                        {"r7", "t7", "t8", "t9", "t10"},
                        Way::markLookups,
                        Way::index},
            CollectCase{"ManyTerms",
                        {"t0", "t20", "t40", "t60", "t80", "t100", "t120", "t140", "t160", "t180",
                         "r150", "only-last1"},
                        Way::markLookups,
                        Way::index},
            CollectCase{"OneCommonTerm", {"c1"}, Way::fewMarks, Way::index, commonTerms},
            CollectCase{"TwoCommonTerms", {"c1", "c2"}, Way::fewMarks, Way::fewMarks, commonTerms},
            CollectCase{"CommonTermsAndRoots",
                        {"c1", "c2", "r0", "r150", "r299"},
                        Way::markLookups,
                        Way::markLookups,
                        commonTerms},
            CollectCase{"AThirdOfTheTermsNoRoot", everyNth("t", 500, 2), Way::dense, Way::dense},
            CollectCase{"EveryTermThatHoldsOneLetter",
                        joined(everyNth("t", 500, 1), {"only-last1"}), Way::dense, Way::dense},
            CollectCase{"MostTermsSomeRoots", joined(everyNth("r", 300, 2), everyNth("t", 500, 3)),
                        Way::dense, Way::dense}),
        testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "_FromTheCache" : "_Decoded");
    });

TEST(MarkMatchingTerms, MarksExactlyTheMatchingTerms) {
    const auto data = loadFixture();
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->markMatchingTerms("GLAD*"));
    const int glad = termIndex(*data, "glad");
    const int gladness = termIndex(*data, "gladness");
    // Every term is looked at, so one mark too many fails just as a missing one does.
    for (int k = 0; k < data->termCount; ++k) {
        EXPECT_EQ(data->termMarks[k], (k == glad || k == gladness) ? 1 : 0) << "term " << k;
    }
}

TEST(MarkMatchingTerms, MarksTermsThatNoRecordUses) {
    const auto data = loadFixture();
    ASSERT_TRUE(data);
    // The result is true although no record would be listed: it tells of marked terms, not of
    // records.
    EXPECT_TRUE(data->markMatchingTerms("xylo*"));
    EXPECT_EQ(data->termMarks[termIndex(*data, "xylophone")], 1);
}

TEST(MarkMatchingTerms, ASecondCallClearsTheMarksOfTheFirst) {
    const auto data = loadFixture();
    ASSERT_TRUE(data);
    // The star marks every term, so any mark the second call forgot to clear would show.
    ASSERT_TRUE(data->markMatchingTerms("*"));
    // This is just a number that marking would not set by itself, to show afterwards that it was
    // left alone.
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
    // Several terms hold an a, yet a single message comes and every mark is zero afterwards.
    EXPECT_FALSE(data->markMatchingTerms("*a*********"));
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(std::all_of(data->termMarks, data->termMarks + data->termCount,
                            [](unsigned char mark) { return mark == 0; }));
}

// The reverse search's pass over the numbers for a few marks, in every version that this
// processor runs, each called itself: all find what a plain search finds, whether the first
// hit lies in the first block of 64, on either side of a block's end, in the numbers after
// the last whole block, before the start or after the end it is given, or nowhere.
TEST(FindFirstOf, EveryVersionThisProcessorRunsFindsWhatAPlainSearchFinds) {
    constexpr std::int32_t COUNT = 1000;
    std::vector<std::int32_t> numbers(COUNT);
    for (std::int32_t i = 0; i < COUNT; ++i) {
        numbers[i] = 5000 + i;  // each a term of its own; want names them by their place
    }
    // Where the marked terms stand (-1: a term that no number names).
    const std::vector<std::vector<std::int32_t>> places = {
        {0},       {63},         {64},         {65},           {127, 128},
        {200, 64}, {COUNT - 1},  {-1},         {998, 5, 70},   {10, 20, 30, 40},
        {-1, 950}, {700, -1, 3}, {-1, -1, -1}, {900, 1, 2, 65}};
    const std::int32_t froms[] = {0, 1, 63, 64, 65, 129, 960, COUNT - 1, COUNT};
    const std::int32_t totals[] = {COUNT, COUNT - 1, 128, 64, 1};
    int ran = 0;
    for (const termdb::FindFirstOfVersion& version : termdb::findFirstOfVersions()) {
        if (!version.runs) {
            continue;
        }
        ++ran;
        for (const std::vector<std::int32_t>& at : places) {
            std::int32_t want[termdb::FEW_MARKS] = {};
            const int marks = static_cast<int>(at.size());
            for (int k = 0; k < termdb::FEW_MARKS; ++k) {
                const std::int32_t place = at[k < marks ? k : 0];
                want[k] = place < 0 ? 1 : numbers[place];
            }
            for (const std::int32_t total : totals) {
                for (const std::int32_t from : froms) {
                    if (from > total) {
                        continue;
                    }
                    const auto plain = static_cast<std::int32_t>(
                        std::find_if(numbers.begin() + from, numbers.begin() + total,
                                     [&](std::int32_t n) {
                                         return std::find(want, want + marks, n) != want + marks;
                                     }) -
                        numbers.begin());
                    EXPECT_EQ(version.find(numbers.data(), from, total, want, marks), plain)
                        << version.name << ", " << marks << " marks first at " << at[0] << ", from "
                        << from << " to " << total;
                }
            }
        }
    }
    EXPECT_GE(ran, 1) << "the baseline runs everywhere";
}

TEST(ShowAllRoots, ListsEveryRecordAndLeavesTheCountAlone) {
    const auto data = loadFixture();
    ASSERT_TRUE(data);
    // This leaves two records listed, so the entries after it can be told from those of a full
    // list.
    ASSERT_TRUE(data->findRoots("hap*"));
    data->showAllRoots();
    // All six entries are rewritten to 0 up to 5, but the count still says 2. A caller that wants
    // the complete list has to set shownCount itself.
    EXPECT_EQ(data->shownCount, 2);
    for (int i = 0; i < data->recordCount; ++i) {
        EXPECT_EQ(data->shownRoots[i], i);
    }
}

}  // namespace
