// Fuzz target: arbitrary bytes as a decompressed term data text, through buildTermTables
// and, when the tables are built, the queries and synonym lists over them.
//
// The text sits in a heap block of exactly its size, so any read past it is caught. Beyond
// the sanitizers' findings, tables that break their invariants stop the run.
#include <cstdint>
#include <cstring>

#include "fuzz_support.h"
#include "synonym_list.h"
#include "term_data.h"

namespace {

using fuzz::check;
using fuzz::inside;

// Both live for the whole run; the tables are freed after each input.
termdb::TermData data;
termdb::SynonymList list;

// Every table entry points into the text, and every term ends with its NUL inside it.
void checkTables(const char* begin, const char* end) {
    check(data.termCount >= 0 && data.termCount <= end - begin);
    check(data.recordCount >= 0 && data.recordCount <= (end - begin) / 5);
    for (std::int32_t k = 0; k < data.termCount; ++k) {
        const char* term = data.terms[k];
        check(inside(term, begin, end));
        check(std::memchr(term, '\0', static_cast<std::size_t>(end - term)) != nullptr);
    }
    for (std::int32_t i = 0; i < data.recordCount; ++i) {
        check(inside(data.records[i], begin, end));
        check(data.roots[i] != nullptr && inside(data.roots[i], begin, end));
        check(data.shownRoots[i] == i);
    }
    check(data.roots[data.recordCount] == nullptr);
    check(data.shownRoots[data.recordCount] == data.recordCount);
    // The number table: each record's numbers, the root's first, and the root table.
    check(data.numberStarts[0] == 0);
    for (std::int32_t i = 0; i < data.recordCount; ++i) {
        check(data.numberStarts[i] < data.numberStarts[i + 1]);
        check(data.terms[data.recordNumbers[data.numberStarts[i]]] == data.roots[i]);
        check(data.rootTerms[i] == data.recordNumbers[data.numberStarts[i]]);
        for (std::int32_t at = data.numberStarts[i]; at < data.numberStarts[i + 1]; ++at) {
            check(data.recordNumbers[at] >= 0 && data.recordNumbers[at] < data.termCount);
        }
    }
}

// The searches the window runs, with a few fixed patterns; every record's list starts with
// its root.
void runQueries() {
    static const char* const patterns[] = {"*", "a*", "*e?", "?", "", "*a*b*c*d*e*f*g*h*i*"};
    fuzz::runSearches(data, list, patterns);
    data.showAllRoots();
    for (std::int32_t i = 0; i < data.recordCount; ++i) {
        list.addSynonyms(data, i);
        check(list.synonyms[0] == data.roots[i]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    fuzz::silenceMessages();
    const fuzz::ExactBlock text = fuzz::copyExactly(bytes, size);
    data.errorCode = 0;
    data.errorText = "";
    data.text = text.get();
    data.textLength = static_cast<std::int32_t>(size);

    if (termdb::buildTermTables(data)) {
        check(data.errorCode == 0);
        checkTables(text.get(), text.get() + size);
        runQueries();
    } else {
        check(data.errorCode == termdb::TERM_DATA_BAD_FORMAT && data.errorText != nullptr);
    }
    termdb::releaseTermData(data);  // the tables; the text is ours
    return 0;
}
