#include "lzma_file_writer.h"

#include <lzma.h>

#include <algorithm>

namespace termdb {

namespace {

constexpr std::size_t DICTIONARY_OFFSET = 1;
constexpr std::size_t SIZE_OFFSET = 5;

void putLittleEndian(std::uint8_t* at, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::uint8_t* bytesOf(std::string& image) {
    return reinterpret_cast<std::uint8_t*>(image.data());
}

// About a tenth of a second of the encoder's work between two reports of its progress.
constexpr std::size_t PROGRESS_PIECE = std::size_t{1} << 18;

// The encoder's stream, ended however the encoding ends.
struct Encoder {
    lzma_stream stream = LZMA_STREAM_INIT;
    Encoder() = default;
    ~Encoder() { lzma_end(&stream); }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
};

}  // namespace

std::optional<std::string> encodeLzmaAlone(std::string_view data,
                                           const LzmaEncodeOptions& options) {
    lzma_options_lzma lzmaOptions{};
    if (lzma_lzma_preset(&lzmaOptions, options.preset)) {
        return std::nullopt;
    }
    // A dictionary larger than the data finds nothing more; capping it keeps the encoder's
    // memory to what the data needs and tells other readers the window they need.
    std::uint32_t dictionary = LZMA_DICT_SIZE_MIN;
    while (dictionary < data.size() && dictionary < lzmaOptions.dict_size) {
        dictionary <<= 1;
    }
    lzmaOptions.dict_size = std::min(dictionary, lzmaOptions.dict_size);
    // Preset 9's bt4 finds matches in binary trees keyed by their first four bytes. On
    // regular text (a generated thesaurus: numbered terms, records of rising numbers) each
    // search walks further, and through more memory, the longer the input, so every byte
    // costs more: twice the records took 2.5 to 3.8 times as long, extreme preset or not.
    // bt2 keys the trees by two bytes, so they are deep from the start and each search walks
    // the preset's whole depth at any size: twice the input takes about twice the time. On
    // real thesauri it costs little: Moby's file is 1.5 % larger than with the extreme preset
    // (German MyThes 4.5 %), and both build faster (bench/build_bench.sh).
    lzmaOptions.mf = LZMA_MF_BT2;
    // LZMA1EXT writes no end marker unless asked: the size lives in the header instead.
    lzmaOptions.ext_flags = options.endMarker ? LZMA_LZMA1EXT_ALLOW_EOPM : 0;
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &lzmaOptions},
                                   {LZMA_VLI_UNKNOWN, nullptr}};

    std::string out = lzmaHeader(lzmaPropsByte(lzmaOptions.lc, lzmaOptions.lp, lzmaOptions.pb),
                                 lzmaOptions.dict_size, data.size());

    Encoder encoder;
    if (lzma_raw_encoder(&encoder.stream, filters) != LZMA_OK) {
        return std::nullopt;
    }
    // The worst case of LZMA1 is a little over the input size; it all goes into one buffer.
    const std::size_t headerSize = out.size();
    out.resize(headerSize + data.size() + data.size() / 2 + 4096);
    lzma_stream& stream = encoder.stream;
    stream.next_out = bytesOf(out) + headerSize;
    stream.avail_out = out.size() - headerSize;
    // The input goes in by pieces, so that the progress can be told between them; how the
    // input is cut does not change the encoder's output.
    std::string_view left = data;
    lzma_ret ret = LZMA_OK;
    while (ret == LZMA_OK) {
        const std::size_t piece = std::min(left.size(), PROGRESS_PIECE);
        stream.next_in = reinterpret_cast<const std::uint8_t*>(left.data());
        stream.avail_in = piece;
        ret = lzma_code(&stream, piece == left.size() ? LZMA_FINISH : LZMA_RUN);
        left.remove_prefix(piece - stream.avail_in);
        if (options.progress) {
            std::uint64_t read = 0;
            std::uint64_t written = 0;
            lzma_get_progress(&stream, &read, &written);
            options.progress(read, data.size());
        }
    }
    if (ret != LZMA_STREAM_END) {
        return std::nullopt;
    }
    out.resize(headerSize + stream.total_out);
    return out;
}

std::string lzmaHeader(unsigned char props, std::uint32_t dictionarySize,
                       std::uint64_t announcedSize) {
    std::string header(LZMA_HEADER_SIZE, '\0');
    setLzmaProps(bytesOf(header), props);
    putLittleEndian(bytesOf(header) + DICTIONARY_OFFSET, dictionarySize, 4);
    setLzmaAnnouncedSize(bytesOf(header), announcedSize);
    return header;
}

std::uint64_t lzmaAnnouncedSize(const std::uint8_t* image) {
    std::uint64_t size = 0;
    for (int i = 7; i >= 0; --i) {
        size = (size << 8) | image[SIZE_OFFSET + static_cast<std::size_t>(i)];
    }
    return size;
}

void setLzmaAnnouncedSize(std::uint8_t* image, std::uint64_t size) {
    putLittleEndian(image + SIZE_OFFSET, size, 8);
}

void setLzmaProps(std::uint8_t* image, unsigned char props) {
    image[0] = props;
}

std::string withLzmaAnnouncedSize(std::string image, std::uint64_t size) {
    setLzmaAnnouncedSize(bytesOf(image), size);
    return image;
}

std::string withLzmaProps(std::string image, unsigned char props) {
    setLzmaProps(bytesOf(image), props);
    return image;
}

}  // namespace termdb
