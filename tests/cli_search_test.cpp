// quillarbor-cli's searches, run as the real program on a small thesaurus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_program.h"
#include "scratch_dir.h"
#include "term_file.h"

namespace {

using test_support::runProgram;

// One search on the shared thesaurus. The expected output is the whole text in UTF-8, so it fixes
// the order of the lines as well as their content.
struct SearchCase {
    const char* name;
    std::vector<std::string> args;  // after --data FILE
    int status;
    std::string out;
    // The whole of standard error, except that the word usage is a mark for a message that
    // contains "cannot hold".
    std::string err;
};

class CliSearch : public testing::TestWithParam<SearchCase> {
  protected:
    // Builds the thesaurus once for all cases. The first term of each record is the root and the
    // rest are its synonyms. The roots big and Big differ in case alone, which lets the cases tell
    // an exact match from a case-blind one.
    static void SetUpTestSuite() {
        dir = new test_support::ScratchDir;
        // Terms are Windows-1252: "caf\xe9" is café.
        file = new std::string(
            test_support::writeTermFile(*dir, test_support::termText({
                                                  {"caf\xe9", "coffee", "brew"},
                                                  {"big", "large", "huge"},
                                                  {"Big", "important", "large"},
                                                  {"Big Top", "circus tent"},
                                                  {"happy", "glad", "caf\xe9 society"},
                                              })));
    }
    static void TearDownTestSuite() {
        delete file;
        delete dir;
    }
    // Shared by the whole suite and set before its first case runs. The path is added in the test
    // body, because the case table cannot know it.
    static test_support::ScratchDir* dir;
    static std::string* file;
};

test_support::ScratchDir* CliSearch::dir = nullptr;
std::string* CliSearch::file = nullptr;

// Puts --data and the file before the command of the case, runs the program and compares the
// status and both output streams.
TEST_P(CliSearch, PrintsTermsAndStatus) {
    const SearchCase& c = GetParam();
    std::vector<std::string> args = {"--data", *file};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto result = runProgram(QUILLARBOR_CLI, args);
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(result.out, c.out);
    // The usage mark asks for one phrase of the message and leaves its remaining wording free. Any
    // other value must match exactly, so "" means that nothing was written to standard error.
    if (c.err == "usage") {
        EXPECT_NE(result.err.find("cannot hold"), std::string::npos) << result.err;
    } else {
        EXPECT_EQ(result.err, c.err);
    }
}

// Nine stars are one more than the limit of eight. As the text is compared whole, a warning
// printed twice would fail the case.
const std::string tooManyStars = "quillarbor-cli: Too many * (8 max).\n";

// Status 0 means something was found, 1 nothing found and 2 a usage error. The pattern caf? finds
// café because its é is one byte in Windows-1252, although it is two in the UTF-8 output. Reverse
// search for caf* gives café by its own root and happy through its synonym "café society". BIG
// equals no root exactly, so the first case-blind match, big, is taken, while Big finds its own
// record. A mark pattern with too many stars stops the listing after the root but keeps status 0.
INSTANTIATE_TEST_SUITE_P(
    Cli, CliSearch,
    testing::Values(
        SearchCase{"RootsPrefixInListOrder", {"roots", "big*"}, 0, "big\nBig\nBig Top\n", ""},
        SearchCase{"RootsPrintUtf8", {"roots", "caf?"}, 0, "caf\xc3\xa9\n", ""},
        SearchCase{"RootsArgumentIsUtf8", {"roots", "caf\xc3\xa9"}, 0, "caf\xc3\xa9\n", ""},
        SearchCase{"AccentedCapitalDoesNotFold", {"roots", "CAF\xc3\x89"}, 1, "", ""},
        SearchCase{"RootsNothingFound", {"roots", "zzz"}, 1, "", ""},
        SearchCase{"RootsTooManyStarsWarnOnce", {"roots", "*********"}, 1, "", tooManyStars},
        SearchCase{
            "CharacterOutsideWindows1252IsAUsageError", {"roots", "caf\xc4\x81"}, 2, "", "usage"},
        SearchCase{"ReverseFindsRootAndSynonyms", {"reverse", "large"}, 0, "big\nBig\n", ""},
        SearchCase{
            "ReverseMatchesInsideSynonyms", {"reverse", "caf*"}, 0, "caf\xc3\xa9\nhappy\n", ""},
        SearchCase{"ReverseNothingFound", {"reverse", "zzz"}, 1, "", ""},
        SearchCase{"ReverseTooManyStarsWarnOnce", {"reverse", "*********"}, 1, "", tooManyStars},
        SearchCase{"SynonymsRootFirst", {"synonyms", "big"}, 0, "big\nlarge\nhuge\n", ""},
        SearchCase{
            "SynonymsPreferTheExactRoot", {"synonyms", "Big"}, 0, "Big\nimportant\nlarge\n", ""},
        SearchCase{"SynonymsFallBackToCaseBlind", {"synonyms", "BIG"}, 0, "big\nlarge\nhuge\n", ""},
        SearchCase{"SynonymsOfAnUnknownRoot", {"synonyms", "nosuch"}, 1, "", ""},
        SearchCase{"SynonymsMarkMatches",
                   {"synonyms", "--mark", "L*", "big"},
                   0,
                   "big\n-> large\nhuge\n",
                   ""},
        SearchCase{"SynonymsMarkStopsAtTooManyStars",
                   {"synonyms", "--mark", "l*********", "big"},
                   0,
                   "big\n",
                   tooManyStars},
        SearchCase{"SynonymsRootOutsideWindows1252", {"synonyms", "\xe2\x86\x92"}, 2, "", "usage"}),
    [](const auto& info) { return std::string(info.param.name); });

// A listing prints each root whole, as UTF-8, whatever its length and wherever its first
// byte above 0x7F lies; the bytes after its NUL (here always the next term, which is not
// ASCII) are no part of it.
struct ListingCase {
    // The records go into the data file as they are, root first; the expected output names the
    // roots alone, since the case runs roots and not synonyms.
    const char* name;
    std::vector<std::vector<std::string>> records;  // Windows-1252
    std::string out;
};

class CliListing : public testing::TestWithParam<ListingCase> {};

// Each case writes a file of its own, because the length of the root and the bytes that follow it
// are what is being tested. The pattern * matches every root, so the output must list all records
// in file order.
TEST_P(CliListing, PrintsEachRootWhole) {
    const ListingCase& c = GetParam();
    const test_support::ScratchDir dir;
    const std::string file = test_support::writeTermFile(dir, test_support::termText(c.records));
    const auto result = runProgram(QUILLARBOR_CLI, {"--data", file, "roots", "*"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, c.out);
}

// Each root followed in the text by a term of accented letters only.
std::vector<std::vector<std::string>> rootThenAccents(const std::string& root) {
    // The eight accented bytes follow the root's NUL directly, so a conversion that read past the
    // NUL would add visible letters to the line. The second record shows that the listing goes on
    // correctly: its root x must be the next line.
    return {{root, "\xe9\xe8\xea\xeb\xe9\xe8\xea\xeb"}, {"x", "y"}};
}

// The lengths lie around 8 and 16 bytes, where code that works on several bytes at a time changes
// its step. Seven letters and the NUL fill 8 bytes exactly; eight letters push the NUL into the
// next 8. The accents sit at offsets 0, 7, 8 and 14 for the same reason. The last case has one
// short root and nothing after it, so there are fewer than 16 bytes left to read.
INSTANTIATE_TEST_SUITE_P(
    Cli, CliListing,
    testing::Values(
        ListingCase{"OneByte", rootThenAccents("a"), "a\nx\n"},
        ListingCase{"SevenBytes", rootThenAccents("abcdefg"), "abcdefg\nx\n"},
        ListingCase{"EightBytes", rootThenAccents("abcdefgh"), "abcdefgh\nx\n"},
        ListingCase{"NineBytes", rootThenAccents("abcdefghi"), "abcdefghi\nx\n"},
        ListingCase{"FifteenBytes", rootThenAccents("abcdefghijklmno"), "abcdefghijklmno\nx\n"},
        ListingCase{"SixteenBytes", rootThenAccents("abcdefghijklmnop"), "abcdefghijklmnop\nx\n"},
        ListingCase{"ThirtyBytes", rootThenAccents("abcdefghijklmnopqrstuvwxyz0123"),
                    "abcdefghijklmnopqrstuvwxyz0123\nx\n"},
        ListingCase{"AccentFirst", rootThenAccents("\xe9t\xe9"), "\xc3\xa9t\xc3\xa9\nx\n"},
        ListingCase{"AccentLastOfTheFirstEight", rootThenAccents("abcdefg\xe9"),
                    "abcdefg\xc3\xa9\nx\n"},
        ListingCase{"AccentFirstOfTheNextEight", rootThenAccents("abcdefgh\xe9"),
                    "abcdefgh\xc3\xa9\nx\n"},
        ListingCase{"AccentLastBeforeSixteen", rootThenAccents("abcdefghijklmn\xe9"),
                    "abcdefghijklmn\xc3\xa9\nx\n"},
        ListingCase{"FewerThanSixteenBytesToTheTextEnd", {{"ab"}}, "ab\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
