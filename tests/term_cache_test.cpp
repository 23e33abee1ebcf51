// The cache of the decoded tables: a second load maps it, a damaged one of any kind is
// passed over with the same results as a decode and then replaced, and no folder, a
// changed data file or the switch that turns it off never changes what a load gives.
#include "term_cache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "cache_home.h"
#include "scoped_env.h"
#include "scratch_dir.h"
#include "synonym_list.h"
#include "term_data.h"
#include "term_file.h"

namespace {

namespace fs = std::filesystem;
using termdb::CacheHeader;
using test_support::CACHE_HOME;
using test_support::CACHE_SUBFOLDER;
using test_support::ScratchDir;
using test_support::TermDataPtr;

using test_support::ScopedEnv;

// Five records with the roots big, large, happy, glad and huge, numbered 0 to 4 in that order. The
// word big stands in records 0, 1 and 4, so a search for it must skip 2 and 3. Tests below rely on
// this order and on the text's exact length, so a changed word here has to be matched there.
const std::string TEXT = test_support::termText({{"big", "large", "huge", "great"},
                                                 {"large", "big", "ample"},
                                                 {"happy", "glad", "felicitous"},
                                                 {"glad", "happy"},
                                                 {"huge", "vast", "big"}},
                                                {"unused"});

// Everything a load shows: terms, roots, each record's synonyms, and a reverse search.
struct Seen {
    // Held as std::string copies, not pointers into the tables, because load() gives up the tables
    // before its caller compares two results.
    std::vector<std::string> terms;
    std::vector<std::string> roots;
    std::vector<std::vector<std::string>> synonyms;
    // Record numbers listed for the pattern "big"; stays empty when the search finds no term.
    std::vector<std::int32_t> reverseBig;
    std::vector<std::int32_t> reverseAll;
    // Has no initial value, so a Seen may be compared only after seenIn has filled it.
    std::int32_t textLength;

    // Compares the members' contents in turn, so a decoded and a mapped load are equal although
    // their tables lie at different addresses.
    bool operator==(const Seen&) const = default;
};

// Takes the data by non-const reference because the two searches at the end change its marks and
// its list of shown roots. The terms, roots and synonyms are copied out before that.
Seen seenIn(termdb::TermData& data) {
    Seen seen;
    seen.terms.assign(data.terms, data.terms + data.termCount);
    // The root table is closed by a null pointer, so this walk also shows that the table ends
    // where it should; with no records the first entry is already null.
    for (const char* const* root = data.roots; *root != nullptr; ++root) {
        seen.roots.emplace_back(*root);
    }
    termdb::SynonymList list;
    for (std::int32_t i = 0; i < data.recordCount; ++i) {
        list.addSynonyms(data, i);
        seen.synonyms.emplace_back(list.synonyms, list.synonyms + list.synonymCount);
    }
    // collectMarkedRoots turns the marks just set into shownRoots and shownCount. The result has
    // to be copied before the next search, which fills the same list again.
    if (data.markMatchingTerms("big")) {
        data.collectMarkedRoots();
        seen.reverseBig.assign(data.shownRoots, data.shownRoots + data.shownCount);
    }
    if (data.markMatchingTerms("*")) {
        data.collectMarkedRoots();
        seen.reverseAll.assign(data.shownRoots, data.shownRoots + data.shownCount);
    }
    seen.textLength = data.textLength;
    return seen;
}

// A data file and a cache folder of the test's own.
class CacheTest : public testing::Test {
  protected:
    // cacheHome_ is built from dir_.path(), so dir_ must be declared before it. The variable is
    // set before any test body runs, which keeps each test's cache in its own scratch folder.
    CacheTest() : cacheHome_(CACHE_HOME, (dir_.path() / "cache").string()) {
        dataFile_ = test_support::writeTermFile(dir_, TEXT);
    }

    // Loads the data file; fromCache says whether the tables came from a mapped cache.
    Seen load(bool* fromCache = nullptr) {
        TermDataPtr data(new termdb::TermData{});
        EXPECT_TRUE(termdb::loadTermDataFrom(*data, dataFile_.c_str())) << data->errorText;
        // A non-null mapping is the sign of a load answered from a cache file; after a decode it
        // is null.
        if (fromCache != nullptr) {
            *fromCache = data->storage.mapping != nullptr;
        }
        // seenIn copies what it needs while data is still alive; the tables go when this function
        // returns.
        return seenIn(*data);
    }

