// The cache file, all in the writer's native byte order:
//
//   header        CacheHeader below: magic, format version, byte order and pointer size of
//                 the writer, the data file's key, the file's own size, the counts, and a
//                 64-bit XXH3 hash of everything that a start reads whole
//   text          textLength bytes, then '-' and NUL: whatever the text holds, a record
//                 reading stops at the '-' and a term's at the NUL
//   (padding to 8)
//   recordStarts  recordCount + 1 int32: each record's offset in the text, then the
//                 closing '.'
//   rootTerms     recordCount int32: each record's root term number
//   numberStarts  recordCount + 1 int32: where each record's numbers begin in numbers
//   termStarts    termCount int32: each term's offset in the text (the term scan's result)
//   termLetters   termCount uint32: which letters each term holds (term_letters.h)
//   numbers       numberCount int32: every record's numbers
//   termRecordStarts  termCount + 1 int32: where each term's records begin in termRecords
//   termRecords   numberCount int32: the records that hold each term (term_records.h)
//   recordLetters recordCount uint32: the letters of each record's terms together
//
// Every section's place follows from the counts, so the header stores none. Before any
// use, a cache must match the key and the file's real size, carry a good checksum over the
// header, the term section, the record starts, the roots, the number starts, the term
// starts and the term letters, and have
// tables that point inside the text and the numbers: starts ascending, roots and the counts
// of terms matching. What only a search reads, the record section, the numbers, the index
// of each term's records and the records' letters, is not read at start (that would cost
// what the cache saves); every reading of those is bounded instead (number_list.h,
// queries.cpp), so damage there cannot reach outside them.
#include "term_cache.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "cache_dir.h"
#include "content_hash.h"
#include "in_blocks.h"
#include "mapped_file.h"
#include "prefetch.h"
#include "term_letters.h"
#include "term_records.h"
#include "term_tables.h"

