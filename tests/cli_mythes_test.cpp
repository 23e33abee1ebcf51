// quillarbor-cli build --mythes, run as the real program on small MyThes files made here:
// the same thesaurus in UTF-8 and in ISO8859-1 gives the same term data file, which the CLI
// searches and the program's loader loads; refusals leave OUT as it was. And --data with the
// MyThes file itself: the answers of the file that build makes of it, from a fresh parse and
// from its cache alike; a file changed since its cache was made is parsed again; a refused
// file, or one of neither kind, gets its own one-line message.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "cache_home.h"
#include "cli_cache_support.h"
#include "run_program.h"
#include "scoped_env.h"
#include "scratch_dir.h"
#include "synonym_list.h"
#include "term_data.h"

namespace {

using cli_cache::cacheNames;
using cli_cache::overwrite;
using cli_cache::sameAnswer;
using test_support::readFile;
using test_support::runProgram;
using test_support::ScratchDir;

// A small French thesaurus, once in each encoding. "heureux" holds an antonym, a repeat of
// itself and of "content", a term with '.', and one that Windows-1252 cannot hold ("ŉ").
const std::string UTF8_SOURCE =
    "UTF-8\n"
    "heureux|2\n"
    "(Adjectif)|content|ravi|heureux|malheureux (antonyme)\n"
    "(Adjectif)|chanceux|content|O.K.|\xC5\x89\n"
    "caf\xC3\xA9|1\n"
    "(Nom)|bistro|brasserie (terme g\xC3\xA9n\xC3\xA9rique)\n"
    "ravi|1\n"
    "(Adjectif)|content|enchant\xC3\xA9\n";
// Here é is the single byte E9 instead of C3 A9. Byte 85 is a control character in ISO8859-1 with
// no place in Windows-1252, so it takes the part of "ŉ" and both sources leave out the same number
// of terms.
const std::string LATIN1_SOURCE =
    "ISO8859-1\n"
    "heureux|2\n"
    "(Adjectif)|content|ravi|heureux|malheureux (antonyme)\n"
    "(Adjectif)|chanceux|content|O.K.|\x85\n"
    "caf\xE9|1\n"
    "(Nom)|bistro|brasserie (terme g\xE9n\xE9rique)\n"
    "ravi|1\n"
    "(Adjectif)|content|enchant\xE9\n";

// The records expected from either source, in Windows-1252, root first and then each synonym where
// it first appears. For "heureux" the second meaning adds only "chanceux": "content" is a repeat
// and the last two terms are left out.
const std::vector<std::vector<std::string>> RECORDS = {
    {"heureux", "content", "ravi", "chanceux"},
    {"caf\xE9", "bistro", "brasserie"},
    {"ravi", "content", "enchant\xE9"},
};

struct SearchRow {
    const char* name;
    std::vector<std::string> args;  // after --data FILE
    int status;
    // Compared whole with stdout, which is UTF-8 although the term data holds Windows-1252.
    std::string out;
};

const SearchRow SEARCHES[] = {
    {"RootsInFileOrder", {"roots", "*"}, 0, "heureux\ncaf\xC3\xA9\nravi\n"},
    {"RootWithAnAccent", {"roots", "caf?"}, 0, "caf\xC3\xA9\n"},
    {"SynonymsOfAllMeaningsEachOnce",
     {"synonyms", "heureux"},
     0,
     "heureux\ncontent\nravi\nchanceux\n"},
    {"AnnotationDropped", {"synonyms", "caf\xC3\xA9"}, 0, "caf\xC3\xA9\nbistro\nbrasserie\n"},
    {"ReverseFindsEveryRootHoldingIt", {"reverse", "content"}, 0, "heureux\nravi\n"},
    {"ReverseFindsARootAmongSynonyms", {"reverse", "ravi"}, 0, "heureux\nravi\n"},
    {"AntonymIsNoSynonym", {"reverse", "malheureux*"}, 1, ""},
    {"TermWithADotLeftOut", {"reverse", "O?K?"}, 1, ""},
    {"Info", {"info"}, 0, "terms 8\nrecords 3\nbytes 92\n"},
};

struct EncodingRow {
    const char* name;
    const std::string* source;
};

// GoogleTest finds this by overload and shows the name for a failing parameter instead of the raw
// bytes of the struct.
void PrintTo(const EncodingRow& row, std::ostream* os) {
    *os << row.name;
}

class CliMythes : public testing::TestWithParam<EncodingRow> {};

TEST_P(CliMythes, ConvertsAndEverySearchWorks) {
    const ScratchDir dir;
    const std::string source = dir.write("th_fr.dat", *GetParam().source);
    const std::string out = (dir.path() / "french.lzma").string();
    const auto built = runProgram(QUILLARBOR_CLI, {"build", "--mythes", source, out});
    EXPECT_EQ(built.status, 0) << built.err;
    EXPECT_EQ(built.out, "");
    EXPECT_EQ(built.err, source +
                             ": left out 1 term that Windows-1252 cannot hold, 1 term holding '.' "
                             "or NUL, 1 antonym\n");

    for (const SearchRow& row : SEARCHES) {
        if (row.args[0] == "info") {
            continue;  // its byte count is checked beside the .dat's answers
        }
        std::vector<std::string> args = {"--data", out};
        args.insert(args.end(), row.args.begin(), row.args.end());
        const auto result = runProgram(QUILLARBOR_CLI, args);
        EXPECT_EQ(result.status, row.status) << row.name << ": " << result.err;
        EXPECT_EQ(result.out, row.out) << row.name;
    }

    auto data = std::make_unique<termdb::TermData>();
    ASSERT_TRUE(termdb::loadTermDataFrom(*data, out.c_str())) << data->errorText;
    EXPECT_EQ(data->termCount, 8);
    ASSERT_EQ(data->recordCount, static_cast<int>(RECORDS.size()));
    auto list = std::make_unique<termdb::SynonymList>();
    for (int r = 0; r < data->recordCount; ++r) {
        list->addSynonyms(*data, r);
        EXPECT_EQ(std::vector<std::string>(list->synonyms, list->synonyms + list->synonymCount),
                  RECORDS[r])
            << "record " << r;
    }
    termdb::releaseTermData(*data);
}

// The args of row after --data file.
std::vector<std::string> withData(const std::string& file, const SearchRow& row) {
    std::vector<std::string> args = {"--data", file};
    args.insert(args.end(), row.args.begin(), row.args.end());
    return args;
}

// --data th_fr.dat answers as --data of the file build makes of it: parsed afresh, then on
// the first start with a cache (which writes it) and on a later one (which reads it). No
// warning: what the parse left out is build's to say.
TEST_P(CliMythes, OpensTheDatWithTheAnswersOfItsBuiltFile) {
    const ScratchDir dir;
    const test_support::ScopedEnv cacheHome(test_support::CACHE_HOME,
                                            (dir.path() / "cache").string());
    const std::string source = dir.write("th_fr.dat", *GetParam().source);
    const std::string out = (dir.path() / "french.lzma").string();
    ASSERT_EQ(runProgram(QUILLARBOR_CLI, {"build", "--mythes", source, out}).status, 0);
    const std::filesystem::path folder = dir.path() / "cache" / test_support::CACHE_SUBFOLDER;

    for (const SearchRow& row : SEARCHES) {
        const auto built = cli_cache::runCliWithoutCache(withData(out, row));
        EXPECT_EQ(built.status, row.status) << row.name << ": " << built.err;
        EXPECT_EQ(built.out, row.out) << row.name;
        EXPECT_TRUE(sameAnswer(cli_cache::runCliWithoutCache(withData(source, row)), built))
            << row.name << ", parsed";
        std::filesystem::remove_all(folder);
        EXPECT_TRUE(sameAnswer(cli_cache::runCli(withData(source, row)), built))
            << row.name << ", cold";
        EXPECT_EQ(cacheNames(folder).size(), 1U) << row.name << ": the cold start left no cache";
        EXPECT_TRUE(sameAnswer(cli_cache::runCli(withData(source, row)), built))
            << row.name << ", warm";
    }
}

// The cache of a .dat serves only the bytes it was made from: rewritten in place (the same
// file, the same size) the file is parsed again.
TEST(CliMythesData, AChangedDatIsNotServedFromTheOldCache) {
    const ScratchDir dir;
    const test_support::ScopedEnv cacheHome(test_support::CACHE_HOME,
                                            (dir.path() / "cache").string());
    const std::string source = dir.write("th_fr.dat", UTF8_SOURCE);
    const std::vector<std::string> roots = {"--data", source, "roots", "*"};
    ASSERT_EQ(cli_cache::runCli(roots).out, "heureux\ncaf\xC3\xA9\nravi\n");
    ASSERT_EQ(cli_cache::runCli(roots).out, "heureux\ncaf\xC3\xA9\nravi\n");
    std::string changed = UTF8_SOURCE;
    changed.replace(changed.find("ravi|1"), 6, "rave|1");
    overwrite(source, changed);
    const auto result = cli_cache::runCli(roots);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "heureux\ncaf\xC3\xA9\nrave\n");
    EXPECT_EQ(cli_cache::runCli({"--data", source, "synonyms", "rave"}).out,
              "rave\ncontent\nenchant\xC3\xA9\n");
}

