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

}  // namespace

std::optional<std::string> encodeLzmaAlone(std::string_view data,
                                           const LzmaEncodeOptions& options) {
    lzma_options_lzma lzmaOptions{};
    std::uint32_t preset = options.preset;
    if (options.extreme) {
        preset |= LZMA_PRESET_EXTREME;
    }
    if (lzma_lzma_preset(&lzmaOptions, preset)) {
        return std::nullopt;
    }
    // A dictionary larger than the data finds nothing more; capping it keeps the encoder's
    // memory to what the data needs and tells other readers the window they need.
    std::uint32_t dictionary = LZMA_DICT_SIZE_MIN;
    while (dictionary < data.size() && dictionary < lzmaOptions.dict_size) {
        dictionary <<= 1;
    }
    lzmaOptions.dict_size = std::min(dictionary, lzmaOptions.dict_size);
    // LZMA1EXT writes no end marker unless asked: the size lives in the header instead.
    lzmaOptions.ext_flags = options.endMarker ? LZMA_LZMA1EXT_ALLOW_EOPM : 0;
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &lzmaOptions},
                                   {LZMA_VLI_UNKNOWN, nullptr}};

    std::string out = lzmaHeader(lzmaPropsByte(lzmaOptions.lc, lzmaOptions.lp, lzmaOptions.pb),
                                 lzmaOptions.dict_size, data.size());

    // The worst case of LZMA1 is a little over the input size; one pass into one buffer.
    const std::size_t headerSize = out.size();
    out.resize(headerSize + data.size() + data.size() / 2 + 4096);
    std::size_t written = headerSize;
    if (lzma_raw_buffer_encode(filters, nullptr, reinterpret_cast<const std::uint8_t*>(data.data()),
                               data.size(), reinterpret_cast<std::uint8_t*>(out.data()), &written,
                               out.size()) != LZMA_OK) {
        return std::nullopt;
    }
    out.resize(written);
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
