// quillarbor-cli thesauri, run as the real program over a scratch per-user folder and
// whatever thesauri the machine itself has.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "lzma_file_writer.h"
#include "run_program.h"
#include "scoped_env.h"
#include "scratch_dir.h"
#include "term_file.h"

namespace {

namespace fs = std::filesystem;
using test_support::StandardOutput;

#ifdef _WIN32
// UserFolder points this variable at a scratch folder, so the program it starts looks for the
// user's thesauri there and not in the real profile of whoever runs the tests.
constexpr const char* USER_HOME = "APPDATA";
constexpr const char* USER_SUBFOLDER = "Quillarbor";
#else
constexpr const char* USER_HOME = "XDG_DATA_HOME";
constexpr const char* USER_SUBFOLDER = "quillarbor";
#endif

// One entry in the MyThes layout: the encoding, the word with its number of meaning lines, then
// that one line. "Hag" gives "UTF-8", "Hag|1" and "(noun)|Hags".
std::string mythesText(const std::string& word) {
    return "UTF-8\n" + word + "|1\n(noun)|" + word + "s\n";
}

// A failed encoding gives no bytes instead of throwing, so the caller then writes an empty file
// and goes on.
std::string termFileBytes(const std::string& word) {
    return termdb::encodeLzmaAlone(test_support::termText({{word, word + "s"}}), {.preset = 1})
        .value_or("");
}

// Only text closed by a newline counts as a line: "a\nb" gives just "a", so an unfinished last
// line is dropped. An empty line in between is kept as an empty string.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> found;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = text.substr(start, end - start);
        // Windows text mode and a Unix terminal's usual output processing end lines with "\r\n".
        // Left in, the '\r' would stick to the last field, the path, and break the comparisons.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        found.push_back(line);
    }
    return found;
}

// A separator and the repeats of its first character after it count as one boundary, so two spaces
// split columns padded by any greater number too. Empty fields in between vanish: "a\t\tb" gives
// "a" and "b". The line must not end in a separator, as start would then be npos and the last
// substr would throw.
std::vector<std::string> split(const std::string& line, const std::string& separator) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t end; (end = line.find(separator, start)) != std::string::npos;) {
        fields.push_back(line.substr(start, end - start));
        start = line.find_first_not_of(separator.substr(0, 1), end);
    }
    fields.push_back(line.substr(start));
    return fields;
}

// A scratch per-user folder, named to the program through the environment.
struct UserFolder {
    // The folder is made at once, because a link can be created in it only when it exists.
    UserFolder() : home(USER_HOME, dir.path().string()) { fs::create_directories(folder()); }
    fs::path folder() const { return dir.path() / USER_SUBFOLDER; }
    // The name is relative to the program's own subfolder. The path that comes back is what the
    // tests expect to see in the listing.
    std::string write(const std::string& name, const std::string& bytes) const {
        return dir.write((fs::path(USER_SUBFOLDER) / name).string(), bytes);
    }

    // The order of these two members matters: home is initialised from dir's path, so dir must be
    // declared first. Destruction runs the other way, which gives the variable its old value back
    // before dir goes.
    test_support::ScratchDir dir;
    test_support::ScopedEnv home;
};

// The kind of output changes what the program prints: tab-separated fields for a file, columns
// padded with spaces for a terminal.
test_support::ProgramResult runThesauri(StandardOutput output = StandardOutput::File) {
    return test_support::runProgram(QUILLARBOR_CLI, {"thesauri"}, "", output);
}

