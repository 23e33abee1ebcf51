// The cache file, all in the writer's native byte order, each section 4-aligned:
//
//   header            CacheHeader (term_cache.h): magic, format version, byte order, what the
//                     cache was made from, the file's own size, the counts, the start hash,
//                     the header's own hash
//   termText          termSectionLength bytes: every term, each ended by a NUL
//   termStarts        termCount + 1 int32: each term's offset in termText, then its length
//   termLetters       termCount uint32: which letters each term holds (term_letters.h)
//   rootTerms         recordCount int32: each record's root term
//   numberStarts      recordCount + 1 int32: where each record's numbers begin in numbers
//   (padding to 8)
//   numberHashes      one uint64 a block of CACHE_BLOCK_NUMBERS numbers: the XXH3 of each
//   startsHashes      the same for termRecordStarts
//   indexHashes       the same for termRecords
//   numbers           numberCount int32: every record's numbers, root first
//   termRecordStarts  termCount + 1 int32: where each term's records begin in termRecords
//   termRecords       numberCount int32: the records that hold each term (term_records.h)
//
// Every section's place follows from the counts, so the header stores none. A start reads
// the header alone and checks its hash, so that a start costs the same whatever the size of
// the thesaurus. The start set, everything after the header up to the numbers, is hashed
// whole before a search first reads it (TermData::tablesReadable), and the tables a search
// indexes with are checked then (roots naming terms, number starts rising to their total;
// the term starts are kept inside the text as they are read, see TermTable), so that no
// reading of a sound or forged cache leaves it. The numbers and the index, which are most of
// the file and which a lookup reads only a few blocks of, are verified a block at a time on
// first use (cache_check.h); every reading of them keeps its bounds inside them
// (queries.cpp), so a forged one cannot lead outside either.
#include "term_cache.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "cache_check.h"
#include "cache_folder.h"
#include "cache_upkeep.h"
#include "content_hash.h"
#include "file_mapping.h"
#include "file_replacement.h"
#include "mythes_source.h"
#include "term_records.h"
#include "term_tables.h"