    // Gives an empty list when the folder does not exist. Directory order is unspecified, so
    // taking element 0 is meaningful only while the folder holds a single file.
    std::vector<fs::path> cacheFiles() const {
        std::vector<fs::path> files;
        const fs::path folder = dir_.path() / "cache" / CACHE_SUBFOLDER;
        if (fs::is_directory(folder)) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                files.push_back(entry.path());
            }
        }
        return files;
    }

    // Members are destroyed in reverse order, so the environment setting goes before the scratch
    // folder it points into.
    ScratchDir dir_;
    ScopedEnv cacheHome_;
    std::string dataFile_;
};

TEST_F(CacheTest, SecondLoadMapsTheCacheAndShowsTheSame) {
    // Starts as the opposite of what the first load should report, so the check fails if load()
    // leaves it untouched.
    bool fromCache = true;
    const Seen decoded = load(&fromCache);
    EXPECT_FALSE(fromCache);
    ASSERT_EQ(cacheFiles().size(), 1u);
    // rfind with position 0 can match only at the start of the name, so this is a prefix test.
    EXPECT_EQ(cacheFiles()[0].filename().string().rfind("termdata-", 0), 0u);
    const Seen cached = load(&fromCache);
    EXPECT_TRUE(fromCache);
    EXPECT_EQ(cached, decoded);
    // big is the root of record 0 and a synonym in record 1 (large) and record 4 (huge).
    EXPECT_EQ(decoded.reverseBig, (std::vector<std::int32_t>{0, 1, 4}));
}

TEST_F(CacheTest, TurnedOffNeitherReadsNorWrites) {
    const Seen decoded = load();
    const ScopedEnv off("QUILLARBOR_NO_CACHE", "1");
    // The first load ran with the cache on and left a file. Clearing the folder here means that
    // the empty listing at the end speaks for the second load alone.
    fs::remove_all(dir_.path() / "cache");
    bool fromCache = true;
    EXPECT_EQ(load(&fromCache), decoded);
    EXPECT_FALSE(fromCache);
    EXPECT_TRUE(cacheFiles().empty());
}

// The window's load runs its meanwhile (readying the display) beside a decode only: a cache
// opens too soon for it to overlap anything, and would only wait for it.
TEST_F(CacheTest, WindowLoadRunsMeanwhileBesideADecodeOnly) {
    // Static, because a lambda that converts to a plain function pointer cannot capture a local.
    // It keeps its value between runs in one process, hence the reset on the next line.
    static int readied;
    readied = 0;
    void (*const meanwhile)() = [] { ++readied; };
    TermDataPtr decoded(new termdb::TermData{});
    termdb::loadTermData(*decoded, dataFile_.c_str(), meanwhile);
    EXPECT_EQ(readied, 1);
    EXPECT_EQ(decoded->storage.mapping, nullptr);
    TermDataPtr cached(new termdb::TermData{});
    termdb::loadTermData(*cached, dataFile_.c_str(), meanwhile);
    // Still 1 from the decode above: the load that maps the cache must not call meanwhile again.
    EXPECT_EQ(readied, 1);
    EXPECT_NE(cached->storage.mapping, nullptr);
    EXPECT_EQ(seenIn(*cached), seenIn(*decoded));
}

TEST_F(CacheTest, AFolderThatCannotBeMadeOnlyMeansNoCache) {
    // A file where the cache folder would go.
    const ScopedEnv home(CACHE_HOME, dir_.write("not-a-folder", "x"));
    bool fromCache = true;
    const Seen first = load(&fromCache);
    EXPECT_FALSE(fromCache);
    // With nowhere to store a cache, the second load has to decode again and still show the same.
    EXPECT_EQ(load(&fromCache), first);
    EXPECT_FALSE(fromCache);
}

TEST_F(CacheTest, AChangedDataFileIsNeverAnsweredFromTheOldCache) {
    // The first load writes the cache and the second maps it, so a working cache of the old
    // content exists before the file changes.
    load();
    load();
    // The same name, size and time, other content.
    const std::string other = test_support::termText({{"bug", "lurge", "hoge", "grest"},
                                                      {"lurge", "bug", "ampll"},
                                                      {"heppy", "glid", "falicitous"},
                                                      {"glid", "heppy"},
                                                      {"hoge", "vist", "bug"}},
                                                     {"unusad"});
    // Guards the premise of the test: if the sizes differed, a size check alone could tell the two
    // files apart.
    ASSERT_EQ(other.size(), TEXT.size());
    const auto time = fs::last_write_time(dataFile_);
    test_support::writeTermFile(dir_, other);
    // Rewriting the file moved its time forward; putting the old time back leaves the content as
    // the one difference a load can notice.
    fs::last_write_time(dataFile_, time);
    bool fromCache = true;
    const Seen changed = load(&fromCache);
    EXPECT_FALSE(fromCache);
    EXPECT_EQ(changed.roots[0], "bug");
    // The new content got a cache file of its own name, and the old one stayed beside it.
    EXPECT_EQ(cacheFiles().size(), 2u);
}

