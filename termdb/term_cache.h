// The cache of a loaded thesaurus: its decoded text and tables in one file per data file,
// which a later start maps and uses in place instead of decoding the data file again.
//
// The file is named by the XXH3 hash of the data file's whole content, which its header holds
// again with the data file's size, so a changed data file never meets an old cache. A cache
// is untrusted input: openTermCache and adoptTermCache check it before any use (see
// term_cache.cpp) and refuse it on any doubt; the caller then decodes as if there were none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "term_data.h"

namespace termdb {

inline constexpr char CACHE_MAGIC[8] = {'Q', 'B', 'T', 'C', 'A', 'C', 'H', 'E'};
// Raised with every change to the layout or to what the tables mean.
inline constexpr std::uint32_t CACHE_VERSION = 4;
inline constexpr std::uint32_t BYTE_ORDER_MARK = 0x01020304;

struct CacheHeader {
    char magic[8];
    std::uint32_t version;
    std::uint32_t byteOrder;
    std::uint32_t headerSize;
    std::uint32_t pointerSize;
    std::uint64_t dataHash;
    std::int64_t dataSize;
    std::int64_t fileSize;
    std::int32_t textLength;
    std::int32_t termSectionLength;  // the offset of the '.' that ends the term section
    std::int32_t termCount;
    std::int32_t recordCount;
    std::int32_t longestRecord;
    std::int32_t numberCount;
    std::uint64_t checksum;  // computed with this field 0
};
static_assert(sizeof(CacheHeader) % 8 == 0, "the text starts 8-aligned");

// Which data file a cache belongs to.
struct DataFileKey {
    std::uint64_t hash = 0;  // XXH3 (64 bits) of the whole file
    std::int64_t size = 0;
};

// Where the cache of one data file lives, and whether it may be used at all.
struct CacheSlot {
    bool usable = false;  // false: the cache is turned off, or no folder or key could be had
    DataFileKey key;
    std::string path;
};

// Hashes the regular file fileName whole. Returns false when it cannot be read.
bool hashDataFile(const char* fileName, DataFileKey& key);

// The slot for fileName: unusable when QUILLARBOR_NO_CACHE is set to anything but "" or "0",
// when there is no cache folder, or when the file cannot be hashed.
CacheSlot findCacheSlot(const char* fileName);

// Maps the slot's file and, when it is a valid cache for the slot's key, fills data's
// tables from it (the text and the numbers stay in the mapping). Returns false, with data as
// releaseTermData leaves it, for anything else.
bool openTermCache(TermData& data, const CacheSlot& slot);

// Checks bytes (size of them, which stay owned by the caller and must outlive data's use) as
// a cache for key and fills data's tables from them. Returns false, with data released, when
// they are no valid cache. openTermCache and the fuzz target use it.
bool adoptTermCache(TermData& data, const void* bytes, std::size_t size, const DataFileKey& key);

// Writes the cache of the loaded data to the slot's path, but only when fileName still
// hashes to the slot's key (a data file replaced during the load is not cached). Failures
// are silent: the cache is only an aid.
void saveTermCache(const TermData& data, const CacheSlot& slot, const char* fileName);

// The cache file's content for the loaded data under key, whole, for tests and the fuzz
// target's seeds. Empty when the tables cannot be laid out.
std::string termCacheBytes(const TermData& data, const DataFileKey& key);

// Recomputes the checksum of cache bytes after an edit, so that a test or the fuzz target can
// reach the checks behind it. Returns false, changing nothing, when the header's counts do
// not lay out exactly bytes.size() bytes.
bool resealTermCache(std::string& bytes);

}  // namespace termdb
