#include "term_data.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <thread>

#include "cache_check.h"
#include "cache_folder.h"
#include "content_hash.h"
#include "data_kind.h"
#include "file_identity.h"
#include "file_mapping.h"
#include "growing_text.h"
#include "lzma_file.h"
#include "mythes_load.h"
#include "record_check.h"
#include "record_numbers.h"
#include "regular_file.h"
#include "term_cache.h"
#include "term_letters.h"
#include "term_tables.h"

namespace termdb {
namespace {

// Text of the last format failure; like the reader's decoding text it lives in one static
// buffer, so loads must not overlap.
char formatErrorText[100];

bool formatFailure(TermData& data, const char* what, std::int32_t record) {
    if (record >= 0) {
        std::snprintf(formatErrorText, sizeof formatErrorText, "Malformed term data: record %d: %s",
                      static_cast<int>(record), what);
    } else {
        std::snprintf(formatErrorText, sizeof formatErrorText, "Malformed term data: %s", what);
    }
    data.errorCode = TERM_DATA_BAD_FORMAT;
    data.errorText = formatErrorText;
    return false;
}

// The reader's own words for memory that cannot be had, so both report it alike.
bool memoryFailure(TermData& data) {
    data.errorCode = LZMA_FILE_BAD_PROPS_OR_MEM;
    data.errorText = "Cannot allocate memory";
    return false;
}

struct MallocFree {
    void operator()(void* block) const { std::free(block); }
};
template <typename T>
using MallocArray = std::unique_ptr<T[], MallocFree>;

template <typename T>
MallocArray<T> mallocArray(std::size_t count) {
    return MallocArray<T>(static_cast<T*>(std::malloc((count == 0 ? 1 : count) * sizeof(T))));
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Checks the record that starts at p byte by byte. Returns the position of its '-', or null
// after reporting what is wrong.
const char* checkRecordBytes(TermData& data, const char* p, const char* end, std::int32_t record) {
    bool first = true;
    while (p < end && *p != '-') {
        if (!isDigit(*p)) {
            formatFailure(data,
                          *p == ' ' ? "a blank without a number before it"
                                    : "a byte other than a digit or blank",
                          record);
            return nullptr;
        }
        std::int32_t number = 0;
        for (; p < end && isDigit(*p); ++p) {
            number = number * 10 + (*p - '0');
            if (number >= data.termCount) {
                formatFailure(data, "term number out of range", record);
                return nullptr;
            }
        }
        if (p == end || *p != ' ') {
            formatFailure(data, "a number without its blank", record);
            return nullptr;
        }
        ++p;
        first = false;
    }
    if (first) {
        formatFailure(data, "a record without a root", record);
        return nullptr;
    }
    return p;
}

// The number of decimal digits of n (n >= 0).
int digitCount(std::int32_t n) {
    int digits = 1;
    for (; n >= 10; n /= 10) {
        ++digits;
    }
    return digits;
}

}  // namespace

bool buildTermTablesAsDecoded(TermData& data, GrowingText& growing) {
    dropTermTables(data);  // the tables of an earlier build; the text is the caller's
    data.termCount = 0;
    data.recordCount = 0;
    GrowingText::View decoded = growing.waitBeyond(0);
    const char* const begin = decoded.text;
    const auto decodedEnd = [&begin, &decoded] { return begin + decoded.length; };

    // Term section: each NUL ends a term; the first '.' ends the section. The terms are
    // counted first so that the table is sized to them.
    const char* dot = nullptr;
    for (std::size_t searched = 0; decoded.length > 0;) {
        dot =
            static_cast<const char*>(std::memchr(begin + searched, '.', decoded.length - searched));
        if (dot != nullptr || decoded.finished) {
            break;
        }
        searched = decoded.length;
        decoded = growing.waitBeyond(decoded.length);
    }
    if (dot == nullptr) {
        return formatFailure(data, "no '.' ends the term section", -1);
    }
    const std::int64_t termCount = countTerms(begin, dot);
    // Each record takes 5 bytes at least ("0 -1" and its separator): a bound for the
    // record starts, which are noted before the records are counted. The buffer's size bounds
    // the text's length before the decode has ended.
    // Likewise each number takes 2 bytes at least: a bound for the parsed numbers. Memory
    // that is only reserved costs nothing until it is written, and the numbers' block is
    // cut to its size at the end.
    const auto afterDot = static_cast<std::size_t>(begin + decoded.capacity - dot);
    const std::size_t recordBound = afterDot / 5 + 1;
    const std::size_t numberBound = afterDot / 2 + 1;
    MallocArray<std::int32_t> recordStarts = mallocArray<std::int32_t>(recordBound);
    MallocArray<std::int32_t> numberStarts = mallocArray<std::int32_t>(recordBound);
    MallocArray<std::int32_t> numbers = mallocArray<std::int32_t>(numberBound);
    if (!recordStarts || !numberStarts || !numbers) {
        return memoryFailure(data);
    }
    // The term starts go into the table block once the records are counted; until then
    // they wait in a block of their own.
    MallocArray<std::int32_t> termTable =
        mallocArray<std::int32_t>(static_cast<std::size_t>(termCount) + 1);
    if (!termTable) {
        return memoryFailure(data);
    }
    scanTerms(termTable.get(), begin, dot);
    data.termCount = static_cast<std::int32_t>(termCount);

    // Record section: each record is one or more numbers, each followed by one blank, then
    // "-1" and a separator byte that is never examined. The root is the first number; every
    // number must name a term. A '.' where a record would begin closes the section.
    // A body with no number of as many digits as the largest term number is checked 64
    // bytes at a time; any other goes through the byte-by-byte check. Once checked, its
    // numbers are parsed into the number table.
    const int plainDigits = data.termCount > 0 ? digitCount(data.termCount - 1) : 0;
    // In a plain body every number has fewer digits than plainDigits, so at most 7 below
    // 10^7 terms: those are parsed 8 bytes at a time. (A checked body may hold longer ones,
    // with leading zeros.)
    const bool shortNumbers = data.termCount <= 10000000;
    const char* p = dot + 1;
    const char* searchFrom = p;  // the search for the record's '-' goes on from here
    std::int32_t recordCount = 0;
    std::int32_t longest = 0;
    std::int32_t numberCount = 0;
    while (true) {
        // Waits until the record is decoded up to its '-' and the two bytes after it, or
        // until the text is whole. From then on end stands for the text's end.
        const char* dash = nullptr;
        while (true) {
            const char* limit = decodedEnd();
            if (p < limit) {
                if (*p == '.') {
                    break;
                }
                dash = static_cast<const char*>(std::memchr(searchFrom, '-', limit - searchFrom));
                if (dash != nullptr && limit - dash >= 3) {
                    break;
                }
                searchFrom = dash != nullptr ? dash : limit;
            }
            if (decoded.finished) {
                break;
            }
            decoded = growing.waitBeyond(decoded.length);
        }
        const char* const end = decodedEnd();
        if (p == end) {
            return formatFailure(data, "no '.' closes the record section", recordCount);
        }
        if (*p == '.') {
            break;
        }
        const std::int32_t record = recordCount;
        recordStarts[record] = static_cast<std::int32_t>(p - begin);
        numberStarts[record] = numberCount;
        ++recordCount;
        const bool plain = dash != nullptr && recordBodyIsPlain(p, dash, end, plainDigits);
        if (!plain) {
            dash = checkRecordBytes(data, p, end, record);
            if (dash == nullptr) {
                return false;
            }
        }
        std::int32_t* out =
            parseRecordNumbers(p, dash, end, plain && shortNumbers, numbers.get() + numberCount);
        const auto listed = static_cast<std::int32_t>(out - (numbers.get() + numberCount));
        numberCount += listed;
        longest = listed > longest ? listed : longest;
        if (end - dash < 3 || dash[1] != '1') {
            return formatFailure(data, "a record not ended by \"-1\" and a separator", record);
        }
        p = dash + 3;
        searchFrom = p;
    }

    // The tables, sized to what was counted.
    if (!allocateTermTables(data, data.termCount, recordCount, TableBlock::forDecode)) {
        return memoryFailure(data);
    }
    // In the block just made.
    std::memcpy(const_cast<std::int32_t*>(data.termStarts), termTable.get(),
                (static_cast<std::size_t>(termCount) + 1) * sizeof(std::int32_t));
    data.recordCount = recordCount;
    linkTermViews(data, begin);
    fillTermLetters(data);
    auto* starts = const_cast<std::int32_t*>(data.numberStarts);
    auto* rootTerms = const_cast<std::int32_t*>(data.rootTerms);
    for (std::int32_t i = 0; i < recordCount; ++i) {
        data.records[i] = begin + recordStarts[i];
        rootTerms[i] = numbers[numberStarts[i]];
        starts[i] = numberStarts[i];
    }
    // The start after the last record begins no record.
    data.records[recordCount] = p;
    starts[recordCount] = numberCount;
    data.longestRecord = longest;
    // Cutting a block down keeps its bytes; should it fail, the larger block serves.
    void* cut =
        std::realloc(numbers.get(), (numberCount == 0 ? 1 : numberCount) * sizeof(std::int32_t));
    data.storage.numbers = cut != nullptr ? cut : numbers.get();
    numbers.release();
    data.recordNumbers = static_cast<const std::int32_t*>(data.storage.numbers);
    return true;
}

bool buildTermTables(TermData& data) {
    GrowingText whole;
    whole.begin(data.text, static_cast<std::size_t>(data.textLength));
    whole.grew(static_cast<std::size_t>(data.textLength));
    whole.finish();
    return buildTermTablesAsDecoded(data, whole);
}

namespace {

// The load that no cache served: decodes the open file and builds the tables, hashing
// every byte read into hasher.
bool decodeAndBuild(TermData& data, std::FILE* file, std::int64_t size, ContentHasher& hasher) {
    // The tables are built on a second thread while this one decodes, each part as soon as it
    // is decoded, so that little of the build is left once the decode ends.
    std::int32_t textLength = 0;
    std::int32_t readCode = 0;
    const char* readText = "";
    GrowingText growing;
    bool built = false;
    std::thread builder;
    try {
        builder = std::thread(
            [&data, &growing, &built] { built = buildTermTablesAsDecoded(data, growing); });
    } catch (const std::system_error&) {
        // No thread to be had: the build follows the decode.
    }
    char* text = readLzmaOpenFile(file, size, textLength, readCode, readText, &growing, &hasher);
    if (builder.joinable()) {
        builder.join();
    } else if (text != nullptr) {
        built = buildTermTablesAsDecoded(data, growing);
    }
    // A failed read is reported whatever the build made of the part decoded before it.
    if (text == nullptr) {
        releaseTermData(data);
        data.termCount = 0;
        data.recordCount = 0;
        data.errorCode = readCode;
        data.errorText = readText;
        return false;
    }
    data.text = text;
    data.textLength = textLength;
    data.storage.ownedText = text;
    if (!built) {
        releaseTermData(data);
        return false;
    }
    return true;
}

// Runs meanwhile while load() runs on a thread of its own; both have ended on return. Without
// a thread to be had, the two run one after the other.
template <class Load>
void overlap(Load load, void (*meanwhile)()) {
    if (meanwhile == nullptr) {
        load();
        return;
    }
    // meanwhile waits until the reader runs: on Windows a new thread first takes the loader
    // lock, which meanwhile may hold for its whole run while it loads a library.
    // (A promise rather than a std::latch: the latch of mingw-w64's GCC 12 can miss its wake-up.)
    std::promise<void> running;
    std::thread reader;
    try {
        std::future<void> started = running.get_future();
        reader = std::thread([&load, &running] {
            running.set_value();
            load();
        });
        started.wait();
    } catch (const std::system_error&) {
        load();
    }
    meanwhile();
    if (reader.joinable()) {
        reader.join();
    }
}

bool cacheTurnedOff() {
    const char* off = std::getenv("QUILLARBOR_NO_CACHE");
    return off != nullptr && off[0] != '\0' && std::strcmp(off, "0") != 0;
}

// How a load goes: whether it may read the cache, whether it verifies all of a cache at once
// (else its searches verify it as they read), when it writes one, and what runs beside a
// decode.
struct LoadWay {
    bool readCache = true;
    bool verifyWhole = false;
    CacheWrite write = CacheWrite::now;
    void (*meanwhile)() = nullptr;
};

// The load of fileName: from a sound cache of it, else decoded, with meanwhile (if any)
// running beside the decode.
bool loadFrom(TermData& data, const char* fileName, LoadWay way) {
    releaseTermData(data);
    data.termCount = 0;
    data.recordCount = 0;
    data.errorCode = 0;
    data.errorText = "";
    data.errorMessage.clear();
    // Taken before the file is first looked at: a change after it leaves a later time.
    const std::int64_t started = wallClockNow();
    const RegularFile opened = openRegularFile(fileName);
    const std::unique_ptr<std::FILE, FileCloser> file(opened.file);
    if (!file) {
        data.errorCode = LZMA_FILE_CANNOT_OPEN;
        data.errorText = LZMA_FILE_CANNOT_OPEN_TEXT;
        return false;
    }
    FileIdentity before;
    std::string cachePath;
    if (!cacheTurnedOff() && identifyFile(file.get(), before)) {
        const std::string folder = cacheFolder();
        if (!folder.empty()) {
            cachePath = folder + "/" + cacheFileName(before);
        }
    }
    // The window verifies the whole cache at once, which takes about a millisecond: it then
    // never meets a damaged block in a search. That is too short for meanwhile to run
    // beside, whose readying would only hold the window up.
    if (!cachePath.empty() && way.readCache &&
        openTermCache(data, cachePath, before, file.get(), started)) {
        if (!way.verifyWhole || verifyWholeCache(data)) {
            if (way.write == CacheWrite::now) {
                writeLeftCache(data);
            }
            return true;
        }
        releaseTermData(data);
        removeFile(cachePath);
    }
    if (!way.readCache && !cachePath.empty()) {
        removeFile(cachePath);
    }
    ContentHasher hasher;
    const DataKind kind = dataKindOf(file.get(), opened.size);
    bool decoded = false;
    overlap(
        [&] {
            decoded = kind == DataKind::mythes
                          ? parseMythesAndBuild(data, file.get(), opened.size, fileName, hasher)
                          : decodeAndBuild(data, file.get(), opened.size, hasher);
        },
        way.meanwhile);
    // A file of neither kind still goes to the reader, which has its own answer for a term
    // file that announces no text (code 0); for any other failure the reader's text ("Cannot
    // read input file" for an empty file) would only puzzle.
    if (!decoded && kind == DataKind::neither && data.errorCode != 0) {
        data.errorCode = TERM_DATA_REFUSED_FILE;
        data.errorText = TERM_DATA_REFUSED_FILE_TEXT;
        data.errorMessage = std::string(fileName) +
                            (opened.size == 0 ? ": an empty file, " : ": ") +
                            "neither a term data file (.lzma) nor a MyThes thesaurus (.dat)";
    }
    FileIdentity after;
    if (!decoded || cachePath.empty() || !identifyFile(file.get(), after) || !(after == before)) {
        return decoded;  // a file that changed while it was read gets no cache
    }
    const CacheSource source{
        after, std::max(after.modified, after.changed) + IDENTITY_SETTLED < started,
        hasher.digest(),
        kind == DataKind::mythes ? CacheSourceKind::mythes : CacheSourceKind::termFile};
    if (way.write == CacheWrite::now) {
        saveTermCache(data, cachePath, source);
    } else {
        data.storage.leftCache = new (std::nothrow) LeftCache{cachePath, source, false};
    }
    return true;
}

}  // namespace

bool loadTermDataFrom(TermData& data, const char* fileName, CacheWrite write) {
    return loadFrom(data, fileName, {true, false, write, nullptr});
}

bool reloadWithoutCache(TermData& data, const char* fileName) {
    return loadFrom(data, fileName, {false, false, CacheWrite::now, nullptr});
}

void saveLeftCacheAndRelease(TermData& data) {
    const LeftCache* left = data.storage.leftCache;
    if (left == nullptr || !left->settleMapped || data.storage.mapping == nullptr) {
        writeLeftCache(data);
        releaseTermData(data);
        return;
    }
    // Windows replaces no file that a program maps, this one included: the bytes are copied
    // and written once the mapping is gone. This happens once a cache, when it settles.
    const std::string path = left->path;
    std::string bytes;
    try {
        bytes.assign(data.storage.mapping->bytes(), data.storage.mapping->size());
    } catch (const std::bad_alloc&) {
        releaseTermData(data);
        return;
    }
    releaseTermData(data);
    saveSettledCopy(bytes.data(), bytes.size(), path);
}

void writeLeftCache(TermData& data) {
    if (data.storage.leftCache != nullptr) {
        saveLeftCache(data, *data.storage.leftCache);
        delete data.storage.leftCache;
        data.storage.leftCache = nullptr;
    }
}

void formatLoadFailure(const TermData& data, const char* fileName, char (&out)[500]) {
    std::snprintf(out, sizeof out,
                  "ERROR: '%s' (code = %d)\nwhile attempting to read\n'%s'.\nQuillarbor will "
                  "close now.",
                  data.errorMessage.empty() ? data.errorText : data.errorMessage.c_str(),
                  static_cast<int>(data.errorCode), fileName);
}

bool loadTermDataWhole(TermData& data, const char* fileName, void (*meanwhile)()) {
    return loadFrom(data, fileName, {true, true, CacheWrite::later, meanwhile});
}

void releaseTermData(TermData& data) {
    dropTermTables(data);
    std::free(data.storage.ownedText);
    data.storage.ownedText = nullptr;
    delete data.cacheCheck;
    data.cacheCheck = nullptr;
    data.cacheDamaged = false;
    delete data.storage.mapping;
    data.storage.mapping = nullptr;
    delete data.storage.leftCache;
    data.storage.leftCache = nullptr;
    data.text = nullptr;
}

}  // namespace termdb
