// quillarbor-cli's standard output: a failed write is reported, never taken for success; a
// reader that leaves early is no failure; a terminal never gets a term's control bytes raw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_support.h"
#include "run_program.h"
#include "scratch_dir.h"
#include "term_file.h"

namespace {

using test_support::runProgram;
using test_support::StandardOutput;

// One run of the program: its arguments, the kind of standard output it gets, and what must come
// back. The three results are compared in full, so an err of "" demands that standard error stays
// empty.
struct OutputCase {
    const char* name;
    std::vector<std::string> args;  // {DATA} stands for the test's data file
    StandardOutput output;
    int status;       // -1: ended by a signal
    std::string out;  // for a file or a terminal
    std::string err;
};

// GoogleTest finds this overload by its argument type and uses it wherever it prints a parameter.
// Without it a case would be shown as a dump of the struct's raw bytes.
void PrintTo(const OutputCase& c, std::ostream* os) {
    *os << c.name;
}

class CliOutput : public testing::TestWithParam<OutputCase> {
  protected:
    // Runs once before the first case of the suite, so the cases share one data file, which they
    // must leave unchanged. The folder comes first because writing the file needs it.
    static void SetUpTestSuite() {
        dir = new test_support::ScratchDir;
        // "red" holds ESC [31m, which would recolour a terminal; "tab" a tab and a DEL.
        file = new std::string(test_support::writeTermFile(
            *dir, test_support::termText(
                      {{"happy", "glad", "\x1b[31mred", "tab\there\x7f"}, {"glad", "happy"}})));
    }
    static void TearDownTestSuite() {
        delete file;
        delete dir;
    }
    // Static because the suite-wide set-up has no fixture object to keep them in. They are null
    // outside the span between SetUpTestSuite and TearDownTestSuite, so a case list built earlier
    // cannot use the path and carries {DATA} instead.
    static test_support::ScratchDir* dir;
    static std::string* file;
};

test_support::ScratchDir* CliOutput::dir = nullptr;
std::string* CliOutput::file = nullptr;

// The system's wording for ENOSPC after the program's own prefix. The comparison is exact, so the
// final newline counts too.
const std::string NO_SPACE =
    "quillarbor-cli: cannot write to standard output: No space left on device\n";
const std::string BAD_FD = "quillarbor-cli: cannot write to standard output: Bad file descriptor\n";
// A handle opened for reading only: POSIX says the descriptor is bad for writing, Windows
// that access is denied.
#ifdef _WIN32
const std::string READ_ONLY =
    "quillarbor-cli: cannot write to standard output: Permission denied\n";
#else
// Copies BAD_FD during static initialization, which runs from top to bottom within a source file,
// so this definition has to stay below that one.
const std::string READ_ONLY = BAD_FD;
#endif

// Runs the program with its standard output connected as the case asks, then checks the exit
// status, the captured output and the error text. A failed status check prints standard error as
// well, which usually names the cause.
TEST_P(CliOutput, ReportsWhatBecameOfTheOutput) {
    const OutputCase& c = GetParam();
    // Not every system can provide each kind of output. A non-empty text is the reason why this
    // one cannot, and the case is then skipped instead of failed.
    if (const std::string why = test_support::unavailableOutput(c.output); !why.empty()) {
        GTEST_SKIP() << why;
    }
    std::vector<std::string> args = c.args;
    for (auto& arg : args) {
        // Replaces an argument that is exactly {DATA}; the mark inside a longer argument, as in
        // --data={DATA}, would be passed on as it stands.
        arg = arg == "{DATA}" ? *file : arg;
    }
    const auto result = runProgram(QUILLARBOR_CLI, args, "", c.output);
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
}

// A lost write gives status 2 and a message, but a search that prints nothing keeps its status 1
// even on a full disk. With the reader gone, the default SIGPIPE ends the program (-1); with the
// signal ignored it must still finish with 0 and no message. The last two cases run the same
// command, so the kind of output alone decides whether ESC appears as \x1b or as the raw byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliOutput,
    testing::Values(
        OutputCase{"RootsToAFullDisk",
                   {"--data", "{DATA}", "roots", "happy"},
                   StandardOutput::Full,
                   2,
                   "",
                   NO_SPACE},
        OutputCase{
            "InfoToAFullDisk", {"--data", "{DATA}", "info"}, StandardOutput::Full, 2, "", NO_SPACE},
        OutputCase{"HelpToAFullDisk", {"--help"}, StandardOutput::Full, 2, "", NO_SPACE},
        OutputCase{"SynonymsToAClosedOutput",
                   {"--data", "{DATA}", "synonyms", "happy"},
                   StandardOutput::Closed,
                   2,
                   "",
                   BAD_FD},
        OutputCase{"RootsToAReadOnlyOutput",
                   {"--data", "{DATA}", "roots", "happy"},
                   StandardOutput::ReadOnly,
                   2,
                   "",
                   READ_ONLY},
        // Nothing printed, nothing to fail: the status is the search's own.
        OutputCase{"NothingFoundToAFullDisk",
                   {"--data", "{DATA}", "roots", "sad"},
                   StandardOutput::Full,
                   1,
                   "",
                   ""},
        OutputCase{"NothingFoundToAClosedOutput",
                   {"--data", "{DATA}", "roots", "sad"},
                   StandardOutput::Closed,
                   1,
                   "",
                   ""},
        OutputCase{"ReaderGoneEndsSilently",
                   {"--data", "{DATA}", "synonyms", "happy"},
                   StandardOutput::PipeClosed,
                   -1,
                   "",
                   ""},
        OutputCase{"ReaderGoneWithSigpipeIgnored",
                   {"--data", "{DATA}", "synonyms", "happy"},
                   StandardOutput::PipeClosedNoSignal,
                   0,
                   "",
                   ""},
        OutputCase{"ControlBytesShownOnATerminal",
                   {"--data", "{DATA}", "synonyms", "happy"},
                   StandardOutput::Terminal,
                   0,
                   "happy\nglad\n\\x1b[31mred\ntab\\x09here\\x7f\n",
                   ""},
        OutputCase{"ControlBytesRawInAFile",
                   {"--data", "{DATA}", "synonyms", "happy"},
                   StandardOutput::File,
                   0,
                   "happy\nglad\n\x1b[31mred\ntab\there\x7f\n",
                   ""}),
    [](const testing::TestParamInfo<OutputCase>& info) { return info.param.name; });

