#include <iconv.h>

#include <cerrno>

#include "charset_convert.h"

namespace termdb {

CharsetResult convertToUtf8(std::string_view text, const std::string& charset, std::string& out,
                            std::size_t* badOffset) {
    const iconv_t converter = iconv_open("UTF-8", charset.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return CharsetResult::UnknownCharset;
    }
    out.clear();
    // iconv's interface takes non-const pointers but never writes through the input one.
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    CharsetResult result = CharsetResult::Converted;
    char block[1 << 16];
    while (inLeft > 0) {
        char* next = block;
        std::size_t outLeft = sizeof block;
        const std::size_t done = iconv(converter, &in, &inLeft, &next, &outLeft);
        out.append(block, sizeof block - outLeft);
        // E2BIG only means the block is full; anything else is a sequence it cannot take,
        // a truncated one at the end included.
        if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
            result = CharsetResult::BadBytes;
            if (badOffset != nullptr) {
                *badOffset = static_cast<std::size_t>(in - text.data());
            }
            break;
        }
    }
    if (result == CharsetResult::Converted) {
        // Flushes a stateful encoding's shift back to its initial state.
        char* next = block;
        std::size_t outLeft = sizeof block;
        iconv(converter, nullptr, nullptr, &next, &outLeft);
        out.append(block, sizeof block - outLeft);
    }
    iconv_close(converter);
    return result;
}

}  // namespace termdb
