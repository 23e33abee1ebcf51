// quillarbor-cli's info command, its help and its usage errors, run as the real program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_program.h"
#include "scratch_dir.h"
#include "term_file.h"

namespace {

using namespace std::string_literals;
using test_support::runProgram;

// The s suffix makes the string from the whole literal; without it the text would end at the first
// NUL, after "big". Three terms, each ended by a NUL, then '.', then one line of term numbers per
// record, closed by -1: "0 1 2 -1" is big, large, huge and "1 0 -1" is large, big. A last '.' ends
// the text.
const std::string exampleText = "big\0large\0huge\0.0 1 2 -1\n1 0 -1\n."s;

TEST(CliInfo, PrintsTheCountsOfTheDataFile) {
    const test_support::ScratchDir dir;
    const std::string file = test_support::writeTermFile(dir, exampleText, "example.lzma");
    const auto result = runProgram(QUILLARBOR_CLI, {"--data", file, "info"});
    EXPECT_EQ(result.status, 0) << result.err;
    // The byte count is that of the text before compression, NULs included: 15 for the terms, 1 +
    // 9 + 7 + 1 for the rest, 33 in all.
    EXPECT_EQ(result.out, "terms 3\nrecords 2\nbytes " + std::to_string(exampleText.size()) + "\n");
    EXPECT_EQ(result.err, "");
}

TEST(CliInfo, ReadsTermDataFromTheWorkingDirectoryByDefault) {
    const test_support::ScratchDir dir;
    test_support::writeTermFile(dir, exampleText);
    // Without --data the program has to find the file by its default name, so it is started in the
    // scratch folder.
    const auto result = runProgram(QUILLARBOR_CLI, {"info"}, dir.path().string());
    EXPECT_EQ(result.status, 0) << result.err;
    // "terms 3\n" is exactly 8 characters, so only the first line is compared.
    EXPECT_EQ(result.out.substr(0, 8), "terms 3\n");
}

TEST(CliInfo, LoadFailureGivesTheMessageWithTheFileAndStatusTwo) {
    const test_support::ScratchDir dir;
    const std::string missing = (dir.path() / "none.lzma").string();
    const auto result = runProgram(QUILLARBOR_CLI, {"--data", missing, "info"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "quillarbor-cli: " + missing + ": Cannot open input file\n");
}

TEST(CliInfo, MalformedDataIsALoadFailure) {
    const test_support::ScratchDir dir;
    // The only term has number 0, so the 5 in the first record, counted as record 0, points past
    // the table.
    const std::string file = test_support::writeTermFile(dir, "a\0.5 -1\n."s);
    const auto result = runProgram(QUILLARBOR_CLI, {"--data", file, "info"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "quillarbor-cli: " + file +
                              ": Malformed term data: record 0: term number out of range\n");
}

TEST(CliHelp, DescribesEveryCommand) {
    const auto result = runProgram(QUILLARBOR_CLI, {"--help"});
    EXPECT_EQ(result.status, 0);
    for (const char* command :
         {"info", "roots", "reverse", "synonyms", "--mark", "build", "--utf8", "--data"}) {
        EXPECT_NE(result.out.find(command), std::string::npos) << command;
    }
}

// The name becomes part of the test's name, so it must be unique and hold only letters and digits.
struct UsageCase {
    const char* name;
    std::vector<std::string> args;
};

class CliUsage : public testing::TestWithParam<UsageCase> {};

TEST_P(CliUsage, GivesOneUsageMessageAndStatusTwo) {
    const auto result = runProgram(QUILLARBOR_CLI, GetParam().args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    // A search with rfind from position 0 can match only at the very start, so this checks the
    // prefix.
    EXPECT_EQ(result.err.rfind("quillarbor-cli: ", 0), 0u) << result.err;
    // Load failures share the status and the prefix; the usage text tells the two apart.
    EXPECT_NE(result.err.find("usage: quillarbor-cli"), std::string::npos) << result.err;
}

// In MarkWithoutRoot, --mark takes "x" as its value, which leaves no root.
INSTANTIATE_TEST_SUITE_P(Cli, CliUsage,
                         testing::Values(UsageCase{"NoCommand", {}},
                                         UsageCase{"UnknownCommand", {"lookup", "x"}},
                                         UsageCase{"InfoWithAnArgument", {"info", "extra"}},
                                         UsageCase{"DataWithoutFile", {"--data"}},
                                         UsageCase{"RootsWithoutPattern", {"roots"}},
                                         UsageCase{"ReverseWithTwoPatterns", {"reverse", "a", "b"}},
                                         UsageCase{"SynonymsWithoutRoot", {"synonyms"}},
                                         UsageCase{"MarkWithoutRoot", {"synonyms", "--mark", "x"}},
                                         UsageCase{"BuildWithOneFile", {"build", "source.txt"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
