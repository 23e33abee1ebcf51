#include "mythes_source.h"

#include <charconv>
#include <memory>
#include <optional>
#include <unordered_set>

#include "charset_convert.h"
#include "cp1252.h"
#include "mythes_header.h"
#include "source_lines.h"

namespace termdb {

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// The encodings read here without a converter; every other one goes through iconv to UTF-8.
enum class Encoding { Utf8, Latin1, Cp1252 };

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// An encoding's name as written in the wild varies ("ISO8859-1", "iso-8859-1", "latin1"):
// compared without case, '-', '_' and blanks.
std::optional<Encoding> ownEncoding(std::string_view name) {
    std::string folded;
    for (const char c : name) {
        if (c != '-' && c != '_' && c != ' ') {
            folded += asciiLower(c);
        }
    }
    if (folded == "utf8") {
        return Encoding::Utf8;
    }
    if (folded == "iso88591" || folded == "latin1" || folded == "l1") {
        return Encoding::Latin1;
    }
    if (folded == "cp1252" || folded == "windows1252") {
        return Encoding::Cp1252;
    }
    return std::nullopt;
}

// The offset of the first byte of line that begins no valid UTF-8 character, or npos.
std::size_t invalidUtf8At(std::string_view line) {
    std::size_t at = 0;
    while (at < line.size()) {
        if (static_cast<unsigned char>(line[at]) < 0x80) {
            ++at;
            continue;
        }
        char32_t codePoint;
        const std::size_t length = cp1252::decodeUtf8(line.substr(at), &codePoint);
        if (length == 0) {
            return at;
        }
        at += length;
    }
    return std::string_view::npos;
}

// The annotations that mark a synonym as the opposite: English "antonym", French
// "antonyme", Spanish and Italian "antónimo" however its accented letter came out.
bool isAntonymMark(std::string_view annotation) {
    std::string folded;
    for (const char c : annotation) {
        folded += asciiLower(c);
    }
    const std::string_view word = trimBlanks(folded);
    return word == "antonym" || word == "antonyme" ||
           (word.size() <= 12 && word.starts_with("ant") && word.ends_with("nimo"));
}

// term without the annotations at its end: groups in parentheses, each after a blank, as
// long as something stays before them ("(sich) freuen" and "(Jahreszahl)" stay as they
// are). Sets antonym when one of the groups marks an antonym.
std::string_view withoutAnnotations(std::string_view term, bool& antonym) {
    antonym = false;
    while (term.ends_with(')')) {
        std::size_t open = std::string_view::npos;
        int depth = 0;
        for (std::size_t i = term.size(); i-- > 0;) {
            if (term[i] == ')') {
                ++depth;
            } else if (term[i] == '(' && --depth == 0) {
                open = i;
                break;
            }
        }
        if (open == std::string_view::npos || open == 0 || term[open - 1] != ' ') {
            break;
        }
        const std::string_view before = trimBlanks(term.substr(0, open));
        if (before.empty()) {
            break;
        }
        antonym = antonym || isAntonymMark(term.substr(open + 1, term.size() - open - 2));
        term = before;
    }
    return term;
}

// The line (from 1) on which offset lies, with lines as nextLine splits them.
std::size_t lineOf(std::string_view text, std::size_t offset) {
    std::size_t line = 1;
    for (std::size_t at = 0; at < text.size();) {
        nextLine(text, at);
        if (at > offset) {
            break;
        }
        ++line;
    }
    return line;
}

std::string leftOutSummary(std::string_view sourceName, const MythesLeftOut& leftOut) {
    std::string parts;
    auto add = [&](std::size_t n, std::string_view one, std::string_view many) {
        if (n != 0) {
            parts += parts.empty() ? "" : ", ";
            parts += std::to_string(n) + " " + std::string(n == 1 ? one : many);
        }
    };
    add(leftOut.notCp1252, "term that Windows-1252 cannot hold",
        "terms that Windows-1252 cannot hold");
    add(leftOut.unfit, "term holding '.' or NUL", "terms holding '.' or NUL");
    add(leftOut.antonyms, "antonym", "antonyms");
    add(leftOut.entries, "entry whose word was left out", "entries whose word was left out");
    return std::string(sourceName) + ": left out " + parts;
}

struct Failure {
    std::size_t line = 0;
    std::string reason;
};

class MythesParser {
  public:
    MythesParser(std::string_view body, Encoding encoding, std::string_view sourceName)
        : body_(body),
          encoding_(encoding),
          sourceName_(sourceName),
          // Every field is converted at most once and never grows from UTF-8 to
          // Windows-1252, so the terms fit in a buffer of the body's size, and the
          // collector's views into it stay valid.
          storage_(new char[body.size() + 1]),
          capacity_(body.size()) {}

    // Parses the body, whose first line is line `firstLine` of the file.
    bool parse(std::size_t firstLine, Failure& failure);