// Both encodings make the very same file.
TEST(CliMythesEncodings, GiveTheSameFile) {
    const ScratchDir dir;
    const std::string utf8 = dir.write("utf8.dat", UTF8_SOURCE);
    const std::string latin1 = dir.write("latin1.dat", LATIN1_SOURCE);
    const std::string out1 = (dir.path() / "utf8.lzma").string();
    const std::string out2 = (dir.path() / "latin1.lzma").string();
    // Both builds must succeed first, or comparing their outputs would say nothing about the
    // encodings.
    ASSERT_EQ(runProgram(QUILLARBOR_CLI, {"build", "--mythes", utf8, out1}).status, 0);
    ASSERT_EQ(runProgram(QUILLARBOR_CLI, {"build", "--mythes", latin1, out2}).status, 0);
    // The source names differ as well, so neither the name nor the encoding of the source may find
    // its way into the output.
    EXPECT_EQ(readFile(out1), readFile(out2));
}

INSTANTIATE_TEST_SUITE_P(Encodings, CliMythes,
                         testing::Values(EncodingRow{"Utf8", &UTF8_SOURCE},
                                         EncodingRow{"Iso8859_1", &LATIN1_SOURCE}),
                         [](const testing::TestParamInfo<EncodingRow>& info) {
                             // GoogleTest allows only letters, digits and underscores here, hence
                             // "Iso8859_1" without a hyphen.
                             return info.param.name;
                         });

