// Splitting a thesaurus source into lines and fields, the same way for every source format.
#pragma once

#include <cstddef>
#include <string_view>

namespace termdb {

// The line that starts at `at`, without its end, moving `at` past that end. A line ends
// with CR LF, LF or CR alone (old Mac files), and the last one may have no end.
inline std::string_view nextLine(std::string_view text, std::size_t& at) {
    std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) {
        end = text.size();
    }
    const std::string_view line = text.substr(at, end - at);
    at = end + (text.substr(end).starts_with("\r\n") ? 2 : 1);
    return line;
}

// A field without the blanks and tabs around it: no term begins or ends with a blank.
inline std::string_view trimBlanks(std::string_view field) {
    const std::size_t first = field.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return field.substr(first, field.find_last_not_of(" \t") - first + 1);
}

}  // namespace termdb
