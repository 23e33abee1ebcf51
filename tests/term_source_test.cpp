/*
 * Converts comma-separated word lists, one record to a line, into term data text and checks the
 * text, the counts and the error messages. Two tables pin exact results for small sources,
 * accepted and refused. The later tests generate larger sources and check properties: the counts,
 * the length of the record section and the effect of each numbering. Several of them pass the
 * converted text on to the loader, so the converter is also held to what the loader accepts and
 * lists.
 */
#include "term_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "synonym_list.h"
#include "term_data.h"
#include "term_file.h"

namespace {

using termdb::convertTermSource;
using termdb::SourceEncoding;
using termdb::TermNumbering;

// The source itself is passed as bytes; this name is what the expected errors start with.
constexpr std::string_view SOURCE_NAME = "words.txt";

// Shows control and high bytes so that a failure message can be read.
std::string visible(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        // Where char is signed, a byte such as 0xE9 is negative, and passing it on unconverted
        // would make the %02X below print it as FFFFFFE9. As an unsigned value it comes out as
        // \xE9.
        const auto b = static_cast<unsigned char>(c);
        if (b == '\0') {
            out += "\\0";
        } else if (b == '\n') {
            out += "\\n";
        } else if (b == '\r') {
            out += "\\r";
        } else if (b < 0x20 || b >= 0x7F) {
            // An escape takes four characters and its ending NUL, so eight bytes are enough.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

// n distinct terms "tN", count to a line, as source lines.
std::string manyTerms(int n, int perLine) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += "t" + std::to_string(i);
        // The last term gets a line end even when its line is not full: manyTerms(5, 2) gives
        // "t0,t1", "t2,t3" and "t4", each ended by CR LF.
        out += (i + 1) % perLine == 0 || i + 1 == n ? "\r\n" : ",";
    }
    return out;
}

// Adds nothing between the copies, so the line has to bring its own line end.
std::string repeatLine(std::string_view line, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += line;
    }
    return out;
}

struct GoodRow {
    const char* name;
    std::string source;
    SourceEncoding encoding;
    std::string text;
    int terms;
    int records;
    // Fields dropped because their record already holds the term. Fields are compared after
    // trimming, so " big ,\tlarge\t, big" counts one repeat.
    std::size_t repeats;
};

