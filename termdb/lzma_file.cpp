#include "lzma_file.h"

#include <lzma.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

#include "content_hash.h"
#include "growing_text.h"
#include "regular_file.h"

namespace termdb {
namespace {

constexpr const char* TEXT_CANNOT_OPEN = LZMA_FILE_CANNOT_OPEN_TEXT;
constexpr const char* TEXT_CANNOT_READ = "Cannot read input file";
constexpr const char* TEXT_EOS_MARKER = "Stream with EOS marker is not supported";
constexpr const char* TEXT_BAD_PROPS = "Incorrect stream properties";
constexpr const char* TEXT_NO_MEMORY = "Cannot allocate memory";

// Properties byte, dictionary size, then the announced size in 8 bytes.
constexpr long HEADER_SIZE = 13;
constexpr int PROPS_AND_DICT_SIZE = 5;
constexpr int PROPS_LIMIT = 9 * 5 * 5;  // lc < 9, lp < 5, pb < 5
// The range decoder starts from 5 bytes; a shorter payload cannot even begin.
constexpr std::size_t RANGE_DECODER_INIT_BYTES = 5;
// The one failure number that every decoding failure is reported with.
constexpr int DECODING_FAILURE = 1;
// Decoder::decode's result when the file ends before its size.
constexpr int READ_FAILURE = -1;
// The payload is read in pieces of this size as the decoder asks for it.
constexpr std::size_t INPUT_PIECE = std::size_t{64} * 1024;
// A text that another thread reads as it decodes is decoded in pieces of this size, each
// announced when done: small enough that little is left to read after the last, large
// enough that the announcements cost nothing.
constexpr std::size_t DECODE_PIECE = std::size_t{256} * 1024;

// Holds the formatted decoding-failure text; errorText may point here after a call.
char decodingErrorText[100];

// Reads exactly size bytes, adding them to hasher when given.
bool readInto(std::FILE* file, void* out, std::size_t size, ContentHasher* hasher) {
    if (std::fread(out, 1, size, file) != size) {
        return false;
    }
    if (hasher != nullptr) {
        hasher->add(out, size);
    }
    return true;
}

struct MallocFree {
    void operator()(void* block) const { std::free(block); }
};
using MallocBuffer = std::unique_ptr<std::uint8_t, MallocFree>;

// The decoder's state, which holds its probability counters and its window.
class Decoder {
  public:
    Decoder() = default;
    ~Decoder() { lzma_end(&stream_); }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // Returns false when liblzma cannot set the decoder up (only for want of memory: the
    // properties are checked before).
    bool init(std::uint32_t lc, std::uint32_t lp, std::uint32_t pb, std::uint64_t outputSize) {
        lzma_options_lzma options{};
        options.lc = lc;
        options.lp = lp;
        options.pb = pb;
        // Matches never reach further back than the whole output, so the output size is
        // always a large enough window; liblzma wants at least its minimum.
        options.dict_size = outputSize < LZMA_DICT_SIZE_MIN
                                ? LZMA_DICT_SIZE_MIN
                                : static_cast<std::uint32_t>(outputSize);
        const lzma_filter filters[] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
        return lzma_raw_decoder(&stream_, filters) == LZMA_OK;
    }

    // Decodes the payload, read from file in pieces, into output: with growing, each piece
    // of output is told to growing as it is done. Returns 0 on success with the count of
    // bytes produced in produced, READ_FAILURE when the file gives fewer bytes than its size
    // promised, otherwise DECODING_FAILURE.
    int decode(std::FILE* file, std::size_t payloadLength, std::uint8_t* output,
               std::size_t outputSize, std::size_t& produced, GrowingText* growing,
               ContentHasher* hasher) {
        produced = 0;
        // liblzma does not ask for the range decoder's starting bytes when there is no room
        // for output, so the short payload is refused here for every size.
        if (payloadLength < RANGE_DECODER_INIT_BYTES) {
            return DECODING_FAILURE;
        }
        if (outputSize == 0) {
            return 0;
        }
        // Only INPUT_PIECE bytes of the file are held at a time: the whole of it would be
        // memory held beside the decoder's window and the output.
        std::uint8_t input[INPUT_PIECE];
        std::size_t unread = payloadLength;
        stream_.avail_in = 0;
        stream_.next_out = output;
        const std::size_t piece = growing != nullptr ? DECODE_PIECE : outputSize;
        lzma_ret ret = LZMA_OK;
        // The loop ends when the output is full, the stream ends or fails, or the decoder,
        // given all of the payload, has nothing more to give (the payload ran out).
        while (produced < outputSize) {
            if (stream_.avail_in == 0 && unread != 0) {
                const std::size_t wanted = std::min(unread, INPUT_PIECE);
                if (!readInto(file, input, wanted, hasher)) {
                    return READ_FAILURE;
                }
                stream_.next_in = input;
                stream_.avail_in = wanted;
                unread -= wanted;
            }
            stream_.avail_out = std::min(piece - produced % piece, outputSize - produced);
            // Once the decoder is told the input ends, it must be given nothing more.
            ret = lzma_code(&stream_, unread == 0 ? LZMA_FINISH : LZMA_RUN);
            const auto now = static_cast<std::size_t>(stream_.next_out - output);
            const bool progressed = now != produced;
            produced = now;
            if (growing != nullptr && progressed) {
                growing->grew(produced);
            }
            // No output from the last of the input, or none while input is left: the decoder
            // has nothing more to give.
            if (ret != LZMA_OK || (!progressed && (unread == 0 || stream_.avail_in != 0))) {
                break;
            }
        }
        return succeeded(ret, produced == outputSize) ? 0 : DECODING_FAILURE;
    }