// The two strings are in different encodings: the term as the data file stores it, the expected
// text as the terminal receives it.
struct VisibleRow {
    const char* name;
    std::string term;   // Windows-1252
    std::string shown;  // UTF-8
};

TEST(VisibleTerm, ShowsEveryControlByteAsHex) {
    using namespace std::string_literals;
    // Bytes are judged by their Windows-1252 meaning. 0x9B would be a control in Latin-1 but is a
    // letter-like sign here, U+203A, and comes out as E2 80 BA, while 0x81 has no character and is
    // shown as \x81. A backslash is not escaped itself, so a term that spells out \x1b in four
    // characters is printed unchanged.
    const VisibleRow rows[] = {
        {"plain text unchanged", "glad", "glad"},
        {"windows-1252 letters converted", "caf\xe9 \x80", "caf\xc3\xa9 \xe2\x82\xac"},
        {"escape and bell", "\x1b]0;title\x07", "\\x1b]0;title\\x07"},
        {"line breaks", "a\r\nb", "a\\x0d\\x0ab"},
        {"delete", "\x7f", "\\x7f"},
        {"unassigned bytes are C1 controls", "\x81\x8d\x8f\x90\x9d", "\\x81\\x8d\\x8f\\x90\\x9d"},
        {"the other high bytes are letters", "\x9b\x9f", "\xe2\x80\xba\xc5\xb8"},
        {"backslash stays", "a\\x1b", "a\\x1b"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(quillarbor_cli::visibleTerm(row.term), row.shown) << row.name;
    }
}

}  // namespace
