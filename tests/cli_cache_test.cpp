// quillarbor-cli with its cache: programs that start together all answer alike, and the
// cache they leave is one whole file; a damaged cache, or one cut short and rewritten while a
// listing reads it, never changes an answer; a file-size limit costs the cache, not the
// answer, and never leaves build's OUT half-written.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "cache_home.h"
#include "cli_cache_support.h"
#include "run_program.h"
#include "scoped_env.h"
#include "scratch_dir.h"
#include "term_file.h"

#ifndef _WIN32
extern char** environ;
#endif

namespace {

namespace fs = std::filesystem;

using cli_cache::cacheNames;
using cli_cache::CacheScene;
using cli_cache::folderNames;
using cli_cache::joined;
using cli_cache::overwrite;
using cli_cache::runCli;
using cli_cache::runCliWithoutCache;
using cli_cache::sameAnswer;
using test_support::CACHE_HOME;
using test_support::CACHE_SUBFOLDER;
using test_support::ProgramResult;
using test_support::readFile;
using test_support::ScratchDir;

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

std::string randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    return bytes;
}

// One kind of damage to a cache file, and which commands must meet it.
enum class Seen {
    byNumberReaders,  // in the numbers or the index: met by the searches that read them
    bySearches,       // in the tables every search reads first
    atStart,          // in the header, which every start reads and checks
};
struct Damage {
    const char* name;
    void (*apply)(std::string& bytes);
    Seen seen;
};

const Damage DAMAGES[] = {
    {"MiddleTenthZeroed",
     [](std::string& b) {
         std::fill(b.begin() + b.size() * 45 / 100, b.begin() + b.size() * 55 / 100, '\0');
     },
     Seen::byNumberReaders},
    {"LastThirdZeroed", [](std::string& b) { std::fill(b.end() - b.size() / 3, b.end(), '\0'); },
     Seen::byNumberReaders},
    {"OneBitFlippedInTheFirstPercent", [](std::string& b) { b[b.size() / 200] ^= 0x10; },
     Seen::bySearches},
    {"OneBitFlippedInTheHeader", [](std::string& b) { b[20] ^= 0x01; }, Seen::atStart},
    {"CutToHalf", [](std::string& b) { b.resize(b.size() / 2); }, Seen::atStart},
    {"CutTo100Bytes", [](std::string& b) { b.resize(100); }, Seen::atStart},
    {"Emptied", [](std::string& b) { b.clear(); }, Seen::atStart},
    {"RandomBytesOfTheSameSize", [](std::string& b) { b = randomBytes(b.size(), 7); },
     Seen::atStart},
};

// Every kind of command, each reading the cache its own way: the roots alone, one record's
// numbers, the index of a rare and of a common term, the numbers of most records, nothing
// beyond the counts.
const std::vector<std::vector<std::string>> EVERY_KIND_OF_COMMAND = {
    {"roots", "hap*"},
    {"synonyms", "happy"},
    {"synonyms", "--mark", "*ness", "happy"},
    {"reverse", "zymurgy"},
    {"reverse", "felicity"},
    {"reverse", "*e*"},
    {"info"},
};

void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

class CliDamagedCache : public testing::TestWithParam<Damage> {};

// 8,000 records hold some 26,700 numbers: seven blocks of the numbers and of the index each.
TEST_P(CliDamagedCache, AnswersAsWithoutItAndIsReplacedBySoundOne) {
    const Damage& damage = GetParam();
    const CacheScene scene(8000);
    ASSERT_EQ(runCli(scene.withData({"info"})).status, 0);
    const fs::path cache = scene.onlyCache();
    ASSERT_FALSE(cache.empty());
    const std::string sound = readFile(cache);
    std::string damaged = sound;
    damage.apply(damaged);

    bool replaced = false;
    for (const std::vector<std::string>& command : EVERY_KIND_OF_COMMAND) {
        SCOPED_TRACE(joined(command, " "));
        const bool searches = command[0] != "info";
        const bool meets =
            damage.seen == Seen::atStart || (damage.seen == Seen::bySearches && searches);
        const std::vector<std::string> args = scene.withData(command);
        const ProgramResult want = runCliWithoutCache(args);
        overwrite(cache, damaged);
        bool soundNow = false;
        for (int run = 1; run <= 2; ++run) {
            EXPECT_TRUE(sameAnswer(runCli(args), want)) << "run " << run << " on the damaged cache";
            EXPECT_EQ(folderNames(scene.folder()), std::vector{cache.filename().string()})
                << "after run " << run << ": the folder should hold the cache alone";
            const std::string left = readFile(cache);
            const bool soundAfter = cli_cache::sameCache(left, sound);
            EXPECT_TRUE(soundAfter || (!soundNow && cli_cache::sameCache(left, damaged)))
                << "after run " << run << " the cache is neither sound nor the damaged one "
                << (soundNow ? "(it was sound already)" : "left alone");
            EXPECT_TRUE(soundAfter || !meets) << "run " << run << " met the damage and left it";
            soundNow = soundAfter;
        }
        replaced = replaced || soundNow;
    }
    EXPECT_TRUE(replaced) << "no command met the damage and wrote a sound cache";
}

