// The MyThes converter: what records a file becomes, what it leaves out and counts, and
// which files it refuses, naming the line. Records are read back through the real loader.
#include "mythes_source.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "synonym_list.h"
#include "term_data.h"
#include "term_file.h"

namespace {

using termdb::convertMythesSource;
using termdb::MythesLeftOut;
using Records = std::vector<std::vector<std::string>>;

// The expected warning and each expected refusal begin with this name, so the tests also check
// that the converter puts the name it was given in front of its messages.
constexpr std::string_view SOURCE_NAME = "th_xx.dat";

#ifdef _WIN32
// Where this is false, both table tests skip the rows marked needsIconv; all other rows run on
// every platform.
constexpr bool HAS_ICONV = false;
#else
constexpr bool HAS_ICONV = true;
#endif

// The records of a converted text, as the program's loader and synonym list give them.
Records loadedRecords(const std::string& text) {
    std::string failure;
    const auto data = test_support::loadText(text, &failure);
    // A text the loader refuses comes back as one made-up record carrying the reason. The
    // comparison in the caller then fails and prints that reason, instead of the test reading
    // through a null pointer.
    if (data == nullptr) {
        return {{"load failed: " + failure}};
    }
    Records records;
    // One list serves all records and is not reset here, so the expected rows hold only if each
    // addSynonyms call starts over with record r, its root first.
    auto list = std::make_unique<termdb::SynonymList>();
    for (int r = 0; r < data->recordCount; ++r) {
        list->addSynonyms(*data, r);
        // The strings are copied out now, because the next pass reuses the same list.
        records.emplace_back(list->synonyms, list->synonyms + list->synonymCount);
    }
    return records;
}

// Rows are filled by position, so a new field belongs at the end with a default, or the existing
// rows shift.
struct GoodRow {
    const char* name;
    std::string source;
    Records records;  // Windows-1252, root first
    // The counts expected for the terms and entries dropped; {} expects none, and then no warning
    // either.
    MythesLeftOut leftOut;
    bool needsIconv = false;
};

// Each row goes through the converter and then through the loader, so a row passes only if the
// converted text is also one that the loader accepts.
TEST(MythesSource, ConvertsEntriesToRecords) {
    using namespace std::string_literals;
    // In the first row, big's meanings give large, then huge (big is the root), then great (large
    // is already there). Counts go by distinct term: "O.K." twice and "..." once make unfit 2. An
    // entry with an empty word adds to entries but not to unfit, so ".22" and "" give unfit 1 and
    // entries 2. A \x escape swallows every hex digit after it, so the letter that follows one
    // must not be a to f.
    const GoodRow rows[] = {
        {"meanings merged in order, each once, root not again, part of speech dropped",
         "UTF-8\nbig|2\n(adj)|large|big|huge\n(adj)|great|large\nhuge|1\n(adj)|big\n",
         {{"big", "large", "huge", "great"}, {"huge", "big"}},
         {}},
        {"utf-8 becomes windows-1252",
         "UTF-8\ncaf\xC3\xA9|1\n(n)|bistro|\xE2\x82\xACuro\n",
         {{"caf\xE9", "bistro", "\x80uro"}},
         {}},
        {"iso8859-1 read as it is",
         "ISO8859-1\ncaf\xE9|1\n(n)|bistro|na\xEFve\n",
         {{"caf\xE9", "bistro", "na\xEFve"}},
         {}},
        {"encoding names without case, '-' or '_'",
         "iso-8859_1\r\ncaf\xE9|1\r\n-|bistro\r\n",
         {{"caf\xE9", "bistro"}},
         {}},
        {"byte order mark before the encoding line",
         "\xEF\xBB\xBFutf8\nzed|1\n(n)|ant\n",
         {{"zed", "ant"}},
         {}},
        {"crlf and cr line ends, empty lines between entries",
         "UTF-8\r\n\r\na|1\r\n(n)|b\r\r\nc|1\r(n)|d\r\n",
         {{"a", "b"}, {"c", "d"}},
         {}},
        {"blanks around terms and empty fields dropped",
         "UTF-8\na|1\n(n)| b ||\t c\t|\n",
         {{"a", "b", "c"}},
         {}},
        {"an entry without meanings is a root alone",
         "UTF-8\nsolo|0\nduo|1\n(n)|pair\n",
         {{"solo"}, {"duo", "pair"}},
         {}},
        {"entries of one word become its first entry's record, each synonym once",
         "UTF-8\nbank|1\n(n)|shore|fund\nriver|1\n(n)|bank\nbank|1\n(n)|fund|money\n",
         {{"bank", "shore", "fund", "money"}, {"river", "bank"}},
         {}},
        {"every later entry of the word joins, one without meanings adds nothing",
         "UTF-8\na|1\n(n)|b\na|0\nc|1\n(n)|d\na|2\n(n)|e|a\n(n)|b|d\n",
         {{"a", "b", "e", "d"}, {"c", "d"}},
         {}},
        {"words that differ in case are different entries",
         "UTF-8\nbank|1\n(n)|shore\nBank|1\n(n)|fund\n",
         {{"bank", "shore"}, {"Bank", "fund"}},
         {}},
        {"a word met first as a synonym starts a record of its own",
         "UTF-8\nshore|1\n(n)|bank\nbank|1\n(n)|shore\nbank|1\n(n)|coast\n",
         {{"shore", "bank"}, {"bank", "shore", "coast"}},
         {}},
        {"annotations at the end dropped, so that equal terms meet",
         "UTF-8\nthe hague|1\n(noun)|city (generic term)|city|seat (similar term) (related term)\n",
         {{"the hague", "city", "seat"}},
         {}},
        {"annotations with '.' dropped rather than the term",
         "UTF-8\nzaun|1\n-|Lattenzaun (ugs.)|Gatter (ugs., regional)\n",
         {{"zaun", "Lattenzaun", "Gatter"}},
         {}},
        {"parentheses that are part of the term stay",
         "UTF-8\nfreuen|1\n-|(sich) freuen|(Jahreszahl)|Button(s)|a (b) c\n",
         {{"freuen", "(sich) freuen", "(Jahreszahl)", "Button(s)", "a (b) c"}},
         {}},
        {"antonyms left out in the languages that mark them",
         "UTF-8\nhappy|2\n(adj)|glad|unhappy (antonym)|sad (Antonym)\n(adj)|triste "
         "(ant\xC3\xB3nimo)|"
         "malheureux (antonyme)|content\n",
         {{"happy", "glad", "content"}},
         {.antonyms = 4}},
        {"spanish antonym marks in iso8859-1, also with a mangled accent",
         "ISO8859-1\navaro|1\n-|taca\xF1o|gastador (Ant\xF3nimo)|derrochador "
         "(Ant\xEF\xBF\xBDnimo)\n",
         {{"avaro", "taca\xF1o"}},
         {.antonyms = 2}},
        {"terms with '.' left out, each counted once",
         "UTF-8\nok|2\n(n)|O.K.|fine|...\n(n)|O.K.|good\n",
         {{"ok", "fine", "good"}},
         {.unfit = 2}},
        {"an entry whose word cannot be a term goes with its meanings",
         "UTF-8\n.22|1\n(n)|rifle\n|1\n(n)|nothing\nrifle|1\n(n)|gun\n",
         {{"rifle", "gun"}},
         {.unfit = 1, .entries = 2}},
        {"terms beyond windows-1252 left out and counted once; half the entries is not mostly",
         "UTF-8\none|2\n(n)|\xE4\xB8\x80|uno\n(n)|\xE4\xB8\x80|eins\n\xCE\xB1|1\n(n)|alpha\n",
         {{"one", "uno", "eins"}},
         {.notCp1252 = 2, .entries = 1}},
        {"iso8859-1 control bytes 0x80 to 0x9F are not windows-1252 letters",
         "ISO8859-1\nx|1\n(n)|a\x85z|b\n",
         {{"x", "b"}},
         {.notCp1252 = 1}},
        {"windows-1252 named as such taken as it is",
         "windows-1252\n\x80uro|1\n(n)|money\n",
         {{"\x80uro", "money"}},
         {}},
        {"other encodings through iconv",
         "ISO-8859-15\n\xA4uro|1\n(n)|money\n",
         {{"\x80uro", "money"}},
         {},
         true},
    };
    for (const auto& row : rows) {
        if (row.needsIconv && !HAS_ICONV) {
            continue;
        }
        const auto got = convertMythesSource(row.source, SOURCE_NAME);
        // A refused row has no text worth loading, so the assertion ends the whole test here and
        // the rows after it do not run.
        ASSERT_EQ(got.converted.error, "") << row.name;
        // Vectors compare in order, so this checks the order of the records and of the synonyms as
        // well as their content.
        EXPECT_EQ(loadedRecords(got.converted.text), row.records) << row.name;
        // The converter's own count is held against the number of records expected, apart from
        // what the loader found.
        EXPECT_EQ(got.converted.recordCount, static_cast<int>(row.records.size())) << row.name;
        EXPECT_EQ(got.leftOut.notCp1252, row.leftOut.notCp1252) << row.name;
        EXPECT_EQ(got.leftOut.unfit, row.leftOut.unfit) << row.name;
        EXPECT_EQ(got.leftOut.antonyms, row.leftOut.antonyms) << row.name;
        EXPECT_EQ(got.leftOut.entries, row.leftOut.entries) << row.name;
        // However many kinds of things were dropped, they share a single warning; a conversion
        // that dropped nothing gives none.
        EXPECT_EQ(got.converted.warnings.size(), row.leftOut.any() ? 1u : 0u) << row.name;
    }
}

TEST(MythesSource, SumsUpWhatWasLeftOut) {
    // The two terms with '.' are "O.K." and the entry word ".net", which also counts as the one
    // entry. Its synonym "web" goes with it and is not counted anywhere.
    const auto got = convertMythesSource(
        "UTF-8\nok|1\n(n)|O.K.|\xE4\xB8\x80|fine|bad (antonym)\n.net|1\n(n)|web\n", SOURCE_NAME);
    ASSERT_EQ(got.converted.error, "");
    EXPECT_EQ(got.converted.warnings,
              std::vector<std::string>{
                  "th_xx.dat: left out 1 term that Windows-1252 cannot hold, 2 terms holding '.' "
                  "or NUL, 1 antonym, 1 entry whose word was left out"});
}

TEST(MythesSource, ListsALongRecordWholeWithoutAWord) {
    // The meaning line starts with its part of speech, which is dropped, and each term then brings
    // its own '|' in front.
    std::string meaning = "(n)";
    Records want{{"root"}};
    // Starting at 1 gives w1 to w1999, which with the root makes a record of 2000 terms.
    for (int i = 1; i < 2000; ++i) {
        meaning += "|w" + std::to_string(i);
        want[0].push_back("w" + std::to_string(i));
    }
    // The same line is given as both meanings, so the second must add nothing: all of its terms
    // are already in the record.
    const auto got =
        convertMythesSource("UTF-8\nroot|2\n" + meaning + "\n" + meaning + "\n", SOURCE_NAME);
    ASSERT_EQ(got.converted.error, "");
    EXPECT_EQ(got.converted.warnings, std::vector<std::string>{});
    EXPECT_EQ(loadedRecords(got.converted.text), want);
}

// The error is written without the source name, which the test puts in front. It starts with ":"
// and a line number where one line is to blame, or with ": " where the file as a whole is.
struct RefusalRow {
    const char* name;
    std::string source;
    std::string error;
    bool needsIconv = false;
};

TEST(MythesSource, RefusesMalformedFilesNamingTheLine) {
    using namespace std::string_literals;
    // "big|1" on the first line gets this message, while "NO-SUCH-CHARSET" there gets the one
    // about an unknown encoding.
    const std::string noEncoding =
        ":1: the first line names no encoding (a MyThes file begins with one, such as UTF-8 or "
        "ISO8859-1)";
    // Has no line number of its own; the rows add ":2" or ":4". A missing, non-numeric, negative
    // or overflowing count all end in this same message.
    const std::string notAnEntry =
        ": expected an entry \"word|count\" (the count of the meaning lines that follow)";
    // Three Cyrillic entries and two English ones: 3 of 5 is more than half and is refused,
    // whereas the 1 of 2 in the conversion test still passes.
    std::string russian = "UTF-8\n";
    for (const char* word : {"\xD0\xB0", "\xD0\xB1", "\xD0\xB2"}) {
        // The s suffix makes the middle piece a std::string; without it this would add two
        // character pointers, which does not compile.
        russian += word + "|1\n(n)|"s + word + word + "\n";
    }
    russian += "USA|1\n(n)|America\nUK|1\n(n)|Britain\n";
    // Lines and bytes count from 1: in "(adj)|caf" plus \xE9 the bad byte is the tenth. When the
    // file ends too early the entry's line is named, here 4 for "big|3"; when a meaning has no
    // '|', the meaning's own line is named and the entry's line is given in the text.
    const RefusalRow rows[] = {
        {"empty file", "", noEncoding},
        {"entry where the encoding should be", "big|1\n(adj)|large\n", noEncoding},
        {"unknown encoding", "NO-SUCH-CHARSET\nbig|1\n(adj)|large\n",
         ":1: the encoding \"NO-SUCH-CHARSET\" is not known here; UTF-8, ISO8859-1 and "
         "Windows-1252 are (convert the file to UTF-8 and name that on its first line)"},
        {"entry line without a count", "UTF-8\nbig\n(adj)|large\n", ":2" + notAnEntry},
        {"count that is not a number", "UTF-8\nbig|two\n(adj)|large\n", ":2" + notAnEntry},
        {"negative count", "UTF-8\nbig|-1\n", ":2" + notAnEntry},
        {"count beyond any number", "UTF-8\nbig|99999999999999999999999\n", ":2" + notAnEntry},
        {"more meanings than the count: the next one is no entry",
         "UTF-8\nbig|1\n(adj)|large\n(adj)|great\n", ":4" + notAnEntry},
        {"count larger than the lines that follow", "UTF-8\na|1\n(n)|b\nbig|3\n(adj)|large\n",
         ":4: the entry announces 3 meanings, but the file ends after 1"},
        {"truncated after the entry line", "UTF-8\nbig|1",
         ":2: the entry announces 1 meanings, "
         "but the file ends after 0"},
        {"meaning line without '|'", "UTF-8\nbig|2\n(adj)|large\nhuge\n",
         ":4: meaning 2 of the entry on line 2 has no '|' (does the entry announce too many "
         "meanings?)"},
        {"invalid utf-8 in a synonym", "UTF-8\nbig|1\n(adj)|caf\xE9\n",
         ":3: invalid UTF-8 at byte 10 of the line"},
        {"invalid utf-8 in an entry that is left out anyway", "UTF-8\n.x|1\n(n)|\xFF\n",
         ":3: invalid UTF-8 at byte 5 of the line"},
        {"bytes outside the declared encoding", "ASCII\nbig|1\n(adj)|large\ncaf\xE9|0\n",
         ":4: bytes that are not ASCII text", true},
        {"mostly outside windows-1252", russian,
         ": the words of 3 of its 5 entries are in letters that Windows-1252, the character set "
         "of the term data, cannot hold; a thesaurus mostly in such letters cannot be "
         "converted"},
        {"nothing but left-out entries", "UTF-8\n.net|1\n(n)|web\n",
         ": no record: the source holds no entry"},
        {"encoding line only", "UTF-8\n", ": no record: the source holds no entry"},
    };
    for (const auto& row : rows) {
        if (row.needsIconv && !HAS_ICONV) {
            continue;
        }
        const auto got = convertMythesSource(row.source, SOURCE_NAME);
        // The whole message is compared, so any change to the converter's wording has to be made
        // here too.
        EXPECT_EQ(got.converted.error, std::string(SOURCE_NAME) + row.error) << row.name;
        // A refusal must not hand back a partly converted text, even when earlier entries of the
        // file were good.
        EXPECT_EQ(got.converted.text, "") << row.name;
    }
}

}  // namespace
