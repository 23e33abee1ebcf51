// quillarbor-cli's command-line conventions, run as the real program: --version, a command's
// --help, --data FILE and --data=FILE, options after operands, "--" before an operand that
// begins with '-', and the usage error for what it does not take.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data_file_search.h"
#include "run_program.h"
#include "scratch_dir.h"
#include "term_file.h"

namespace {

using test_support::runProgram;

struct OptionCase {
    const char* name;
    std::vector<std::string> args;  // "FILE" stands for a small data file of the case
    int status;
    std::string out;  // the whole of standard output
    std::string err;  // a part of standard error ("" for none at all)
};

class CliOptions : public testing::TestWithParam<OptionCase> {};

TEST_P(CliOptions, FollowTheConventions) {
    const OptionCase& c = GetParam();
    const test_support::ScratchDir dir;
    const std::string file = test_support::writeTermFile(
        dir, test_support::termText({{"big", "large", "huge"}, {"-ism", "doctrine"}}),
        "small.lzma");
    std::vector<std::string> args;
    for (const std::string& arg : c.args) {
        args.push_back(arg == "FILE" ? file : arg == "--data=FILE" ? "--data=" + file : arg);
    }
    const auto result = runProgram(QUILLARBOR_CLI, args, dir.path().string());
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(result.out, c.out);
    if (c.err.empty()) {
        EXPECT_EQ(result.err, "");
    } else {
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cli, CliOptions,
    testing::Values(
        OptionCase{"Version", {"--version"}, 0, "quillarbor-cli " QUILLARBOR_VERSION "\n", ""},
        OptionCase{"CommandHelp",
                   {"roots", "--help"},
                   0,
                   "  quillarbor-cli [--data FILE] roots PATTERN\n"
                   "      Lists the root words and phrases that match PATTERN.\n",
                   ""},
        OptionCase{"BuildTakesNoData",
                   {"--data", "FILE", "build", "--help"},
                   2,
                   "",
                   "build takes no --data"},
        OptionCase{"DataAsTwoArguments", {"--data", "FILE", "roots", "big"}, 0, "big\n", ""},
        OptionCase{"DataWithEquals", {"--data=FILE", "roots", "b*"}, 0, "big\n", ""},
        OptionCase{"EmptyDataValue", {"--data=", "info"}, 2, "", "--data needs a FILE"},
        OptionCase{"MarkWithEquals",
                   {"--data=FILE", "synonyms", "--mark=l*", "big"},
                   0,
                   "big\n-> large\nhuge\n",
                   ""},
        OptionCase{"OptionAfterTheOperand",
                   {"--data=FILE", "synonyms", "big", "--mark", "h*"},
                   0,
                   "big\nlarge\n-> huge\n",
                   ""},
        OptionCase{
            "DoubleDashEndsTheOptions", {"--data=FILE", "roots", "--", "-ism"}, 0, "-ism\n", ""},
        OptionCase{"DoubleDashBeforeAMarkPattern",
                   {"--data=FILE", "synonyms", "--mark", "d*", "--", "-ism"},
                   0,
                   "-ism\n-> doctrine\n",
                   ""},
        OptionCase{"DashOperandNeedsTheDoubleDash",
                   {"--data=FILE", "roots", "-ism"},
                   2,
                   "",
                   "unknown option '-ism' for roots; put \"--\" before"},
        OptionCase{"LoneDashIsAnOperand", {"--data=FILE", "roots", "-"}, 1, "", ""},
        OptionCase{"UnknownGlobalOption",
                   {"--verbose", "info"},
                   2,
                   "",
                   "unknown option '--verbose'\nusage: quillarbor-cli"},
        OptionCase{
            "FlagGivenAValue",
            {"build", "--utf8=yes", "a", "b"},
            2,
            "",
            "--utf8 takes no value\nusage: quillarbor-cli build [--utf8] [--mythes] SOURCE OUT"},
        OptionCase{"EncodingOptionsTogether",
                   {"build", "--utf8", "--mythes", "a", "b"},
                   2,
                   "",
                   "--utf8 does not go with it\nusage: quillarbor-cli"},
        OptionCase{"CommandUsageOnItsError",
                   {"--data=FILE", "reverse"},
                   2,
                   "",
                   "reverse takes exactly PATTERN, got 0\n"
                   "usage: quillarbor-cli [--data FILE] reverse PATTERN"}),
    [](const auto& info) { return std::string(info.param.name); });

// The program to run for the data search, and the installed data folder it looks in. On
// Windows that is the program's own folder, so the tool is copied into a scratch folder of
// the test's own; elsewhere it is compiled in, and the build's tool is run as it is.
struct InstalledCli {
    test_support::ScratchDir scratch;
    std::string program = QUILLARBOR_CLI;
    std::filesystem::path folder = termdb::installedDataFolder();

    explicit InstalledCli(bool withData) {
#ifdef _WIN32
        folder = scratch.path();
        program = (folder / "quillarbor-cli.exe").string();
        std::filesystem::copy_file(QUILLARBOR_CLI, program);
        if (withData) {
            test_support::writeTermFile(scratch, test_support::termText({{"big", "large"}}));
        }
#else
        (void)withData;
#endif
    }
    bool hasData() const {
        return std::filesystem::exists(folder / "termData.lzma");
    }
};

// Without --data and with no termData.lzma in the working directory or the installed data
// folder, the load failure says where it looked and how to name another file.
TEST(CliDataSearch, NotFoundNamesThePlacesAndTheDataOption) {
    const InstalledCli cli(false);
    if (cli.hasData()) {
        GTEST_SKIP() << "an installed " << cli.folder << " holds termData.lzma";
    }
    const test_support::ScratchDir dir;
    const auto result = runProgram(cli.program, {"info"}, dir.path().string());
    const std::string here = (std::filesystem::canonical(dir.path()) / "termData.lzma").string();
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
              "quillarbor-cli: termData.lzma: Cannot open input file (looked for it at " + here +
                  " and " + (cli.folder / "termData.lzma").string() +
                  "; --data FILE reads another file)\n");
}

// The installed data folder is taken when the working directory has none.
TEST(CliDataSearch, TakesTheInstalledDataFromAnotherFolder) {
    const InstalledCli cli(true);
    if (!cli.hasData()) {
        GTEST_SKIP() << "no termData.lzma installed in " << cli.folder;
    }
    const test_support::ScratchDir dir;
    const auto result = runProgram(cli.program, {"info"}, dir.path().string());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.rfind("terms ", 0), 0u) << result.out;
}

}  // namespace
