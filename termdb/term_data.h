// The thesaurus in memory: the decompressed term data text and tables of pointers into it,
// each sized from the counts that the load finds.
//
// The text has two sections. The term section is term 0, NUL, term 1, NUL, ... up to the
// first '.'. The record section that follows holds one record per root: the root's term
// number and then each synonym's term number, in decimal, each followed by one blank, then
// "-1" and one separator byte. A '.' after the last record's separator closes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace termdb {

// Error code that loadTermDataFrom reports for a text that breaks the format; the reader
// itself never uses it.
inline constexpr std::int32_t TERM_DATA_BAD_FORMAT = 9;

// Error code for a data file refused with a message of its own (TermData::errorMessage): a
// MyThes file that its parser refuses, or a file that is neither a term file nor a MyThes
// file.
inline constexpr std::int32_t TERM_DATA_REFUSED_FILE = 10;
inline constexpr const char* TERM_DATA_REFUSED_FILE_TEXT = "Refused data file";

// The name under which the program looks for its data, in the working directory.
inline constexpr const char* TERM_DATA_FILE_NAME = "termData.lzma";

class CacheCheck;
class FileMapping;
struct LeftCache;

// What the tables of a TermData live in; only the loaders (term_data, term_tables,
// term_cache) look inside.
struct TermStorage {
    void* tables = nullptr;          // one heap block: the tables the load fills or the queries
                                     // write (after a decode also termStarts, records,
                                     // numberStarts, rootTerms, termLetters)
    void* numbers = nullptr;         // heap block of the parsed record numbers, when built here
    char* ownedText = nullptr;       // the decoded text, when it is not in a cache mapping
    FileMapping* mapping = nullptr;  // the mapped cache the tables lie in (term_cache.h)
    LeftCache* leftCache = nullptr;  // a cache still to write (writeLeftCache)
};

// Term k of a text as a pointer: the table holds each term's offset, so that a cache's table
// is used where it lies instead of being turned into pointers at every start. An offset past
// last (only a forged cache could hold one) is taken as last, where a NUL stands, so that no
// term is read outside the text; checking every offset at a start would cost more.
struct TermTable {
    const char* text = nullptr;
    const std::int32_t* starts = nullptr;
    std::uint32_t last = 0;
    const char* operator[](std::int32_t k) const {
        const auto offset = static_cast<std::uint32_t>(starts[k]);
        return text + (offset < last ? offset : last);
    }
};

// The root term of record i, or null for i = count (the end of the root list).
struct RootTable {
    TermTable terms;
    const std::int32_t* rootTerms = nullptr;
    std::int32_t count = 0;
    const char* operator[](std::int32_t i) const {
        return i < count ? terms[rootTerms[i]] : nullptr;
    }
};

struct TermData {
    std::int32_t errorCode = 0;  // 0, or the code of the failed load
    const char* errorText = "";  // "", or the text of the failed load (owned by the loader)
    // With TERM_DATA_REFUSED_FILE: what is wrong, naming the file ("th_xx.dat:4: expected an
    // entry ..."), which formatLoadFailure and the command line show instead of errorText.
    // Empty otherwise.
    std::string errorMessage;
    std::int32_t textLength = 0;

    TermTable terms;  // terms[k]: first byte of term k in text, for k < termCount
    std::int32_t termCount = 0;
    // After a decode only (null from a cache, which keeps no record text): records[i] is the
    // first byte of record i; records[recordCount] the byte after the last record.
    const char** records = nullptr;
    std::int32_t recordCount = 0;
    RootTable roots;  // roots[i]: the root term of record i; roots[recordCount] null

    // The text (textLength bytes, not NUL-terminated): decoded on the heap, or from a cache,
    // which holds the terms alone. Terms lie in its first termStarts[termCount] bytes, each
    // ended by a NUL. Released by releaseTermData.
    const char* text = nullptr;
    // [termCount + 1] each term's offset in text, then the end of the last term's NUL
    const std::int32_t* termStarts = nullptr;