TEST(TermSource, ConvertsGoodSourcesToTermText) {
    using namespace std::string_literals;
    const auto CP = SourceEncoding::Cp1252;
    const auto U8 = SourceEncoding::Utf8;
    // With ten terms or fewer every number has one digit, so byte order alone decides: big, huge
    // and large become 0, 1 and 2, and the line "big,large,huge" is written "0 2 1 -1". One
    // expected text is split after "-1\0" because a digit directly after \0 would be read as part
    // of the octal escape.
    const GoodRow rows[] = {
        {"root alone", "solo\r\n", CP, "solo\0.0 -1\n."s, 1, 1, 0},
        {"crlf lines, terms shared between records", "big,large,huge\r\nlarge,big\r\n", CP,
         "big\0huge\0large\0.0 2 1 -1\n2 0 -1\n."s, 3, 2, 0},
        {"lf alone ends a line too", "big,large\nlarge,big\n", CP,
         "big\0large\0.0 1 -1\n1 0 -1\n."s, 2, 2, 0},
        {"last line without a newline", "big,large\r\nlarge,big", CP,
         "big\0large\0.0 1 -1\n1 0 -1\n."s, 2, 2, 0},
        {"cr before the end of the source is dropped", "big,large\r", CP, "big\0large\0.0 1 -1\n."s,
         2, 1, 0},
        {"cr alone ends a line, as in old Mac files", "big,large\rlarge,big\r\rhuge,big", CP,
         "big\0huge\0large\0.0 2 -1\n2 0 -1\n1 0 -1\n."s, 3, 3, 0},
        {"cr lf is one line end, lf cr two", "a,b\r\nb,a\n\rc,a", CP,
         "a\0b\0c\0.0 1 -1\n1 0 -1\n2 0 -1\n."s, 3, 3, 0},
        {"blanks and tabs around fields are dropped", " big ,\tlarge\t, big\r\n", CP,
         "big\0large\0.0 1 -1\n."s, 2, 1, 1},
        {"blanks inside a phrase stay", "  in a  way , somewhat\r\n", CP,
         "in a  way\0somewhat\0.0 1 -1\n."s, 2, 1, 0},
        {"a field of blanks only is empty", "a, ,\t,b\r\n", CP, "a\0b\0.0 1 -1\n."s, 2, 1, 0},
        {"empty fields are skipped, first non-empty is the root", ",,large,,big,\r\n", CP,
         "big\0large\0.1 0 -1\n."s, 2, 1, 0},
        {"lines without a non-empty field make no record", "a,b\r\n\r\n,,,\r\n\nb,a\r\n", CP,
         "a\0b\0.0 1 -1\n1 0 -1\n."s, 2, 2, 0},
        {"repeats within a record keep their first place", "act,deed,act,action,deed\r\n", CP,
         "act\0action\0deed\0.0 2 1 -1\n."s, 3, 1, 2},
        {"terms are byte strings: case counts", "big,Big,BIG\r\n", CP,
         "BIG\0Big\0big\0.2 1 0 -1\n."s, 3, 1, 0},
        {"digits, minus and blanks are ordinary term bytes", "-1,1 2,x-1\r\n", CP,
         "-1\0"
         "1 2\0x-1\0.0 1 2 -1\n."s,
         3, 1, 0},
        {"windows-1252 bytes pass unchanged", "caf\xE9,\x80uro,\x81\r\n", CP,
         "caf\xE9\0\x80uro\0\x81\0.0 1 2 -1\n."s, 3, 1, 0},
        {"utf-8 becomes windows-1252", "caf\xC3\xA9,\xE2\x82\xACuro,\xC2\x81\r\n", U8,
         "caf\xE9\0\x80uro\0\x81\0.0 1 2 -1\n."s, 3, 1, 0},
        {"utf-8 byte order mark is skipped", "\xEF\xBB\xBFzed,ant\r\n", U8, "ant\0zed\0.1 0 -1\n."s,
         2, 1, 0},
        {"byte order mark is skipped in windows-1252 too", "\xEF\xBB\xBFzed\r\n", CP,
         "zed\0.0 -1\n."s, 1, 1, 0},
        {"only a leading byte order mark is skipped", "a,\xEF\xBB\xBF\r\n", CP,
         "a\0\xEF\xBB\xBF\0.0 1 -1\n."s, 2, 1, 0},
        // Eleven terms: z and j occur twice, i once but before z. The ten one-digit numbers
        // go to the most-used terms, in byte order; i, the last of the least-used, gets 10.
        {"most-used terms take the one-digit numbers", "a,b,c,d,e,f,g,h,i,j\r\nz,j\r\nz,a\r\n", CP,
         "a\0b\0c\0d\0e\0f\0g\0h\0j\0z\0i\0.0 1 2 3 4 5 6 7 10 8 -1\n9 8 -1\n9 0 -1\n."s, 11, 3, 0},
    };
    for (const auto& row : rows) {
        // The numbering is left at its default, which the row with eleven terms shows to be the
        // one by use.
        const auto got = convertTermSource(row.source, SOURCE_NAME, {.encoding = row.encoding});
        EXPECT_EQ(got.error, "") << row.name << ": source " << visible(row.source);
        EXPECT_EQ(visible(got.text), visible(row.text))
            << row.name << ": source " << visible(row.source);
        EXPECT_EQ(got.termCount, row.terms) << row.name;
        EXPECT_EQ(got.recordCount, row.records) << row.name;
        EXPECT_EQ(got.repeatsDropped, row.repeats) << row.name;
        // The streamed operands are evaluated only when the check fails, so front() is never
        // called on an empty list.
        EXPECT_TRUE(got.warnings.empty()) << row.name << ": " << got.warnings.front();
    }
}

struct RefusalRow {
    const char* name;
    std::string source;
    SourceEncoding encoding;
    std::string error;
};

