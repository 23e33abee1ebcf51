// Writing the legacy .lzma container: the 13-byte header with the real decompressed size,
// then a raw LZMA1 stream.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillarbor_cli {

struct LzmaEncodeOptions {
    std::uint32_t preset = 9;  // liblzma preset level, 0 to 9
    bool extreme = true;       // LZMA_PRESET_EXTREME
    bool endMarker = false;    // write the end-of-stream marker after the data
};

// Encodes data into a complete .lzma file image (header and payload). Returns nothing when
// liblzma fails (out of memory, invalid options).
std::optional<std::string> encodeLzmaAlone(std::string_view data,
                                           const LzmaEncodeOptions& options = {});

}  // namespace quillarbor_cli