INSTANTIATE_TEST_SUITE_P(Damages, CliDamagedCache, testing::ValuesIn(DAMAGES),
                         [](const testing::TestParamInfo<Damage>& info) {
                             return std::string(info.param.name);
                         });

// The rest is POSIX: a read lease, which only Linux has, keeps a mapped cache whole (on
// Windows the open file keeps writers out), and a file-size limit is ulimit's.
#ifndef _WIN32

// quillarbor-cli started with its standard output a pipe that the test reads only when it
// chooses: until then the program stops at its first write beyond what the pipe holds, in
// the middle of its listing, with its cache still mapped.
class PipedRun {
  public:
    PipedRun(const std::vector<std::string>& args, const fs::path& errFile) {
        int ends[2] = {-1, -1};
        if (pipe2(ends, O_CLOEXEC) != 0) {
            return;
        }
        read_ = ends[0];
        std::vector<std::string> argv = {QUILLARBOR_CLI};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> pointers;
        for (std::string& arg : argv) {
            pointers.push_back(arg.data());
        }
        pointers.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        if (posix_spawn(&pid_, pointers[0], &actions, nullptr, pointers.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
    }

    ~PipedRun() {
        if (read_ >= 0) {
            close(read_);
        }
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    PipedRun(const PipedRun&) = delete;
    PipedRun& operator=(const PipedRun&) = delete;

    pid_t pid() const { return pid_; }

    // Waits, without reading, until the program has written something: it has loaded its
    // data and is listing. False when it ended without writing.
    bool waitForOutput() const {
        pollfd ready{read_, POLLIN, 0};
        return pid_ > 0 && poll(&ready, 1, -1) == 1 && (ready.revents & POLLIN) != 0;
    }

    // Everything the program writes, then how it ended: its exit status, or 128 and the
    // signal that ended it, as a shell tells it.
    std::pair<std::string, int> finish() {
        std::string out;
        char buffer[1 << 16];
        for (ssize_t got = 0; (got = read(read_, buffer, sizeof buffer)) != 0;) {
            if (got < 0 && errno != EINTR) {
                break;
            }
            out.append(buffer, static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
        }
        int wstatus = 0;
        waitpid(pid_, &wstatus, 0);
        pid_ = -1;
        return {out, WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus)};
    }

  private:
    int read_ = -1;
    pid_t pid_ = -1;
};

// Whether process pid holds a read lease on the file with number inode (/proc/locks).
bool holdsReadLease(pid_t pid, ino_t inode) {
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        // "1: LEASE  ACTIVE    READ 8639 fe:00:10952904 0 EOF"
        std::istringstream fields(line);
        std::string number, kind, state, mode, holder, file;
        fields >> number >> kind >> state >> mode >> holder >> file;
        if (kind == "LEASE" && mode == "READ" && holder == std::to_string(pid) &&
            file.substr(file.rfind(':') + 1) == std::to_string(inode)) {
            return true;
        }
    }
    return false;
}

// Whether this file system grants read leases at all (a test file of the folder's own).
bool leasesGranted(const fs::path& folder) {
    const fs::path probe = folder / "lease-probe";
    overwrite(probe, "x");
    const int fd = open(probe.c_str(), O_RDONLY | O_CLOEXEC);
    const bool granted = fd >= 0 && fcntl(fd, F_SETLEASE, F_RDLCK) == 0;
    if (fd >= 0) {
        close(fd);
    }
    fs::remove(probe);
    return granted;
}

// How another program cuts the cache short and writes garbage into it.
enum class Cut {
    OpenedTruncating,  // open(O_TRUNC), then garbage of the old size
    TruncatedByName,   // truncate(path, 0), then garbage of the old size
    RewrittenInPlace,  // garbage written over it, its size kept
};

void PrintTo(Cut cut, std::ostream* out) {
    *out << (cut == Cut::OpenedTruncating  ? "OpenedTruncating"
             : cut == Cut::TruncatedByName ? "TruncatedByName"
                                           : "RewrittenInPlace");
}

void cutAndRewrite(const fs::path& path, Cut cut, std::size_t size) {
    if (cut == Cut::TruncatedByName) {
        ASSERT_EQ(truncate(path.c_str(), 0), 0);
    }
    const int fd =
        open(path.c_str(), O_WRONLY | O_CLOEXEC | (cut == Cut::OpenedTruncating ? O_TRUNC : 0));
    ASSERT_GE(fd, 0);
    const std::string garbage = randomBytes(size, 11);
    EXPECT_EQ(write(fd, garbage.data(), garbage.size()), static_cast<ssize_t>(garbage.size()));
    close(fd);
}

class CliCacheCutWhileListing : public testing::TestWithParam<std::tuple<Cut, std::string>> {};

TEST_P(CliCacheCutWhileListing, ListsAsWithoutCacheAndEndsNormally) {
    const auto [cut, command] = GetParam();
    const CacheScene scene(40000);
    const std::vector<std::string> args = scene.withData({command, "*"});
    const ProgramResult want = runCliWithoutCache(args);
    ASSERT_EQ(want.status, 0);
    // Far more than a pipe and the program's own buffer hold, so that it is still listing.
    ASSERT_GT(want.out.size(), 256u * 1024);
    ASSERT_TRUE(sameAnswer(runCli(args), want)) << "the run that wrote the cache";
    const fs::path cache = scene.onlyCache();
    ASSERT_FALSE(cache.empty());
    if (!leasesGranted(scene.folder())) {
        GTEST_SKIP() << "this file system grants no leases; the program reads its cache instead";
    }
    struct stat info {};
    ASSERT_EQ(stat(cache.c_str(), &info), 0);

    PipedRun run(args, scene.dir.path() / "err");
    ASSERT_TRUE(run.waitForOutput()) << "the program wrote nothing";
    ASSERT_TRUE(holdsReadLease(run.pid(), info.st_ino))
        << "the listing program holds no read lease on its cache";
    cutAndRewrite(cache, cut, static_cast<std::size_t>(info.st_size));
    const auto [out, status] = run.finish();
    EXPECT_TRUE(sameAnswer({status, out, readFile(scene.dir.path() / "err")}, want));
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, CliCacheCutWhileListing,
    testing::Combine(testing::Values(Cut::OpenedTruncating, Cut::TruncatedByName,
                                     Cut::RewrittenInPlace),
                     testing::Values(std::string("roots"), std::string("reverse"))),
    [](const testing::TestParamInfo<std::tuple<Cut, std::string>>& info) {
        const Cut cut = std::get<0>(info.param);
        return std::string(cut == Cut::OpenedTruncating  ? "OpenedTruncating"
                           : cut == Cut::TruncatedByName ? "TruncatedByName"
                                                         : "RewrittenInPlace") +
               "_" + std::get<1>(info.param);
    });

// Runs quillarbor-cli with args under a file-size limit of kib KiB (ulimit -f).
ProgramResult runCliWithFileSizeLimit(int kib, const std::vector<std::string>& args) {
    std::vector<std::string> shell = {
        "-c", "ulimit -f " + std::to_string(kib) + " && exec \"$0\" \"$@\"", QUILLARBOR_CLI};
    shell.insert(shell.end(), args.begin(), args.end());
    return test_support::runProgram("/bin/bash", shell);
}

constexpr int LIMIT_KIB = 64;

// A command and the name of its row.
struct NamedCommand {
    const char* name;
    std::vector<std::string> command;
};

void PrintTo(const NamedCommand& row, std::ostream* out) {
    *out << row.name;
}

class CliCacheUnderFileSizeLimit : public testing::TestWithParam<NamedCommand> {};

// A cold start under the limit answers, and its cache, which the limit cuts short, is not
// there at all: neither whole nor as a temporary file.
TEST_P(CliCacheUnderFileSizeLimit, AnswersAndLeavesNoCacheFile) {
    const CacheScene scene(8000);
    const std::vector<std::string> args = scene.withData(GetParam().command);
    const ProgramResult want = runCliWithoutCache(args);
    EXPECT_TRUE(sameAnswer(runCliWithFileSizeLimit(LIMIT_KIB, args), want));
    EXPECT_EQ(folderNames(scene.folder()), std::vector<std::string>{});

    // The cache the limit kept out, written without it.
    ASSERT_TRUE(sameAnswer(runCli(args), want));
    const fs::path cache = scene.onlyCache();
    ASSERT_FALSE(cache.empty());
    EXPECT_GT(fs::file_size(cache), LIMIT_KIB * 1024u) << "the cache fits under the limit";
}

INSTANTIATE_TEST_SUITE_P(Commands, CliCacheUnderFileSizeLimit,
                         testing::Values(NamedCommand{"Roots", {"roots", "hap*"}},
                                         NamedCommand{"Synonyms", {"synonyms", "happy"}},
                                         NamedCommand{"Reverse", {"reverse", "zymurgy"}},
                                         NamedCommand{"NothingFound", {"roots", "qqq*"}}),
                         [](const testing::TestParamInfo<NamedCommand>& info) {
                             return std::string(info.param.name);
                         });

constexpr int BUILD_LIMIT_KIB = 16;

// What OUT is before a build that the file-size limit stops.
enum class OutBefore { Missing, File, LinkToFile };

void PrintTo(OutBefore out, std::ostream* os) {
    *os << (out == OutBefore::Missing ? "OutMissing"
            : out == OutBefore::File  ? "OutAFile"
                                      : "OutALinkToAFile");
}

class CliBuildUnderFileSizeLimit : public testing::TestWithParam<OutBefore> {};

TEST_P(CliBuildUnderFileSizeLimit, ReportsItAndLeavesOutAsItWas) {
    const ScratchDir dir;
    std::string text;
    for (const std::vector<std::string>& record : cli_cache::generatedRecords(8000)) {
        text += joined(record, ",") + "\n";
    }
    const std::string source = dir.write("words.txt", text);
    const fs::path old = dir.path() / "old.lzma";
    const std::string oldBytes = "an older term data file";
    fs::path out = dir.path() / "out.lzma";
    if (GetParam() != OutBefore::Missing) {
        overwrite(old, oldBytes);
        fs::permissions(old, fs::perms(0640));
    }
    if (GetParam() == OutBefore::File) {
        out = old;
    } else if (GetParam() == OutBefore::LinkToFile) {
        fs::create_symlink(old, out);
    }
    const std::vector<std::string> before = folderNames(dir.path());

    const ProgramResult limited =
        runCliWithFileSizeLimit(BUILD_LIMIT_KIB, {"build", source, out.string()});
    EXPECT_EQ(limited.status, 2);
    EXPECT_EQ(limited.out, "");
    EXPECT_EQ(limited.err, "quillarbor-cli: cannot write '" + out.string() + "': File too large\n");
    EXPECT_EQ(folderNames(dir.path()), before) << "a temporary file was left, or OUT made";
    if (GetParam() != OutBefore::Missing) {
        EXPECT_EQ(readFile(old), oldBytes);
        EXPECT_EQ(fs::status(old).permissions(), fs::perms(0640));
        EXPECT_EQ(fs::is_symlink(out), GetParam() == OutBefore::LinkToFile);
    }

    // The same build without the limit writes more than the limit lets through.
    const fs::path whole = dir.path() / "whole.lzma";
    ASSERT_EQ(runCli({"build", source, whole.string()}).status, 0);
    EXPECT_GT(fs::file_size(whole), BUILD_LIMIT_KIB * 1024u) << "OUT fits under the limit";
}

INSTANTIATE_TEST_SUITE_P(Outs, CliBuildUnderFileSizeLimit,
                         testing::Values(OutBefore::Missing, OutBefore::File,
                                         OutBefore::LinkToFile),
                         [](const testing::TestParamInfo<OutBefore>& info) {
                             return testing::PrintToString(info.param);
                         });

#endif  // _WIN32

}  // namespace