TEST(TermSource, RefusesBadSourcesNamingTheLine) {
    using namespace std::string_literals;
    const auto CP = SourceEncoding::Cp1252;
    const auto U8 = SourceEncoding::Utf8;
    const RefusalRow rows[] = {
        {"dot in an entry", "a,b\r\nc,e.g.\r\n", CP,
         "words.txt:2: term \"e.g.\" contains '.' (field 2)"},
        {"dot in a root", "\r\n,.net,web\r\n", CP,
         "words.txt:2: term \".net\" contains '.' (field 2)"},
        {"dot shown in utf-8", "caf\xE9.\r\n", CP,
         "words.txt:1: term \"caf\xC3\xA9.\" contains '.' (field 1)"},
        {"empty source", "", CP, "words.txt: no record: the source holds no term"},
        {"only commas, blanks and line ends", ",\r\n , ,\t\r\r\n", CP,
         "words.txt: no record: the source holds no term"},
        {"only a byte order mark", "\xEF\xBB\xBF", U8,
         "words.txt: no record: the source holds no term"},
        {"line numbers count cr line ends", "a\rb\r\nc\n\rd.e", CP,
         "words.txt:5: term \"d.e\" contains '.' (field 1)"},
        {"utf-8 line numbers count cr line ends", "a\rb\r\xE9", U8,
         "words.txt:3: invalid UTF-8 at byte 1 of the line"},
        {"nul in a term", "a\r\nb,x\0y\r\n"s, CP,
         "words.txt:2: a term contains a NUL byte (field 2)"},
        {"nul in utf-8", "a,\0\n"s, U8, "words.txt:1: a term contains a NUL byte (field 2)"},
        {"invalid utf-8 byte", "ok\nab,c\xE9\n", U8,
         "words.txt:2: invalid UTF-8 at byte 5 of the line"},
        {"overlong utf-8", "a\r\nb\r\nx,\xC0\xAF\r\n", U8,
         "words.txt:3: invalid UTF-8 at byte 3 of the line"},
        {"surrogate", "\xED\xA0\x80\n", U8, "words.txt:1: invalid UTF-8 at byte 1 of the line"},
        {"utf-8 truncated by the line end", "ab\xE2\x82\r\nc\r\n", U8,
         "words.txt:1: invalid UTF-8 at byte 3 of the line"},
        {"utf-8 truncated by the end of the source", "a\n\xE2\x82", U8,
         "words.txt:2: invalid UTF-8 at byte 1 of the line"},
        {"character beyond windows-1252", "a\n\nx,\xE4\xB8\x80\n", U8,
         "words.txt:3: U+4E00 cannot be written in Windows-1252 (byte 3 of the line)"},
        {"C1 control without a byte", "\xC2\x80\n", U8,
         "words.txt:1: U+0080 cannot be written in Windows-1252 (byte 1 of the line)"},
        {"column counts the byte order mark",
         "\xEF\xBB\xBF"
         "a,\xFF",
         U8, "words.txt:1: invalid UTF-8 at byte 6 of the line"},
    };
    for (const auto& row : rows) {
        const auto got = convertTermSource(row.source, SOURCE_NAME, {.encoding = row.encoding});
        EXPECT_EQ(got.error, row.error)
            << row.name << ": source " << visible(row.source.substr(0, 80));
        // A refusal leaves no partial text, even when the lines before the bad one were good.
        EXPECT_EQ(got.text, "") << row.name;
    }
}

// More terms and records than tables of a fixed size once held: they convert, and the
// text loads with the same counts.
TEST(TermSource, ConvertsMoreThanTheOldFixedTablesHeld) {
    // At 1000 terms to a line this makes 103 full lines and one of 401, so the number of terms is
    // tested with few records.
    const auto terms = convertTermSource(manyTerms(103401, 1000), SOURCE_NAME);
    EXPECT_EQ(terms.error, "");
    EXPECT_EQ(terms.termCount, 103401);
    const auto termsLoaded = test_support::loadText(terms.text);
    ASSERT_TRUE(termsLoaded);
    EXPECT_EQ(termsLoaded->termCount, 103401);

    // The reverse case: 30300 records that share two terms.
    const auto records = convertTermSource(repeatLine("a,b\n", 30300), SOURCE_NAME);
    EXPECT_EQ(records.error, "");
    EXPECT_EQ(records.recordCount, 30300);
    const auto recordsLoaded = test_support::loadText(records.text);
    ASSERT_TRUE(recordsLoaded);
    EXPECT_EQ(recordsLoaded->recordCount, 30300);
}

TEST(TermSource, WritesALongRecordWholeWithoutAWord) {
    const auto got = convertTermSource("a\r\n" + manyTerms(2000, 2000), SOURCE_NAME);
    EXPECT_EQ(got.error, "");
    EXPECT_EQ(got.warnings, std::vector<std::string>{});
    // Each number in a record is followed by one blank, and neither "-1" nor these terms contain
    // any. One blank for the record "a" and 2000 for the long one therefore show that no number
    // was left out.
    EXPECT_EQ(std::count(got.text.begin(), got.text.end(), ' '), 1 + 2000);
}

