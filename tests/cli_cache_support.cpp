/*
 * Builds made-up term files, runs quillarbor-cli on them and compares the answers and the cache
 * folder's contents. A CacheScene writes the data file into its scratch folder and points the
 * cache home there; the programs run while it lives take that setting from the environment, so the
 * scene must exist before the first run. The expected answer is not stored anywhere: it comes from
 * the same program run with the cache off, and sameAnswer sets the two side by side. The folder
 * listings and sameCache then tell what a run left behind.
 */
#include "cli_cache_support.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <regex>
#include <system_error>

#include "cache_home.h"
#include "term_cache.h"
#include "term_file.h"

namespace cli_cache {

namespace fs = std::filesystem;

namespace {

// In alphabetical order and all of two letters, so the words sort as their numbers do.
const char* const SYLLABLES[16] = {"ba", "ce", "di", "fo", "gu", "ha", "ke", "li",
                                   "mo", "nu", "pa", "re", "si", "to", "vu", "za"};

// Four syllables, one for each hex digit of n (below 65,536).
std::string word(int n) {
    std::string spelt;
    // Highest digit first, zeros kept: 0x1234 gives "cedifogu" and 3 gives "bababafo". Bits above
    // the lowest sixteen are dropped, so a larger n would repeat a word.
    for (int shift = 12; shift >= 0; shift -= 4) {
        spelt += SYLLABLES[(n >> shift) & 15];
    }
    return spelt;
}

// The first line of text that differs between a and b, for a failure message.
std::string firstDifference(const std::string& a, const std::string& b) {
    const auto [at, unused] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    const auto offset = static_cast<std::size_t>(at - a.begin());
    const std::size_t lineStart = offset == 0 ? 0 : a.rfind('\n', offset - 1) + 1;
    const auto lineOf = [lineStart](const std::string& text) {
        // One text may end where the other goes on; substr would throw for a start beyond the end.
        if (lineStart >= text.size()) {
            return std::string("(end of output)");
        }
        return "\"" + text.substr(lineStart, text.find('\n', lineStart) - lineStart) + "\"";
    };
    return "line " + std::to_string(std::count(a.begin(), a.begin() + lineStart, '\n') + 1) + ": " +
           lineOf(a) + " instead of " + lineOf(b) + " (" + std::to_string(a.size()) +
           " bytes in all instead of " + std::to_string(b.size()) + ")";
}

}  // namespace

std::vector<std::vector<std::string>> generatedRecords(int count) {
    std::vector<std::vector<std::string>> records;
    for (int i = 0; i < count; ++i) {
        if (i == count / 4) {
            records.push_back({"happiness", "joy", "felicity", "gladness", "happy"});
        } else if (i == count * 2 / 5) {
            records.push_back({"happy", "glad", "cheerful", "joyful", "happiness", "gladness",
                               "felicity", "content"});
        } else if (i == count * 3 / 5) {
            records.push_back({"hapless", "unlucky", "luckless"});
        } else if (i == count * 4 / 5) {
            records.push_back({"haply", "perhaps", "happily"});
        } else if (i == count - 1) {
            records.push_back({word(i), "zymurgy"});
        } else {
            // With count 200, record 3 is "bababafo" with the words of 100 and 54, "babakegu" and
            // "babafoke". The remainder keeps each synonym the root word of some number below
            // count.
            records.push_back({word(i), word((i * 31 + 7) % count), word((i * 17 + 3) % count)});
            if (i % 3 == 0) {
                records.back().push_back("felicity");
            }
        }
    }
    return records;
}

std::string writeGeneratedTermFile(const test_support::ScratchDir& dir, int count,
                                   std::string_view name) {
    return test_support::writeTermFile(dir, test_support::termText(generatedRecords(count)), name);
}

// The members are initialised in the order of their declaration: dir must come first, since the
// other two use its path. The cache home is only named here, not created.
CacheScene::CacheScene(int records)
    : data(writeGeneratedTermFile(dir, records)),
      cacheHome(test_support::CACHE_HOME, (dir.path() / "cache").string()) {}

fs::path CacheScene::folder() const {
    return home() / test_support::CACHE_SUBFOLDER;
}

fs::path CacheScene::onlyCache() const {
    const std::vector<std::string> names = cacheNames(folder());
    // EXPECT, since ASSERT cannot be used in a function that returns a value; the caller has to
    // check for the empty path.
    EXPECT_EQ(names.size(), 1u) << "the cache folder holds " << names.size() << " caches";
    return names.size() == 1 ? folder() / names[0] : fs::path();
}

std::vector<std::string> CacheScene::withData(const std::vector<std::string>& command) const {
    std::vector<std::string> args = {"--data", data};
    args.insert(args.end(), command.begin(), command.end());
    return args;
}

void overwrite(const fs::path& path, const std::string& bytes) {
    // Truncating keeps an existing file's inode, and a missing file is created.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

test_support::ProgramResult runCli(const std::vector<std::string>& args) {
    return test_support::runProgram(QUILLARBOR_CLI, args);
}

test_support::ProgramResult runCliWithoutCache(const std::vector<std::string>& args) {
    // A named object, so that the setting lasts until the run has finished.
    const test_support::ScopedEnv off("QUILLARBOR_NO_CACHE", "1");
    return runCli(args);
}

std::string joined(const std::vector<std::string>& words, const char* separator) {
    std::string text;
    for (const std::string& word : words) {
        // The separator goes in only once text holds something, so none leads or trails.
        text += (text.empty() ? "" : separator) + word;
    }
    return text;
}

::testing::AssertionResult sameAnswer(const test_support::ProgramResult& got,
                                      const test_support::ProgramResult& want) {
    // The status is compared first and its message carries stderr, which tells more about a failed
    // run than differing output would.
    if (got.status != want.status) {
        return ::testing::AssertionFailure() << "exit status " << got.status << " instead of "
                                             << want.status << "; stderr: " << got.err;
    }
    if (got.out != want.out) {
        return ::testing::AssertionFailure()
               << "the output differs at " << firstDifference(got.out, want.out);
    }
    if (got.err != want.err) {
        return ::testing::AssertionFailure()
               << "stderr \"" << got.err << "\" instead of \"" << want.err << "\"";
    }
    return ::testing::AssertionSuccess();
}

std::vector<std::string> folderNames(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // The error code keeps a missing folder, or a path that is no folder, from throwing: the loop
    // ends at once and the list is empty. Directory order is unspecified, hence the sort below.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> cacheNames(const fs::path& folder) {
    std::vector<std::string> names = folderNames(folder);
    static const std::regex CACHE_NAME("termdata-[0-9a-f]{16}\\.cache");
    // The whole name must match, so a temporary such as "termdata-0123456789abcdef.cache.ABCDEF"
    // does not count as a cache.
    std::erase_if(names,
                  [](const std::string& name) { return !std::regex_match(name, CACHE_NAME); });
    return names;
}

bool sameCache(const std::string& a, const std::string& b) {
    // Anything too short to hold a header is compared as it stands, because the masking below
    // writes at header offsets.
    if (a.size() != b.size() || a.size() < sizeof(termdb::CacheHeader)) {
        return a == b;
    }
    std::string maskedA = a;
    std::string maskedB = b;
    for (std::string* bytes : {&maskedA, &maskedB}) {
        // Both fields are zeroed in the copies: the hash covers settled, so masking settled alone
        // would still leave the headers different.
        std::memset(bytes->data() + offsetof(termdb::CacheHeader, settled), 0,
                    sizeof(termdb::CacheHeader::settled));
        std::memset(bytes->data() + offsetof(termdb::CacheHeader, headerHash), 0,
                    sizeof(termdb::CacheHeader::headerHash));
    }
    return maskedA == maskedB;
}

}  // namespace cli_cache
