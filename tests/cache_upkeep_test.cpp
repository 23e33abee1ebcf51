// The cache folder's upkeep: after a cache is written, the caches beyond the eight used last
// go, the one just written never among them; temporary files left for more than an hour go;
// every other file, and any folder, stays.
#include "cache_upkeep.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using test_support::ScratchDir;

// Times in these tests are nanosecond counts. This product still fits an int; the larger units
// below are computed in 64 bits, which they need.
constexpr std::int64_t SECOND = 1000 * 1000 * 1000;
constexpr std::int64_t MINUTE = 60 * SECOND;
constexpr std::int64_t HOUR = 60 * MINUTE;
constexpr std::int64_t DAY = 24 * HOUR;
// The moment the folder is tidied, as its caller tells it.
constexpr std::int64_t NOW = std::int64_t{1'900'000'000} * SECOND;

// The name of cache i, as the program names caches.
std::string cache(int i) {
    // The longest name made here is 31 characters and a NUL: 9 for "termdata-", 16 hex digits and
    // 6 for ".cache". So cache(8) is termdata-000000003a5f0008.cache.
    char name[40];
    std::snprintf(name, sizeof name, "termdata-%016x.cache", 0x3a5f0000 + i);
    return name;
}

// A cache's name, a dot and a tail of six characters. The rows for other names use a
// seven-character tail and a '-' in place of the dot as near misses.
std::string temporary(int i, const char* tail = "a1B2c3") {
    return cache(i) + "." + tail;
}

enum class Kind { file, folder, link, anotherUsersFile };

struct Entry {
    std::string name;
    std::int64_t usedAgo;      // the access time, before NOW
    std::int64_t modifiedAgo;  // the modification time, before NOW
    Kind kind = Kind::file;
};

// One row: kept is passed as the cache just written, and removed must name exactly the entries
// that go. The name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
struct TidyCase {
    const char* name;
    std::string kept;
    std::vector<Entry> entries;
    std::set<std::string> removed;
};

// Caches first to first + count - 1, cache first used longest ago; each modified at another
// time, so that only the last use can order them.
std::vector<Entry> caches(int first, int count) {
    std::vector<Entry> entries;
    for (int i = first; i < first + count; ++i) {
        // The two ages run in opposite directions. In caches(0, 9), cache(0) was used 1 hour ago
        // and modified 9 days ago, cache(8) used 9 hours ago and modified 1 day ago. Ordering by
        // modification would therefore pick another victim than cache(8).
        entries.push_back({cache(i), (i + 1) * HOUR, (count - i) * DAY});
    }
    return entries;
}

std::vector<Entry> operator+(std::vector<Entry> a, const std::vector<Entry>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// NOW lies far beyond the largest age used, so t stays positive and the remainder is a valid
// nanosecond field. An age of HOUR - SECOND gives 1899996401 s and 0 ns.
timespec at(std::int64_t ago) {
    const std::int64_t t = NOW - ago;
    return {static_cast<time_t>(t / SECOND), static_cast<long>(t % SECOND)};
}

class TidyCacheFolder : public testing::TestWithParam<TidyCase> {};

TEST_P(TidyCacheFolder, RemovesOnlyWhatItShould) {
    const TidyCase& c = GetParam();
    const bool foreign = std::any_of(c.entries.begin(), c.entries.end(), [](const Entry& e) {
        return e.kind == Kind::anotherUsersFile;
    });
    if (foreign && geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another user";
    }
    const ScratchDir dir;
    for (const Entry& e : c.entries) {
        const fs::path path = dir.path() / e.name;
        switch (e.kind) {
            case Kind::file:
            case Kind::anotherUsersFile:
                dir.write(e.name, "bytes");
                break;
            case Kind::folder:
                fs::create_directory(path);
                break;
            case Kind::link:
                // Nothing named "elsewhere" is created, so the link dangles, and the steps below
                // must look at the link itself.
                fs::create_symlink(dir.path() / "elsewhere", path);
                break;
        }
        if (e.kind == Kind::anotherUsersFile) {
            ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
        }
        // utimensat takes the access time first, then the modification time. The stamps come last
        // because creating and writing the entry set its times too.
        const timespec times[2] = {at(e.usedAgo), at(e.modifiedAgo)};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << e.name;
    }
    // The folder is judged against the fixed NOW, so the ages do not depend on the clock.
    termdb::tidyCacheFolder(dir.path().string(), c.kept, NOW);
    std::set<std::string> removed;
    for (const Entry& e : c.entries) {
        std::error_code error;
        // Following links would report the dangling one as not found and count it as removed. An
        // error other than absence gives another type and does not count.
        if (fs::symlink_status(dir.path() / e.name, error).type() == fs::file_type::not_found) {
            removed.insert(e.name);
        }
    }
    EXPECT_EQ(removed, c.removed);
}

// Eight caches fill the limit, so in the rows that add other entries to them, one wrongly counted
// would push something out. In TheOneJustWrittenStays the kept cache(10) takes one of the eight
// places, leaving seven for cache(0) to cache(6). The temporaries one second either side of an
// hour have access times that point the other way, which shows that modification decides their
// age.
INSTANTIATE_TEST_SUITE_P(
    Upkeep, TidyCacheFolder,
    testing::Values(
        TidyCase{"EightCachesAllStay", cache(0), caches(0, 8), {}},
        TidyCase{"NineCachesTheLeastRecentlyUsedGoes", cache(0), caches(0, 9), {cache(8)}},
        TidyCase{"ElevenCachesTheThreeUsedLongestAgoGo",
                 cache(4),
                 caches(0, 11),
                 {cache(8), cache(9), cache(10)}},
        // Used longest ago of all, and still it stays: it was written just now.
        TidyCase{
            "TheOneJustWrittenStays", cache(10), caches(0, 11), {cache(7), cache(8), cache(9)}},
        TidyCase{"StaleTemporariesGoAndFreshOnesStay",
                 cache(0),
                 caches(0, 1) + std::vector<Entry>{{temporary(1), 0, HOUR + SECOND},
                                                   {temporary(2, "XyZ_09"), 0, 30 * DAY},
                                                   {temporary(3), 30 * DAY, HOUR - SECOND},
                                                   {temporary(4), 30 * DAY, 0}},
                 {temporary(1), temporary(2, "XyZ_09")}},
        TidyCase{"TemporariesAreNoCachesToCount",
                 cache(0),
                 caches(0, 8) + std::vector<Entry>{{temporary(8), 0, 0}, {temporary(9), 0, 0}},
                 {}},
        TidyCase{"OtherNamesAreLeftAlone",
                 cache(0),
                 caches(0, 8) +
                     std::vector<Entry>{
                         {"notes.txt", 30 * DAY, 30 * DAY},
                         {"moby-thesaurus-words.txt", 30 * DAY, 30 * DAY},
                         {"termdata-000000003A5F00FF.cache", 30 * DAY, 30 * DAY},
                         {"termdata-3a5f00ff.cache", 30 * DAY, 30 * DAY},
                         {"termdata-000000003a5f00ff.cachex", 30 * DAY, 30 * DAY},
                         {"termdata-000000003a5f00ff.cache.bak", 30 * DAY, 30 * DAY},
                         {cache(30) + ".abcdefg", 30 * DAY, 30 * DAY},
                         {cache(31) + "-abcdef", 30 * DAY, 30 * DAY},
                         {"xtermdata-000000003a5f00ff.cache", 30 * DAY, 30 * DAY},
                     },
                 {}},
        TidyCase{
            "FoldersAndLinksNamedLikeCachesStay",
            cache(0),
            caches(0, 8) + std::vector<Entry>{{cache(40), 30 * DAY, 30 * DAY, Kind::folder},
                                              {cache(41), 30 * DAY, 30 * DAY, Kind::link},
                                              {temporary(42), 30 * DAY, 30 * DAY, Kind::folder}},
            {}},
        TidyCase{
            "AnotherUsersCacheIsNeitherCountedNorRemoved",
            cache(0),
            caches(0, 8) +
                std::vector<Entry>{{cache(50), 30 * DAY, 30 * DAY, Kind::anotherUsersFile},
                                   {temporary(51), 30 * DAY, 30 * DAY, Kind::anotherUsersFile}},
            {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
