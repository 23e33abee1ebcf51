// Writing the legacy .lzma container that readLzmaFile reads: the 13-byte header (the
// properties byte, the dictionary size as 4 bytes and the decompressed size as 8, both
// little-endian), then a raw LZMA1 stream. The header's fields can also be written on their
// own, for files that are damaged on purpose.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace termdb {

inline constexpr std::size_t LZMA_HEADER_SIZE = 13;

struct LzmaEncodeOptions {
    // liblzma preset level, 0 to 9, whose match finder is always bt2: its cost per byte does
    // not grow with the input (see the .cpp).
    std::uint32_t preset = 9;
    bool endMarker = false;  // write the end-of-stream marker after the data
    // Told from time to time while the data is encoded how many of its bytes the encoder has
    // taken, and the data's size; may be empty.
    std::function<void(std::uint64_t done, std::uint64_t total)> progress = nullptr;
};

// Encodes data into a complete .lzma file image (header and payload), announcing its real
// size. Returns nothing when liblzma fails (out of memory, invalid options).
std::optional<std::string> encodeLzmaAlone(std::string_view data,
                                           const LzmaEncodeOptions& options = {});

// The properties byte for the literal context bits lc, literal position bits lp and
// position bits pb.
constexpr unsigned char lzmaPropsByte(unsigned lc, unsigned lp, unsigned pb) {
    return static_cast<unsigned char>((pb * 5 + lp) * 9 + lc);
}

// A header of its own: the properties byte, the dictionary size and the announced size.
std::string lzmaHeader(unsigned char props, std::uint32_t dictionarySize,
                       std::uint64_t announcedSize);

// The fields of the header at the start of image, which holds at least LZMA_HEADER_SIZE
// bytes.
std::uint64_t lzmaAnnouncedSize(const std::uint8_t* image);
void setLzmaAnnouncedSize(std::uint8_t* image, std::uint64_t size);
void setLzmaProps(std::uint8_t* image, unsigned char props);

// The same for an image held in a string.
std::string withLzmaAnnouncedSize(std::string image, std::uint64_t size);
std::string withLzmaProps(std::string image, unsigned char props);

}  // namespace termdb
