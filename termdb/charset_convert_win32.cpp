// The Windows build has no iconv: a source in a character set that the parsers do not read
// themselves is refused, and the message says to convert it to UTF-8 first.
#include "charset_convert.h"

namespace termdb {

CharsetResult convertToUtf8(std::string_view, const std::string&, std::string& out, std::size_t*) {
    out.clear();
    return CharsetResult::UnknownCharset;
}

}  // namespace termdb