    TermCollector collector;
    MythesLeftOut leftOut;
    std::size_t entryCount = 0;
    std::size_t entriesNotCp1252 = 0;  // entries left out for their word's letters

  private:
    enum class Fate { Kept, NotCp1252, Unfit };

    // The Windows-1252 form of raw (a trimmed field of the body) in term, or why not.
    Fate convert(std::string_view raw, std::string_view& term);
    bool toCp1252(std::string_view raw, std::string_view& term);
    bool nextCheckedLine(std::size_t& lineNumber, std::string_view& line, Failure& failure);

    std::string_view body_;
    Encoding encoding_;
    std::string_view sourceName_;
    std::unique_ptr<char[]> storage_;
    std::size_t capacity_;
    std::size_t used_ = 0;
    std::size_t at_ = 0;
    std::unordered_set<std::string_view> notCp1252_;
    std::unordered_set<std::string_view> unfit_;
};

bool MythesParser::toCp1252(std::string_view raw, std::string_view& term) {
    if (used_ + raw.size() > capacity_) {
        return false;  // cannot happen (see the constructor); refusing keeps the views safe
    }
    char* const start = storage_.get() + used_;
    char* out = start;
    switch (encoding_) {
        case Encoding::Utf8:
            for (std::size_t at = 0; at < raw.size();) {
                char32_t codePoint;
                const std::size_t length = cp1252::decodeUtf8(raw.substr(at), &codePoint);
                const int byte = length == 0 ? -1 : cp1252::cp1252FromCodePoint(codePoint);
                if (byte < 0) {
                    return false;
                }
                *out++ = static_cast<char>(byte);
                at += length;
            }
            break;
        case Encoding::Latin1:
            // ISO8859-1's 0x80 to 0x9F are control characters, where Windows-1252 has
            // letters and signs; the other bytes mean the same in both.
            for (const char c : raw) {
                const auto byte = static_cast<unsigned char>(c);
                if (byte >= 0x80 && byte <= 0x9F) {
                    return false;
                }
            }
            term = raw;
            return true;
        case Encoding::Cp1252:
            term = raw;
            return true;
    }
    used_ += static_cast<std::size_t>(out - start);
    term = std::string_view(start, static_cast<std::size_t>(out - start));
    return true;
}

MythesParser::Fate MythesParser::convert(std::string_view raw, std::string_view& term) {
    if (!toCp1252(raw, term)) {
        notCp1252_.insert(raw);
        return Fate::NotCp1252;
    }
    // '.' would end the term section early and NUL would split the term in two.
    if (term.find_first_of(std::string_view(".\0", 2)) != std::string_view::npos) {
        unfit_.insert(raw);
        return Fate::Unfit;
    }
    return Fate::Kept;
}

// The next line, checked to be UTF-8 when the body is; false at the end of the body or,
// with failure set, on invalid UTF-8.
bool MythesParser::nextCheckedLine(std::size_t& lineNumber, std::string_view& line,
                                   Failure& failure) {
    if (at_ >= body_.size()) {
        return false;
    }
    line = nextLine(body_, at_);
    ++lineNumber;
    if (encoding_ == Encoding::Utf8) {
        const std::size_t bad = invalidUtf8At(line);
        if (bad != std::string_view::npos) {
            failure = {lineNumber,
                       "invalid UTF-8 at byte " + std::to_string(bad + 1) + " of the line"};
            return false;
        }
    }
    return true;
}

bool MythesParser::parse(std::size_t firstLine, Failure& failure) {
    std::size_t lineNumber = firstLine - 1;
    std::string_view line;
    while (nextCheckedLine(lineNumber, line, failure)) {
        if (trimBlanks(line).empty()) {
            continue;
        }
        const std::size_t entryLine = lineNumber;
        const std::size_t bar = line.find('|');
        const std::string_view countField =
            bar == std::string_view::npos ? std::string_view{} : trimBlanks(line.substr(bar + 1));
        std::size_t meanings = 0;
        const auto [end, error] =
            std::from_chars(countField.data(), countField.data() + countField.size(), meanings);
        if (bar == std::string_view::npos || countField.empty() || error != std::errc{} ||
            end != countField.data() + countField.size()) {
            failure = {lineNumber,
                       "expected an entry \"word|count\" (the count of the meaning lines that "
                       "follow)"};
            return false;
        }

        const std::string_view word = trimBlanks(line.substr(0, bar));
        std::string_view root;
        const Fate fate = word.empty() ? Fate::Unfit : convert(word, root);
        const bool keep = fate == Fate::Kept;
        ++entryCount;
        entriesNotCp1252 += fate == Fate::NotCp1252 ? 1 : 0;
        if (keep) {
            collector.addRoot(root);
        } else {
            ++leftOut.entries;
        }
        for (std::size_t meaning = 0; meaning < meanings; ++meaning) {
            if (!nextCheckedLine(lineNumber, line, failure)) {
                if (failure.reason.empty()) {
                    failure = {entryLine, "the entry announces " + std::to_string(meanings) +
                                              " meanings, but the file ends after " +
                                              std::to_string(meaning)};
                }
                return false;
            }
            std::size_t fieldStart = line.find('|');
            if (fieldStart == std::string_view::npos) {
                failure = {lineNumber, "meaning " + std::to_string(meaning + 1) +
                                           " of the entry on line " + std::to_string(entryLine) +
                                           " has no '|' (does the entry announce too many "
                                           "meanings?)"};
                return false;
            }
            if (!keep) {
                continue;
            }
            // The first field, the part of speech, is skipped.
            while (fieldStart < line.size()) {
                ++fieldStart;
                std::size_t fieldEnd = line.find('|', fieldStart);
                if (fieldEnd == std::string_view::npos) {
                    fieldEnd = line.size();
                }
                const std::string_view field =
                    trimBlanks(line.substr(fieldStart, fieldEnd - fieldStart));
                fieldStart = fieldEnd;
                if (field.empty()) {
                    continue;
                }
                bool antonym = false;
                const std::string_view raw = withoutAnnotations(field, antonym);
                if (antonym) {
                    ++leftOut.antonyms;
                    continue;
                }
                std::string_view term;
                if (convert(raw, term) == Fate::Kept) {
                    collector.addTerm(term);
                }
            }
        }
        if (keep) {
            collector.endRecord();
        }
    }
    leftOut.notCp1252 = notCp1252_.size();
    leftOut.unfit = unfit_.size();
    return failure.reason.empty();
}

}  // namespace

