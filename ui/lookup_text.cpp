#include "lookup_text.h"

#include <algorithm>

#include "cp1252.h"
#include "toolkit/handover.h"

namespace {

bool isLineBreak(char32_t c) {
    return c == U'\n' || c == U'\r' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isBlank(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\v' || c == U'\f' || c == 0xA0 || c == 0x3000;
}

}  // namespace

std::string joinedWords(const std::vector<std::string>& words) {
    std::string joined;
    for (const std::string& word : words) {
        if (word.empty()) {
            continue;
        }
        if (!joined.empty()) {
            joined += ' ';
        }
        joined += word;
    }
    return joined;
}

std::string firstLineOf(std::string_view utf8, bool trim) {
    std::size_t end = 0;         // the end of the line kept so far
    std::size_t start = 0;       // the first byte after the leading blanks
    std::size_t contentEnd = 0;  // the end of the last character that is no blank
    bool leading = true;
    while (end < utf8.size()) {
        char32_t c = 0;
        // An invalid byte stays, for the field's filter to leave out; it counts as one.
        const std::size_t length =
            std::max<std::size_t>(cp1252::decodeUtf8(utf8.substr(end), &c), 1);
        if (length == 1 && static_cast<unsigned char>(utf8[end]) >= 0x80) {
            c = 0xFFFD;
        }
        if (isLineBreak(c) || end + length > HANDOVER_TEXT_MAX) {
            break;
        }
        if (!isBlank(c)) {
            if (leading) {
                start = end;
                leading = false;
            }
            contentEnd = end + length;
        }
        end += length;
    }
    if (!trim) {
        return std::string(utf8.substr(0, end));
    }
    return leading ? std::string() : std::string(utf8.substr(start, contentEnd - start));
}
