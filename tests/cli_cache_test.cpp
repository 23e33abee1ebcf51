// quillarbor-cli with its cache: programs that start together all answer alike, and the
// cache they leave is one whole file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cache_home.h"
#include "run_program.h"
#include "scoped_env.h"
#include "scratch_dir.h"
#include "term_file.h"

namespace {

namespace fs = std::filesystem;

using test_support::CACHE_HOME;
using test_support::CACHE_SUBFOLDER;

TEST(CliCache, ProgramsStartingTogetherShareOneWholeCache) {
    const test_support::ScratchDir dir;
    std::vector<std::vector<std::string>> records;
    for (int i = 0; i < 3000; ++i) {
        records.push_back({"root" + std::to_string(i), "felicity", "syn" + std::to_string(i % 97),
                           "other" + std::to_string(i * 7 % 1009)});
    }
    const std::string data = test_support::writeTermFile(dir, test_support::termText(records));
    const fs::path cacheHome = dir.path() / "cache";
    const test_support::ScopedEnv home(CACHE_HOME, cacheHome.string());

    // Each round starts its programs at once: the first round all decode and write, later
    // ones read what one of them wrote, possibly while another replaces it.
    const std::vector<std::string> args = {"--data", data, "reverse", "felicity"};
    const test_support::ProgramResult alone = test_support::runProgram(QUILLARBOR_CLI, args);
    fs::remove_all(cacheHome);
    for (int round = 0; round < 3; ++round) {
        std::vector<test_support::ProgramResult> results(6);
        std::vector<std::thread> threads;
        for (auto& result : results) {
            threads.emplace_back(
                [&result, &args] { result = test_support::runProgram(QUILLARBOR_CLI, args); });
        }
        for (auto& thread : threads) {
            thread.join();
        }
        for (const auto& result : results) {
            EXPECT_EQ(result.status, 0) << result.err;
            EXPECT_EQ(result.out, alone.out) << "round " << round;
            EXPECT_EQ(result.err, "");
        }
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(cacheHome / CACHE_SUBFOLDER)) {
        files.push_back(entry.path().filename());
    }
    ASSERT_EQ(files.size(), 1u) << "a temporary file was left behind";
    EXPECT_EQ(files[0].extension(), ".cache");
}

}  // namespace