TEST(CliThesauri, ListsTheUsersOwnFirstThenTheMachinesEachFileOnce) {
    const UserFolder user;
    const std::string french = user.write("fr_FR.lzma", termFileBytes("haie"));
    const std::string swiss = user.write("th_de_CH_v2.dat", mythesText("Hag"));
    // This holds proper thesaurus text under a name that is not taken for a thesaurus. If it were
    // listed, it would push the Swiss entry out of its place or turn up in the check of the
    // remaining lines.
    user.write("notes.txt", mythesText("Zaun"));
    std::vector<std::string> want{"Français (France)\tfr_FR\t" + french,
                                  "Deutsch (Schweiz)\tde_CH\t" + swiss};
    // The machine's own German thesaurus, reached through a link in the user's folder first,
    // is not listed again where it lies.
    const fs::path system = "/usr/share/mythes/th_de_DE_v2.dat";
    // With an error code, a missing system file or a refusal to create links does not throw.
    // linked then stays empty and the test goes on without that part.
    std::error_code error;
    std::optional<std::string> linked;
    if (fs::is_regular_file(system, error)) {
        fs::create_symlink(system, user.folder() / "th_de_DE_v2.dat", error);
        if (!error) {
            linked = (user.folder() / "th_de_DE_v2.dat").string();
            // The wanted path is that of the link, not of the file it leads to.
            want.push_back("Deutsch (Deutschland)\tde_DE\t" + *linked);
        }
    }

    const auto result = runThesauri();
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const std::vector<std::string> got = lines(result.out);
    // This has to stop the test, since the next line steps want.size() places into got and would
    // run past the end of a shorter list.
    ASSERT_GE(got.size(), want.size()) << result.out;
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + want.size()), want);
    // What follows the user's files depends on the machine, so these lines are checked only for
    // their form and for where their files lie.
    for (std::size_t i = want.size(); i < got.size(); ++i) {
        const std::vector<std::string> fields = split(got[i], "\t");
        ASSERT_EQ(fields.size(), 3U) << got[i];
        EXPECT_FALSE(fields[0].empty()) << got[i];
        EXPECT_TRUE(fs::is_regular_file(fields[2])) << got[i];
        // Entries of the user's folder must all have come in the first part, so one found here is
        // either out of order or should not be listed.
        EXPECT_NE(fs::path(fields[2]).parent_path(), user.folder()) << got[i];
        if (linked) {
            EXPECT_NE(fs::path(fields[2]), system) << got[i];
        }
    }
}

#ifndef _WIN32

// Where the per-user folder is: $XDG_DATA_HOME/quillarbor when that is an absolute path,
// else ~/.local/share/quillarbor.
struct UserFolderCase {
    const char* name;
    const char* xdgDataHome;  // "DATA" for a scratch folder, or as it is; null to unset it
    const char* folder;       // where the file is found, below the scratch folder
};

// GoogleTest finds this overload through the type's namespace and prints the case's name in its
// messages, where it would otherwise dump the struct's bytes.
void PrintTo(const UserFolderCase& c, std::ostream* out) {
    *out << c.name;
}

class CliThesauriUserFolderTest : public testing::TestWithParam<UserFolderCase> {};

TEST_P(CliThesauriUserFolderTest, FindsTheUsersFileThere) {
    const UserFolderCase& c = GetParam();
    const test_support::ScratchDir dir;
    // The fallback folder lies below HOME, so HOME is moved into the scratch folder as well.
    // Otherwise the fallback cases would read the real user's files.
    const test_support::ScopedEnv home("HOME", (dir.path() / "home").string());
    // Declared out here so that the setting made in either branch below lasts until the program
    // has run.
    std::optional<test_support::ScopedEnv> xdg;
    if (c.xdgDataHome != nullptr) {
        const std::string value =
            std::string(c.xdgDataHome) == "DATA" ? (dir.path() / "data").string() : c.xdgDataHome;
        xdg.emplace("XDG_DATA_HOME", value);
    } else {
        xdg.emplace("XDG_DATA_HOME", "");  // restores the variable when the test ends
        // An unset variable is a case of its own, apart from the empty one that EmptyXdgDataHome
        // covers.
        unsetenv("XDG_DATA_HOME");
    }
    // A file in the other candidate folder shows that only one of them is looked in.
    for (const char* folder : {"data/quillarbor", "home/.local/share/quillarbor"}) {
        // Both candidates exist in every case, so the program cannot arrive at the right one
        // merely because the other is missing.
        fs::create_directories(dir.path() / folder);
    }
    const std::string wanted =
        dir.write(std::string(c.folder) + "/th_sl_SI_v2.dat", mythesText("ograja"));
    const std::string other = std::string(c.folder) == "data/quillarbor"
                                  ? "home/.local/share/quillarbor"
                                  : "data/quillarbor";
    dir.write(other + "/th_sk_SK_v2.dat", mythesText("plot"));

    const auto result = runThesauri();
    EXPECT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> got = lines(result.out);
    ASSERT_FALSE(got.empty());
    // The user's thesauri come before the machine's, so the first line must be this file whatever
    // else is installed.
    EXPECT_EQ(got[0], "Slovenščina (Slovenija)\tsl_SI\t" + wanted);
    EXPECT_EQ(result.out.find("sk_SK"), std::string::npos) << result.out;
}