TEST_F(CacheTest, TheCacheOfAnotherDataFileUnderThisNameIsRefused) {
    load();
    // Taken while the folder holds one file, so this is surely the cache of the fixture's data
    // file.
    const fs::path mine = cacheFiles()[0];
    // Another thesaurus's cache, renamed to this one's name.
    ScratchDir otherDir;
    const std::string otherFile = test_support::writeTermFile(
        otherDir, test_support::termText({{"cold", "chilly"}, {"warm", "tepid"}}));
    {
        TermDataPtr other(new termdb::TermData{});
        ASSERT_TRUE(termdb::loadTermDataFrom(*other, otherFile.c_str()));
    }
    // cacheFiles() returns a finished list, so renaming inside the loop does not disturb a
    // directory walk. The rename puts the other cache in place of mine.
    for (const fs::path& file : cacheFiles()) {
        if (file != mine) {
            fs::rename(file, mine);
        }
    }
    bool fromCache = true;
    // The other cache is well formed and would give "cold" as the first root; "big" shows that the
    // fixture's own file was decoded.
    EXPECT_EQ(load(&fromCache).roots[0], "big");
    EXPECT_FALSE(fromCache);
}

// One kind of damage done to the cache file's bytes.
struct Damage {
    // Becomes the last part of the test's name, so it must be unique in its list and made of
    // letters, digits or underscores.
    const char* name;
    std::function<void(std::string&)> apply;
    bool reseal;  // recompute the checksum, so that the check behind it is the one reached
};

