#include "mythes_header.h"

#include <cstddef>

#include "source_lines.h"

namespace termdb {
namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr std::size_t LONGEST_ENCODING_NAME = 40;

// The line at the start of rest, which is moved past its end (CR LF, LF or CR); false when
// rest holds no line end, so that a line cut off by the end of the bytes read is not taken
// for a whole one.
bool takeLine(std::string_view& rest, std::string_view& line) {
    const std::size_t end = rest.find_first_of("\r\n");
    if (end == std::string_view::npos) {
        return false;
    }
    line = rest.substr(0, end);
    rest.remove_prefix(rest.substr(end).starts_with("\r\n") ? end + 2 : end + 1);
    return true;
}

bool isEntryLine(std::string_view line) {
    const std::size_t bar = line.find('|');
    if (bar == std::string_view::npos) {
        return false;
    }
    const std::string_view count = trimBlanks(line.substr(bar + 1));
    return !count.empty() && count.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

bool namesEncoding(std::string_view name) {
    if (name.empty() || name.size() > LONGEST_ENCODING_NAME) {
        return false;
    }
    for (const char c : name) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                             (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
                             c == ':' || c == ' ';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

bool beginsLikeMythes(std::string_view start) {
    std::string_view rest = start;
    if (rest.starts_with(BYTE_ORDER_MARK)) {
        rest.remove_prefix(BYTE_ORDER_MARK.size());
    }
    std::string_view line;
    if (!takeLine(rest, line) || !namesEncoding(trimBlanks(line))) {
        return false;
    }
    while (takeLine(rest, line)) {
        if (!trimBlanks(line).empty()) {
            return isEntryLine(line);
        }
    }
    return false;
}

}  // namespace termdb
