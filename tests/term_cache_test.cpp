// The cache of the decoded thesaurus: a second load maps it and answers as the decode; a cache
// damaged anywhere, or forged, answers as the decode too (a search that meets a damaged block
// reports it and runs again over a load without the cache) and is then replaced; a cache is
// used only for the very data file it was made from, and only when it is the user's own.
#include "term_cache.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "cache_check.h"
#include "cache_home.h"
#include "file_identity.h"
#include "lzma_file_writer.h"
#include "mythes_source.h"
#include "reverse_way.h"
#include "scoped_env.h"
#include "scratch_dir.h"
#include "special_files.h"
#include "synonym_list.h"
#include "term_data.h"
#include "term_file.h"

namespace {

namespace fs = std::filesystem;
using termdb::CACHE_BLOCK_NUMBERS;
using termdb::CACHE_SECTIONS;
using termdb::CacheHeader;
using termdb::CacheSection;
using test_support::CACHE_HOME;
using test_support::CACHE_SUBFOLDER;
using test_support::ScopedEnv;
using test_support::ScratchDir;
using test_support::TermDataPtr;

using Records = std::vector<std::vector<std::string>>;
using Sections = CacheSection[CACHE_SECTIONS];

// The bytes of one block of a checked section.
constexpr std::size_t BLOCK_BYTES = std::size_t{CACHE_BLOCK_NUMBERS} * 4;

// Made-up words: four syllables, each picked by one base-20 digit of i. Every syllable begins
// with a letter of its own, so no two words are alike.
std::string word(std::uint32_t i) {
    static const char* const syllables[20] = {"ba", "ke", "di", "lo", "mu",  "ra", "se",
                                              "ti", "vo", "nu", "ga", "he",  "pi", "co",
                                              "fe", "ju", "wa", "ze", "qui", "yo"};
    std::string w;
    for (int d = 0; d < 4; ++d) {
        w += syllables[i % 20];
        i /= 20;
    }
    return w;
}

std::string hub(std::uint32_t i) {
    char name[8];
    std::snprintf(name, sizeof name, "zz%03u", static_cast<unsigned>(i));
    return name;
}

// 5,000 records, each root a word of its own. The even ones hold two words drawn from 12,000
// (roots among them), ten of 150 "hub" terms zz000 to zz149, and each of the common terms
// zzzza to zzzzd six times; the odd ones five drawn words and no hub. Some 10,500 terms and
// 107,500 numbers: the numbers and the index span 27 blocks, the index's starts three. The
// common terms hold more than half of the numbers, so a search for them, or for all hubs,
// reads the numbers rather than the index; either lists the even records alone.
const Records& bigRecords() {
    static const Records records = [] {
        Records out;
        std::uint32_t state = 2027;
        const auto next = [&state](std::uint32_t bound) {
            state = state * 1103515245u + 12345u;
            return (state >> 8) % bound;
        };
        for (std::uint32_t r = 0; r < 5000; ++r) {
            // Roots scattered over the words, so that those of any stretch of records differ
            // in their letters as all roots do.
            std::vector<std::string> record{word(r * 7919 % 12000)};
            const bool hubs = r % 2 == 0;
            for (int s = 0; s < (hubs ? 2 : 5); ++s) {
                record.push_back(word(next(12000)));
            }
            if (hubs) {
                for (int s = 0; s < 10; ++s) {
                    record.push_back(hub(next(150)));
                }
                for (int s = 0; s < 24; ++s) {
                    record.push_back(std::string("zzzz") + static_cast<char>('a' + s % 4));
                }
            }
            out.push_back(std::move(record));
        }
        return out;
    }();
    return records;
}

const std::string& bigText() {
    static const std::string text = test_support::termText(bigRecords(), {"unused", "spare"});
    return text;
}

// The patterns of the searches, beside the probes that each load's decode picks (Probes).
const char* const ROOT_PATTERNS[] = {"ba*", "*qui", "?e*", "*zz*", "*"};
const char* const REVERSE_PATTERNS[] = {"zz007", "zzzza", "zzzz?", "zz*",    "*e*",
                                        "*",     "?*",    "b?ke*", "nothing"};

// Rare terms for the reverse search, picked so that between them they read the middle of
// each section of the index, and its first block: wherever the damage below lies, a
// search meets it.
struct Probes {
    std::vector<std::string> terms;
};

std::int32_t middleOfMiddleBlock(std::int32_t count) {
    return std::min(count - 1,
                    termdb::blocksOf(count) / 2 * CACHE_BLOCK_NUMBERS + CACHE_BLOCK_NUMBERS / 2);
}

Probes probesFor(const termdb::TermData& data) {
    Probes probes;
    const std::int32_t terms = data.termCount;
    // Term k's search reads entries k and k + 1 of the index's starts.
    for (std::int32_t k :
         {CACHE_BLOCK_NUMBERS / 2, (terms + 1) / 2, middleOfMiddleBlock(terms + 1)}) {
        probes.terms.emplace_back(data.terms[std::min(k, terms - 1)]);
    }
    // The index lists each term's records in term order, one entry a number that names it:
    // the term whose list covers entry p is found from how often each term is named.
    std::vector<std::int64_t> named(static_cast<std::size_t>(terms) + 1, 0);
    const std::int32_t total = data.numberStarts[data.recordCount];
    for (std::int32_t j = 0; j < total; ++j) {
        ++named[static_cast<std::size_t>(data.recordNumbers[j]) + 1];
    }
    for (std::size_t k = 1; k < named.size(); ++k) {
        named[k] += named[k - 1];
    }
    for (std::int64_t p : {std::int64_t{CACHE_BLOCK_NUMBERS / 2}, std::int64_t{total / 2},
                           std::int64_t{middleOfMiddleBlock(total)}}) {
        const auto covering = std::upper_bound(named.begin(), named.end(), p) - named.begin() - 1;
        probes.terms.emplace_back(data.terms[static_cast<std::int32_t>(covering)]);
    }
    return probes;
}

// Everything a program shows of a thesaurus.
struct Answers {
    std::int32_t termCount = 0;
    std::int32_t recordCount = 0;
    std::int32_t textLength = 0;
    std::vector<std::vector<std::string>> roots;     // one list per root pattern
    std::vector<std::vector<std::string>> synonyms;  // every record's list
    std::vector<std::vector<std::int32_t>> reverse;  // per probe, then per reverse pattern
    std::vector<std::string> all;                    // show all
};

template <typename T>
std::string firstDifferenceIn(const char* what, const std::vector<T>& expected,
                              const std::vector<T>& got) {
    if (expected.size() != got.size()) {
        std::ostringstream out;
        out << what << ": " << got.size() << " entries, not " << expected.size();
        return out.str();
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (!(expected[i] == got[i])) {
            std::ostringstream out;
            out << what << " #" << i << " differs";
            return out.str();
        }
    }
    return "";
}

// "" when both are alike, else the first difference (the lists are too long to print).
std::string difference(const Answers& expected, const Answers& got) {
    if (expected.termCount != got.termCount || expected.recordCount != got.recordCount ||
        expected.textLength != got.textLength) {
        return "counts differ";
    }
    for (const std::string& d :
         {firstDifferenceIn("roots", expected.roots, got.roots),
          firstDifferenceIn("synonyms of record", expected.synonyms, got.synonyms),
          firstDifferenceIn("reverse search", expected.reverse, got.reverse),
          firstDifferenceIn("show all", expected.all, got.all)}) {
        if (!d.empty()) {
            return d;
        }
    }
    return "";
}

// A load of the data file and the searches over it, run as a program runs them: a search
// that reports the cache damaged has the data loaded again without the cache, and is run
// again.
class Session {
  public:
    explicit Session(std::string file) : file_(std::move(file)), data_(new termdb::TermData{}) {
        EXPECT_TRUE(termdb::loadTermDataFrom(*data_, file_.c_str())) << data_->errorText;
        fromCache_ = data_->storage.mapping != nullptr;
    }
    // The searches over a load made elsewhere.
    Session(std::string file, TermDataPtr data) : file_(std::move(file)), data_(std::move(data)) {
        fromCache_ = data_->storage.mapping != nullptr;
    }

