#include "data_kind.h"

#include <array>
#include <cstddef>

#include "lzma_file.h"
#include "mythes_header.h"

namespace termdb {

DataKind dataKindOf(std::FILE* file, std::int64_t size) {
    // A MyThes file's first entry line ends within its first few hundred bytes; 4 KiB leaves
    // room for a long encoding line and empty lines before it.
    std::array<char, 4096> start{};
    std::rewind(file);
    const std::size_t got = std::fread(start.data(), 1, start.size(), file);
    std::rewind(file);
    if (isLzmaHeader({reinterpret_cast<const std::uint8_t*>(start.data()), got}, size)) {
        return DataKind::termFile;
    }
    return beginsLikeMythes({start.data(), got}) ? DataKind::mythes : DataKind::neither;
}

}  // namespace termdb
