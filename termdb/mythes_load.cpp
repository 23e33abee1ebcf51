#include "mythes_load.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "content_hash.h"
#include "lzma_file.h"
#include "mythes_source.h"
#include "regular_file.h"

namespace termdb {
namespace {

// The term data holds at most this many bytes, and no larger file is worth parsing.
constexpr std::int64_t MAX_SOURCE_BYTES = std::numeric_limits<std::int32_t>::max();

bool refuse(TermData& data, std::string message) {
    releaseTermData(data);
    data.errorCode = TERM_DATA_REFUSED_FILE;
    data.errorText = TERM_DATA_REFUSED_FILE_TEXT;
    data.errorMessage = std::move(message);
    return false;
}

bool parseAndBuild(TermData& data, std::FILE* file, std::int64_t size, const char* fileName,
                   ContentHasher& hasher) {
    std::string bytes;
    const int readError = readWholeFile(file, size, MAX_SOURCE_BYTES, bytes, &hasher);
    if (readError != 0) {
        return refuse(
            data,
            std::string(fileName) +
                (readError < 0 ? ": it is larger than the 2 GiB a thesaurus may hold"
                               : ": cannot be read: " + std::string(std::strerror(readError))));
    }
    // The left-out summary among the warnings is for `build` to print; a load shows none.
    MythesSource parsed = convertMythesSource(bytes, fileName);
    if (!parsed.converted.ok()) {
        return refuse(data, std::move(parsed.converted.error));
    }
    bytes = std::string();  // the source is no longer needed: the text is all the tables read
    const std::string& text = parsed.converted.text;
    // The tables point into a text that releaseTermData frees with std::free, as a decode's.
    char* owned = static_cast<char*>(std::malloc(text.size() + 1));
    if (owned == nullptr) {
        throw std::bad_alloc();
    }
    std::memcpy(owned, text.c_str(), text.size() + 1);
    data.text = owned;
    data.textLength = static_cast<std::int32_t>(text.size());
    data.storage.ownedText = owned;
    if (!buildTermTables(data)) {
        releaseTermData(data);
        return false;
    }
    return true;
}

}  // namespace

bool parseMythesAndBuild(TermData& data, std::FILE* file, std::int64_t size, const char* fileName,
                         ContentHasher& hasher) {
    try {
        return parseAndBuild(data, file, size, fileName, hasher);
    } catch (const std::bad_alloc&) {
        releaseTermData(data);
        data.errorCode = LZMA_FILE_BAD_PROPS_OR_MEM;
        data.errorText = "Cannot allocate memory";
        return false;
    }
}

}  // namespace termdb
