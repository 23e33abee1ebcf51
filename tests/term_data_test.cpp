// Loading term data: the tables built over the text, and every way a text is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "data_file_search.h"
#include "recording_host.h"
#include "scratch_dir.h"
#include "term_data.h"
#include "term_file.h"

namespace {

using namespace std::string_literals;
// One more term and one more record than the tables of fixed size could hold.
constexpr int PAST_OLD_TERMS = 103401;
constexpr int PAST_OLD_RECORDS = 30300;
using test_support::loadText;

// The loop is bounded by termCount because an empty term is a valid entry: "a\0\0b\0" gives "a",
// "" and "b", so an empty string cannot mark the end.
std::vector<std::string> termsOf(const termdb::TermData& data) {
    std::vector<std::string> terms;
    for (std::int32_t k = 0; k < data.termCount; ++k) {
        terms.emplace_back(data.terms[k]);
    }
    return terms;
}

// Stops at the null pointer after the last root and does not use recordCount, so the list it
// returns is evidence independent of the count. A table without that null would send the loop past
// its end.
std::vector<std::string> rootsOf(const termdb::TermData& data) {
    std::vector<std::string> roots;
    for (std::int32_t i = 0; data.roots[i] != nullptr; ++i) {
        roots.emplace_back(data.roots[i]);
    }
    return roots;
}

std::string repeat(std::string_view piece, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += piece;
    }
    return out;
}

// The expected roots stand in record order, not term order. The texts carry NUL bytes, so they are
// std::string values built with the s suffix; a plain C string would stop at the first NUL.
struct LoadCase {
    const char* name;
    std::string text;
    std::vector<std::string> terms;
    std::vector<std::string> roots;
};

class LoadsTables : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadsTables, YieldsTermsAndRoots) {
    const LoadCase& c = GetParam();
    std::string failure;
    const auto data = loadText(c.text, &failure);
    // Ends the test when the load fails, since the lines below dereference data.
    ASSERT_TRUE(data) << failure;
    EXPECT_EQ(termsOf(*data), c.terms);
    EXPECT_EQ(rootsOf(*data), c.roots);
    // Must be an ASSERT: recordCount is the index used in the three tables below, and a wrong
    // count would make those reads meaningless.
    ASSERT_EQ(data->recordCount, static_cast<int>(c.roots.size()));
    EXPECT_EQ(data->roots[data->recordCount], nullptr);
    // The length covers the whole text, including bytes that follow the closing '.', as in the
    // case with "garbage \xff" at its end.
    EXPECT_EQ(data->textLength, static_cast<int>(c.text.size()));
    // Right after a load the shown list is the identity, so each record is shown in its own place.
    // The loop uses <= because the table has one entry more than there are records, and that last
    // entry holds recordCount itself.
    for (int i = 0; i <= data->recordCount; ++i) {
        EXPECT_EQ(data->shownRoots[i], i) << "shownRoots[" << i << "]";
    }
    // The start noted after the last record is the byte after its separator, which is the
    // closing '.'.
    EXPECT_EQ(*data->records[data->recordCount], '.');
    // Terms must be pointers into the loaded text, not copies, so they stay valid only as long as
    // that text does.
    for (std::int32_t k = 0; k < data->termCount; ++k) {
        const char* term = data->terms[k];
        EXPECT_GE(term, data->text);
        EXPECT_LT(term, data->text + data->textLength);
    }
}