    bool fromCache() const { return fromCache_; }
    bool damageReported() const { return reloads_ > 0; }
    termdb::TermData& data() { return *data_; }

    // The searches of one part of the answers (see partsOf), or of all of them when part is
    // -1: the root searches, every record's synonyms, each reverse search, show all.
    Answers answers(const Probes& probes, int part = -1) {
        const auto wanted = [part](int p) { return part < 0 || part == p; };
        Answers a;
        a.termCount = data_->termCount;
        a.recordCount = data_->recordCount;
        a.textLength = data_->textLength;
        if (wanted(0)) {
            for (const char* pattern : ROOT_PATTERNS) {
                if (!data_->findRoots(pattern) && data_->cacheDamaged) {
                    EXPECT_EQ(data_->shownCount, 0) << pattern << ": a damaged search listed roots";
                    reload();
                    data_->findRoots(pattern);
                }
                a.roots.push_back(shownRootTerms());
            }
        }
        if (wanted(1)) {
            termdb::SynonymList list;
            for (std::int32_t i = 0; i < data_->recordCount; ++i) {
                if (!list.addSynonyms(*data_, i)) {
                    EXPECT_TRUE(data_->cacheDamaged);
                    EXPECT_EQ(list.synonymCount, 0) << "a damaged record listed synonyms";
                    reload();
                    EXPECT_TRUE(list.addSynonyms(*data_, i));
                }
                a.synonyms.emplace_back(list.synonyms, list.synonyms + list.synonymCount);
            }
        }
        int p = 2;
        for (const std::string& term : probes.terms) {
            if (wanted(p++)) {
                a.reverse.push_back(reverse(term.c_str()));
            }
        }
        for (const char* pattern : REVERSE_PATTERNS) {
            if (wanted(p++)) {
                a.reverse.push_back(reverse(pattern));
            }
        }
        if (wanted(p)) {
            if (!data_->tablesReadable()) {
                reload();
            }
            data_->showAllRoots();
            data_->shownCount = data_->recordCount;
            a.all = shownRootTerms();
        }
        return a;
    }

    // How many parts the answers have.
    static int partsOf(const Probes& probes) {
        return 3 + static_cast<int>(probes.terms.size() + std::size(REVERSE_PATTERNS));
    }

  private:
    void reload() {
        ++reloads_;
        ASSERT_TRUE(termdb::reloadWithoutCache(*data_, file_.c_str())) << data_->errorText;
        EXPECT_EQ(data_->storage.mapping, nullptr);
        EXPECT_FALSE(data_->cacheDamaged);
    }

    std::vector<std::int32_t> reverse(const char* pattern) {
        if (!data_->markMatchingTerms(pattern)) {
            if (!data_->cacheDamaged) {
                return {};
            }
            reload();
            if (!data_->markMatchingTerms(pattern)) {
                return {};
            }
        }
        if (!data_->collectMarkedRoots()) {
            EXPECT_TRUE(data_->cacheDamaged);
            EXPECT_EQ(data_->shownCount, 0) << pattern << ": a damaged search listed records";
            reload();
            EXPECT_TRUE(data_->markMatchingTerms(pattern));
            EXPECT_TRUE(data_->collectMarkedRoots());
        }
        return {data_->shownRoots, data_->shownRoots + std::max(data_->shownCount, 0)};
    }

    std::vector<std::string> shownRootTerms() const {
        std::vector<std::string> roots;
        for (std::int32_t i = 0; i < data_->shownCount; ++i) {
            roots.emplace_back(data_->roots[data_->shownRoots[i]]);
        }
        return roots;
    }

