// The cache of a loaded thesaurus: the term text and the tables a search reads, in one file
// per data file, which a later start maps and uses where it lies instead of decoding the
// data file again.
//
// A cache is untrusted input. It is used only when it belongs to this user and no one else
// may write it (cache_folder.h, file_mapping.h), when the data file's identity is the one the
// cache was made from (file_identity.h; a data file changed too recently for its identity to
// tell is hashed instead), and when its header hashes as it says. The rest is verified as a
// search first reads it (TermData::cacheDamaged): the term and root tables whole, the parsed
// numbers and the index a block at a time. Whatever a cache holds, the answers are the
// decode's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "file_identity.h"
#include "term_data.h"

namespace termdb {

inline constexpr char CACHE_MAGIC[8] = {'Q', 'B', 'T', 'C', 'A', 'C', 'H', 'E'};
// Raised with every change to the layout or to what the tables mean.
inline constexpr std::uint32_t CACHE_VERSION = 7;
inline constexpr std::uint32_t BYTE_ORDER_MARK = 0x01020304;

// Which kind of data file a cache's tables were made from. A term file's text is fixed by
// its bytes; what a MyThes file gives also depends on the parser's rules (MYTHES_RULES in
// mythes_source.h), which its cache records, so that a cache made by other rules is never
// used.
enum class CacheSourceKind : std::uint32_t {
    termFile = 0,
    mythes = 1,
};

// What a cache was made from: the data file's identity when it was read, whether that
// identity had settled (see IDENTITY_SETTLED), the XXH3 hash of the very bytes read, and
// their kind.
struct CacheSource {
    FileIdentity identity;
    bool settled = false;
    std::uint64_t contentHash = 0;
    CacheSourceKind kind = CacheSourceKind::termFile;
};

// A cache that a load left to be written later (writeLeftCache): the loaded data's, or, with
// settleMapped, a copy of the mapped cache marked settled.
struct LeftCache {
    std::string path;
    CacheSource source;
    bool settleMapped = false;
};

struct CacheHeader {
    char magic[8];
    std::uint32_t version;
    std::uint32_t byteOrder;
    std::uint32_t headerSize;
    std::uint32_t settled;      // 1 when the identity had settled
    std::uint32_t sourceKind;   // CacheSourceKind
    std::uint32_t sourceRules;  // MYTHES_RULES for a MyThes file, 0 for a term file
    FileIdentity identity;
    std::uint64_t contentHash;
    std::int64_t fileSize;
    std::int32_t textLength;         // the decoded text's length (the cache holds less)
    std::int32_t termSectionLength;  // the term text's length, its last byte a NUL
    std::int32_t termCount;
    std::int32_t recordCount;
    std::int32_t longestRecord;
    std::int32_t numberCount;
    std::uint64_t startHash;   // XXH3 of the start set: the sections before the numbers
    std::uint64_t headerHash;  // XXH3 of this header, this field taken as 0
};
static_assert(sizeof(CacheHeader) % 8 == 0, "the sections start 8-aligned");

// The named sections of a cache file, for the tests that damage them one by one.
struct CacheSection {
    const char* name;
    std::size_t offset;
    std::size_t size;
};
inline constexpr int CACHE_SECTIONS = 12;  // the header and the eleven after it

// The cache file's name for the data file of this identity (which file, not which content).
std::string cacheFileName(const FileIdentity& identity);

// Maps the cache at path and, when it is a sound cache of the data file described by
// identity, fills data's tables from it. A cache whose identity had not settled is used only
// when dataFile (open at its start, and left there) hashes to its content hash; should the
// identity have settled by the time this load started (started, wallClockNow()), a copy
// marked settled is left to write (data.storage.leftCache). Returns false, with data as
// releaseTermData leaves it, for anything else.
bool openTermCache(TermData& data, const std::string& path, const FileIdentity& identity,
                   std::FILE* dataFile, std::int64_t started);

// Checks the header of bytes (size of them, owned by the caller, outliving data's use) as a
// cache of the data file of this identity and fills data's tables from them; the rest is left
// to be verified as it is read (TermData::tablesReadable, TermData::numbersReadable). Returns
// false, with data released, when the header belongs to no sound cache of that file.
// openTermCache and the fuzz target use it.
bool adoptTermCache(TermData& data, const char* bytes, std::size_t size,
                    const FileIdentity& identity);

// Verifies the tables, the numbers and the index whole, as the window's load does. Returns
// false (and sets data.cacheDamaged) when any of them fails.
bool verifyWholeCache(TermData& data);

// The cache file's content for the loaded (decoded) data made from source. Empty when the
// memory for it cannot be had.
std::string termCacheBytes(const TermData& data, const CacheSource& source);

// Writes the cache of the loaded (decoded) data to path, then tidies the folder
// (cache_upkeep.h). Failures are silent: the cache is only an aid.
void saveTermCache(const TermData& data, const std::string& path, const CacheSource& source);

// Writes the bytes of a sound cache (size of them) to path again, its header marked settled,
// as saveTermCache writes.
void saveSettledCopy(const char* bytes, std::size_t size, const std::string& path);

// Writes what a load left to write (LeftCache), as saveTermCache does.
void saveLeftCache(const TermData& data, const LeftCache& left);

// Where each section of the cache bytes lies, from their header; false when the header is no
// cache header or its counts do not lay out exactly bytes.size() bytes.
bool cacheSections(const std::string& bytes, CacheSection (&out)[CACHE_SECTIONS]);

// Recomputes the block hashes, the start hash and the header hash after an edit, so that a test or
// the fuzz target can reach the checks behind them. Returns false, changing nothing, when
// cacheSections does.
bool resealTermCache(std::string& bytes);

}  // namespace termdb