  private:
    // liblzma's results mapped to ours. The end marker stops the stream early, which is
    // fine. With no size in its options the raw decoder never stops on its own at the
    // announced size: a full output is success, whatever follows in the payload, and room
    // left over means the payload ran out. Everything else is a failure. Every value is
    // listed, so that the compiler points at this switch when liblzma adds one.
    static bool succeeded(lzma_ret ret, bool outputFull) {
        switch (ret) {
            case LZMA_STREAM_END:
                return true;
            case LZMA_OK:
            case LZMA_BUF_ERROR:
                return outputFull;
            case LZMA_NO_CHECK:
            case LZMA_UNSUPPORTED_CHECK:
            case LZMA_GET_CHECK:
            case LZMA_MEM_ERROR:
            case LZMA_MEMLIMIT_ERROR:
            case LZMA_FORMAT_ERROR:
            case LZMA_OPTIONS_ERROR:
            case LZMA_DATA_ERROR:
            case LZMA_PROG_ERROR:
            case LZMA_SEEK_NEEDED:
            case LZMA_RET_INTERNAL1:
            case LZMA_RET_INTERNAL2:
            case LZMA_RET_INTERNAL3:
            case LZMA_RET_INTERNAL4:
            case LZMA_RET_INTERNAL5:
            case LZMA_RET_INTERNAL6:
            case LZMA_RET_INTERNAL7:
            case LZMA_RET_INTERNAL8:
                return false;
        }
        return false;  // a value outside the enumeration
    }