// T sets how many bytes are written and must have the width of the stored field. Calls that pass a
// plain int literal therefore name T. The offset is not checked against the size of bytes.
template <typename T>
void setField(std::string& bytes, std::size_t offset, T value) {
    // memcpy works at any offset, aligned or not, which a cast to T* would not.
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}
// The counterpart of setField: copies sizeof(T) bytes out, and needs that many to exist from
// offset on.
template <typename T>
T field(const std::string& bytes, std::size_t offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// The offset of table entry i in the int32 tables after the text (record starts first).
std::size_t tableEntry(const std::string& bytes, std::size_t i) {
    // The length is read from the bytes themselves, so this must be called while the header is
    // whole.
    const auto textLength = field<std::int32_t>(bytes, offsetof(CacheHeader, textLength));
    // The header, the text and two more bytes are rounded up to a multiple of 8, where the tables
    // start. If header and text take 100 bytes, (100 + 2 + 7) / 8 * 8 gives 104, and entry 1 lies
    // at 108.
    return (sizeof(CacheHeader) + static_cast<std::size_t>(textLength) + 2 + 7) / 8 * 8 + 4 * i;
}

class DamagedCache : public CacheTest, public testing::WithParamInterface<Damage> {};

// Writes a good cache, damages it on disk and loads twice: the first load must decode and store a
// new cache, the second must map that one.
TEST_P(DamagedCache, IsPassedOverAndReplaced) {
    const Seen decoded = load();
    ASSERT_EQ(cacheFiles().size(), 1u);
    const fs::path cache = cacheFiles()[0];
    std::string bytes = test_support::readFile(cache);
    GetParam().apply(bytes);
    // Without this step a stale checksum could hide whether the later checks work. Cases that
    // change the size or test the checksum itself leave it out.
    if (GetParam().reseal) {
        ASSERT_TRUE(termdb::resealTermCache(bytes));
    }
    {
        // Mode "wb" cuts the old file to nothing first, so a shortened cache keeps no tail of the
        // good one. The file is closed before the load opens it.
        std::FILE* out = std::fopen(cache.string().c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
    bool fromCache = true;
    EXPECT_EQ(load(&fromCache), decoded);
    EXPECT_FALSE(fromCache) << "the damaged cache was used";
    EXPECT_EQ(load(&fromCache), decoded);
    EXPECT_TRUE(fromCache) << "the damaged cache was not replaced";
    EXPECT_EQ(cacheFiles().size(), 1u) << "a temporary file was left behind";
}

// The tables' order, as the offsets below use it: record starts (records + 1 entries), roots,
// number starts (records + 1), term starts, term letters. With 5 records the roots begin at entry
// 6, the number starts at 11 and the term starts at 17.
INSTANTIATE_TEST_SUITE_P(
    Cache, DamagedCache,
    testing::Values(
        Damage{"Empty", [](std::string& b) { b.clear(); }, false},
        Damage{"HeaderCut", [](std::string& b) { b.resize(sizeof(CacheHeader) - 1); }, false},
        Damage{"LastByteCut", [](std::string& b) { b.pop_back(); }, false},
        Damage{"ByteAdded", [](std::string& b) { b.push_back('\0'); }, false},
        Damage{"TermByteFlipped", [](std::string& b) { b[sizeof(CacheHeader) + 1] ^= 0x20; },
               false},
        Damage{"RecordStartFlipped", [](std::string& b) { b[tableEntry(b, 1)] ^= 1; }, false},
        Damage{"CountFlipped", [](std::string& b) { b[offsetof(CacheHeader, longestRecord)] ^= 1; },
               false},
        Damage{"NotACache", [](std::string& b) { b[0] = 'X'; }, true},
        Damage{"ForeignVersion",
               [](std::string& b) {
                   setField(b, offsetof(CacheHeader, version), termdb::CACHE_VERSION + 1);
               },
               true},
        Damage{"ForeignByteOrder",
               [](std::string& b) {
                   setField<std::uint32_t>(b, offsetof(CacheHeader, byteOrder), 0x04030201);
               },
               true},
        Damage{"ForeignPointerSize",
               [](std::string& b) {
                   // Picks the size this build does not have: 4 where pointers take 8 bytes, 8
                   // otherwise.
                   setField<std::uint32_t>(b, offsetof(CacheHeader, pointerSize),
                                           sizeof(void*) == 8 ? 4 : 8);
               },
               true},
        Damage{"OtherDataHash",
               [](std::string& b) {
                   setField(b, offsetof(CacheHeader, dataHash),
                            field<std::uint64_t>(b, offsetof(CacheHeader, dataHash)) ^ 1);
               },
               true},
        Damage{"RecordStartOutsideTheText",
               [](std::string& b) {
                   const auto records = field<std::int32_t>(b, offsetof(CacheHeader, recordCount));
                   // Entry number records is the last of the records + 1 starts, the one that
                   // marks where the records end; 1 << 30 lies far beyond this small text.
                   setField<std::int32_t>(b, tableEntry(b, static_cast<std::size_t>(records)),
                                          1 << 30);
               },
               true},
        Damage{"RecordStartsOutOfOrder",
               [](std::string& b) { setField<std::int32_t>(b, tableEntry(b, 1), 0); }, true},
        Damage{"RootNotATerm",
               [](std::string& b) {
                   const auto records = field<std::int32_t>(b, offsetof(CacheHeader, recordCount));
                   // One past the last record start is the first root, here made a term number far
                   // above the term count.
                   setField<std::int32_t>(b, tableEntry(b, static_cast<std::size_t>(records) + 1),
                                          1 << 20);
               },
               true},
        Damage{"NumberStartPastTheNumbers",
               [](std::string& b) {
                   const auto records = static_cast<std::size_t>(
                       field<std::int32_t>(b, offsetof(CacheHeader, recordCount)));
                   // The number starts begin at entry 2 * records + 1, so this is the second of
                   // them.
                   setField<std::int32_t>(b, tableEntry(b, 2 * records + 2), 1 << 20);
               },
               true},
        Damage{"TermCountMisstated",
               [](std::string& b) {
                   setField(b, offsetof(CacheHeader, termCount),
                            field<std::int32_t>(b, offsetof(CacheHeader, termCount)) - 1);
               },
               false},
        Damage{"TermStartsOutOfOrder",
               [](std::string& b) {
                   const auto records = static_cast<std::size_t>(
                       field<std::int32_t>(b, offsetof(CacheHeader, recordCount)));
                   // The second term start; at 0 it no longer lies after the first.
                   setField<std::int32_t>(b, tableEntry(b, 3 * records + 3), 0);
               },
               true},
        Damage{"TermLettersFlipped",
               [](std::string& b) {
                   const auto records = static_cast<std::size_t>(
                       field<std::int32_t>(b, offsetof(CacheHeader, recordCount)));
                   const auto terms = static_cast<std::size_t>(
                       field<std::int32_t>(b, offsetof(CacheHeader, termCount)));
                   // The term letters follow the term starts, one entry a term, so this flips a
                   // bit in the first term's letters.
                   b[tableEntry(b, 3 * records + 2 + terms)] ^= 1;
               },
               false},
        Damage{"EndMarkMissing",
               [](std::string& b) {
                   const auto textLength =
                       field<std::int32_t>(b, offsetof(CacheHeader, textLength));
                   // The byte right after the text, the first of the two that tableEntry counts in
                   // before rounding up.
                   b[sizeof(CacheHeader) + static_cast<std::size_t>(textLength)] = '0';
               },
               true}),
    [](const auto& info) { return std::string(info.param.name); });

// What cannot be mapped at all: a folder, or a FIFO, where the cache file would be.
TEST_F(CacheTest, ACacheThatCannotBeReadIsPassedOver) {
    const Seen decoded = load();
    const fs::path cache = cacheFiles()[0];
    fs::remove(cache);
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no FIFOs in the file system";
#else
    // Opening a FIFO for reading normally waits until something opens it for writing, and nothing
    // does here, so a loader that simply opened the path would hang this test.
    ASSERT_EQ(mkfifo(cache.c_str(), 0600), 0);
#endif
    bool fromCache = true;
    EXPECT_EQ(load(&fromCache), decoded);
    EXPECT_FALSE(fromCache);
    // The FIFO was replaced by a cache, which the next load uses.
    EXPECT_EQ(load(&fromCache), decoded);
    EXPECT_TRUE(fromCache);

    fs::remove(cache);
    // The cache just written has to be removed first, or the folder could not take its name.
    fs::create_directory(cache);
    EXPECT_EQ(load(&fromCache), decoded);
    EXPECT_FALSE(fromCache);
    EXPECT_TRUE(fs::is_directory(cache)) << "a folder is not replaced";
}

// Damage in what only a search reads (the record section, the parsed numbers, the index of
// each term's records) is not looked for at start; it may change a result but never reads
// outside the mapping, and every search still lists records that exist, each once, in order.
struct SearchOnlyDamage {
    const char* name;
    std::function<void(std::string&)> apply;
};

// Where the sections after the term letters begin: the numbers, the index's starts, the
// index's records, the records' letters.
struct SearchSections {
    // Byte offsets into the cache file, unlike the entry numbers that tableEntry takes.
    std::size_t numbers, indexStarts, indexRecords, recordLetters;
    std::int32_t numberCount;
};

// Must be called before the header's counts are damaged, since the offsets are worked out from
// them.
SearchSections searchSections(const std::string& bytes) {
    const auto records =
        static_cast<std::size_t>(field<std::int32_t>(bytes, offsetof(CacheHeader, recordCount)));
    const auto terms =
        static_cast<std::size_t>(field<std::int32_t>(bytes, offsetof(CacheHeader, termCount)));
    const auto numbers = field<std::int32_t>(bytes, offsetof(CacheHeader, numberCount));
    const std::size_t at = tableEntry(bytes, 3 * records + 2 + 2 * terms);
    // The index has terms + 1 starts, so list k runs from start k to start k + 1, and then one
    // record for each number. With 15 numbers and 10 terms the starts lie at + 60, the index's
    // records at + 104 and the letters at + 164 bytes.
    return {at, at + 4 * static_cast<std::size_t>(numbers),
            at + 4 * (static_cast<std::size_t>(numbers) + terms + 1),
            at + 4 * (2 * static_cast<std::size_t>(numbers) + terms + 1), numbers};
}

// Passes value the count of int32 values written so far, not a byte offset. The span must be a
// multiple of 4 bytes long, as the last write is not cut at to.
void fillInt32(std::string& bytes, std::size_t from, std::size_t to,
               const std::function<std::int32_t(std::size_t)>& value) {
    for (std::size_t at = from, i = 0; at < to; at += 4, ++i) {
        setField<std::int32_t>(bytes, at, value(i));
    }
}

class DamageOnlyASearchReads : public CacheTest,
                               public testing::WithParamInterface<SearchOnlyDamage> {};

TEST_P(DamageOnlyASearchReads, StaysInsideTheCache) {
    load();
    const fs::path cache = cacheFiles()[0];
    std::string bytes = test_support::readFile(cache);
    GetParam().apply(bytes);
    // The new checksum is what lets the damaged file be mapped at all, so that the searches below
    // meet the damage.
    ASSERT_TRUE(termdb::resealTermCache(bytes));
    {
        std::ofstream out(cache, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    TermDataPtr data(new termdb::TermData{});
    ASSERT_TRUE(termdb::loadTermDataFrom(*data, dataFile_.c_str()));
    ASSERT_NE(data->storage.mapping, nullptr) << "the damage was found at start";
    EXPECT_STREQ(data->roots[0], "big");
    for (const char* pattern : {"big", "felicitous", "*", "h*", "?a*"}) {
        // With damaged sections a pattern may find nothing; that is an allowed result with no list
        // to check.
        if (!data->markMatchingTerms(pattern)) {
            continue;
        }
        data->collectMarkedRoots();
        for (std::int32_t i = 0; i < data->shownCount; ++i) {
            // Strictly rising numbers rule out repeats as well as disorder: 0, 1, 4 passes, 0, 1,
            // 1 does not.
            EXPECT_TRUE(data->shownRoots[i] >= 0 && data->shownRoots[i] < data->recordCount &&
                        (i == 0 || data->shownRoots[i] > data->shownRoots[i - 1]))
                << pattern << ": entry " << i << " is " << data->shownRoots[i];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cache, DamageOnlyASearchReads,
    testing::Values(
        // Every record byte up to the closing '.' a digit, and every parsed number no term.
        SearchOnlyDamage{
            "RecordsAndNumbersNameNoTerm",
            [](std::string& b) {
                const auto textLength = field<std::int32_t>(b, offsetof(CacheHeader, textLength));
                // The search starts behind the header, where a byte might happen to equal '.'. The
                // first dot in the text ends the term section.
                const std::size_t dot = b.find('.', sizeof(CacheHeader));
                // The bound i + 1 leaves the text's last byte, the closing '.', as it was. Blanks,
                // "-1" ends and separators all become digits.
                for (std::size_t i = dot + 1;
                     i + 1 < sizeof(CacheHeader) + static_cast<std::size_t>(textLength); ++i) {
                    b[i] = '9';
                }
                const SearchSections s = searchSections(b);
                fillInt32(b, s.numbers, s.indexStarts, [](std::size_t) { return -5; });
            }},
        // Short lists, a term each, far past the end and far before the start.
        SearchOnlyDamage{"IndexListsPastTheIndex",
                         [](std::string& b) {
                             const SearchSections s = searchSections(b);
                             fillInt32(b, s.indexStarts, s.indexRecords, [](std::size_t k) {
                                 // Start k + 1 is one more than start k, so each list looks like a
                                 // proper list of length one, only far away.
                                 return (1 << 30) + static_cast<std::int32_t>(k);
                             });
                         }},
        SearchOnlyDamage{"IndexListsBeforeTheIndex",
                         [](std::string& b) {
                             const SearchSections s = searchSections(b);
                             fillInt32(b, s.indexStarts, s.indexRecords, [](std::size_t k) {
                                 return -(1 << 30) + static_cast<std::int32_t>(k);
                             });
                         }},
        SearchOnlyDamage{"IndexStartsBeforeTheIndexAndDescending",
                         [](std::string& b) {
                             const SearchSections s = searchSections(b);
                             fillInt32(b, s.indexStarts, s.indexRecords, [&](std::size_t k) {
                                 // With 15 numbers the starts run 15, 12, 9 and so on, below 0
                                 // from k = 6, and each list ends before it begins.
                                 return s.numberCount - 3 * static_cast<std::int32_t>(k);
                             });
                         }},
        SearchOnlyDamage{"IndexNamesNoRecord",
                         [](std::string& b) {
                             const SearchSections s = searchSections(b);
                             // Alternates a negative record number with one far above the record
                             // count, so both ends of a range check are tried.
                             fillInt32(b, s.indexRecords, s.recordLetters,
                                       [](std::size_t i) { return i % 2 == 0 ? -5 : 1 << 30; });
                         }},
        SearchOnlyDamage{"RecordLettersAllSet",
                         [](std::string& b) {
                             const SearchSections s = searchSections(b);
                             // This section runs to the end of the file. A value of -1 sets all 32
                             // bits, so no record seems to lack a letter.
                             fillInt32(b, s.recordLetters, b.size(),
                                       [](std::size_t) { return -1; });
                         }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