struct RefusalRow {
    const char* name;
    std::string source;
    // Starts with ":LINE:" when the fault belongs to one line, otherwise with ": "; the test adds
    // the final newline.
    std::string error;  // after "SOURCE"
};

void PrintTo(const RefusalRow& row, std::ostream* os) {
    *os << row.name;
}

class CliMythesRefusal : public testing::TestWithParam<RefusalRow> {};

TEST_P(CliMythesRefusal, ExitsWithStatusTwoAndKeepsOut) {
    const RefusalRow& row = GetParam();
    const ScratchDir dir;
    const std::string source = dir.write("th_xx.dat", row.source);
    // OUT exists beforehand, so a build that truncated it before refusing the source would be
    // caught.
    const std::string out = dir.write("old.lzma", "old contents");
    const auto result = runProgram(QUILLARBOR_CLI, {"build", "--mythes", source, out});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, source + row.error + "\n");
    EXPECT_EQ(readFile(out), "old contents");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliMythesRefusal,
    testing::Values(
        // Russian: every entry word is Cyrillic.
        RefusalRow{"MostlyOutsideWindows1252",
                   "\xEF\xBB\xBFUTF-8\n\xD0\xB0|1\n(n)|\xD0\xB1\n\xD0\xB2|1\n(n)|\xD0\xB3\n",
                   ": the words of 2 of its 2 entries are in letters that Windows-1252, the "
                   "character set of the term data, cannot hold; a thesaurus mostly in such "
                   "letters cannot be converted"},
        RefusalRow{"CountLargerThanTheFile", "UTF-8\nbig|3\n(adj)|large\n",
                   ":2: the entry announces 3 meanings, but the file ends after 1"},
        RefusalRow{"CommaSeparatedTextGivenAsMythes", "big,large,huge\nlarge,big\n",
                   ":1: the first line names no encoding (a MyThes file begins with one, such "
                   "as UTF-8 or ISO8859-1)"}),
    [](const testing::TestParamInfo<RefusalRow>& info) { return info.param.name; });