namespace termdb {
namespace {

// Byte offsets of the sections, from the counts alone.
struct Layout {
    std::uint64_t text;
    std::uint64_t recordStarts;
    std::uint64_t rootTerms;
    std::uint64_t numberStarts;
    std::uint64_t termStarts;
    std::uint64_t termLetters;
    std::uint64_t numbers;
    std::uint64_t termRecordStarts;
    std::uint64_t termRecords;
    std::uint64_t recordLetters;
    std::uint64_t end;
};

// The counts must not be negative; with 32-bit counts no sum can overflow.
Layout layoutFor(const CacheHeader& h) {
    Layout l{};
    const auto four = sizeof(std::int32_t);
    l.text = sizeof(CacheHeader);
    l.recordStarts = (l.text + static_cast<std::uint64_t>(h.textLength) + 2 + 7) / 8 * 8;
    l.rootTerms = l.recordStarts + four * (static_cast<std::uint64_t>(h.recordCount) + 1);
    l.numberStarts = l.rootTerms + four * static_cast<std::uint64_t>(h.recordCount);
    l.termStarts = l.numberStarts + four * (static_cast<std::uint64_t>(h.recordCount) + 1);
    l.termLetters = l.termStarts + four * static_cast<std::uint64_t>(h.termCount);
    l.numbers = l.termLetters + four * static_cast<std::uint64_t>(h.termCount);
    l.termRecordStarts = l.numbers + four * static_cast<std::uint64_t>(h.numberCount);
    l.termRecords = l.termRecordStarts + four * (static_cast<std::uint64_t>(h.termCount) + 1);
    l.recordLetters = l.termRecords + four * static_cast<std::uint64_t>(h.numberCount);
    l.end = l.recordLetters + four * static_cast<std::uint64_t>(h.recordCount);
    return l;
}

// The checksum of what a start reads whole: the header (its checksum field 0), the term
// section with its '.', and the tables before the numbers.
std::uint64_t checksumOf(const CacheHeader& header, const char* text, const char* tables,
                         std::size_t tableBytes) {
    CacheHeader zeroed = header;
    zeroed.checksum = 0;
    const HashPiece pieces[] = {
        {&zeroed, sizeof zeroed},
        {text, static_cast<std::size_t>(header.termSectionLength) + 1},
        {tables, tableBytes},
    };
    return contentHash(pieces, 3);
}

// Whether no value of values[0..last] lies below the one before it. A valid cache is read
// whole anyway, so the test runs without an early exit.
bool neverFalling(const std::int32_t* values, std::int32_t last) {
    unsigned bad = 0;
    inBlocks(last,
             [&](std::int32_t k) { bad |= static_cast<unsigned>(values[k + 1] < values[k]); });
    return bad == 0;
}

// Checks everything a start relies on; see the top of the file.
bool validCache(const char* base, std::size_t size, const DataFileKey& key, CacheHeader& h) {
    if (size < sizeof h) {
        return false;
    }
    std::memcpy(&h, base, sizeof h);
    if (std::memcmp(h.magic, CACHE_MAGIC, sizeof CACHE_MAGIC) != 0 || h.version != CACHE_VERSION ||
        h.byteOrder != BYTE_ORDER_MARK || h.headerSize != sizeof h ||
        h.pointerSize != sizeof(void*) || h.dataHash != key.hash || h.dataSize != key.size) {
        return false;
    }
    if (h.textLength < 2 || h.termSectionLength < 0 || h.termSectionLength > h.textLength - 2 ||
        h.termCount < 0 || h.recordCount < 0 || h.longestRecord < 0 || h.numberCount < 0) {
        return false;
    }
    const Layout l = layoutFor(h);
    if (l.end != size || h.fileSize < 0 || static_cast<std::uint64_t>(h.fileSize) != size) {
        return false;
    }
    const char* text = base + l.text;
    const char* tables = base + l.recordStarts;
    if (checksumOf(h, text, tables, static_cast<std::size_t>(l.numbers - l.recordStarts)) !=
        h.checksum) {
        return false;
    }
    // No search for a '.' inside the term section: the checksum shows it to be as written,
    // and a forged one could at worst make a term hold a '.'.
    if (text[h.textLength] != '-' || text[h.textLength + 1] != '\0' ||
        text[h.termSectionLength] != '.') {
        return false;
    }
    // Aligned to 4 within a mapping that starts on a page, so the tables are read in place.
    // That the record starts, the roots and the term starts are in order and in range is
    // checked as adoptTermCache turns them into pointers (adoptTables).
    const auto* recordStarts = reinterpret_cast<const std::int32_t*>(tables);
    const auto* numberStarts = reinterpret_cast<const std::int32_t*>(base + l.numberStarts);
    const auto* termStarts = reinterpret_cast<const std::int32_t*>(base + l.termStarts);
    const auto records = static_cast<std::size_t>(h.recordCount);
    const auto terms = static_cast<std::size_t>(h.termCount);
    if (recordStarts[0] != h.termSectionLength + 1 || recordStarts[records] >= h.textLength ||
        recordStarts[records] < recordStarts[0] || text[recordStarts[records]] != '.' ||
        (terms == 0 && records > 0)) {
        return false;
    }
    if (terms > 0 && (termStarts[0] != 0 || termStarts[terms - 1] >= h.termSectionLength)) {
        return false;
    }
    return numberStarts[0] == 0 && neverFalling(numberStarts, h.recordCount) &&
           numberStarts[records] == h.numberCount;
}

// Fills data's pointer tables from the cache's offsets, checking on the way what validCache
// left to this pass: the term starts and record starts rise strictly (with validCache's
// checks of the first and last, every one lies inside its section) and every root is a term.
// An offset is clamped into the text before it becomes a pointer, so that no pointer is ever
// made outside the mapping. Returns false when a check fails.
bool adoptTables(TermData& data, const CacheHeader& h, const char* text,
                 const std::int32_t* termStarts, const std::int32_t* recordStarts,
                 const std::int32_t* rootTerms) {
    const auto inText = [&](std::int32_t offset) {
        return text + std::clamp(offset, 0, h.textLength);
    };
    unsigned bad = 0;
    if (h.termCount > 0) {
        data.terms[0] = text;
    }
    for (std::int32_t k = 1; k < h.termCount; ++k) {
        data.terms[k] = inText(termStarts[k]);
        bad |= static_cast<unsigned>(termStarts[k] <= termStarts[k - 1]);
    }
    const auto termCount = static_cast<std::uint32_t>(h.termCount);
    const auto rootTerm = [&](std::int32_t i) {
        const auto root = static_cast<std::uint32_t>(rootTerms[i]);
        return root < termCount ? root : 0;
    };
    for (std::int32_t i = 0; i < h.recordCount; ++i) {
        // A large thesaurus's roots lie far apart in the term table: each is asked for a few
        // records ahead, so that the fetches overlap.
        if (h.recordCount - i > ROOTS_AHEAD) {
            prefetch(data.terms + rootTerm(i + ROOTS_AHEAD));
        }
        data.records[i] = inText(recordStarts[i]);
        bad |= static_cast<unsigned>(recordStarts[i + 1] <= recordStarts[i]);
        bad |= static_cast<unsigned>(static_cast<std::uint32_t>(rootTerms[i]) >= termCount);
        data.roots[i] = data.terms[rootTerm(i)];
    }
    data.records[h.recordCount] = inText(recordStarts[h.recordCount]);
    data.roots[h.recordCount] = nullptr;
    return bad == 0;
}

// Hex digits of the key's hash: the cache file's name.
std::string cacheFileName(const DataFileKey& key) {
    char name[40];
    std::snprintf(name, sizeof name, "termdata-%016llx.cache",
                  static_cast<unsigned long long>(key.hash));
    return name;
}

// The cache's tables for data: record starts, roots, number starts, term starts, term
// letters (one run of 4-byte words, as the file holds them).
std::vector<std::int32_t> cacheTables(const TermData& data) {
    const auto records = static_cast<std::size_t>(data.recordCount);
    const auto terms = static_cast<std::size_t>(data.termCount);
    std::vector<std::int32_t> tables(3 * records + 2 + 2 * terms);
    for (std::size_t i = 0; i <= records; ++i) {
        tables[i] = static_cast<std::int32_t>(data.records[i] - data.text);
    }
    for (std::size_t i = 0; i < records; ++i) {
        tables[records + 1 + i] = data.rootTerms[i];
    }
    std::copy(data.numberStarts, data.numberStarts + records + 1,
              tables.begin() + static_cast<std::ptrdiff_t>(2 * records + 1));
    for (std::size_t k = 0; k < terms; ++k) {
        tables[3 * records + 2 + k] = static_cast<std::int32_t>(data.terms[k] - data.text);
    }
    std::memcpy(tables.data() + 3 * records + 2 + terms, data.termLetters,
                terms * sizeof(std::uint32_t));
    return tables;
}

// The pieces of the cache file for data under key up to the index, which follows them
// (tailPieces); tables and header must outlive them.
std::vector<FilePiece> headPieces(const TermData& data, const DataFileKey& key,
                                  const std::vector<std::int32_t>& tables, CacheHeader& h) {
    std::memset(&h, 0, sizeof h);
    std::memcpy(h.magic, CACHE_MAGIC, sizeof CACHE_MAGIC);
    h.version = CACHE_VERSION;
    h.byteOrder = BYTE_ORDER_MARK;
    h.headerSize = sizeof h;
    h.pointerSize = sizeof(void*);
    h.dataHash = key.hash;
    h.dataSize = key.size;
    h.textLength = data.textLength;
    h.termSectionLength = static_cast<std::int32_t>(data.records[0] - 1 - data.text);
    h.termCount = data.termCount;
    h.recordCount = data.recordCount;
    h.longestRecord = data.longestRecord;
    h.numberCount = data.numberStarts[data.recordCount];
    const Layout l = layoutFor(h);
    h.fileSize = static_cast<std::int64_t>(l.end);
    h.checksum = checksumOf(h, data.text, reinterpret_cast<const char*>(tables.data()),
                            tables.size() * sizeof(std::int32_t));
    static const char end[9] = {'-', 0, 0, 0, 0, 0, 0, 0, 0};
    return {
        {&h, sizeof h},
        {data.text, static_cast<std::size_t>(data.textLength)},
        {end, static_cast<std::size_t>(l.recordStarts - l.text - data.textLength)},
        {tables.data(), tables.size() * sizeof(std::int32_t)},
        {data.recordNumbers, static_cast<std::size_t>(h.numberCount) * sizeof(std::int32_t)},
    };
}

// What a search reads besides the numbers: the index of each term's records and the letters
// of each record, built from the loaded data (the index empty when the memory for them could
// not be had).
struct SearchAids {
    TermRecordIndex index;
    std::vector<std::uint32_t> recordLetters;
};

SearchAids searchAidsFor(const TermData& data) {
    SearchAids aids{buildTermRecordIndex(data), {}};
    try {
        aids.recordLetters.resize(static_cast<std::size_t>(data.recordCount));
    } catch (const std::bad_alloc&) {
        return {};
    }
    fillRecordLetters(data, aids.recordLetters.data());
    return aids;
}

std::vector<FilePiece> tailPieces(const SearchAids& aids) {
    return {
        {aids.index.starts.data(), aids.index.starts.size() * sizeof(std::int32_t)},
        {aids.index.records.data(), aids.index.records.size() * sizeof(std::int32_t)},
        {aids.recordLetters.data(), aids.recordLetters.size() * sizeof(std::uint32_t)},
    };
}

}  // namespace

bool hashDataFile(const char* fileName, DataFileKey& key) {
    // Mapped rather than read: no copy and no buffer, which matters at a warm start.
    std::size_t size = 0;
    const void* bytes = mapFile(fileName, size);
    if (bytes == nullptr) {
        return false;
    }
    const HashPiece whole{bytes, size};
    key = {contentHash(&whole, 1), static_cast<std::int64_t>(size)};
    unmapFile(bytes, size);
    return true;
}

CacheSlot findCacheSlot(const char* fileName) {
    CacheSlot slot;
    const char* off = std::getenv("QUILLARBOR_NO_CACHE");
    if (off != nullptr && off[0] != '\0' && std::strcmp(off, "0") != 0) {
        return slot;
    }
    const std::string folder = cacheFolder();
    if (folder.empty() || !hashDataFile(fileName, slot.key)) {
        return slot;
    }
    slot.path = folder + "/" + cacheFileName(slot.key);
    slot.usable = true;
    return slot;
}

bool adoptTermCache(TermData& data, const void* bytes, std::size_t size, const DataFileKey& key) {
    releaseTermData(data);
    const auto* base = static_cast<const char*>(bytes);
    CacheHeader h{};
    if (!validCache(base, size, key, h) ||
        !allocateTermTables(data, h.termCount, h.recordCount, TableBlock::forCache)) {
        return false;
    }
    const Layout l = layoutFor(h);
    const char* text = base + l.text;
    const auto* recordStarts = reinterpret_cast<const std::int32_t*>(base + l.recordStarts);
    const auto* rootTerms = reinterpret_cast<const std::int32_t*>(base + l.rootTerms);
    data.text = text;
    data.textLength = h.textLength;
    data.termCount = h.termCount;
    data.recordCount = h.recordCount;
    data.longestRecord = h.longestRecord;
    const auto* termStarts = reinterpret_cast<const std::int32_t*>(base + l.termStarts);
    if (!adoptTables(data, h, text, termStarts, recordStarts, rootTerms)) {
        releaseTermData(data);
        return false;
    }
    data.numberStarts = reinterpret_cast<const std::int32_t*>(base + l.numberStarts);
    data.rootTerms = rootTerms;
    data.termLetters = reinterpret_cast<const std::uint32_t*>(base + l.termLetters);
    data.recordNumbers = reinterpret_cast<const std::int32_t*>(base + l.numbers);
    data.termRecordStarts = reinterpret_cast<const std::int32_t*>(base + l.termRecordStarts);
    data.termRecords = reinterpret_cast<const std::int32_t*>(base + l.termRecords);
    data.recordLetters = reinterpret_cast<const std::uint32_t*>(base + l.recordLetters);
    data.errorCode = 0;
    data.errorText = "";
    return true;
}

bool openTermCache(TermData& data, const CacheSlot& slot) {
    std::size_t size = 0;
    const void* bytes = mapFile(slot.path.c_str(), size);
    if (bytes == nullptr) {
        return false;
    }
    if (!adoptTermCache(data, bytes, size, slot.key)) {
        unmapFile(bytes, size);
        releaseTermData(data);
        return false;
    }
    data.storage.mapping = bytes;
    data.storage.mappingSize = size;
    return true;
}

void saveTermCache(const TermData& data, const CacheSlot& slot, const char* fileName) {
    DataFileKey now;
    if (!hashDataFile(fileName, now) || now.hash != slot.key.hash || now.size != slot.key.size) {
        return;
    }
    // Building the index takes about as long as writing what comes before it, so it is built
    // on a thread of its own meanwhile (or first, without a thread to be had); the file is
    // only put in place once the index is written too.
    SearchAids aids;
    std::jthread indexer;
    try {
        indexer = std::jthread([&aids, &data] { aids = searchAidsFor(data); });
    } catch (const std::system_error&) {
        aids = searchAidsFor(data);
    }
    const std::vector<std::int32_t> tables = cacheTables(data);
    CacheHeader header{};
    FileReplacement file(slot.path);
    for (const FilePiece& piece : headPieces(data, slot.key, tables, header)) {
        file.write(piece);
    }
    if (indexer.joinable()) {
        indexer.join();
    }
    if (aids.index.starts.empty()) {
        return;  // no memory for the index: the unfinished file is removed
    }
    for (const FilePiece& piece : tailPieces(aids)) {
        file.write(piece);
    }
    file.commit();
}

std::string termCacheBytes(const TermData& data, const DataFileKey& key) {
    const std::vector<std::int32_t> tables = cacheTables(data);
    const SearchAids aids = searchAidsFor(data);
    std::string bytes;
    if (aids.index.starts.empty()) {
        return bytes;
    }
    CacheHeader header{};
    for (const std::vector<FilePiece>& pieces :
         {headPieces(data, key, tables, header), tailPieces(aids)}) {
        for (const FilePiece& piece : pieces) {
            bytes.append(static_cast<const char*>(piece.bytes), piece.size);
        }
    }
    return bytes;
}

bool resealTermCache(std::string& bytes) {
    CacheHeader h{};
    if (bytes.size() < sizeof h) {
        return false;
    }
    std::memcpy(&h, bytes.data(), sizeof h);
    if (h.textLength < 0 || h.termSectionLength < 0 || h.termSectionLength >= h.textLength ||
        h.termCount < 0 || h.recordCount < 0 || h.numberCount < 0) {
        return false;
    }
    const Layout l = layoutFor(h);
    if (l.end != bytes.size()) {
        return false;
    }
    h.checksum = checksumOf(h, bytes.data() + l.text, bytes.data() + l.recordStarts,
                            static_cast<std::size_t>(l.numbers - l.recordStarts));
    std::memcpy(bytes.data(), &h, sizeof h);
    return true;
}

}  // namespace termdb
