// quillarbor-cli and its cache folder: a folder that is no folder costs the cache and nothing
// else; the folder keeps the caches used last, its stale temporary files go and every other
// file stays; a cache or folder that another user owns or may write is never trusted.
//
// POSIX only: these are the modes, owners, FIFOs and access times of a POSIX file system (on
// Windows the cache lies in the user's own profile).
#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "cli_cache_support.h"
#include "run_program.h"
#include "scratch_dir.h"
#include "term_cache.h"

namespace {

namespace fs = std::filesystem;

using cli_cache::cacheNames;
using cli_cache::CacheScene;
using cli_cache::folderNames;
using cli_cache::runCli;
using cli_cache::runCliWithoutCache;
using cli_cache::sameAnswer;
using test_support::ProgramResult;
using test_support::readFile;

constexpr uid_t NOBODY = 65534;

bool isRoot() {
    return geteuid() == 0;
}

// Searches that answer, and one that finds nothing (exit status 1).
const std::vector<std::vector<std::string>> SEARCHES = {
    {"roots", "hap*"},
    {"synonyms", "happy"},
    {"reverse", "zymurgy"},
    {"roots", "qqq*"},
};

// What stands where the cache folder should be.
struct FolderStandIn {
    const char* name;
    void (*make)(const fs::path& folder);  // makes it at folder, whose parent exists
    bool isFolder;  // a folder, which must stay empty when this user may not write into it
};

// What lies at path, without following a link: its kind, and a file's bytes or a link's
// target and whether that exists.
std::string describeNode(const fs::path& path) {
    const fs::file_status status = fs::symlink_status(path);
    switch (status.type()) {
        case fs::file_type::regular:
            return "file: " + readFile(path);
        case fs::file_type::fifo:
            return "fifo";
        case fs::file_type::symlink:
            return "link to " + fs::read_symlink(path).string() +
                   (fs::exists(path) ? "" : " (nothing there)");
        case fs::file_type::directory:
            return "folder";
        case fs::file_type::not_found:
            return "nothing";
        default:
            return "something else";
    }
}

const FolderStandIn STAND_INS[] = {
    {"RegularFile", [](const fs::path& folder) { cli_cache::overwrite(folder, "not a folder"); },
     false},
    {"Fifo", [](const fs::path& folder) { ASSERT_EQ(mkfifo(folder.c_str(), 0600), 0); }, false},
    {"DanglingLink",
     [](const fs::path& folder) { fs::create_symlink(folder.parent_path() / "gone", folder); },
     false},
    // The base folder itself a file: the cache folder cannot be made in it.
    {"BaseIsAFile",
     [](const fs::path& folder) {
         fs::remove_all(folder.parent_path());
         cli_cache::overwrite(folder.parent_path(), "not a folder");
     },
     false},
    // Root may write into it all the same; then only the answers are checked.
    {"ReadOnlyFolder",
     [](const fs::path& folder) {
         fs::create_directory(folder);
         fs::permissions(folder, fs::perms(0500));
     },
     true},
};

void PrintTo(const FolderStandIn& standIn, std::ostream* out) {
    *out << standIn.name;
}

class CliCacheFolderStandIn : public testing::TestWithParam<FolderStandIn> {};

TEST_P(CliCacheFolderStandIn, AnswersAsWithoutCacheSilently) {
    const CacheScene scene(3000);
    fs::create_directories(scene.home());
    GetParam().make(scene.folder());
    const auto nodes = [&scene] {
        return describeNode(scene.home()) + "; " + describeNode(scene.folder());
    };
    const std::string before = nodes();
    for (const std::vector<std::string>& search : SEARCHES) {
        SCOPED_TRACE(cli_cache::joined(search, " "));
        const std::vector<std::string> args = scene.withData(search);
        EXPECT_TRUE(sameAnswer(runCli(args), runCliWithoutCache(args)));
        EXPECT_EQ(nodes(), before);
        if (GetParam().isFolder && !isRoot()) {
            EXPECT_EQ(folderNames(scene.folder()), std::vector<std::string>{});
        }
    }
    if (GetParam().isFolder) {
        fs::permissions(scene.folder(), fs::perms::owner_all);
    }
}

INSTANTIATE_TEST_SUITE_P(StandIns, CliCacheFolderStandIn, testing::ValuesIn(STAND_INS),
                         [](const testing::TestParamInfo<FolderStandIn>& info) {
                             return std::string(info.param.name);
                         });

// Sets the file's access time (the cache's last use) hours before now, its other times kept.
void setUsedHoursAgo(const fs::path& path, int hours) {
    const timespec times[2] = {{std::time(nullptr) - hours * 3600, 0}, {0, UTIME_OMIT}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << std::strerror(errno);
}

// Sets the file's modification time hours before now.
void setModifiedHoursAgo(const fs::path& path, int hours) {
    const timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - hours * 3600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << std::strerror(errno);
}

// Nine data files used one after another leave the caches of the eight used last: using one
// again counts, the order in which they were made does not.
TEST(CliCacheFolder, KeepsTheEightCachesUsedLast) {
    const CacheScene scene(200);
    const test_support::ScratchDir files;
    std::vector<std::string> data;
    std::vector<std::string> cacheOf;
    for (int k = 0; k < 9; ++k) {
        data.push_back(cli_cache::writeGeneratedTermFile(files, 200 + k,
                                                         "data" + std::to_string(k) + ".lzma"));
    }
    const auto use = [&](int k) {
        const std::vector<std::string> args = {"--data", data[k], "roots", "hap*"};
        EXPECT_TRUE(sameAnswer(runCli(args), runCliWithoutCache(args))) << "data file " << k;
    };
    for (int k = 0; k < 8; ++k) {
        const std::vector<std::string> before = cacheNames(scene.folder());
        use(k);
        const std::vector<std::string> after = cacheNames(scene.folder());
        ASSERT_EQ(after.size(), before.size() + 1) << "data file " << k << " got no cache";
        for (const std::string& name : after) {
            if (std::find(before.begin(), before.end(), name) == before.end()) {
                cacheOf.push_back(name);
            }
        }
        // Data file 0 used longest ago, then 1, ...
        setUsedHoursAgo(scene.folder() / cacheOf[k], 20 - k);
    }
    // Used again, data file 0's cache is the most recently used; 1's is now the oldest.
    use(0);
    use(8);
    std::vector<std::string> kept = cacheNames(scene.folder());
    EXPECT_EQ(kept.size(), 8u);
    EXPECT_EQ(std::count(kept.begin(), kept.end(), cacheOf[1]), 0)
        << "the least recently used cache is still there";
    EXPECT_EQ(std::count(kept.begin(), kept.end(), cacheOf[0]), 1)
        << "the cache used again was removed";

    // Data file 1 again: its cache comes back, and 2's, the oldest now, goes.
    use(1);
    kept = cacheNames(scene.folder());
    EXPECT_EQ(kept.size(), 8u);
    EXPECT_EQ(std::count(kept.begin(), kept.end(), cacheOf[1]), 1);
    EXPECT_EQ(std::count(kept.begin(), kept.end(), cacheOf[2]), 0);
}

// A file that lies in the cache folder before a cache is written there.
struct FolderFile {
    const char* name;
    int hoursOld;  // its modification time
    bool stays;
};

// A write sweeps only temporary caches (the cache's name, '.', six characters) older than an
// hour.
TEST(CliCacheFolder, WritingSweepsStaleTemporariesAndLeavesOtherFiles) {
    const FolderFile FILES[] = {
        {"termdata-0123456789abcdef.cache.ABCDEF", 2, false},  // stale temporary
        {"termdata-0123456789abcdef.cache.GHIJKL", 0, true},   // one being written
        {"notes.txt", 2, true},
        {"termdata-0123456789abcdef.cache.old", 2, true},  // not a temporary's name
    };
    const CacheScene scene(200);
    fs::create_directories(scene.folder());
    std::vector<std::string> staying;
    for (const FolderFile& file : FILES) {
        cli_cache::overwrite(scene.folder() / file.name, "left by someone");
        if (file.hoursOld > 0) {
            setModifiedHoursAgo(scene.folder() / file.name, file.hoursOld);
        }
        if (file.stays) {
            staying.push_back(file.name);
        }
    }
    const std::vector<std::string> args = scene.withData({"roots", "hap*"});
    EXPECT_TRUE(sameAnswer(runCli(args), runCliWithoutCache(args)));
    const std::vector<std::string> caches = cacheNames(scene.folder());
    ASSERT_EQ(caches.size(), 1u);
    staying.push_back(caches[0]);
    std::sort(staying.begin(), staying.end());
    EXPECT_EQ(folderNames(scene.folder()), staying);
}

// Which trust a cache or its folder lacks.
struct Distrust {
    const char* name;
    bool rootOnly;  // giving a file away takes root
    void (*apply)(const fs::path& folder, const fs::path& cache);
    bool folderRefused;  // then no cache is read or written there; else the cache is replaced
};

const Distrust DISTRUSTS[] = {
    {"CacheOfAnotherUser", true,
     [](const fs::path&, const fs::path& cache) {
         ASSERT_EQ(chown(cache.c_str(), NOBODY, NOBODY), 0) << std::strerror(errno);
     },
     false},
    {"CacheGroupWritable", false,
     [](const fs::path&, const fs::path& cache) { fs::permissions(cache, fs::perms(0620)); },
     false},
    {"CacheWritableByOthers", false,
     [](const fs::path&, const fs::path& cache) { fs::permissions(cache, fs::perms(0602)); },
     false},
    {"FolderOfAnotherUser", true,
     [](const fs::path& folder, const fs::path&) {
         ASSERT_EQ(chown(folder.c_str(), NOBODY, NOBODY), 0) << std::strerror(errno);
     },
     true},
    {"FolderGroupWritable", false,
     [](const fs::path& folder, const fs::path&) { fs::permissions(folder, fs::perms(0770)); },
     true},
    {"FolderWritableByOthers", false,
     [](const fs::path& folder, const fs::path&) { fs::permissions(folder, fs::perms(0703)); },
     true},
};

// The sound cache with the root "happy" renamed "merry" and its hashes made to fit: a cache
// that passes every check, and answers differently.
std::string forgedCache(std::string bytes) {
    const std::string from("\0happy\0", 7);
    const std::size_t at = bytes.find(from);
    if (at == std::string::npos) {
        return "";
    }
    bytes.replace(at, from.size(), std::string("\0merry\0", 7));
    return termdb::resealTermCache(bytes) ? bytes : "";
}

// Puts bytes at path as a new file of this user's, mode 0600.
void plant(const fs::path& path, const std::string& bytes) {
    fs::remove(path);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fd);
}

void PrintTo(const Distrust& distrust, std::ostream* out) {
    *out << distrust.name;
}

class CliCacheDistrust : public testing::TestWithParam<Distrust> {};

TEST_P(CliCacheDistrust, IsNeitherUsedNorLeftInUse) {
    const Distrust& distrust = GetParam();
    if (distrust.rootOnly && !isRoot()) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    const CacheScene scene(3000);
    ASSERT_EQ(runCli(scene.withData({"info"})).status, 0);
    const fs::path cache = scene.onlyCache();
    ASSERT_FALSE(cache.empty());
    const std::string sound = readFile(cache);
    const std::string forged = forgedCache(sound);
    ASSERT_NE(forged, "");
    const std::vector<std::string> roots = {"roots", "hap*"};
    const ProgramResult trueRoots = runCliWithoutCache(scene.withData(roots));

    // Trusted, the forgery answers differently: an answer as without the cache tells that
    // it was not used.
    plant(cache, forged);
    ASSERT_FALSE(sameAnswer(runCli(scene.withData(roots)), trueRoots));

    for (const std::vector<std::string>& search :
         {roots, std::vector<std::string>{"synonyms", "happy"},
          std::vector<std::string>{"synonyms", "merry"}}) {
        SCOPED_TRACE(cli_cache::joined(search, " "));
        const std::vector<std::string> args = scene.withData(search);
        fs::permissions(scene.folder(), fs::perms(0700));
        ASSERT_EQ(chown(scene.folder().c_str(), geteuid(), getegid()), 0);
        plant(cache, forged);
        distrust.apply(scene.folder(), cache);
        struct stat planted {};
        ASSERT_EQ(stat(cache.c_str(), &planted), 0);

        EXPECT_TRUE(sameAnswer(runCli(args), runCliWithoutCache(args)));
        EXPECT_EQ(folderNames(scene.folder()), std::vector{cache.filename().string()});
        struct stat left {};
        ASSERT_EQ(stat(cache.c_str(), &left), 0);
        if (distrust.folderRefused) {
            EXPECT_EQ(left.st_ino, planted.st_ino) << "the cache was replaced";
            EXPECT_EQ(left.st_mode, planted.st_mode);
            EXPECT_EQ(left.st_uid, planted.st_uid);
            EXPECT_EQ(readFile(cache), forged) << "the cache was written";
        } else {
            EXPECT_NE(left.st_ino, planted.st_ino) << "the distrusted cache is still there";
            EXPECT_EQ(left.st_mode & 07777, 0600u);
            EXPECT_EQ(left.st_uid, geteuid());
            EXPECT_TRUE(cli_cache::sameCache(readFile(cache), sound))
                << "its replacement is not the sound cache";
        }
    }
    fs::permissions(scene.folder(), fs::perms(0700));
}

INSTANTIATE_TEST_SUITE_P(Distrusts, CliCacheDistrust, testing::ValuesIn(DISTRUSTS),
                         [](const testing::TestParamInfo<Distrust>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

#endif  // _WIN32