// "DATA" is replaced by an absolute path, while "data" is passed on as a relative one. The XDG
// Base Directory Specification has relative paths ignored, hence the fallback below HOME.
INSTANTIATE_TEST_SUITE_P(
    Environment, CliThesauriUserFolderTest,
    testing::Values(UserFolderCase{"AbsoluteXdgDataHome", "DATA", "data/quillarbor"},
                    UserFolderCase{"RelativeXdgDataHomeIsPassedOver", "data",
                                   "home/.local/share/quillarbor"},
                    UserFolderCase{"EmptyXdgDataHome", "", "home/.local/share/quillarbor"},
                    UserFolderCase{"NoXdgDataHome", nullptr, "home/.local/share/quillarbor"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file name may hold any byte but '/' and NUL: each line still holds one thesaurus in
// three fields, and a terminal is never sent a control character.
struct FieldCase {
    const char* name;
    const char* fileStem;
    StandardOutput output;
    const char* wantStem;  // the stem as the name field and the path show it
};

void PrintTo(const FieldCase& c, std::ostream* out) {
    *out << c.name;
}

class CliThesauriFieldTest : public testing::TestWithParam<FieldCase> {};

TEST_P(CliThesauriFieldTest, EachThesaurusStaysOneLineOfThreeFields) {
    const FieldCase& c = GetParam();
    if (const std::string why = test_support::unavailableOutput(c.output); !why.empty()) {
        GTEST_SKIP() << why;
    }
    const UserFolder user;
    // These stems are no language codes, so the listing shows the stem itself as the name and
    // leaves the code field empty.
    user.write(std::string(c.fileStem) + ".lzma", termFileBytes("fence"));

    const auto result = runThesauri(c.output);
    EXPECT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> got = lines(result.out);
    ASSERT_FALSE(got.empty());
    const std::string path = (user.folder() / c.wantStem).string() + ".lzma";
    // For a file the whole line is known: with stem "a\tb" it is the escaped stem, two tabs around
    // the empty code, then the path with the stem escaped again. For a terminal the padding
    // depends on the other entries, so only the gap's first two spaces are fixed and the path is
    // looked for separately below.
    const std::string want = c.output == StandardOutput::Terminal
                                 ? std::string(c.wantStem) + "  "  // aligned with what follows
                                 : std::string(c.wantStem) + "\t\t" + path;
    EXPECT_EQ(got[0].substr(0, want.size()), want) << got[0];
    EXPECT_NE(got[0].find(path), std::string::npos) << got[0];
}

// Tab and newline are escaped in a file because they would break its fields and lines, while the
// escape character does no harm there and stays. A terminal gets the escape character and the lone
// byte 0xE9, which is not valid UTF-8, in visible form, but "é" unchanged.
INSTANTIATE_TEST_SUITE_P(
    FileNames, CliThesauriFieldTest,
    testing::Values(
        FieldCase{"TabToAFile", "a\tb", StandardOutput::File, "a\\x09b"},
        FieldCase{"NewlineToAFile", "a\nb", StandardOutput::File, "a\\x0ab"},
        FieldCase{"EscapeToAFileAsItIs", "e\x1b[1m", StandardOutput::File, "e\x1b[1m"},
        FieldCase{"EscapeToATerminalShown", "e\x1b[1m", StandardOutput::Terminal, "e\\x1b[1m"},
        FieldCase{"NoUtf8ToATerminalShown", "caf\xe9", StandardOutput::Terminal, "caf\\xe9"},
        FieldCase{"Utf8ToATerminalAsItIs", "café", StandardOutput::Terminal, "café"}),
    [](const auto& info) { return std::string(info.param.name); });

// The columns a line's text takes up to byte offset end: one for each UTF-8 character.
std::size_t columnAt(const std::string& line, std::size_t end) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < end; ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are not counted: "Français" is 9
        // bytes but 8 columns. This suits the Latin and Greek letters used here, not wide or
        // combining characters.
        count += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

// The names mix one-byte and two-byte letters, so padding counted in bytes instead of characters
// would put the codes and paths out of line.
TEST(CliThesauri, ATerminalGetsAlignedColumns) {
    if (const std::string why = test_support::unavailableOutput(StandardOutput::Terminal);
        !why.empty()) {
        GTEST_SKIP() << why;
    }
    const UserFolder user;
    user.write("fr_FR.lzma", termFileBytes("haie"));
    user.write("th_el_GR_v2.dat", mythesText("φράχτης"));
    user.write("th_it.dat", mythesText("siepe"));

    const auto result = runThesauri(StandardOutput::Terminal);
    EXPECT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> got = lines(result.out);
    ASSERT_GE(got.size(), 3U) << result.out;
    // Empty until the first line has been measured. value_or then compares that line with itself,
    // and each later line is compared with the one before it.
    std::optional<std::size_t> codeColumn;
    std::optional<std::size_t> pathColumn;
    for (const std::string& line : got) {
        // Two spaces mark the end of a column. A single one belongs to the name, as in "Français
        // (France)".
        const std::size_t codeAt = line.find("  ");
        ASSERT_NE(codeAt, std::string::npos) << line;
        const std::size_t codeStart = line.find_first_not_of(' ', codeAt);
        const std::size_t pathStart = line.find_first_not_of(' ', line.find("  ", codeStart));
        EXPECT_EQ(columnAt(line, codeStart), codeColumn.value_or(columnAt(line, codeStart)))
            << line;
        EXPECT_EQ(columnAt(line, pathStart), pathColumn.value_or(columnAt(line, pathStart)))
            << line;
        codeColumn = columnAt(line, codeStart);
        pathColumn = columnAt(line, pathStart);
    }
    EXPECT_TRUE(got[1].starts_with("Ελληνικά (Ελλάδα)  ")) << got[1];
    // th_it.dat carries no country, so the name has no part in brackets.
    EXPECT_TRUE(got[2].starts_with("Italiano  ")) << got[2];
}

#endif

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    int wantStatus;
    // Both texts are looked for as parts of the output. An empty one is found in any output, so ""
    // means that the stream is not checked, not that it must be empty.
    const char* wantOut;  // in standard output
    const char* wantErr;  // in standard error
};

void PrintTo(const UsageCase& c, std::ostream* out) {
    *out << c.name;
}

class CliThesauriUsageTest : public testing::TestWithParam<UsageCase> {};

TEST_P(CliThesauriUsageTest, SaysWhatItDoes) {
    const UsageCase& c = GetParam();
    const auto result = test_support::runProgram(QUILLARBOR_CLI, c.args);
    EXPECT_EQ(result.status, c.wantStatus) << result.err;
    EXPECT_NE(result.out.find(c.wantOut), std::string::npos) << result.out;
    EXPECT_NE(result.err.find(c.wantErr), std::string::npos) << result.err;
}

// No case writes x.lzma: the option itself must be refused, before any question of whether the
// file can be read.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CliThesauriUsageTest,
    testing::Values(
        UsageCase{"ItsHelp", {"thesauri", "--help"}, 0, "~/.local/share/quillarbor", ""},
        UsageCase{"InTheProgramsHelp", {"--help"}, 0, "quillarbor-cli thesauri\n", ""},
        UsageCase{"TakesNoOperand", {"thesauri", "de"}, 2, "", "thesauri takes no arguments"},
        UsageCase{
            "TakesNoData", {"--data", "x.lzma", "thesauri"}, 2, "", "thesauri takes no --data"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