    // Query results (queries.cpp). After loading (from a cache, once tablesReadable has
    // passed), shownRoots[i] = i for 0..recordCount; shownCount and termMarks are set by the
    // queries before anything reads them.
    std::int32_t* shownRoots = nullptr;  // [recordCount + 1]
    std::int32_t shownCount = 0;
    unsigned char* termMarks = nullptr;  // [termCount], and a 0 after them

    // Every record's number list, parsed once by the load: record i's numbers are
    // recordNumbers[numberStarts[i]] up to recordNumbers[numberStarts[i + 1]], root first.
    const std::int32_t* numberStarts = nullptr;   // [recordCount + 1]
    const std::int32_t* recordNumbers = nullptr;  // [numberStarts[recordCount]]
    const std::int32_t* rootTerms = nullptr;      // [recordCount] each record's first number
    std::int32_t longestRecord = 0;               // the most numbers one record holds
    // Which letters each term holds (term_letters.h): a term lacking one of a pattern's
    // letters cannot match it, which the searches test before matching.
    const std::uint32_t* termLetters = nullptr;  // [termCount]
    // The records that hold each term (term_records.h), when the tables came from a cache:
    // term k's are termRecords[termRecordStarts[k]] up to termRecords[termRecordStarts[k + 1]],
    // in data order. Null after a decode. With them, the reverse search of a rare term reads
    // the lists of the terms it marked instead of every number.
    const std::int32_t* termRecordStarts = nullptr;  // [termCount + 1]
    const std::int32_t* termRecords = nullptr;       // [numberStarts[recordCount]]
    unsigned char* recordMarks = nullptr;            // [recordCount] the search's own

    // From a cache, the load checks the header alone: the term and root tables are verified
    // whole before a search first reads them (tablesReadable), and the parsed numbers and the
    // index a block at a time, on the first read of each (term_cache.h). Null when every byte
    // was verified at the load. A check that fails sets cacheDamaged: the search that met it
    // has then listed nothing sound, and the caller must load the data again without the
    // cache (reloadWithoutCache) and search again.
    CacheCheck* cacheCheck = nullptr;
    mutable bool cacheDamaged = false;

    // Whether terms, roots, termStarts, termLetters, rootTerms and numberStarts may be read:
    // every reader of them calls it first (the queries below and SynonymList do). From a
    // cache, the first call verifies them and fills shownRoots; false (and cacheDamaged set)
    // when they fail. The counts, textLength and longestRecord may be read without it.
    bool tablesReadable() const;

    // Whether entries [begin, end) of recordNumbers, of termRecordStarts or of termRecords
    // may be read; false (and cacheDamaged set) when a cache block among them fails its check.
    bool numbersReadable(std::int32_t begin, std::int32_t end) const;
    bool indexStartsReadable(std::int32_t begin, std::int32_t end) const;
    bool indexReadable(std::int32_t begin, std::int32_t end) const;

    TermStorage storage;

    // Lists in shownRoots the records whose root matches pattern, in data order. Returns
    // shownCount > 0. On too many stars, shows the warning once and leaves shownCount -1.
    // Returns false with shownCount 0 when tablesReadable fails (cacheDamaged).
    bool findRoots(const char* pattern);
    // Marks in termMarks every term that matches pattern (all other bytes 0). Returns whether
    // anything was marked; false after the too-many-stars warning, and false with nothing
    // marked when tablesReadable fails (cacheDamaged). shownRoots is untouched.
    bool markMatchingTerms(const char* pattern);
    // Lists in shownRoots every record that holds a marked term, in data order. Reads
    // recordNumbers or the index; a number there that names no term, or an entry of the index
    // that names no record, is passed over. Returns false, having listed nothing, when a
    // cache block it needed failed its check (cacheDamaged).
    bool collectMarkedRoots();
    // Lists every record in data order; leaves shownCount alone.
    void showAllRoots();
};

