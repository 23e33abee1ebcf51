#include "term_source.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <numeric>
#include <unordered_map>

#include "cp1252.h"
#include "synonym_list.h"
#include "term_data.h"
#include "term_text_writer.h"

namespace quillarbor_cli {

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr int MAX_LISTED_ENTRIES = termdb::SYNONYM_SLOTS - 1;

struct Failure {
    std::size_t line;
    std::string reason;
};

std::string located(std::string_view sourceName, std::size_t line, std::string_view what) {
    std::string out(sourceName);
    out += ':';
    out += std::to_string(line);
    out += ": ";
    out += what;
    return out;
}

// The line that starts at `at`, without its end, moving `at` past that end. A line ends
// with CR LF, LF or CR alone (old Mac files), and the last one may have no end.
std::string_view nextLine(std::string_view text, std::size_t& at) {
    std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) {
        end = text.size();
    }
    const std::string_view line = text.substr(at, end - at);
    at = end + (text.substr(end).starts_with("\r\n") ? 2 : 1);
    return line;
}

// A field without the blanks and tabs around it: no term begins or ends with a blank.
std::string_view trimBlanks(std::string_view field) {
    const std::size_t first = field.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return field.substr(first, field.find_last_not_of(" \t") - first + 1);
}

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

// The parsed source: terms in order of first appearance, records as runs of their indices.
struct Parsed {
    std::vector<std::string_view> terms;
    std::vector<std::uint32_t> uses;
    std::vector<std::int32_t> entries;
    std::vector<std::size_t> recordEnds;  // one past each record's last entry in entries
    std::vector<std::string> warnings;
    std::size_t repeatsDropped = 0;
};

bool parseLines(std::string_view text, std::string_view sourceName, Parsed& parsed,
                Failure& failure) {
    std::unordered_map<std::string_view, std::int32_t> numbers;
    numbers.reserve(1 << 17);
    std::vector<std::int32_t> lastRecord;  // per term: the last record that holds it

    std::size_t lineNumber = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        ++lineNumber;
        const std::string_view line = nextLine(text, at);

        const auto record = static_cast<std::int32_t>(parsed.recordEnds.size());
        const std::size_t recordStart = parsed.entries.size();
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
            auto [it, inserted] =
                numbers.try_emplace(term, static_cast<std::int32_t>(parsed.terms.size()));
            if (inserted) {
                parsed.terms.push_back(term);
                parsed.uses.push_back(0);
                lastRecord.push_back(-1);
            }
            const std::int32_t number = it->second;
            if (lastRecord[number] == record) {
                ++parsed.repeatsDropped;
                continue;
            }
            lastRecord[number] = record;
            ++parsed.uses[number];
            parsed.entries.push_back(number);
        }

        const std::size_t length = parsed.entries.size() - recordStart;
        if (length == 0) {
            continue;
        }
        parsed.recordEnds.push_back(parsed.entries.size());
        if (length > MAX_LISTED_ENTRIES) {
            parsed.warnings.push_back(located(
                sourceName, lineNumber,
                "warning: record of " + std::to_string(length) + " entries; only the first " +
                    std::to_string(MAX_LISTED_ENTRIES) + " can be listed"));
        }
    }
    return true;
}

// The number each term gets in the text, indexed by order of first appearance.
std::vector<std::int32_t> numberTerms(const Parsed& parsed, TermNumbering numbering) {
    std::vector<std::int32_t> order(parsed.terms.size());
    std::iota(order.begin(), order.end(), 0);
    if (numbering == TermNumbering::ByUse) {
        // Every occurrence of a number costs its digits, so the most-used terms take the
        // numbers of fewest digits (ties in order of first appearance). Within one length the
        // order does not change the size; byte order there keeps the numbers of a record whose
        // entries are sorted rising, which compresses smaller and decodes faster.
        std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
            return parsed.uses[a] > parsed.uses[b];
        });
        auto byBytes = [&](std::int32_t a, std::int32_t b) {
            return parsed.terms[a] < parsed.terms[b];
        };
        for (std::size_t begin = 0, end = 10; begin < order.size(); begin = end, end *= 10) {
            std::sort(order.begin() + static_cast<std::ptrdiff_t>(begin),
                      order.begin() + static_cast<std::ptrdiff_t>(std::min(end, order.size())),
                      byBytes);
        }
    }
    std::vector<std::int32_t> numberOf(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        numberOf[order[i]] = static_cast<std::int32_t>(i);
    }
    return numberOf;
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

    Parsed parsed;
    Failure failure;
    if (!parseLines(text, sourceName, parsed, failure)) {
        return fail(failure.line, failure.reason);
    }

    // A thesaurus without a record would load as an empty window: surely not what was meant.
    if (parsed.recordEnds.empty()) {
        result.error = std::string(sourceName) + ": no record: the source holds no term";
        return result;
    }

    const std::vector<std::int32_t> numberOf = numberTerms(parsed, options.numbering);
    std::vector<std::string_view> termsInOrder(parsed.terms.size());
    for (std::size_t i = 0; i < parsed.terms.size(); ++i) {
        termsInOrder[numberOf[i]] = parsed.terms[i];
    }

    std::string& out = result.text;
    termdb::appendTermSection(out, termsInOrder);
    std::size_t entry = 0;
    std::vector<std::int32_t> record;
    for (const std::size_t recordEnd : parsed.recordEnds) {
        record.clear();
        for (; entry < recordEnd; ++entry) {
            record.push_back(numberOf[parsed.entries[entry]]);
        }
        termdb::appendRecord(out, record);
    }
    termdb::appendTextEnd(out);
    // The loader counts the text's length in a 32-bit signed integer.
    if (out.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        result.error = std::string(sourceName) + ": the term data text would be " +
                       std::to_string(out.size()) + " bytes, more than the 2 GiB it may hold";
        out.clear();
        return result;
    }

    result.warnings = std::move(parsed.warnings);
    result.termCount = static_cast<std::int32_t>(parsed.terms.size());
    result.recordCount = static_cast<std::int32_t>(parsed.recordEnds.size());
    result.repeatsDropped = parsed.repeatsDropped;
    return result;
}

}  // namespace quillarbor_cli
