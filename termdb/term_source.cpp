#include "term_source.h"

#include <cstdio>

#include "cp1252.h"
#include "source_lines.h"

namespace termdb {

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

struct Failure {
    std::size_t line;
    std::string reason;
};

// Line number (from 1) and column (byte from 1) of offset in text, with lines as nextLine
// splits them.
std::pair<std::size_t, std::size_t> lineAndColumn(std::string_view text, std::size_t offset) {
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t before = at;
        nextLine(text, at);
        if (at > offset) {
            lineStart = before;
            break;
        }
        ++line;
        lineStart = at;
    }
    return {line, offset - lineStart + 1};
}

Failure describeUtf8Failure(std::string_view source, std::size_t offset) {
    const auto [line, column] = lineAndColumn(source, offset);
    char32_t codePoint;
    if (cp1252::decodeUtf8(source.substr(offset), &codePoint) == 0) {
        return {line, "invalid UTF-8 at byte " + std::to_string(column) + " of the line"};
    }
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
    return {line, std::string(name) + " cannot be written in Windows-1252 (byte " +
                      std::to_string(column) + " of the line)"};
}

// Feeds every line's record to collector; fails on a term that the term data cannot hold.
bool parseLines(std::string_view text, TermCollector& collector, Failure& failure) {
    std::size_t lineNumber = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        ++lineNumber;
        const std::string_view line = nextLine(text, at);

        std::size_t fieldNumber = 0;
        std::size_t fieldStart = 0;
        while (fieldStart <= line.size()) {
            ++fieldNumber;
            std::size_t fieldEnd = line.find(',', fieldStart);
            if (fieldEnd == std::string_view::npos) {
                fieldEnd = line.size();
            }
            const std::string_view term =
                trimBlanks(line.substr(fieldStart, fieldEnd - fieldStart));
            fieldStart = fieldEnd + 1;
            if (term.empty()) {
                continue;
            }
            // '.' would end the term section early and NUL would split the term in two.
            if (term.find('\0') != std::string_view::npos) {
                failure = {lineNumber, "a term contains a NUL byte (field " +
                                           std::to_string(fieldNumber) + ")"};
                return false;
            }
            if (term.find('.') != std::string_view::npos) {
                failure = {lineNumber, "term \"" + cp1252::cp1252ToUtf8(term) +
                                           "\" contains '.' (field " + std::to_string(fieldNumber) +
                                           ")"};
                return false;
            }
            collector.addTerm(term);
        }

        collector.endRecord();
    }
    return true;
}

}  // namespace

TermSource convertTermSource(std::string_view source, std::string_view sourceName,
                             const TermSourceOptions& options) {
    TermSource result;
    auto fail = [&](std::size_t line, std::string_view reason) {
        result.error = located(sourceName, line, reason);
        return result;
    };

    std::string converted;
    std::string_view text = source;
    // A byte order mark says the text is UTF-8; read as Windows-1252 it would be "ï»¿", which
    // no real term begins with, so it is dropped either way.
    if (text.starts_with(BYTE_ORDER_MARK)) {
        text.remove_prefix(BYTE_ORDER_MARK.size());
    }
    if (options.encoding == SourceEncoding::Utf8) {
        std::size_t badOffset = 0;
        if (!cp1252::utf8ToCp1252(text, converted, &badOffset)) {
            const Failure failure =
                describeUtf8Failure(source, badOffset + (source.size() - text.size()));
            return fail(failure.line, failure.reason);
        }
        text = converted;
    }

    TermCollector collector;
    Failure failure;
    if (!parseLines(text, collector, failure)) {
        return fail(failure.line, failure.reason);
    }

    // A thesaurus without a record would load as an empty window: surely not what was meant.
    if (collector.recordCount() == 0) {
        result.error = std::string(sourceName) + ": no record: the source holds no term";
        return result;
    }

    const std::size_t length = collector.write(result.text, options.numbering);
    if (result.text.empty()) {
        result.error = tooLargeError(sourceName, length);
        return result;
    }

    result.termCount = static_cast<std::int32_t>(collector.termCount());
    result.recordCount = static_cast<std::int32_t>(collector.recordCount());
    result.repeatsDropped = collector.repeatsDropped();
    return result;
}
}  // namespace termdb
