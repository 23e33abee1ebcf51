// Reading a file in the legacy .lzma container: a 13-byte header (properties byte,
// dictionary size, announced decompressed size) followed by a raw LZMA1 stream.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

namespace termdb {

class ContentHasher;
class GrowingText;

// Error codes of readLzmaFile; the texts are fixed (see lzma_file.cpp).
enum LzmaFileError : std::int32_t {
    LZMA_FILE_OK = 0,
    LZMA_FILE_CANNOT_OPEN = 1,       // "Cannot open input file"
    LZMA_FILE_CANNOT_READ = 4,       // "Cannot read input file"
    LZMA_FILE_EOS_MARKER = 5,        // "Stream with EOS marker is not supported"
    LZMA_FILE_BAD_PROPS_OR_MEM = 7,  // "Incorrect stream properties" / "Cannot allocate memory"
    LZMA_FILE_DECODING = 8,          // "\nDecoding error = 1"
};

// The text of LZMA_FILE_CANNOT_OPEN, for a caller that opens the file itself.
inline constexpr const char* LZMA_FILE_CANNOT_OPEN_TEXT = "Cannot open input file";

// Whether header (a file's first bytes, 13 or more) of a file of fileSize bytes is one that
// readLzmaFile would go on to decode: valid properties, an announced size from 1 byte up to
// INT32_MAX and no end marker in its place, a file below 2 GiB with at least the bytes that
// begin a stream. Says nothing of the stream itself.
bool isLzmaHeader(std::span<const std::uint8_t> header, std::int64_t fileSize);

// Reads fileName whole and decodes it into one buffer of the announced size.
//
// On entry errorCode is set to 0 and errorText to "". On success returns the buffer
// (allocated with std::malloc; the caller frees it with std::free) and stores the number of
// bytes decoded in decodedLength. The buffer is not NUL-terminated, and bytes past
// decodedLength (when an end marker came early) are left as allocated.
// On failure returns nullptr, sets errorCode and errorText and leaves decodedLength alone.
// A file that announces 0 bytes also yields nullptr, with errorCode 0 and errorText "".
// Only a regular file is opened: a FIFO, a device, a socket or a directory gives
// LZMA_FILE_CANNOT_OPEN at once. Limits of the 32-bit counts: a file of 2 GiB or more gives
// LZMA_FILE_CANNOT_READ, and an announced size above INT32_MAX gives LZMA_FILE_BAD_PROPS_OR_MEM
// ("Cannot allocate memory"). errorText points at a constant or at one static buffer that the next
// decoding failure overwrites, so calls must not overlap.
//
// With growing, another thread may read the text while it decodes: growing is told of the
// buffer once the file is read, of each piece decoded, and of the end (always, failed or
// not). A buffer whose decoding then fails is left to growing to free, not freed here.
char* readLzmaFile(const char* fileName, std::int32_t& decodedLength, std::int32_t& errorCode,
                   const char*& errorText, GrowingText* growing = nullptr);

// The same read of a file the caller has opened (openRegularFile) and still owns, from its
// start, size bytes long. With hasher, every byte read is added to it, and so is whatever
// follows the payload up to the end of the file, so that it ends holding the hash of the
// very bytes read (the cache is keyed by it).
char* readLzmaOpenFile(std::FILE* file, std::int64_t size, std::int32_t& decodedLength,
                       std::int32_t& errorCode, const char*& errorText, GrowingText* growing,
                       ContentHasher* hasher);

}  // namespace termdb
