#include "term_data.h"

#include <cstdio>
#include <cstdlib>

#include "lzma_file.h"
#include "message_host.h"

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

}  // namespace

bool buildTermTables(TermData& data) {
    data.termCount = 0;
    data.recordCount = 0;
    const char* const begin = data.text;
    const char* const end = data.text + data.textLength;

    // Term section: each NUL ends a term; the first '.' ends the section.
    const char* p = begin;
    const char* termStart = begin;
    for (; p < end && *p != '.'; ++p) {
        if (*p == '\0') {
            if (data.termCount == MAX_TERMS) {
                return formatFailure(data, "more terms than the program can hold", -1);
            }
            data.terms[data.termCount++] = termStart;
            termStart = p + 1;
        }
    }
    if (p == end) {
        return formatFailure(data, "no '.' ends the term section", -1);
    }
    ++p;

    // Record section, one pass: each record is one or more numbers, each followed by one
    // blank, then "-1" and a separator byte that is never examined. The root is the first
    // number; every number must name a term. A '.' where a record would begin closes it.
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
        bool first = true;
        while (p < end && *p != '-') {
            if (!isDigit(*p)) {
                return formatFailure(data,
                                     *p == ' ' ? "a blank without a number before it"
                                               : "a byte other than a digit or blank",
                                     record);
            }
            std::int32_t number = 0;
            for (; p < end && isDigit(*p); ++p) {
                number = number * 10 + (*p - '0');
                if (number >= data.termCount) {
                    return formatFailure(data, "term number out of range", record);
                }
            }
            if (p == end || *p != ' ') {
                return formatFailure(data, "a number without its blank", record);
            }
            ++p;
            if (first) {
                data.roots[record] = data.terms[number];
                first = false;
            }
        }
        if (first) {
            return formatFailure(data, "a record without a root", record);
        }
        if (end - p < 3 || p[1] != '1') {
            return formatFailure(data, "a record not ended by \"-1\" and a separator", record);
        }
        p += 3;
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