// Bytes that are no thesaurus of either kind: the same every run.
std::string randomBytes() {
    std::mt19937 generator(26);
    std::string bytes(4096, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(generator() & 0xFF);
    }
    return bytes;
}

const char* const NEITHER = "neither a term data file (.lzma) nor a MyThes thesaurus (.dat)";

class CliDataRefusal : public testing::TestWithParam<RefusalRow> {};

// --data with a file that the parser refuses, or that is of neither kind: the one line
// names the file (and the line), the status is 2, the file stays as it was and no cache is
// left.
TEST_P(CliDataRefusal, GivesTheMessageAndStatusTwo) {
    const RefusalRow& row = GetParam();
    const ScratchDir dir;
    const test_support::ScopedEnv cacheHome(test_support::CACHE_HOME,
                                            (dir.path() / "cache").string());
    const std::string file = dir.write("th_xx.dat", row.source);
    const auto result = runProgram(QUILLARBOR_CLI, {"--data", file, "roots", "*"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "quillarbor-cli: " + file + row.error + "\n");
    EXPECT_EQ(readFile(file), row.source);
    EXPECT_TRUE(cacheNames(dir.path() / "cache" / test_support::CACHE_SUBFOLDER).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliDataRefusal,
    testing::Values(
        RefusalRow{"EntryLineWithoutACount", "UTF-8\nhappy|1\n-|glad|content\nsad|x\n",
                   ":4: expected an entry \"word|count\" (the count of the meaning lines that "
                   "follow)"},
        RefusalRow{"CountLargerThanTheFile", "UTF-8\nbig|3\n(adj)|large\n",
                   ":2: the entry announces 3 meanings, but the file ends after 1"},
        RefusalRow{"MeaningLineWithoutABar", "UTF-8\nbig|2\n(adj)|large\nhuge\n",
                   ":4: meaning 2 of the entry on line 2 has no '|' (does the entry announce "
                   "too many meanings?)"},
        RefusalRow{"InvalidUtf8", "UTF-8\nbig|1\n(adj)|lar\xC3ge\n",
                   ":3: invalid UTF-8 at byte 10 of the line"},
        RefusalRow{"MostlyOutsideWindows1252",
                   "UTF-8\n\xD0\xB0|1\n(n)|\xD0\xB1\n\xD0\xB2|1\n(n)|\xD0\xB3\n",
                   ": the words of 2 of its 2 entries are in letters that Windows-1252, the "
                   "character set of the term data, cannot hold; a thesaurus mostly in such "
                   "letters cannot be converted"},
        RefusalRow{"EmptyFile", "", std::string(": an empty file, ") + NEITHER},
        RefusalRow{"RandomBytes", randomBytes(), std::string(": ") + NEITHER},
        RefusalRow{"CommaSeparatedText", "big,large,huge\nlarge,big\n",
                   std::string(": ") + NEITHER}),
    [](const testing::TestParamInfo<RefusalRow>& info) { return info.param.name; });

}  // namespace
