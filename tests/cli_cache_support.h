// What the tests of quillarbor-cli's cache share: a made-up thesaurus large enough for its
// record numbers to fill several of the cache's blocks, runs of the program with and without
// the cache, and a look at what the cache folder holds.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "run_program.h"
#include "scoped_env.h"
#include "scratch_dir.h"

namespace cli_cache {

// count records (100 or more, below 65,536): record i's root is a word of four syllables
// spelling i, with two other such words as synonyms and "felicity" in every third record.
// At fixed places among them: "happiness" a quarter in, "happy" two fifths in, "hapless"
// three fifths in, "haply" four fifths in, and last a record whose synonym "zymurgy" no
// other record holds (the last term of all).
std::vector<std::vector<std::string>> generatedRecords(int count);

// Writes generatedRecords(count) as the term data file name in dir; returns its path.
std::string writeGeneratedTermFile(const test_support::ScratchDir& dir, int count,
                                   std::string_view name = "termData.lzma");

// A scratch folder with the file of generatedRecords(records), and a cache home of its own
// there for the programs that the test runs.
struct CacheScene {
    explicit CacheScene(int records);

    std::filesystem::path home() const { return dir.path() / "cache"; }
    std::filesystem::path folder() const;  // the cache folder in home()
    // The one cache in the folder; empty (after a failure) when there is not exactly one.
    std::filesystem::path onlyCache() const;
    // --data and the data file, then command.
    std::vector<std::string> withData(const std::vector<std::string>& command) const;

    test_support::ScratchDir dir;
    std::string data;
    test_support::ScopedEnv cacheHome;
};

// Writes bytes over the file at path, keeping the file itself (its number and mode).
void overwrite(const std::filesystem::path& path, const std::string& bytes);

// Runs quillarbor-cli with args, with the cache as the environment has it, or turned off.
test_support::ProgramResult runCli(const std::vector<std::string>& args);
test_support::ProgramResult runCliWithoutCache(const std::vector<std::string>& args);

// The words with separator between them: a command for a message, a record for a source.
std::string joined(const std::vector<std::string>& words, const char* separator);

// Whether got is the answer want: the same exit status and output, and nothing on standard
// error; the failure names the first line that differs.
::testing::AssertionResult sameAnswer(const test_support::ProgramResult& got,
                                      const test_support::ProgramResult& want);

// The names in folder, sorted; empty when it cannot be listed.
std::vector<std::string> folderNames(const std::filesystem::path& folder);

// The names in folder that a cache file has (termdata-, 16 hex digits, .cache), sorted.
std::vector<std::string> cacheNames(const std::filesystem::path& folder);

// Whether two cache files hold the same cache: byte for byte alike except for the header's
// note that the data file's identity had settled and the header hash that covers it, which a
// later start may set on a copy of the very same cache.
bool sameCache(const std::string& a, const std::string& b);

}  // namespace cli_cache