MythesSource convertMythesSource(std::string_view source, std::string_view sourceName,
                                 TermNumbering numbering) {
    MythesSource result;
    TermSource& converted = result.converted;
    auto fail = [&](std::size_t line, std::string_view reason) {
        converted.error = located(sourceName, line, reason);
        return result;
    };

    std::string_view text = source;
    if (text.starts_with(BYTE_ORDER_MARK)) {
        text.remove_prefix(BYTE_ORDER_MARK.size());
    }
    std::size_t at = 0;
    const std::string_view name = trimBlanks(nextLine(text, at));
    if (!namesEncoding(name)) {
        return fail(1,
                    "the first line names no encoding (a MyThes file begins with one, such as "
                    "UTF-8 or ISO8859-1)");
    }
    result.encoding = name;
    std::string_view body = text.substr(std::min(at, text.size()));

    std::optional<Encoding> encoding = ownEncoding(name);
    std::string utf8;
    if (!encoding) {
        std::size_t badOffset = 0;
        switch (convertToUtf8(body, result.encoding, utf8, &badOffset)) {
            case CharsetResult::Converted:
                break;
            case CharsetResult::UnknownCharset:
                return fail(1, "the encoding \"" + result.encoding +
                                   "\" is not known here; UTF-8, ISO8859-1 and Windows-1252 "
                                   "are (convert the file to UTF-8 and name that on its first "
                                   "line)");
            case CharsetResult::BadBytes:
                return fail(lineOf(body, badOffset) + 1,
                            "bytes that are not " + result.encoding + " text");
        }
        body = utf8;
        encoding = Encoding::Utf8;
    }

    MythesParser parser(body, *encoding, sourceName);
    Failure failure;
    if (!parser.parse(2, failure)) {
        return fail(failure.line, failure.reason);
    }
    result.leftOut = parser.leftOut;

    // Russian or Greek, say: what would be left would not be the thesaurus at all.
    if (parser.entriesNotCp1252 > parser.entryCount / 2) {
        converted.error = std::string(sourceName) + ": the words of " +
                          std::to_string(parser.entriesNotCp1252) + " of its " +
                          std::to_string(parser.entryCount) +
                          " entries are in letters that Windows-1252, the character set of the "
                          "term data, cannot hold; a thesaurus mostly in such letters cannot be "
                          "converted";
        return result;
    }
    const std::size_t kept = parser.collector.termCount();
    if (parser.collector.recordCount() == 0) {
        converted.error = std::string(sourceName) + ": no record: the source holds no entry";
        return result;
    }

    const std::size_t length = parser.collector.write(converted.text, numbering);
    if (converted.text.empty()) {
        converted.error = tooLargeError(sourceName, length);
        return result;
    }
    if (result.leftOut.any()) {
        converted.warnings.push_back(leftOutSummary(sourceName, result.leftOut));
    }
    converted.termCount = static_cast<std::int32_t>(kept);
    converted.recordCount = static_cast<std::int32_t>(parser.collector.recordCount());
    converted.repeatsDropped = parser.collector.repeatsDropped();
    return result;
}

}  // namespace termdb
