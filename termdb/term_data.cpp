#include "term_data.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lzma_file.h"
#include "message_host.h"
#include "record_check.h"

namespace termdb {
namespace {

// Text of the last format failure; like the reader's decoding text it lives in one static
// buffer, so loads must not overlap.
char formatErrorText[100];

bool formatFailure(TermData& data, const char* what, std::int32_t record) {
    if (record >= 0) {
        std::snprintf(formatErrorText, sizeof formatErrorText, "Malformed term data: record %d: %s",
                      static_cast<int>(record), what);
    } else {
        std::snprintf(formatErrorText, sizeof formatErrorText, "Malformed term data: %s", what);
    }
    data.errorCode = TERM_DATA_BAD_FORMAT;
    data.errorText = formatErrorText;
    return false;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Records one record start: the table entry, the identity listing, and the count.
void noteRecordStart(TermData& data, const char* position) {
    data.records[data.recordCount] = position;
    data.shownRoots[data.recordCount] = data.recordCount;
    ++data.recordCount;
}

// Checks the record that starts at p byte by byte, noting its root. Returns the position of
// its '-', or null after reporting what is wrong.
const char* checkRecordBytes(TermData& data, const char* p, const char* end, std::int32_t record) {
    bool first = true;
    while (p < end && *p != '-') {
        if (!isDigit(*p)) {
            formatFailure(data,
                          *p == ' ' ? "a blank without a number before it"
                                    : "a byte other than a digit or blank",
                          record);
            return nullptr;
        }
        std::int32_t number = 0;
        for (; p < end && isDigit(*p); ++p) {
            number = number * 10 + (*p - '0');
            if (number >= data.termCount) {
                formatFailure(data, "term number out of range", record);
                return nullptr;
            }
        }
        if (p == end || *p != ' ') {
            formatFailure(data, "a number without its blank", record);
            return nullptr;
        }
        ++p;
        if (first) {
            data.roots[record] = data.terms[number];
            first = false;
        }
    }
    if (first) {
        formatFailure(data, "a record without a root", record);
        return nullptr;
    }
    return p;
}

// The number of decimal digits of n (n >= 0).
int digitCount(std::int32_t n) {
    int digits = 1;
    for (; n >= 10; n /= 10) {
        ++digits;
    }
    return digits;
}

}  // namespace

bool buildTermTables(TermData& data) {
    data.termCount = 0;
    data.recordCount = 0;
    const char* const begin = data.text;
    const char* const end = data.text + data.textLength;

    // Term section: each NUL ends a term; the first '.' ends the section.
    const auto* dot = static_cast<const char*>(std::memchr(begin, '.', end - begin));
    if (dot == nullptr) {
        return formatFailure(data, "no '.' ends the term section", -1);
    }
    for (const char* termStart = begin;;) {
        const auto* nul = static_cast<const char*>(std::memchr(termStart, '\0', dot - termStart));
        if (nul == nullptr) {
            break;
        }
        if (data.termCount == MAX_TERMS) {
            return formatFailure(data, "more terms than the program can hold", -1);
        }
        data.terms[data.termCount++] = termStart;
        termStart = nul + 1;
    }

    // Record section: each record is one or more numbers, each followed by one blank, then
    // "-1" and a separator byte that is never examined. The root is the first number; every
    // number must name a term. A '.' where a record would begin closes the section.
    // A body with no number of as many digits as the largest term number is checked 64
    // bytes at a time; any other goes through the byte-by-byte check.
    const int plainDigits = data.termCount > 0 ? digitCount(data.termCount - 1) : 0;
    const char* p = dot + 1;
    while (true) {
        if (p == end) {
            return formatFailure(data, "no '.' closes the record section", data.recordCount);
        }
        if (*p == '.') {
            break;
        }
        if (data.recordCount == MAX_RECORDS - 1) {
            return formatFailure(data, "more records than the program can hold", -1);
        }
        const std::int32_t record = data.recordCount;
        noteRecordStart(data, p);
        const auto* dash = static_cast<const char*>(std::memchr(p, '-', end - p));
        if (dash != nullptr && recordBodyIsPlain(p, dash, end, plainDigits)) {
            std::int32_t root = 0;
            for (const char* q = p; *q != ' '; ++q) {
                root = root * 10 + (*q - '0');
            }
            data.roots[record] = data.terms[root];
        } else {
            dash = checkRecordBytes(data, p, end, record);
            if (dash == nullptr) {
                return false;
            }
        }
        if (end - dash < 3 || dash[1] != '1') {
            return formatFailure(data, "a record not ended by \"-1\" and a separator", record);
        }
        p = dash + 3;
    }
    // The start after the last record, noted like any other, begins no record.
    noteRecordStart(data, p);
    --data.recordCount;
    data.roots[data.recordCount] = nullptr;
    return true;
}

bool loadTermDataFrom(TermData& data, const char* fileName) {
    data.termCount = 0;
    data.recordCount = 0;
    data.text = readLzmaFile(fileName, data.textLength, data.errorCode, data.errorText);
    if (data.text == nullptr) {
        return false;
    }
    if (!buildTermTables(data)) {
        releaseTermData(data);
        return false;
    }
    return true;
}

void formatLoadFailure(const TermData& data, const char* fileName, char (&out)[500]) {
    std::snprintf(out, sizeof out,
                  "ERROR: '%s' (code = %d)\nwhile attempting to read\n'%s'.\nQuillarbor will "
                  "close now.",
                  data.errorText, static_cast<int>(data.errorCode), fileName);
}

void loadTermData(TermData& data) {
    if (loadTermDataFrom(data, TERM_DATA_FILE_NAME)) {
        return;
    }
    char message[500];
    formatLoadFailure(data, TERM_DATA_FILE_NAME, message);
    showMessage({message, "Quillarbor", MessageIcon::Information, false});
    std::exit(1);
}

void releaseTermData(TermData& data) {
    std::free(data.text);
    data.text = nullptr;
}

}  // namespace termdb