    std::string file_;
    TermDataPtr data_;
    bool fromCache_ = false;
    int reloads_ = 0;
};

// The part of all answers that Session::answers gives for part.
Answers partOf(const Answers& all, int part) {
    Answers a;
    a.termCount = all.termCount;
    a.recordCount = all.recordCount;
    a.textLength = all.textLength;
    const auto reverse = static_cast<std::size_t>(part - 2);
    if (part == 0) {
        a.roots = all.roots;
    } else if (part == 1) {
        a.synonyms = all.synonyms;
    } else if (reverse < all.reverse.size()) {
        a.reverse = {all.reverse[reverse]};
    } else {
        a.all = all.all;
    }
    return a;
}

void overwrite(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

CacheHeader headerOf(const std::string& bytes) {
    CacheHeader h{};
    std::memcpy(&h, bytes.data(), sizeof h);
    return h;
}

void setHeader(std::string& bytes, const CacheHeader& h) {
    std::memcpy(bytes.data(), &h, sizeof h);
}

std::int32_t wordAt(const std::string& bytes, std::size_t offset) {
    std::int32_t w = 0;
    std::memcpy(&w, bytes.data() + offset, sizeof w);
    return w;
}

void setWord(std::string& bytes, std::size_t offset, std::int32_t w) {
    std::memcpy(bytes.data() + offset, &w, sizeof w);
}

// A data file and a cache folder of the test's own.
class CacheTest : public testing::Test {
  protected:
    CacheTest()
        : cacheHome_(CACHE_HOME, (dir_.path() / "cache").string()),
          cacheOn_("QUILLARBOR_NO_CACHE", "0"),
          dataFile_(test_support::writeTermFile(dir_, bigText())) {}

    fs::path cacheFolder() const { return dir_.path() / "cache" / CACHE_SUBFOLDER; }

    std::vector<fs::path> cacheFiles() const {
        std::vector<fs::path> files;
        std::error_code error;
        if (fs::is_directory(cacheFolder(), error)) {
            for (const auto& entry : fs::directory_iterator(cacheFolder())) {
                files.push_back(entry.path());
            }
        }
        return files;
    }

    // The one cache file, which the test's first load wrote.
    fs::path onlyCache() const {
        const std::vector<fs::path> files = cacheFiles();
        EXPECT_EQ(files.size(), 1u);
        return files.empty() ? fs::path() : files[0];
    }

    // What a load without any cache shows, and the probes picked from it.
    std::pair<Answers, Probes> reference() {
        const ScopedEnv off("QUILLARBOR_NO_CACHE", "1");
        Session session(dataFile_);
        Probes probes = probesFor(session.data());
        return {session.answers(probes), probes};
    }

    // The first load's cache with term 0 (the first record's root) spelt otherwise and the
    // hashes made good again: a cache that is sound to every check but tells a different
    // story, so that whether a load used it shows in its answers.
    std::string forgedCache(const std::string& spelling) {
        std::string bytes = test_support::readFile(onlyCache());
        Sections s;
        EXPECT_TRUE(termdb::cacheSections(bytes, s));
        const std::string old = bigRecords()[0][0];
        EXPECT_EQ(bytes.compare(s[1].offset, old.size(), old), 0);
        EXPECT_EQ(spelling.size(), old.size());
        bytes.replace(s[1].offset, old.size(), spelling);
        EXPECT_TRUE(termdb::resealTermCache(bytes));
        return bytes;
    }

    ScratchDir dir_;
    ScopedEnv cacheHome_;
    ScopedEnv cacheOn_;
    std::string dataFile_;
};

TEST_F(CacheTest, SecondLoadMapsTheCacheAndShowsTheSame) {
    Session first(dataFile_);
    EXPECT_FALSE(first.fromCache());
    const Probes probes = probesFor(first.data());
    const Answers decoded = first.answers(probes);
    const fs::path cache = onlyCache();
    // Named by which file the data file is.
    std::FILE* file = std::fopen(dataFile_.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    termdb::FileIdentity identity;
    ASSERT_TRUE(termdb::identifyFile(file, identity));
    std::fclose(file);
    EXPECT_EQ(cache.filename().string(), termdb::cacheFileName(identity));
#ifndef _WIN32
    struct stat info {};
    ASSERT_EQ(stat(cacheFolder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    ASSERT_EQ(stat(cache.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
#endif
    Session second(dataFile_);
    EXPECT_TRUE(second.fromCache());
    EXPECT_EQ(difference(decoded, second.answers(probes)), "");
    EXPECT_FALSE(second.damageReported());
    // The searches take the ways the thesaurus was made for: the probes, a hub and a common
    // term read the index, all common terms or all hubs the numbers, a dense pattern record
    // by record.
    termdb::TermData& data = second.data();
    const auto wayOf = [&data](const char* pattern) {
        data.markMatchingTerms(pattern);
        return termdb::chooseReverseWay(data);
    };
    for (const std::string& term : probes.terms) {
        EXPECT_EQ(wayOf(term.c_str()), termdb::ReverseWay::index) << term;
    }
    EXPECT_EQ(wayOf("zz007"), termdb::ReverseWay::index);
    EXPECT_EQ(wayOf("zzzza"), termdb::ReverseWay::index);
    EXPECT_EQ(wayOf("zzzz?"), termdb::ReverseWay::fewMarks);
    EXPECT_EQ(wayOf("zz*"), termdb::ReverseWay::markLookups);
    EXPECT_EQ(wayOf("*e*"), termdb::ReverseWay::dense);
    // The numbers and the index span enough blocks for a damaged one in their middle.
    EXPECT_GE(termdb::blocksOf(data.numberStarts[data.recordCount]), 8);
    EXPECT_GE(termdb::blocksOf(data.termCount + 1), 3);
}

TEST_F(CacheTest, TurnedOffNeitherReadsNorWrites) {
    const auto [decoded, probes] = reference();
    Session(dataFile_).answers(probes);
    const std::string forged = forgedCache("XAXAXAXA");
    overwrite(onlyCache(), forged);
    {
        const ScopedEnv off("QUILLARBOR_NO_CACHE", "1");
        Session session(dataFile_);
        EXPECT_FALSE(session.fromCache());
        EXPECT_EQ(difference(decoded, session.answers(probes)), "");
        EXPECT_EQ(test_support::readFile(onlyCache()), forged) << "the cache was written";
        fs::remove_all(cacheFolder());
        Session again(dataFile_);
        EXPECT_TRUE(cacheFiles().empty()) << "a cache was written";
    }
}

TEST_F(CacheTest, TheCacheOfAnotherDataFileUnderThisNameIsRefused) {
    const auto [decoded, probes] = reference();
    Session(dataFile_).answers(probes);
    const fs::path mine = onlyCache();
    const std::string other = test_support::writeTermFile(
        dir_, test_support::termText({{"cold", "chilly"}, {"warm", "tepid"}}), "other.lzma");
    Session{other};
    for (const fs::path& file : cacheFiles()) {
        if (file != mine) {
            fs::rename(file, mine);
        }
    }
    Session session(dataFile_);
    EXPECT_FALSE(session.fromCache());
    EXPECT_EQ(difference(decoded, session.answers(probes)), "");
}

// One way of damaging the cache file's bytes, hashes left as they were.
enum class Harm { zeroedBlock, flippedBit, swappedBlocks, cut, byteAdded };

struct Damage {
    std::string name;
    int section;  // which of cacheSections' sections, or -1 for the whole file
    const char* sectionName;
    Harm harm;
    std::size_t (*cutTo)(const Sections&, std::size_t) = nullptr;
    // Found by the search that reads it, not at the start: all but the header.
    bool foundBySearch = false;
};

// The sections in file order, and whether the test thesaurus gives them two blocks or more
// (BLOCK_BYTES each), enough to swap two. A start checks the header alone; the rest is
// checked when a search first reads it.
struct SectionKind {
    const char* name;
    bool big;
};
constexpr SectionKind SECTION_KINDS[CACHE_SECTIONS] = {
    {"header", false},       {"termText", true},         {"termStarts", true},
    {"termLetters", true},   {"rootTerms", false},       {"numberStarts", false},
    {"numberHashes", false}, {"startsHashes", false},    {"indexHashes", false},
    {"numbers", true},       {"termRecordStarts", true}, {"termRecords", true}};

std::vector<Damage> damages() {
    std::vector<Damage> all;
    for (int i = 0; i < CACHE_SECTIONS; ++i) {
        const SectionKind& kind = SECTION_KINDS[i];
        const std::string name = kind.name;
        const bool lazy = i > 0;
        all.push_back({name + "_ZeroedBlock", i, kind.name, Harm::zeroedBlock, nullptr, lazy});
        all.push_back({name + "_FlippedBit", i, kind.name, Harm::flippedBit, nullptr, lazy});
        if (kind.big) {
            all.push_back(
                {name + "_SwappedBlocks", i, kind.name, Harm::swappedBlocks, nullptr, lazy});
        }
    }
    const auto cut = [&all](const char* name, std::size_t (*to)(const Sections&, std::size_t)) {
        all.push_back({name, -1, "", Harm::cut, to});
    };
    cut("CutToNothing", [](const Sections&, std::size_t) { return std::size_t{0}; });
    cut("CutToOneByte", [](const Sections&, std::size_t) { return std::size_t{1}; });
    cut("CutInsideTheHeader", [](const Sections&, std::size_t) { return sizeof(CacheHeader) / 2; });
    cut("CutAfterTheHeader", [](const Sections&, std::size_t) { return sizeof(CacheHeader); });
    cut("CutInsideTheTables", [](const Sections& s, std::size_t) { return s[4].offset + 6; });
    cut("CutInsideTheNumbers",
        [](const Sections& s, std::size_t) { return s[9].offset + s[9].size / 2; });
    cut("CutByItsLastByte", [](const Sections&, std::size_t size) { return size - 1; });
    all.push_back({"ByteAdded", -1, "", Harm::byteAdded});
    return all;
}

void damage(const Damage& d, std::string& bytes, const Sections& s) {
    const CacheSection* section = d.section >= 0 ? &s[d.section] : nullptr;
    switch (d.harm) {
        case Harm::zeroedBlock: {
            const std::size_t blocks = (section->size + BLOCK_BYTES - 1) / BLOCK_BYTES;
            const std::size_t from = section->offset + blocks / 2 * BLOCK_BYTES;
            const std::size_t to = std::min(from + BLOCK_BYTES, section->offset + section->size);
            std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                      bytes.begin() + static_cast<std::ptrdiff_t>(to), '\0');
            break;
        }
        case Harm::flippedBit:
            bytes[section->offset + section->size / 2] ^= 0x10;
            break;
        case Harm::swappedBlocks: {
            const std::size_t whole = section->size / BLOCK_BYTES;
            ASSERT_GE(whole, 2u) << "the section is too small to swap two blocks";
            const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(section->offset);
            std::swap_ranges(first, first + BLOCK_BYTES,
                             first + static_cast<std::ptrdiff_t>(whole / 2 * BLOCK_BYTES));
            break;
        }
        case Harm::cut:
            bytes.resize(d.cutTo(s, bytes.size()));
            break;
        case Harm::byteAdded:
            bytes.push_back('\0');
            break;
    }
}

class DamagedCache : public CacheTest, public testing::WithParamInterface<Damage> {};

// Whatever the damage, every answer is the decode's: the start finds it in the header, or the
// search that reads the damaged part reports it and runs again without the cache. Each kind of
// search is run first over a fresh load of the damaged cache, so that each meets the damage itself;
// then a program's whole session, after which a sound cache has taken the damaged one's place.
TEST_P(DamagedCache, AnswersAsTheDecodeAndIsReplaced) {
    const Damage& d = GetParam();
    Answers decoded;
    Probes probes;
    {
        Session first(dataFile_);
        ASSERT_FALSE(first.fromCache());
        probes = probesFor(first.data());
        decoded = first.answers(probes);
    }
    const fs::path cache = onlyCache();
    const std::string sound = test_support::readFile(cache);
    Sections s;
    ASSERT_TRUE(termdb::cacheSections(sound, s));
    if (d.section >= 0) {
        ASSERT_STREQ(s[d.section].name, d.sectionName);
    }
    std::string bytes = sound;
    damage(d, bytes, s);
    ASSERT_NE(bytes, sound);
    bool reported = false;
    for (int part = 0; part < Session::partsOf(probes); ++part) {
        overwrite(cache, bytes);
        Session fresh(dataFile_);
        EXPECT_EQ(fresh.fromCache(), d.foundBySearch);
        EXPECT_EQ(difference(partOf(decoded, part), fresh.answers(probes, part)), "")
            << "part " << part;
        reported = reported || fresh.damageReported();
    }
    EXPECT_EQ(reported, d.foundBySearch);
    overwrite(cache, bytes);
    {
        Session second(dataFile_);
        EXPECT_EQ(second.fromCache(), d.foundBySearch);
        EXPECT_EQ(difference(decoded, second.answers(probes)), "");
        EXPECT_EQ(second.damageReported(), d.foundBySearch);
    }
    Session third(dataFile_);
    EXPECT_TRUE(third.fromCache());
    EXPECT_TRUE(termdb::verifyWholeCache(third.data())) << "the damaged cache is still there";
    EXPECT_EQ(difference(decoded, third.answers(probes)), "");
    EXPECT_FALSE(third.damageReported());
    EXPECT_EQ(cacheFiles().size(), 1u) << "a temporary file was left behind";
}

INSTANTIATE_TEST_SUITE_P(Cache, DamagedCache, testing::ValuesIn(damages()),
                         [](const auto& info) { return info.param.name; });

// A cache whose hashes were made good after an edit that breaks what the searches rely on:
// the checks behind the hashes refuse it, at the start when the header tells another data
// file, else before a search reads the tables.
struct Forgery {
    const char* name;
    void (*edit)(std::string& bytes, const Sections& s, CacheHeader& h);
    bool atStart = false;
};

class ForgedCache : public CacheTest, public testing::WithParamInterface<Forgery> {};

TEST_P(ForgedCache, IsRefusedBeforeAnyAnswerAndReplaced) {
    const auto [decoded, probes] = reference();
    Session(dataFile_).answers(probes);
    const fs::path cache = onlyCache();
    std::string bytes = test_support::readFile(cache);
    Sections s;
    ASSERT_TRUE(termdb::cacheSections(bytes, s));
    CacheHeader h = headerOf(bytes);
    GetParam().edit(bytes, s, h);
    setHeader(bytes, h);
    ASSERT_TRUE(termdb::resealTermCache(bytes));
    overwrite(cache, bytes);
    {
        Session second(dataFile_);
        EXPECT_EQ(second.fromCache(), !GetParam().atStart);
        EXPECT_EQ(difference(decoded, second.answers(probes)), "");
        EXPECT_EQ(second.damageReported(), !GetParam().atStart);
    }
    Session third(dataFile_);
    EXPECT_TRUE(third.fromCache());
    EXPECT_EQ(difference(decoded, third.answers(probes)), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cache, ForgedCache,
    testing::Values(
        Forgery{"AnotherDataFilesIdentity",
                [](std::string&, const Sections&, CacheHeader& h) { h.identity.inode ^= 1; }, true},
        Forgery{"AnotherSizeOfTheDataFile",
                [](std::string&, const Sections&, CacheHeader& h) { h.identity.size += 1; }, true},
        Forgery{"TermTextNotEndedByANul",
                [](std::string& b, const Sections& s, CacheHeader& h) {
                    b[s[1].offset + static_cast<std::size_t>(h.termSectionLength) - 1] = 'x';
                }},
        Forgery{"TermStartsEndOffTheText",
                [](std::string& b, const Sections& s, CacheHeader& h) {
                    setWord(b, s[2].offset + 4 * static_cast<std::size_t>(h.termCount),
                            h.termSectionLength - 1);
                }},
        Forgery{"RootThatNamesNoTerm",
                [](std::string& b, const Sections& s, CacheHeader& h) {
                    setWord(b, s[4].offset + s[4].size / 2 / 4 * 4, h.termCount);
                }},
        Forgery{"RootBelowZero", [](std::string& b, const Sections& s,
                                    CacheHeader&) { setWord(b, s[4].offset, -1); }},
        Forgery{"NumberStartsNotFromZero", [](std::string& b, const Sections& s,
                                              CacheHeader&) { setWord(b, s[5].offset, 1); }},
        Forgery{"NumberStartsFalling",
                [](std::string& b, const Sections& s, CacheHeader&) {
                    const std::size_t at = s[5].offset + s[5].size / 2 / 4 * 4;
                    setWord(b, at, wordAt(b, at - 4) - 1);
                }},
        Forgery{"NumberStartsPastTheNumbers",
                [](std::string& b, const Sections& s, CacheHeader& h) {
                    setWord(b, s[5].offset + 4 * static_cast<std::size_t>(h.recordCount),
                            h.numberCount + 1);
                }}),
    [](const auto& info) { return std::string(info.param.name); });

// What no start checks, the numbers and the index, forged and sealed: the searches keep
// inside the cache whatever they hold, and list only records that exist, each once, in order.
struct InsideForgery {
    const char* name;
    int section;
    std::int32_t (*value)(std::size_t i, const CacheHeader& h);
};

class ForgedTables : public CacheTest, public testing::WithParamInterface<InsideForgery> {};

TEST_P(ForgedTables, KeepEverySearchInsideTheCache) {
    Session(dataFile_).answers({});
    const fs::path cache = onlyCache();
    std::string bytes = test_support::readFile(cache);
    Sections s;
    ASSERT_TRUE(termdb::cacheSections(bytes, s));
    const CacheHeader h = headerOf(bytes);
    const CacheSection& section = s[GetParam().section];
    for (std::size_t i = 0; i < section.size / 4; ++i) {
        setWord(bytes, section.offset + 4 * i, GetParam().value(i, h));
    }
    ASSERT_TRUE(termdb::resealTermCache(bytes));
    overwrite(cache, bytes);
    Session session(dataFile_);
    ASSERT_TRUE(session.fromCache());
    termdb::TermData& data = session.data();
    const char* const text = data.text;
    termdb::SynonymList list;
    for (std::int32_t i = 0; i < data.recordCount; ++i) {
        EXPECT_TRUE(list.addSynonyms(data, i));
        for (std::int32_t k = 0; k < list.synonymCount; ++k) {
            ASSERT_TRUE(list.synonyms[k] >= text &&
                        list.synonyms[k] < text + data.termStarts[data.termCount])
                << "record " << i;
        }
    }
    for (const char* pattern : {"zz007", "zz*", "*e*", "*", "b?ke*", "babababa"}) {
        if (!data.markMatchingTerms(pattern)) {
            continue;
        }
        EXPECT_TRUE(data.collectMarkedRoots()) << pattern;
        for (std::int32_t i = 0; i < data.shownCount; ++i) {
            ASSERT_TRUE(data.shownRoots[i] >= 0 && data.shownRoots[i] < data.recordCount &&
                        (i == 0 || data.shownRoots[i] > data.shownRoots[i - 1]))
                << pattern << ": entry " << i << " is " << data.shownRoots[i];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cache, ForgedTables,
    testing::Values(
        InsideForgery{"NumbersNamingNoTerm", 9,
                      [](std::size_t i, const CacheHeader& h) {
                          return i % 2 == 0 ? -5 : h.termCount + static_cast<std::int32_t>(i);
                      }},
        InsideForgery{"IndexListsPastTheIndex", 10,
                      [](std::size_t i, const CacheHeader&) {
                          return (1 << 30) + static_cast<std::int32_t>(i);
                      }},
        InsideForgery{"IndexListsBeforeTheIndex", 10,
                      [](std::size_t i, const CacheHeader&) {
                          return -(1 << 30) + static_cast<std::int32_t>(i);
                      }},
        InsideForgery{"IndexStartsFalling", 10,
                      [](std::size_t i, const CacheHeader& h) {
                          return h.numberCount - 3 * static_cast<std::int32_t>(i);
                      }},
        InsideForgery{"IndexNamingNoRecord", 11,
                      [](std::size_t i, const CacheHeader&) { return i % 2 == 0 ? -5 : 1 << 30; }},
        InsideForgery{"TermStartsPastTheText", 2,
                      [](std::size_t i, const CacheHeader& h) {
                          // The last entry, the text's length, is what a start checks.
                          return i == static_cast<std::size_t>(h.termCount)
                                     ? h.termSectionLength
                                     : (1 << 30) + static_cast<std::int32_t>(i);
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

// The window's load: every byte of a cache is verified before it returns, so that a damaged
// block is never left for a search to meet; a cache that fails is decoded instead, with
// meanwhile run once on the calling thread beside the decode (a load from the cache is too
// quick to run it beside); the cache is written afterwards.
struct WindowCase {
    const char* name;
    bool cacheFirst;
    int damagedSection;  // -1: none
    bool fromCache;
};

class WindowLoad : public CacheTest, public testing::WithParamInterface<WindowCase> {};

int meanwhileRuns = 0;
std::thread::id meanwhileThread;

TEST_P(WindowLoad, RunsMeanwhileAndVerifiesTheWholeCache) {
    const WindowCase& c = GetParam();
    const auto [decoded, probes] = reference();
    if (c.cacheFirst) {
        Session(dataFile_).answers(probes);
        if (c.damagedSection >= 0) {
            const fs::path cache = onlyCache();
            std::string bytes = test_support::readFile(cache);
            Sections s;
            ASSERT_TRUE(termdb::cacheSections(bytes, s));
            damage({"", c.damagedSection, "", Harm::zeroedBlock}, bytes, s);
            overwrite(cache, bytes);
        }
    }
    meanwhileRuns = 0;
    meanwhileThread = {};
    TermDataPtr data(new termdb::TermData{});
    ASSERT_TRUE(termdb::loadTermDataWhole(*data, dataFile_.c_str(), [] {
        ++meanwhileRuns;
        meanwhileThread = std::this_thread::get_id();
    })) << data->errorText;
    EXPECT_EQ(meanwhileRuns, c.fromCache ? 0 : 1);
    if (!c.fromCache) {
        EXPECT_EQ(meanwhileThread, std::this_thread::get_id());
    }
    EXPECT_EQ(data->storage.mapping != nullptr, c.fromCache);
    EXPECT_EQ(data->cacheCheck, nullptr) << "a block was left to verify";
    // A cache that failed is gone; a new one waits for writeLeftCache.
    EXPECT_EQ(cacheFiles().size(), c.fromCache ? 1u : 0u);
    termdb::writeLeftCache(*data);
    Session window(dataFile_, std::move(data));
    EXPECT_EQ(difference(decoded, window.answers(probes)), "");
    EXPECT_FALSE(window.damageReported());
    Session next(dataFile_);
    EXPECT_TRUE(next.fromCache());
    EXPECT_TRUE(termdb::verifyWholeCache(next.data()));
}

INSTANTIATE_TEST_SUITE_P(Cache, WindowLoad,
                         testing::Values(WindowCase{"NoCache", false, -1, false},
                                         WindowCase{"SoundCache", true, -1, true},
                                         WindowCase{"DamagedTermText", true, 1, false},
                                         WindowCase{"DamagedNumbers", true, 9, false},
                                         WindowCase{"DamagedIndexStarts", true, 10, false},
                                         WindowCase{"DamagedIndex", true, 11, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A cache made right after the data file changed (the identity not yet settled) is used only
// when the data file hashes as the cache says; a settled one goes by the identity alone.
struct SettleCase {
    const char* name;
    bool settled;
    bool sameHash;
    bool used;
};

class CacheSettling : public CacheTest, public testing::WithParamInterface<SettleCase> {};

TEST_P(CacheSettling, DecidesWhetherTheContentIsHashed) {
    const SettleCase& c = GetParam();
    const auto [decoded, probes] = reference();
    Session(dataFile_).answers(probes);
    const fs::path cache = onlyCache();
    std::string bytes = test_support::readFile(cache);
    CacheHeader h = headerOf(bytes);
    ASSERT_EQ(h.settled, 0u) << "a cache of a data file written just now says it had settled";
    const std::uint64_t rightHash = h.contentHash;
    h.settled = c.settled ? 1 : 0;
    h.contentHash ^= c.sameHash ? 0 : 1;
    setHeader(bytes, h);
    ASSERT_TRUE(termdb::resealTermCache(bytes));
    overwrite(cache, bytes);
    {
        Session second(dataFile_);
        EXPECT_EQ(second.fromCache(), c.used);
        EXPECT_EQ(difference(decoded, second.answers(probes)), "");
    }
    // Passed over, it was replaced by one of the right hash.
    Session third(dataFile_);
    EXPECT_TRUE(third.fromCache());
    EXPECT_EQ(headerOf(test_support::readFile(cache)).contentHash,
              c.used ? h.contentHash : rightHash);
}

INSTANTIATE_TEST_SUITE_P(Cache, CacheSettling,
                         testing::Values(SettleCase{"UnsettledSameHash", false, true, true},
                                         SettleCase{"UnsettledOtherHash", false, false, false},
                                         SettleCase{"SettledOtherHash", true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Once the identity has settled, the load that hashed the data file leaves a copy of the
// cache that says so, which later loads take on the identity alone.
TEST_F(CacheTest, ALoadAfterTheIdentitySettledMarksTheCacheSettled) {
    const auto [decoded, probes] = reference();
    Session(dataFile_).answers(probes);
    const std::string cache = onlyCache().string();
    const std::string unsettled = test_support::readFile(cache);
    ASSERT_EQ(headerOf(unsettled).settled, 0u);
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(dataFile_.c_str(), "rb"),
                                                               &std::fclose);
    ASSERT_NE(file, nullptr);
    termdb::FileIdentity identity;
    ASSERT_TRUE(termdb::identifyFile(file.get(), identity));
    const std::int64_t changed = std::max(identity.modified, identity.changed);
    {
        // A load that started as the file changed: nothing more to write.
        termdb::TermData data;
        ASSERT_TRUE(termdb::openTermCache(data, cache, identity, file.get(), changed));
        EXPECT_EQ(data.storage.leftCache, nullptr);
        termdb::releaseTermData(data);
    }
    EXPECT_EQ(test_support::readFile(cache), unsettled);
    {
        termdb::TermData data;
        ASSERT_TRUE(termdb::openTermCache(data, cache, identity, file.get(),
                                          changed + termdb::IDENTITY_SETTLED + 1));
        ASSERT_NE(data.storage.leftCache, nullptr);
        // As a program done with its data writes it: after the mapping is gone, which Windows
        // needs to replace the file.
        termdb::saveLeftCacheAndRelease(data);
    }
    const std::string settled = test_support::readFile(cache);
    ASSERT_EQ(settled.size(), unsettled.size());
    EXPECT_EQ(headerOf(settled).settled, 1u);
    EXPECT_EQ(settled.substr(sizeof(CacheHeader)), unsettled.substr(sizeof(CacheHeader)));
    {
        termdb::TermData data;
        ASSERT_TRUE(termdb::openTermCache(data, cache, identity, file.get(),
                                          changed + termdb::IDENTITY_SETTLED + 1));
        EXPECT_EQ(data.storage.leftCache, nullptr) << "a settled cache is marked again";
        termdb::releaseTermData(data);
    }
    Session later(dataFile_);
    EXPECT_TRUE(later.fromCache());
    EXPECT_TRUE(termdb::verifyWholeCache(later.data()));
    EXPECT_EQ(difference(decoded, later.answers(probes)), "");
}

// What cannot be mapped at all, or a cache folder that cannot be made, only means no cache.
struct PlaceCase {
    const char* name;
    // Puts the obstacle in place; false where this system cannot make it.
    bool (*obstruct)(const ScratchDir& dir, const fs::path& cache, const fs::path& folder,
                     const fs::path& home);
    bool replaced;  // whether the next load's cache takes the obstacle's place
};

class UnreadableCache : public CacheTest, public testing::WithParamInterface<PlaceCase> {};

TEST_P(UnreadableCache, IsPassedOver) {
    const PlaceCase& c = GetParam();
    const auto [decoded, probes] = reference();
    Session(dataFile_).answers(probes);
    const fs::path cache = onlyCache();
    fs::remove(cache);
    if (!c.obstruct(dir_, cache, cacheFolder(), dir_.path() / "cache")) {
        GTEST_SKIP() << "this system cannot make " << c.name;
    }
    {
        Session second(dataFile_);
        EXPECT_FALSE(second.fromCache());
        EXPECT_EQ(difference(decoded, second.answers(probes)), "");
    }
    Session third(dataFile_);
    EXPECT_EQ(third.fromCache(), c.replaced);
    EXPECT_EQ(difference(decoded, third.answers(probes)), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cache, UnreadableCache,
    testing::Values(
        PlaceCase{
            "FifoInItsPlace",
            [](const ScratchDir& dir, const fs::path& cache, const fs::path&, const fs::path&) {
                const std::string fifo = test_support::makeFifo(dir, "fifo");
                if (fifo.empty()) {
                    return false;
                }
                fs::rename(fifo, cache);
                return true;
            },
            true},
        PlaceCase{"FolderInItsPlace",
                  [](const ScratchDir&, const fs::path& cache, const fs::path&, const fs::path&) {
                      return fs::create_directory(cache);
                  },
                  false},
        PlaceCase{
            "DanglingLinkInItsPlace",
            [](const ScratchDir& dir, const fs::path& cache, const fs::path&, const fs::path&) {
                const std::string link =
                    test_support::makeSymlink(dir, "link", (dir.path() / "gone").string());
                if (link.empty()) {
                    return false;
                }
                fs::rename(link, cache);
                return true;
            },
            true},
        PlaceCase{"CacheFolderIsAFile",
                  [](const ScratchDir&, const fs::path&, const fs::path& folder, const fs::path&) {
                      fs::remove_all(folder);
                      std::ofstream(folder) << "x";
                      return true;
                  },
                  false},
        PlaceCase{"CacheHomeIsAFile",
                  [](const ScratchDir&, const fs::path&, const fs::path&, const fs::path& home) {
                      fs::remove_all(home);
                      std::ofstream(home) << "x";
                      return true;
                  },
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32

std::int64_t nanoseconds(const timespec& t) {
    return std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

// A cache is used only when it is the user's own and no one else may write it or its folder.
// The forged cache tells where it was used: its first root is spelt otherwise.
struct OwnerCase {
    const char* name;
    mode_t fileMode;
    mode_t folderMode;
    bool fileOfAnother;
    bool folderOfAnother;
    bool used;
};

class CacheOwner : public CacheTest, public testing::WithParamInterface<OwnerCase> {};

// Any user but this one.
constexpr uid_t ANOTHER_USER = 65534;

TEST_P(CacheOwner, DecidesWhetherASealedCacheIsUsed) {
    const OwnerCase& c = GetParam();
    if ((c.fileOfAnother || c.folderOfAnother) && geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another user";
    }
    const auto [decoded, probes] = reference();
    Session(dataFile_).answers(probes);
    const fs::path cache = onlyCache();
    overwrite(cache, forgedCache("XAXAXAXA"));
    ASSERT_EQ(chmod(cache.c_str(), c.fileMode), 0);
    ASSERT_EQ(chmod(cacheFolder().c_str(), c.folderMode), 0);
    if (c.fileOfAnother) {
        ASSERT_EQ(chown(cache.c_str(), ANOTHER_USER, ANOTHER_USER), 0);
    }
    if (c.folderOfAnother) {
        ASSERT_EQ(chown(cacheFolder().c_str(), ANOTHER_USER, ANOTHER_USER), 0);
    }
    Session session(dataFile_);
    EXPECT_EQ(session.fromCache(), c.used);
    const Answers seen = session.answers(probes);
    if (c.used) {
        ASSERT_FALSE(seen.all.empty());
        EXPECT_EQ(seen.all[0], "XAXAXAXA");
        EXPECT_FALSE(session.damageReported());
    } else {
        EXPECT_EQ(difference(decoded, seen), "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cache, CacheOwner,
    testing::Values(OwnerCase{"OwnFileInOwnFolder", 0600, 0700, false, false, true},
                    OwnerCase{"OwnFileReadableByAll", 0644, 0755, false, false, true},
                    OwnerCase{"GroupWritableFile", 0620, 0700, false, false, false},
                    OwnerCase{"WorldWritableFile", 0602, 0700, false, false, false},
                    OwnerCase{"GroupWritableFolder", 0600, 0770, false, false, false},
                    OwnerCase{"WorldWritableFolder", 0600, 0707, false, false, false},
                    OwnerCase{"FileOfAnotherUser", 0600, 0700, true, false, false},
                    OwnerCase{"FolderOfAnotherUser", 0600, 0700, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The same file rewritten in place, with the same size and text length but other bytes, and
// its modification time set back: the change time tells, and the cache (here one marked
// settled, which no hash would save) is not used.
TEST_F(CacheTest, ADataFileRewrittenInPlaceWithItsOldTimesGetsANewCache) {
    std::string changedText = bigText();
    const std::string& first = bigRecords()[0][0];
    ASSERT_EQ(changedText.compare(0, first.size(), first), 0);
    changedText.replace(0, first.size(), "XAXAXAXA");
    ASSERT_EQ(first.size(), 8u);
    const auto image = [](const std::string& text) {
        return termdb::encodeLzmaAlone(text, {.preset = 1}).value();
    };
    std::string before = image(bigText());
    std::string after = image(changedText);
    // Bytes after the stream are read and hashed, but not decoded: both files the same size.
    const std::size_t size = std::max(before.size(), after.size()) + 1;
    before.resize(size, '\0');
    after.resize(size, '\0');
    overwrite(dataFile_, before);

    const auto [decoded, probes] = reference();
    Session(dataFile_).answers(probes);
    const fs::path cache = onlyCache();
    std::string bytes = test_support::readFile(cache);
    CacheHeader h = headerOf(bytes);
    h.settled = 1;
    setHeader(bytes, h);
    ASSERT_TRUE(termdb::resealTermCache(bytes));
    overwrite(cache, bytes);
    {
        Session settled(dataFile_);
        ASSERT_TRUE(settled.fromCache()) << "the settled cache of the unchanged file";
    }

    struct stat old {};
    ASSERT_EQ(stat(dataFile_.c_str(), &old), 0);
    overwrite(dataFile_, after);
    const timespec times[2] = {old.st_atim, old.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, dataFile_.c_str(), times, 0), 0);
    struct stat now {};
    ASSERT_EQ(stat(dataFile_.c_str(), &now), 0);
    ASSERT_EQ(now.st_ino, old.st_ino);
    ASSERT_EQ(now.st_size, old.st_size);
    ASSERT_EQ(nanoseconds(now.st_mtim), nanoseconds(old.st_mtim));
    ASSERT_NE(nanoseconds(now.st_ctim), nanoseconds(old.st_ctim))
        << "the rewrite fell into the same tick of the file system's clock";

    const Answers changed = reference().first;
    ASSERT_FALSE(changed.all.empty());
    EXPECT_EQ(changed.all[0], "XAXAXAXA");
    {
        Session session(dataFile_);
        EXPECT_FALSE(session.fromCache());
        EXPECT_EQ(difference(changed, session.answers(probes)), "");
    }
    EXPECT_EQ(cacheFiles().size(), 1u);
    Session later(dataFile_);
    EXPECT_TRUE(later.fromCache());
    EXPECT_EQ(difference(changed, later.answers(probes)), "");
}

#endif

// A MyThes file's cache records the parser's rules that made it and serves only a program
// that parses by the same ones; a cache that names another kind or other rules is passed
// over and replaced. Each row's cache has its first root spelt otherwise and its hashes made
// good, so that whether a load used it shows in its roots.
struct RulesRow {
    const char* name;
    termdb::CacheSourceKind kind;
    std::uint32_t rules;
    bool used;
};

void PrintTo(const RulesRow& row, std::ostream* os) {
    *os << row.name;
}

class MythesCacheRules : public CacheTest, public testing::WithParamInterface<RulesRow> {};

TEST_P(MythesCacheRules, ServesOnlyTheSameRules) {
    const RulesRow& row = GetParam();
    const std::string dat =
        dir_.write("th_xx.dat", "UTF-8\nbig|1\n(adj)|large|huge\nlarge|1\n(adj)|big\n");
    { Session first(dat); }
    const fs::path cache = onlyCache();
    std::string bytes = test_support::readFile(cache);
    CacheHeader h = headerOf(bytes);
    ASSERT_EQ(h.sourceKind, static_cast<std::uint32_t>(termdb::CacheSourceKind::mythes));
    ASSERT_EQ(h.sourceRules, termdb::MYTHES_RULES);
    Sections s;
    ASSERT_TRUE(termdb::cacheSections(bytes, s));
    const std::size_t big = bytes.find(std::string("big\0", 4), s[1].offset);
    ASSERT_LT(big, s[2].offset);
    bytes.replace(big, 3, "bog");
    h.sourceKind = static_cast<std::uint32_t>(row.kind);
    h.sourceRules = row.rules;
    setHeader(bytes, h);
    ASSERT_TRUE(termdb::resealTermCache(bytes));
    overwrite(cache, bytes);

    Session second(dat);
    EXPECT_EQ(second.fromCache(), row.used);
    EXPECT_STREQ(second.data().roots[0], row.used ? "bog" : "big");
    const CacheHeader now = headerOf(test_support::readFile(onlyCache()));
    EXPECT_EQ(now.sourceKind, static_cast<std::uint32_t>(termdb::CacheSourceKind::mythes));
    EXPECT_EQ(now.sourceRules, termdb::MYTHES_RULES);
}

INSTANTIATE_TEST_SUITE_P(
    Cache, MythesCacheRules,
    testing::Values(
        RulesRow{"SameRules", termdb::CacheSourceKind::mythes, termdb::MYTHES_RULES, true},
        RulesRow{"EarlierRules", termdb::CacheSourceKind::mythes, termdb::MYTHES_RULES - 1, false},
        RulesRow{"LaterRules", termdb::CacheSourceKind::mythes, termdb::MYTHES_RULES + 1, false},
        RulesRow{"TermFileWithRules", termdb::CacheSourceKind::termFile, termdb::MYTHES_RULES,
                 false},
        RulesRow{"UnknownKind", static_cast<termdb::CacheSourceKind>(7), termdb::MYTHES_RULES,
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