// Loads fileName into data: a term file (its LZMA header tells it) or a MyThes thesaurus
// (its first lines tell it, see mythes_header.h), which is parsed as `build --mythes` does
// (mythes_source.h) and never compressed. Returns true when the tables are built. On failure
// returns false with data.errorCode and data.errorText set (the reader's codes, or
// TERM_DATA_BAD_FORMAT with a text saying what is wrong and where, or
// TERM_DATA_REFUSED_FILE with data.errorMessage: the MyThes parser's refusal, or a file of
// neither kind), and data.text null. Every number of a loaded text is a valid term index,
// so the queries can rely on it.
//
// A valid cache of this very file (see term_cache.h) is used instead of decoding or parsing
// it; after a decode or a parse the cache is written. Results and messages are the same
// either way, and the cache is skipped altogether when the environment holds
// QUILLARBOR_NO_CACHE=1. From a cache, the tables are verified as the searches first read
// them (see cacheDamaged).
enum class CacheWrite {
    now,    // before the load returns
    later,  // by writeLeftCache, once the program has given its answer
};
bool loadTermDataFrom(TermData& data, const char* fileName, CacheWrite write = CacheWrite::now);

// Writes the cache that a load with CacheWrite::later left to be written, if any. Reads data's
// tables only, so it may run on a thread of its own beside the searches.
void writeLeftCache(TermData& data);

// writeLeftCache, then releaseTermData, for a program done with its data; where the cache to
// write is the mapped one marked settled, it is written after the mapping is gone, which
// Windows needs to replace it.
void saveLeftCacheAndRelease(TermData& data);

// After a search has found data's cache damaged (data.cacheDamaged): removes that cache and
// loads fileName again by decoding it, which writes a sound cache. Returns what
// loadTermDataFrom returns.
bool reloadWithoutCache(TermData& data, const char* fileName);

// Builds the tables over data.text (data.textLength bytes, not NUL-terminated, owned by the
// caller while this runs), checking the format on the way; never reads outside the text.
// Frees the tables of an earlier build of data first. Returns false with errorCode
// TERM_DATA_BAD_FORMAT and a text saying what is wrong and where (or the reader's code 7,
// "Cannot allocate memory", when the tables cannot be had). loadTermDataFrom calls it after
// reading the file; the fuzz target calls it directly.
bool buildTermTables(TermData& data);

class GrowingText;
// The same build over a text that another thread is still decoding (see growing_text.h):
// each part is taken as soon as it is decoded whole, and nothing beyond what is decoded at
// that moment is read, so the result and its messages are those of buildTermTables over the
// whole text. data.text is not used; the caller sets it once the decode has ended.
bool buildTermTablesAsDecoded(TermData& data, GrowingText& growing);

// Formats the load-failure message for the failed load of fileName into out (500 bytes, a
// longer message cut short): the reader's text, or data.errorMessage when it is set.
void formatLoadFailure(const TermData& data, const char* fileName, char (&out)[500]);

// The load of a program that keeps its data for a session (the window): as
// loadTermDataFrom, but every byte of a cache is verified before this returns, so that no
// search meets a damaged block, and a cache to write is left to writeLeftCache. When the file
// has to be decoded, meanwhile (if given) runs on the calling thread while a second thread
// decodes; a load from the cache, which takes about a millisecond, never calls it. On failure
// returns false with data's error set, for the caller to show (formatLoadFailure).
bool loadTermDataWhole(TermData& data, const char* fileName, void (*meanwhile)() = nullptr);

// Frees the tables, the text and the cache mapping, whichever are set; every pointer into
// them dies with them. The counts stay as they were.
void releaseTermData(TermData& data);

// A TermData on the heap that releases its tables and text and then itself.
struct TermDataRelease {
    void operator()(TermData* data) const {
        releaseTermData(*data);
        delete data;
    }
};
using TermDataPtr = std::unique_ptr<TermData, TermDataRelease>;

}  // namespace termdb