// With uses spread over 150 terms whose byte order is unrelated to their use, the record
// section is exactly as long as the best assignment of digit lengths allows.
TEST(TermSource, NumberingByUseGivesTheShortestRecordSection) {
    // More than 100 terms are needed so that numbers of one, two and three digits all occur.
    const int termCount = 150;
    const int recordCount = 20;
    std::vector<int> uses(termCount);
    std::vector<std::string> lines(recordCount);
    for (int i = 0; i < termCount; ++i) {
        // Gives each term between 1 and 20 uses. Term 7 gets 20 and so stands in every line, which
        // guarantees that no line is empty and that there really are 20 records.
        uses[i] = 1 + (i * 37) % recordCount;
        for (int r = 0; r < recordCount; ++r) {
            // Over the records, (i * 7 + r) % recordCount takes every value once.
            if ((i * 7 + r) % recordCount < uses[i]) {
                lines[r] += "w" + std::to_string(i) + ",";
            }
        }
    }
    std::string source;
    for (const auto& line : lines) {
        source += line + "\r\n";
    }

    std::vector<int> sorted = uses;
    // Sorting through reverse iterators puts the largest count first, so that the index becomes
    // the best number for that count.
    std::sort(sorted.rbegin(), sorted.rend());
    std::size_t shortest = 3 * recordCount + 1;  // "-1" and separator per record, final '.'
    for (int rank = 0; rank < termCount; ++rank) {
        // A use costs the digits of the number and one blank. Ranks 8 to 14 have 19 uses each, so
        // rank 12 adds 19 * (2 + 1) = 57 bytes.
        shortest += sorted[rank] * (std::to_string(rank).size() + 1);
    }

    for (const auto numbering : {TermNumbering::ByUse, TermNumbering::ByFirstAppearance}) {
        const auto got = convertTermSource(source, SOURCE_NAME, {.numbering = numbering});
        ASSERT_EQ(got.error, "");
        // No term contains a '.', so the first one in the text is the end of the term section.
        const std::size_t recordSection = got.text.size() - got.text.find('.') - 1;
        if (numbering == TermNumbering::ByUse) {
            EXPECT_EQ(recordSection, shortest);
        } else {
            // Shows that the source can tell the numberings apart; if any order gave the shortest
            // section, the check above would prove nothing.
            EXPECT_GT(recordSection, shortest) << "the source should show the difference";
        }
    }
}

// Numbering by first appearance must give what the tests' own term data writer gives.
TEST(TermSource, FirstAppearanceNumberingMatchesAnIndependentWriter) {
    // The terms first appear in the order zebra, horse, ass, nag, steed, donkey, which is not byte
    // order, so a sorted numbering would not pass.
    const std::vector<std::vector<std::string>> records = {
        {"zebra", "horse", "ass"},
        {"horse", "nag", "zebra", "steed"},
        {"ass", "donkey", "horse"},
        {"steed"},
    };
    std::string source;
    for (const auto& record : records) {
        for (const auto& term : record) {
            // The comma after the last term leaves an empty field, which the converter skips.
            source += term + ",";
        }
        source += "\n";
    }
    const auto got =
        convertTermSource(source, SOURCE_NAME, {.numbering = TermNumbering::ByFirstAppearance});
    // The error needs no check of its own, since a refused source gives an empty text and fails
    // here.
    EXPECT_EQ(visible(got.text), visible(test_support::termText(records)));
}

// The text goes through the real writer and loader and lists every record as the source
// has it, whichever way the terms are numbered.
TEST(TermSource, LoadedTextListsTheSourceRecords) {
    std::vector<std::vector<std::string>> records;
    std::string source;
    for (int r = 0; r < 40; ++r) {
        std::vector<std::string> record = {"root " + std::to_string(r)};
        for (int e = 0; e < 1 + r % 7; ++e) {
            // 31 is prime and e stays below 7, so the steps of 13 never meet the same word twice
            // in a record. A repeat would be dropped by the converter and the list would no longer
            // equal the record.
            record.push_back("w" + std::to_string((r * 7 + e * 13) % 31));
        }
        // A term spelled like the end mark of a record, or holding a blank and a high byte, must
        // come back as an ordinary term.
        record.push_back(r % 2 == 0 ? "-1" : "caf\xE9 x-1");
        for (const auto& term : record) {
            source += term + ",";
        }
        source += "\r\n";
        records.push_back(record);
    }
    for (const auto numbering : {TermNumbering::ByUse, TermNumbering::ByFirstAppearance}) {
        const auto converted = convertTermSource(source, SOURCE_NAME, {.numbering = numbering});
        ASSERT_EQ(converted.error, "");
        std::string failure;
        const auto data = test_support::loadText(converted.text, &failure);
        ASSERT_NE(data, nullptr) << failure;
        EXPECT_EQ(data->termCount, converted.termCount);
        // Stops here on a wrong count, since the loop below uses r to index records.
        ASSERT_EQ(data->recordCount, static_cast<int>(records.size()));
        auto list = std::make_unique<termdb::SynonymList>();
        for (int r = 0; r < data->recordCount; ++r) {
            // One list serves all the records, so comparing it whole also shows that each call
            // replaces what the previous one left.
            list->addSynonyms(*data, r);
            std::vector<std::string> got(list->synonyms, list->synonyms + list->synonymCount);
            EXPECT_EQ(got, records[r]) << "record " << r;
            EXPECT_EQ(std::string(data->roots[r]), records[r][0]) << "record " << r;
        }
    }
}

}  // namespace
