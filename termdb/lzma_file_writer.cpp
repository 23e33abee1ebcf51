#include "lzma_encode.h"

#include <lzma.h>

#include <algorithm>

namespace quillarbor_cli {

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

    std::string out(13, '\0');
    out[0] = static_cast<char>((lzmaOptions.pb * 5 + lzmaOptions.lp) * 9 + lzmaOptions.lc);
    for (int i = 0; i < 4; ++i) {
        out[1 + i] = static_cast<char>(lzmaOptions.dict_size >> (8 * i));
    }
    const std::uint64_t size = data.size();
    for (int i = 0; i < 8; ++i) {
        out[5 + i] = static_cast<char>(size >> (8 * i));
    }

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

}  // namespace quillarbor_cli
