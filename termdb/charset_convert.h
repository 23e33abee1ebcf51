// Converting a text in a named character set to UTF-8, for the sources whose encoding is
// neither UTF-8 nor one that the parsers read themselves (ISO8859-1, Windows-1252).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace termdb {

enum class CharsetResult {
    Converted,
    UnknownCharset,  // no converter for that name here (always so on Windows)
    BadBytes,        // the text holds a sequence that is not in that character set
};

// Converts text from the character set named charset to UTF-8 in out. On BadBytes,
// *badOffset (when given) is the offset in text of the sequence that failed. On Linux this
// is glibc's iconv; the Windows build has no iconv and knows no other character set.
CharsetResult convertToUtf8(std::string_view text, const std::string& charset, std::string& out,
                            std::size_t* badOffset = nullptr);

}  // namespace termdb