    lzma_stream stream_ = LZMA_STREAM_INIT;
};

}  // namespace

bool isLzmaHeader(std::span<const std::uint8_t> header, std::int64_t fileSize) {
    constexpr auto headerSize = static_cast<std::size_t>(HEADER_SIZE);
    constexpr auto smallest = static_cast<std::int64_t>(headerSize + RANGE_DECODER_INIT_BYTES);
    if (header.size() < headerSize || fileSize < smallest ||
        fileSize > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    const int props = header[0];
    if (props >= PROPS_LIMIT || props % 9 + (props % 45) / 9 > LZMA_LCLP_MAX) {
        return false;
    }
    // The announced size, little-endian in bytes 5 to 12; all ones would be the end marker.
    std::uint64_t announced = 0;
    for (std::size_t i = headerSize; i-- > std::size_t{PROPS_AND_DICT_SIZE};) {
        announced = (announced << 8) | header[i];
    }
    return announced != 0 && announced <= std::numeric_limits<std::int32_t>::max();
}

char* readLzmaFile(const char* fileName, std::int32_t& decodedLength, std::int32_t& errorCode,
                   const char*& errorText, GrowingText* growing) {
    // Only a regular file is read: a FIFO, a device or a socket could block the open or
    // never end.
    const RegularFile opened = openRegularFile(fileName);
    const std::unique_ptr<std::FILE, FileCloser> file(opened.file);
    if (!file) {
        errorCode = LZMA_FILE_CANNOT_OPEN;
        errorText = TEXT_CANNOT_OPEN;
        if (growing != nullptr) {
            growing->finish();
        }
        return nullptr;
    }
    return readLzmaOpenFile(file.get(), opened.size, decodedLength, errorCode, errorText, growing,
                            nullptr);
}

char* readLzmaOpenFile(std::FILE* file, std::int64_t size, std::int32_t& decodedLength,
                       std::int32_t& errorCode, const char*& errorText, GrowingText* growing,
                       ContentHasher* hasher) {
    // Whatever the way out, growing learns that no more text will come.
    struct Finisher {
        GrowingText* growing;
        ~Finisher() {
            if (growing != nullptr) {
                growing->finish();
            }
        }
    } const finisher{growing};
    errorCode = LZMA_FILE_OK;
    errorText = "";
    const auto fail = [&](LzmaFileError code, const char* text) -> char* {
        errorCode = code;
        errorText = text;
        return nullptr;
    };

    // The file size is a 32-bit count. A file that it cannot hold (2 GiB or more) is refused
    // here rather than read with a wrapped count.
    const std::int64_t fileSize = size;
    if (fileSize > std::numeric_limits<std::int32_t>::max()) {
        return fail(LZMA_FILE_CANNOT_READ, TEXT_CANNOT_READ);
    }

    std::uint8_t propsAndDict[PROPS_AND_DICT_SIZE];
    if (!readInto(file, propsAndDict, PROPS_AND_DICT_SIZE, hasher)) {
        return fail(LZMA_FILE_CANNOT_READ, TEXT_CANNOT_READ);
    }
    // The dictionary size (bytes 1 to 4) is never used: the output size serves instead.

    std::uint8_t sizeBytes[8];
    if (!readInto(file, sizeBytes, sizeof sizeBytes, hasher)) {
        return fail(LZMA_FILE_CANNOT_READ, TEXT_CANNOT_READ);
    }
    std::uint32_t halves[2] = {0, 0};
    bool allOnes = true;
    for (int i = 0; i < 8; ++i) {
        halves[i / 4] |= static_cast<std::uint32_t>(sizeBytes[i]) << (8 * (i % 4));
        allOnes = allOnes && sizeBytes[i] == 0xFF;
    }
    if (allOnes) {
        return fail(LZMA_FILE_EOS_MARKER, TEXT_EOS_MARKER);
    }
    const std::uint64_t announcedSize = (std::uint64_t{halves[1]} << 32) | halves[0];

    const int props = propsAndDict[0];
    if (props >= PROPS_LIMIT) {
        return fail(LZMA_FILE_BAD_PROPS_OR_MEM, TEXT_BAD_PROPS);
    }
    const std::uint32_t lc = props % 9;
    const std::uint32_t lp = (props % 45) / 9;
    const std::uint32_t pb = props / 45;
    // liblzma's LZMA1 decoder takes lc + lp up to 4 only (pb < 5 holds already).
    if (lc + lp > LZMA_LCLP_MAX) {
        return fail(LZMA_FILE_BAD_PROPS_OR_MEM, TEXT_BAD_PROPS);
    }

    // Both are asked for before either is checked. An announced size that decodedLength
    // cannot report counts as an output buffer that cannot be had.
    // (The header was read whole, so only a file that grew since its sizing is shorter.)
    const std::size_t payloadLength =
        fileSize > HEADER_SIZE ? static_cast<std::size_t>(fileSize - HEADER_SIZE) : 0;
    const bool sizeFits = announcedSize <= std::numeric_limits<std::int32_t>::max();
    Decoder decoder;
    const bool haveWorkArea = sizeFits && decoder.init(lc, lp, pb, announcedSize);
    MallocBuffer output(sizeFits && announcedSize != 0
                            ? static_cast<std::uint8_t*>(std::malloc(announcedSize))
                            : nullptr);
    if (!haveWorkArea || (announcedSize != 0 && !output)) {
        return fail(LZMA_FILE_BAD_PROPS_OR_MEM, TEXT_NO_MEMORY);
    }

    if (growing != nullptr) {
        growing->begin(reinterpret_cast<const char*>(output.get()), announcedSize);
    }
    std::size_t produced = 0;
    const int result =
        decoder.decode(file, payloadLength, output.get(), announcedSize, produced, growing, hasher);
    if (result != 0 && growing != nullptr) {
        growing->keepUntilDestroyed(output.release());
    }
    if (result == READ_FAILURE) {
        return fail(LZMA_FILE_CANNOT_READ, TEXT_CANNOT_READ);
    }
    if (result != 0) {
        std::snprintf(decodingErrorText, sizeof decodingErrorText, "\nDecoding error = %d", result);
        return fail(LZMA_FILE_DECODING, decodingErrorText);
    }

    // The rest of the file, which the decode did not need, still belongs to what was read.
    if (hasher != nullptr) {
        std::uint8_t rest[4096];
        for (std::size_t got = 0; (got = std::fread(rest, 1, sizeof rest, file)) > 0;) {
            hasher->add(rest, got);
        }
        if (std::ferror(file) != 0) {
            return fail(LZMA_FILE_CANNOT_READ, TEXT_CANNOT_READ);
        }
    }
    decodedLength = static_cast<std::int32_t>(produced);
    return reinterpret_cast<char*>(output.release());
}

}  // namespace termdb