namespace termdb {

namespace {

// Whether entries [begin, end) of the section may be read; a failed block marks the cache
// damaged for good. The block hashes lie in the start set, which must pass first.
bool readable(const TermData& data, CheckedSection section, std::int32_t begin, std::int32_t end) {
    if (data.cacheCheck == nullptr) {
        return true;
    }
    if (!data.tablesReadable()) {
        return false;
    }
    data.cacheDamaged = data.cacheDamaged || !data.cacheCheck->check(section, begin, end);
    return !data.cacheDamaged;
}

}  // namespace

bool TermData::numbersReadable(std::int32_t begin, std::int32_t end) const {
    return readable(*this, CheckedSection::numbers, begin, end);
}

bool TermData::indexStartsReadable(std::int32_t begin, std::int32_t end) const {
    return readable(*this, CheckedSection::indexStarts, begin, end);
}

bool TermData::indexReadable(std::int32_t begin, std::int32_t end) const {
    return readable(*this, CheckedSection::indexRecords, begin, end);
}

namespace {

constexpr std::uint64_t align8(std::uint64_t n) {
    return (n + 7) / 8 * 8;
}

// Byte offsets of the sections, from the counts alone (none negative: then with 32-bit
// counts no sum can overflow).
struct Layout {
    std::uint64_t termText;
    std::uint64_t termStarts;
    std::uint64_t termLetters;
    std::uint64_t rootTerms;
    std::uint64_t numberStarts;
    std::uint64_t numberHashes;
    std::uint64_t startsHashes;
    std::uint64_t indexHashes;
    std::uint64_t numbers;
    std::uint64_t termRecordStarts;
    std::uint64_t termRecords;
    std::uint64_t end;
};

std::uint64_t blockCount(std::int32_t count) {
    return static_cast<std::uint64_t>(blocksOf(count));
}

Layout layoutFor(const CacheHeader& h) {
    const auto terms = static_cast<std::uint64_t>(h.termCount);
    const auto records = static_cast<std::uint64_t>(h.recordCount);
    const auto numbers = static_cast<std::uint64_t>(h.numberCount);
    Layout l{};
    l.termText = sizeof(CacheHeader);
    l.termStarts = align8(l.termText + static_cast<std::uint64_t>(h.termSectionLength));
    l.termLetters = l.termStarts + 4 * (terms + 1);
    l.rootTerms = l.termLetters + 4 * terms;
    l.numberStarts = l.rootTerms + 4 * records;
    l.numberHashes = align8(l.numberStarts + 4 * (records + 1));
    l.startsHashes = l.numberHashes + 8 * blockCount(h.numberCount);
    l.indexHashes = l.startsHashes + 8 * blockCount(h.termCount + 1);
    l.numbers = l.indexHashes + 8 * blockCount(h.numberCount);
    l.termRecordStarts = l.numbers + 4 * numbers;
    l.termRecords = l.termRecordStarts + 4 * (terms + 1);
    l.end = l.termRecords + 4 * numbers;
    return l;
}

bool countsPossible(const CacheHeader& h) {
    return h.termSectionLength >= 0 && h.textLength >= h.termSectionLength && h.termCount >= 0 &&
           h.recordCount >= 0 && h.numberCount >= 0 && h.longestRecord >= 0 &&
           h.longestRecord <= h.numberCount;
}

// The header's hash: the header with that field 0.
std::uint64_t headerHashOf(const CacheHeader& header) {
    CacheHeader zeroed = header;
    zeroed.headerHash = 0;
    const HashPiece piece{&zeroed, sizeof zeroed};
    return contentHash(&piece, 1);
}

// The start set's place in a cache with this layout.
std::size_t startSetSize(const Layout& l) {
    return static_cast<std::size_t>(l.numbers - l.termText);
}

template <typename T>
const T* at(const char* base, std::uint64_t offset) {
    return reinterpret_cast<const T*>(base + offset);
}

// Whether starts[0..count] begins at 0, never falls and ends at total. A sound cache is read
// whole anyway, so the test runs without an early exit.
bool risesTo(const std::int32_t* starts, std::int32_t count, std::int32_t total) {
    unsigned bad =
        static_cast<unsigned>(starts[0] != 0) | static_cast<unsigned>(starts[count] != total);
    for (std::int32_t k = 0; k < count; ++k) {
        bad |= static_cast<unsigned>(starts[k + 1] < starts[k]);
    }
    return bad == 0;
}

// Whether every value of values[0..count) lies below limit.
bool allBelow(const std::int32_t* values, std::int32_t count, std::int32_t limit) {
    const auto top = static_cast<std::uint32_t>(limit);
    unsigned bad = 0;
    for (std::int32_t k = 0; k < count; ++k) {
        bad |= static_cast<unsigned>(static_cast<std::uint32_t>(values[k]) >= top);
    }
    return bad == 0;
}

// The checks the searches rely on, over a start set whose hash has been verified: the text
// ends with a NUL, roots name terms, and the number starts rise to the number count.
bool tablesSound(const TermData& data, const StartSet& start) {
    const std::int32_t length = start.termSectionLength;
    if (data.termCount == 0) {
        if (data.recordCount != 0 || length != 0) {
            return false;
        }
    } else if (length == 0 || data.text[length - 1] != '\0') {
        return false;
    }
    // The term starts are not checked here: TermTable keeps every term inside the text.
    return data.termStarts[data.termCount] == length &&
           allBelow(data.rootTerms, data.recordCount, data.termCount) &&
           risesTo(data.numberStarts, data.recordCount, start.numberCount);
}

// Whether the tables are what this program makes of the data file: always for a term file,
// and for a MyThes file when its parser's rules are this program's.
bool madeByTheseRules(const CacheHeader& h) {
    if (h.sourceKind == static_cast<std::uint32_t>(CacheSourceKind::termFile)) {
        return h.sourceRules == 0;
    }
    return h.sourceKind == static_cast<std::uint32_t>(CacheSourceKind::mythes) &&
           h.sourceRules == MYTHES_RULES;
}

// The header of bytes when it is a cache header of this format whose counts lay out exactly
// size bytes; false otherwise.
bool readHeader(const char* bytes, std::size_t size, CacheHeader& h) {
    if (size < sizeof h) {
        return false;
    }
    std::memcpy(&h, bytes, sizeof h);
    return std::memcmp(h.magic, CACHE_MAGIC, sizeof CACHE_MAGIC) == 0 &&
           h.version == CACHE_VERSION && h.byteOrder == BYTE_ORDER_MARK &&
           h.headerSize == sizeof h && countsPossible(h) && layoutFor(h).end == size &&
           h.fileSize >= 0 && static_cast<std::uint64_t>(h.fileSize) == size;
}

// Hashes each block of count numbers.
std::vector<std::uint64_t> blockHashes(const std::int32_t* numbers, std::int32_t count) {
    std::vector<std::uint64_t> hashes(blockCount(count));
    for (std::size_t b = 0; b < hashes.size(); ++b) {
        hashes[b] = blockHash(numbers, count, static_cast<std::int32_t>(b));
    }
    return hashes;
}

// Everything a cache file holds beyond the loaded data itself, which must outlive the pieces
// that point into it.
struct CacheParts {
    CacheHeader header{};
    TermRecordIndex index;
    std::vector<std::uint64_t> numberHashes;
    std::vector<std::uint64_t> startsHashes;
    std::vector<std::uint64_t> indexHashes;
};

const char ZEROS[8] = {};

// The pieces of the cache file for data, in file order; empty when the memory for the index
// cannot be had.
std::vector<FilePiece> cachePieces(const TermData& data, const CacheSource& source,
                                   CacheParts& parts) {
    parts.index = buildTermRecordIndex(data);
    const std::int32_t numberCount = data.numberStarts[data.recordCount];
    if (parts.index.starts.empty()) {
        return {};
    }
    CacheHeader& h = parts.header;
    std::memcpy(h.magic, CACHE_MAGIC, sizeof CACHE_MAGIC);
    h.version = CACHE_VERSION;
    h.byteOrder = BYTE_ORDER_MARK;
    h.headerSize = sizeof h;
    h.settled = source.settled ? 1 : 0;
    h.sourceKind = static_cast<std::uint32_t>(source.kind);
    h.sourceRules = source.kind == CacheSourceKind::mythes ? MYTHES_RULES : 0;
    h.identity = source.identity;
    h.contentHash = source.contentHash;
    h.textLength = data.textLength;
    h.termSectionLength = data.termStarts[data.termCount];
    h.termCount = data.termCount;
    h.recordCount = data.recordCount;
    h.longestRecord = data.longestRecord;
    h.numberCount = numberCount;
    const Layout l = layoutFor(h);
    h.fileSize = static_cast<std::int64_t>(l.end);
    parts.numberHashes = blockHashes(data.recordNumbers, numberCount);
    parts.startsHashes = blockHashes(parts.index.starts.data(), data.termCount + 1);
    parts.indexHashes = blockHashes(parts.index.records.data(), numberCount);
    const auto terms = static_cast<std::size_t>(data.termCount);
    const auto records = static_cast<std::size_t>(data.recordCount);
    const auto words = [](std::size_t n) { return n * sizeof(std::int32_t); };
    const auto padding = [](std::uint64_t from, std::uint64_t to) {
        return FilePiece{ZEROS, static_cast<std::size_t>(to - from)};
    };
    std::vector<FilePiece> pieces = {
        {&h, sizeof h},
        {data.text, static_cast<std::size_t>(h.termSectionLength)},
        padding(l.termText + static_cast<std::uint64_t>(h.termSectionLength), l.termStarts),
        {data.termStarts, words(terms + 1)},
        {data.termLetters, words(terms)},
        {data.rootTerms, words(records)},
        {data.numberStarts, words(records + 1)},
        padding(l.numberStarts + words(records + 1), l.numberHashes),
        {parts.numberHashes.data(), parts.numberHashes.size() * sizeof(std::uint64_t)},
        {parts.startsHashes.data(), parts.startsHashes.size() * sizeof(std::uint64_t)},
        {parts.indexHashes.data(), parts.indexHashes.size() * sizeof(std::uint64_t)},
        {data.recordNumbers, words(static_cast<std::size_t>(numberCount))},
        {parts.index.starts.data(), words(terms + 1)},
        {parts.index.records.data(), words(static_cast<std::size_t>(numberCount))},
    };
    // The start hash over the pieces between the header and the numbers, then the header's.
    HashPiece hashed[16];
    std::size_t count = 0;
    for (std::size_t i = 1; i + 3 < pieces.size(); ++i) {
        hashed[count++] = {pieces[i].bytes, pieces[i].size};
    }
    h.startHash = contentHash(hashed, count);
    h.headerHash = headerHashOf(h);
    return pieces;
}

}  // namespace

bool TermData::tablesReadable() const {
    if (cacheCheck == nullptr || cacheCheck->startVerified) {
        return !cacheDamaged;
    }
    const StartSet& start = cacheCheck->start;
    const HashPiece piece{start.bytes, start.size};
    cacheDamaged =
        cacheDamaged || contentHash(&piece, 1) != start.hash || !tablesSound(*this, start);
    if (cacheDamaged) {
        return false;
    }
    cacheCheck->startVerified = true;
    for (std::int32_t i = 0; i <= recordCount; ++i) {
        shownRoots[i] = i;
    }
    return true;
}

std::string cacheFileName(const FileIdentity& identity) {
    const std::uint64_t which[2] = {identity.device, identity.inode};
    const HashPiece piece{which, sizeof which};
    char name[40];
    std::snprintf(name, sizeof name, "termdata-%016llx.cache",
                  static_cast<unsigned long long>(contentHash(&piece, 1)));
    return name;
}

bool adoptTermCache(TermData& data, const char* bytes, std::size_t size,
                    const FileIdentity& identity) {
    releaseTermData(data);
    CacheHeader h{};
    if (!readHeader(bytes, size, h) || headerHashOf(h) != h.headerHash ||
        !(h.identity == identity) || !madeByTheseRules(h)) {
        return false;
    }
    const Layout l = layoutFor(h);
    if (!allocateTermTables(data, h.termCount, h.recordCount, TableBlock::forCache)) {
        return false;
    }
    const StartSet start{bytes + l.termText, startSetSize(l), h.startHash, h.termSectionLength,
                         h.numberCount};
    CacheCheck* check = nullptr;
    try {
        check =
            new CacheCheck(start, {
                                      {at<std::int32_t>(bytes, l.numbers), h.numberCount,
                                       at<std::uint64_t>(bytes, l.numberHashes)},
                                      {at<std::int32_t>(bytes, l.termRecordStarts), h.termCount + 1,
                                       at<std::uint64_t>(bytes, l.startsHashes)},
                                      {at<std::int32_t>(bytes, l.termRecords), h.numberCount,
                                       at<std::uint64_t>(bytes, l.indexHashes)},
                                  });
    } catch (const std::bad_alloc&) {
        releaseTermData(data);
        return false;
    }
    data.cacheCheck = check;
    data.cacheDamaged = false;
    data.text = bytes + l.termText;
    data.textLength = h.textLength;
    data.termCount = h.termCount;
    data.recordCount = h.recordCount;
    data.longestRecord = h.longestRecord;
    data.termStarts = at<std::int32_t>(bytes, l.termStarts);
    data.termLetters = at<std::uint32_t>(bytes, l.termLetters);
    data.rootTerms = at<std::int32_t>(bytes, l.rootTerms);
    data.numberStarts = at<std::int32_t>(bytes, l.numberStarts);
    data.termRecordStarts = at<std::int32_t>(bytes, l.termRecordStarts);
    data.recordNumbers = at<std::int32_t>(bytes, l.numbers);
    data.termRecords = at<std::int32_t>(bytes, l.termRecords);
    linkTermViews(data, data.text);
    data.errorCode = 0;
    data.errorText = "";
    return true;
}

bool openTermCache(TermData& data, const std::string& path, const FileIdentity& identity,
                   std::FILE* dataFile, std::int64_t started) {
    auto* mapping = new (std::nothrow) FileMapping;
    if (mapping == nullptr || !mapping->map(path.c_str(), true) ||
        !adoptTermCache(data, mapping->bytes(), mapping->size(), identity)) {
        delete mapping;
        return false;
    }
    data.storage.mapping = mapping;
    CacheHeader h{};
    std::memcpy(&h, mapping->bytes(), sizeof h);
    // An identity taken too soon after the file's last change may not show the next one: the
    // content decides instead.
    if (h.settled == 0) {
        const bool same = contentHashOfRest(dataFile) == h.contentHash;
        std::rewind(dataFile);
        if (!same) {
            releaseTermData(data);
            return false;
        }
        // Once the identity has settled, a copy that says so spares later starts the hash.
        FileIdentity now;
        if (identifyFile(dataFile, now) && now == identity &&
            std::max(now.modified, now.changed) + IDENTITY_SETTLED < started) {
            data.storage.leftCache = new (std::nothrow) LeftCache{
                path,
                {identity, true, h.contentHash, static_cast<CacheSourceKind>(h.sourceKind)},
                true};
        }
    }
    // The folder's eviction goes by last use; a minute's precision is plenty.
    constexpr std::int64_t MINUTE = std::int64_t{60} * 1000 * 1000 * 1000;
    if (wallClockNow() - mapping->lastUsed() > MINUTE) {
        markUsed(path);
    }
    return true;
}

bool verifyWholeCache(TermData& data) {
    if (data.cacheCheck == nullptr) {
        return !data.cacheDamaged;
    }
    if (!data.tablesReadable()) {
        return false;
    }
    const std::int32_t total = data.numberStarts[data.recordCount];
    const bool sound = data.numbersReadable(0, total) &&
                       data.indexStartsReadable(0, data.termCount + 1) &&
                       data.indexReadable(0, total);
    if (sound) {
        delete data.cacheCheck;
        data.cacheCheck = nullptr;
    }
    return sound;
}

std::string termCacheBytes(const TermData& data, const CacheSource& source) {
    CacheParts parts;
    std::string bytes;
    for (const FilePiece& piece : cachePieces(data, source, parts)) {
        if (piece.size > 0) {  // an empty table may have no buffer at all
            bytes.append(static_cast<const char*>(piece.bytes), piece.size);
        }
    }
    return bytes;
}

namespace {

// Puts the file in path's place, then tidies its folder.
void commitInFolder(FileReplacement& file, const std::string& path) {
    if (file.commit()) {
        const std::size_t slash = path.find_last_of("/\\");
        tidyCacheFolder(path.substr(0, slash), path.substr(slash + 1), wallClockNow());
    }
}

}  // namespace

void saveSettledCopy(const char* bytes, std::size_t size, const std::string& path) {
    CacheHeader h{};
    std::memcpy(&h, bytes, sizeof h);
    h.settled = 1;
    h.headerHash = headerHashOf(h);
    FileReplacement file(path);
    file.write({&h, sizeof h});
    file.write({bytes + sizeof h, size - sizeof h});
    commitInFolder(file, path);
}

void saveLeftCache(const TermData& data, const LeftCache& left) {
    if (left.settleMapped) {
        if (data.storage.mapping != nullptr) {
            saveSettledCopy(data.storage.mapping->bytes(), data.storage.mapping->size(), left.path);
        }
    } else {
        saveTermCache(data, left.path, left.source);
    }
}

void saveTermCache(const TermData& data, const std::string& path, const CacheSource& source) {
    CacheParts parts;
    const std::vector<FilePiece> pieces = cachePieces(data, source, parts);
    if (pieces.empty()) {
        return;
    }
    FileReplacement file(path);
    for (const FilePiece& piece : pieces) {
        file.write(piece);
    }
    commitInFolder(file, path);
}

bool cacheSections(const std::string& bytes, CacheSection (&out)[CACHE_SECTIONS]) {
    CacheHeader h{};
    if (!readHeader(bytes.data(), bytes.size(), h)) {
        return false;
    }
    const Layout l = layoutFor(h);
    const std::uint64_t starts[CACHE_SECTIONS + 1] = {0,
                                                      l.termText,
                                                      l.termStarts,
                                                      l.termLetters,
                                                      l.rootTerms,
                                                      l.numberStarts,
                                                      l.numberHashes,
                                                      l.startsHashes,
                                                      l.indexHashes,
                                                      l.numbers,
                                                      l.termRecordStarts,
                                                      l.termRecords,
                                                      l.end};
    static const char* const names[CACHE_SECTIONS] = {
        "header",      "termText",     "termStarts",       "termLetters",
        "rootTerms",   "numberStarts", "numberHashes",     "startsHashes",
        "indexHashes", "numbers",      "termRecordStarts", "termRecords"};
    for (int i = 0; i < CACHE_SECTIONS; ++i) {
        out[i] = {names[i], static_cast<std::size_t>(starts[i]),
                  static_cast<std::size_t>(starts[i + 1] - starts[i])};
    }
    return true;
}

bool resealTermCache(std::string& bytes) {
    CacheHeader h{};
    if (!readHeader(bytes.data(), bytes.size(), h)) {
        return false;
    }
    const Layout l = layoutFor(h);
    const auto rehash = [&](std::uint64_t hashes, std::uint64_t words, std::int32_t count) {
        const std::vector<std::uint64_t> fresh =
            blockHashes(reinterpret_cast<const std::int32_t*>(bytes.data() + words), count);
        if (!fresh.empty()) {  // a section without numbers has no hashes, and no buffer
            std::memcpy(bytes.data() + hashes, fresh.data(), fresh.size() * sizeof(std::uint64_t));
        }
    };
    rehash(l.numberHashes, l.numbers, h.numberCount);
    rehash(l.startsHashes, l.termRecordStarts, h.termCount + 1);
    rehash(l.indexHashes, l.termRecords, h.numberCount);
    const HashPiece start{bytes.data() + l.termText, startSetSize(l)};
    h.startHash = contentHash(&start, 1);
    h.headerHash = headerHashOf(h);
    std::memcpy(bytes.data(), &h, sizeof h);
    return true;
}

}  // namespace termdb
