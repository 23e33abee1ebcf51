// The synonym list of one record.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "recording_host.h"
#include "synonym_list.h"
#include "term_file.h"

namespace {

using namespace std::string_literals;
using termdb::SynonymList;

// Copies the first synonymCount entries only, so the null pointer that follows them is never
// turned into a std::string, which must not be built from null.
std::vector<std::string> entriesOf(const SynonymList& list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list.synonymCount; ++i) {
        entries.emplace_back(list.synonyms[i]);
    }
    return entries;
}

struct ListCase {
    const char* name;
    // Holds NUL bytes between its terms, so the values below use the s suffix; a plain literal
    // converted to std::string would stop at the first NUL.
    std::string text;
    int record;
    std::vector<std::string> entries;
};

class AddSynonyms : public testing::TestWithParam<ListCase> {};

TEST_P(AddSynonyms, ListsTheRecordRootFirst) {
    const ListCase& c = GetParam();
    const auto data = test_support::loadText(c.text);
    // Null means the load failed, and the lines below dereference data.
    ASSERT_TRUE(data);
    const auto list = std::make_unique<SynonymList>();
    list->addSynonyms(*data, c.record);
    EXPECT_EQ(entriesOf(*list), c.entries);
    EXPECT_EQ(list->synonyms[list->synonymCount], nullptr);
    // Both sides are char pointers, so this compares addresses, not spelling.
    EXPECT_EQ(list->synonyms[0], data->roots[c.record]) << "the root's own pointer, no copy";
}

// Terms are numbered from 0 up to the dot, and -1 ends each record. In the first text big is 0,
// large 1 and huge 2, so record 1, written 1 0 -1, lists large and then big.
INSTANTIATE_TEST_SUITE_P(
    SynonymList, AddSynonyms,
    testing::Values(ListCase{"FirstRecordOfTheExample",
                             "big\0large\0huge\0.0 1 2 -1\n1 0 -1\n."s,
                             0,
                             {"big", "large", "huge"}},
                    ListCase{"SecondRecordOfTheExample",
                             "big\0large\0huge\0.0 1 2 -1\n1 0 -1\n."s,
                             1,
                             {"large", "big"}},
                    ListCase{"RecordOfTheRootAlone", "a\0b\0.1 -1\n0 1 -1\n."s, 0, {"b"}},
                    ListCase{
                        "ANumberTwiceGivesTheTermTwice", "a\0b\0.0 1 1 -1\n."s, 0, {"a", "b", "b"}},
                    ListCase{"EmptyTermIsAnEntry", "a\0\0.0 1 -1\n."s, 0, {"a", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AddSynonymsLimits, ListsEveryEntryOfALongRecord) {
    std::vector<std::string> longRecord;
    for (int i = 0; i < 2000; ++i) {
        longRecord.push_back("t" + std::to_string(i));
    }
    const std::vector<std::string> shortRecord{"t1", "t0"};
    // Numbers follow first appearance, so with the short record in front t1 is term 0 and t0 is
    // term 1.
    const auto data = test_support::loadText(test_support::termText({shortRecord, longRecord}));
    ASSERT_TRUE(data);
    const auto list = std::make_unique<SynonymList>();
    // The short record first, then the long one in the same list, then the short one again.
    for (const int record : {0, 1, 0}) {
        // Each call must replace what the last one left: the third pass goes from 2000 entries
        // back to 2, where leftovers would show in the count or in the null expected at index 2.
        list->addSynonyms(*data, record);
        const auto& want = record == 0 ? shortRecord : longRecord;
        ASSERT_EQ(list->synonymCount, static_cast<int>(want.size()));
        EXPECT_EQ(list->synonyms[list->synonymCount], nullptr);
        EXPECT_EQ(entriesOf(*list), want);
    }
}

class AddSynonymsOutside : public testing::TestWithParam<int> {};

TEST_P(AddSynonymsOutside, ShowsTheInternalErrorAndEmptiesTheList) {
    const auto data = test_support::loadText("big\0large\0huge\0.0 1 2 -1\n1 0 -1\n."s);
    ASSERT_TRUE(data);
    // The text has two records, so 0 becomes 2, the first index past the end, and 5 becomes 7;
    // negative parameters are used as they are.
    const int record = GetParam() < 0 ? GetParam() : data->recordCount + GetParam();
    const auto list = std::make_unique<SynonymList>();
    list->addSynonyms(*data, 0);  // a full list first: the failure must empty it

    const test_support::RecordingHost host;
    list->addSynonyms(*data, record);
    EXPECT_EQ(list->synonymCount, 0);
    EXPECT_EQ(list->synonyms[0], nullptr);
    // Stops the test on any other count, as messages[0] does not exist in an empty vector.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "Internal error in addSynonyms: invalid argument.\nYou did not cause this error.");
    EXPECT_EQ(host.messages[0].title, "Quillarbor Error");
    EXPECT_EQ(host.messages[0].icon, termdb::MessageIcon::Error);
    EXPECT_FALSE(host.messages[0].taskModal);
}

// -1 and -1000 lie before the records; 0 and 5 count from recordCount on.
INSTANTIATE_TEST_SUITE_P(SynonymList, AddSynonymsOutside, testing::Values(-1, -1000, 0, 5),
                         [](const auto& info) {
                             // Test names cannot contain a minus sign, so -1000 becomes
                             // Negative1000.
                             return info.param < 0 ? "Negative" + std::to_string(-info.param)
                                                   : "RecordCountPlus" + std::to_string(info.param);
                         });

// Empty means a zero count and a null first entry, the same state a rejected record leaves.
TEST(SynonymListClear, LeavesAnEmptyList) {
    const auto list = std::make_unique<SynonymList>();
    list->clear();
    EXPECT_EQ(list->synonymCount, 0);
    EXPECT_EQ(list->synonyms[0], nullptr);
}

}  // namespace