// Numbers in a record are zero-based places in the term section, and the first one is the root. In
// the first case "0 1 2 -1" has root 0, "big", and "1 0 -1" has root 1, "large". Exactly one byte
// after "-1" is skipped whatever it is: in "1 -1.0 1 -1.." the first two dots are separators and
// only the third closes the section, which gives the roots "b" and "a".
INSTANTIATE_TEST_SUITE_P(
    TermData, LoadsTables,
    testing::Values(
        LoadCase{"ExampleThesaurus",
                 "big\0large\0huge\0.0 1 2 -1\n1 0 -1\n."s,
                 {"big", "large", "huge"},
                 {"big", "large"}},
        LoadCase{"TextBeginningWithDotHasNoTerms", ".."s, {}, {}},
        LoadCase{"DotAfterTermSectionGivesNoRecords", "a\0b\0.."s, {"a", "b"}, {}},
        LoadCase{"TwoNulsInARowMakeAnEmptyTerm", "a\0\0b\0.2 1 0 -1\n."s, {"a", "", "b"}, {"b"}},
        LoadCase{"BytesAfterTheLastNulAreNoTerm", "a\0xyz.0 -1\n."s, {"a"}, {"a"}},
        LoadCase{"SeparatorIsPassedOverEvenWhenItIsADot",
                 "a\0b\0.1 -1.0 1 -1.."s,
                 {"a", "b"},
                 {"b", "a"}},
        LoadCase{"RecordHoldingOnlyItsRoot", "a\0b\0.1 -1\n."s, {"a", "b"}, {"b"}},
        LoadCase{"LeadingZerosNameTheSameTerm", "a\0b\0.001 -1\n."s, {"a", "b"}, {"b"}},
        LoadCase{
            "LongRunOfLeadingZeros", "a\0b\0.000000000001 0 -1\n0 -1\n."s, {"a", "b"}, {"b", "a"}},
        LoadCase{"BytesAfterTheClosingDotAreNotRead", "a\0.0 -1\n.garbage \xff"s, {"a"}, {"a"}},
        LoadCase{"HighBytesAreOrdinaryTermBytes", "caf\xe9\0.0 -1\n."s, {"caf\xe9"}, {"caf\xe9"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TermDataSize, TablesAreSizedToTheData) {
    // Empty terms, and records each naming the last of them and the first: more of both
    // than tables of a fixed size once held.
    const std::string last = std::to_string(PAST_OLD_TERMS - 1);
    // Each NUL ends one empty term, so the run of 103401 NULs makes terms 0 to 103400. Each of the
    // 30300 records reads "103400 0 -1", which makes the highest valid number the root.
    const std::string text =
        std::string(PAST_OLD_TERMS, '\0') + "." + repeat(last + " 0 -1\n", PAST_OLD_RECORDS) + ".";
    std::string failure;
    const auto data = loadText(text, &failure);
    ASSERT_TRUE(data) << failure;
    EXPECT_EQ(data->termCount, PAST_OLD_TERMS);
    EXPECT_EQ(data->recordCount, PAST_OLD_RECORDS);
    // Compares the pointers, not the strings. With every term empty, a string comparison would
    // succeed for any term, while the pointer shows that number 103400 led to the last one.
    EXPECT_EQ(data->roots[PAST_OLD_RECORDS - 1], data->terms[PAST_OLD_TERMS - 1]);
    EXPECT_EQ(data->roots[PAST_OLD_RECORDS], nullptr);
    EXPECT_EQ(data->shownRoots[PAST_OLD_RECORDS], PAST_OLD_RECORDS);
    // The empty pattern has to match the empty terms, so every record's root is marked and
    // collectMarkedRoots must list all the records again. The marking comes first because the
    // collecting works from the marks.
    EXPECT_TRUE(data->markMatchingTerms(""));
    data->collectMarkedRoots();
    EXPECT_EQ(data->shownCount, PAST_OLD_RECORDS);
    EXPECT_EQ(data->shownRoots[PAST_OLD_RECORDS - 1], PAST_OLD_RECORDS - 1);
}

// The error is compared as a whole, including the record number, which counts from 0.
struct RefusedCase {
    const char* name;
    std::string text;
    const char* error;
};

class RefusesText : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusesText, ReportsWhatIsWrong) {
    const RefusedCase& c = GetParam();
    const test_support::ScratchDir dir;
    // Goes through a file and loadTermDataFrom instead of loadText, because the checks need the
    // TermData as the refusal leaves it: its code, its error text and its null text pointer.
    const std::string path = test_support::writeTermFile(dir, c.text);
    const auto data = std::make_unique<termdb::TermData>();
    ASSERT_FALSE(termdb::loadTermDataFrom(*data, path.c_str()));
    EXPECT_EQ(data->errorCode, termdb::TERM_DATA_BAD_FORMAT);
    EXPECT_STREQ(data->errorText, c.error);
    EXPECT_EQ(data->text, nullptr);
}

// The first '.' ends the term section wherever it stands: in "a\0b.c\0.0 -1\n." the records begin
// at "c", which is no digit, so record 0 is blamed. A missing closing '.' is blamed on the record
// that would come next, hence record 1 after one good record. A '-' in the root's place is
// reported as a missing root whatever follows it, so "-0" and "-1" give the same error there.
INSTANTIATE_TEST_SUITE_P(
    TermData, RefusesText,
    testing::Values(
        RefusedCase{"NoDotEndsTheTermSection", "a\0b\0"s,
                    "Malformed term data: no '.' ends the term section"},
        RefusedCase{"DotInsideATermEndsTheTermSection", "a\0b.c\0.0 -1\n."s,
                    "Malformed term data: record 0: a byte other than a digit or blank"},
        RefusedCase{"NoDotClosesTheRecords", "a\0.0 -1\n"s,
                    "Malformed term data: record 1: no '.' closes the record section"},
        RefusedCase{"TextEndsInsideARecord", "a\0.0 "s,
                    "Malformed term data: record 0: a record not ended by \"-1\" and a separator"},
        RefusedCase{"SeparatorMissing", "a\0.0 -1"s,
                    "Malformed term data: record 0: a record not ended by \"-1\" and a separator"},
        RefusedCase{"DashWithoutOne", "a\0.0 -2\n."s,
                    "Malformed term data: record 0: a record not ended by \"-1\" and a separator"},
        RefusedCase{"RootNumberOutOfRange", "a\0b\0.2 -1\n."s,
                    "Malformed term data: record 0: term number out of range"},
        RefusedCase{"SynonymNumberOutOfRange", "a\0.0 -1\n0 1 -1\n."s,
                    "Malformed term data: record 1: term number out of range"},
        RefusedCase{"NumberTooLargeForAnInteger", "a\0.99999999999999999999 -1\n."s,
                    "Malformed term data: record 0: term number out of range"},
        RefusedCase{"RecordsWithoutAnyTerm", ".0 -1\n."s,
                    "Malformed term data: record 0: term number out of range"},
        RefusedCase{"LetterInARecord", "a\0.0 x -1\n."s,
                    "Malformed term data: record 0: a byte other than a digit or blank"},
        RefusedCase{"NegativeRoot", "a\0.-0 -1\n."s,
                    "Malformed term data: record 0: a record without a root"},
        RefusedCase{"TwoBlanksInARow", "a\0.0  -1\n."s,
                    "Malformed term data: record 0: a blank without a number before it"},
        RefusedCase{"RecordStartingWithABlank", "a\0. 0 -1\n."s,
                    "Malformed term data: record 0: a blank without a number before it"},
        RefusedCase{"NumberWithoutItsBlank", "a\0.0-1\n."s,
                    "Malformed term data: record 0: a number without its blank"},
        RefusedCase{"RecordWithoutARoot", "a\0.-1\n."s,
                    "Malformed term data: record 0: a record without a root"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoadFailureMessage, NamesTheReadersErrorAndTheFile) {
    const test_support::ScratchDir dir;
    const auto data = std::make_unique<termdb::TermData>();
    // The directory exists but the file is never written, so opening it is the step that fails.
    const std::string missing = (dir.path() / "termData.lzma").string();
    ASSERT_FALSE(termdb::loadTermDataFrom(*data, missing.c_str()));
    char message[500];
    // The message shows the name passed here, not the path that was opened, so the expected text
    // holds no scratch directory.
    termdb::formatLoadFailure(*data, "termData.lzma", message);
    EXPECT_STREQ(message,
                 "ERROR: 'Cannot open input file' (code = 1)\nwhile attempting to read\n"
                 "'termData.lzma'.\nQuillarbor will close now.");
}

// Through loadTermDataFrom an empty file fails without a code or a text, and the message must
// still be well formed. loadTermDataWhole treats the same file differently: it gives code 10 and a
// message of its own.
TEST(LoadFailureMessage, EmptyFileShowsCodeZeroAndEmptyQuotes) {
    const test_support::ScratchDir dir;
    const std::string path = test_support::writeTermFile(dir, "");
    const auto data = std::make_unique<termdb::TermData>();
    ASSERT_FALSE(termdb::loadTermDataFrom(*data, path.c_str()));
    EXPECT_EQ(data->errorCode, 0);
    char message[500];
    termdb::formatLoadFailure(*data, "termData.lzma", message);
    EXPECT_STREQ(message,
                 "ERROR: '' (code = 0)\nwhile attempting to read\n'termData.lzma'.\n"
                 "Quillarbor will close now.");
}

// The window's load of a file that is refused with a message of its own (a MyThes file the
// parser refuses, a file of neither kind): the box quotes that message, which names the file
// and the line, instead of a reader's fixed text.
struct OwnMessageCase {
    const char* name;
    std::string bytes;
    std::string message;  // after the file's path
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print a parameter;
// without it the struct would be printed as raw bytes.
void PrintTo(const OwnMessageCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadFailureOwnMessage : public testing::TestWithParam<OwnMessageCase> {};

TEST_P(LoadFailureOwnMessage, TheBoxQuotesIt) {
    const OwnMessageCase& c = GetParam();
    const test_support::ScratchDir dir;
    const std::string path = dir.write("th_xx.dat", c.bytes);
    const auto data = std::make_unique<termdb::TermData>();
    // Has to exist before the load, so that a message shown during the load would be recorded and
    // the check for none means something.
    test_support::RecordingHost host;
    ASSERT_FALSE(termdb::loadTermDataWhole(*data, path.c_str()));
    EXPECT_EQ(data->errorCode, termdb::TERM_DATA_REFUSED_FILE);
    EXPECT_EQ(data->errorMessage, path + c.message);
    EXPECT_EQ(data->text, nullptr);
    EXPECT_TRUE(host.messages.empty());
    char message[500];
    termdb::formatLoadFailure(*data, path.c_str(), message);
    // The path appears twice: once at the start of the quoted message and once as the name of the
    // file being read.
    EXPECT_EQ(std::string(message), "ERROR: '" + path + c.message +
                                        "' (code = 10)\nwhile attempting to read\n'" + path +
                                        "'.\nQuillarbor will close now.");
}

INSTANTIATE_TEST_SUITE_P(
    TermData, LoadFailureOwnMessage,
    testing::Values(
        OwnMessageCase{"MalformedMythesFile", "UTF-8\nhappy|1\n-|glad\nsad|x\n",
                       ":4: expected an entry \"word|count\" (the count of the meaning lines "
                       "that follow)"},
        OwnMessageCase{"EmptyFile", "",
                       ": an empty file, neither a term data file (.lzma) nor a MyThes "
                       "thesaurus (.dat)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The load reports its failure and leaves showing it, and ending the program, to the caller.
TEST(LoadTermDataWhole, AMissingFileIsReportedNotShown) {
    const test_support::ScratchDir dir;
    const std::string missing = (dir.path() / "none.lzma").string();
    const auto data = std::make_unique<termdb::TermData>();
    test_support::RecordingHost host;
    EXPECT_FALSE(termdb::loadTermDataWhole(*data, missing.c_str()));
    EXPECT_EQ(data->errorCode, 1);
    EXPECT_STREQ(data->errorText, "Cannot open input file");
    EXPECT_TRUE(host.messages.empty());
}

TEST(LoadTermDataWhole, LoadsTheFileTheSearchFinds) {
    const test_support::ScratchDir dir;
    test_support::writeTermFile(dir, "big\0large\0.0 1 -1\n1 0 -1\n."s);
    const std::filesystem::path previous = std::filesystem::current_path();
    // The working directory belongs to the whole process, so it is put back below. The load runs
    // before that, because a relative path from the search would only resolve here. The check on
    // the load is an EXPECT: a failing ASSERT would return with the directory still changed.
    std::filesystem::current_path(dir.path());
    const auto data = std::make_unique<termdb::TermData>();
    const termdb::DataFileSearch search = termdb::findDataFile(nullptr);
    EXPECT_TRUE(termdb::loadTermDataWhole(*data, search.path.c_str()));
    std::filesystem::current_path(previous);
    EXPECT_EQ(rootsOf(*data), (std::vector<std::string>{"big", "large"}));
    termdb::releaseTermData(*data);
    EXPECT_EQ(data->text, nullptr);
}

}  // namespace
