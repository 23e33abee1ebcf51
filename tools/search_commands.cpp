// The searches of quillarbor-cli: the same queries as the window's, printed one term a line.
#include <cstring>
#include <string>

#include "ascii_fold.h"
#include "cli_commands.h"
#include "cli_support.h"
#include "synonym_list.h"
#include "wild_match.h"

namespace quillarbor_cli {
namespace {

// Prints the roots of the current listing; the status says whether there were any.
int printShownRoots(const termdb::TermData& data) {
    for (std::int32_t i = 0; i < data.shownCount; ++i) {
        printTerm("", data.roots[data.shownRoots[i]]);
    }
    return data.shownCount > 0 ? EXIT_FOUND : EXIT_NOTHING;
}

bool equalIgnoringAsciiCase(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (termdb::foldAscii(*a) != termdb::foldAscii(*b)) {
            return false;
        }
    }
    return *a == *b;
}

// The first record whose root is root byte for byte, else the first that differs only in
// the case of ASCII letters; -1 when there is none.
std::int32_t findRecord(const termdb::TermData& data, const char* root) {
    for (std::int32_t i = 0; i < data.recordCount; ++i) {
        if (std::strcmp(data.roots[i], root) == 0) {
            return i;
        }
    }
    for (std::int32_t i = 0; i < data.recordCount; ++i) {
        if (equalIgnoringAsciiCase(data.roots[i], root)) {
            return i;
        }
    }
    return -1;
}

// Prints the synonyms of the record whose root is root (findRecord), each that matches
// mark (when given) marked; the status says whether there were any.
int printSynonyms(const termdb::TermData& data, const char* root, const char* mark);

// What a search returns when it found the cache damaged before it printed anything.
constexpr int SEARCH_AGAIN = -1;

// Runs search(data) and, should it find the cache damaged, once more over the data loaded
// again without the cache; the status is search's, or EXIT_USAGE when that load fails. The
// tables are checked first, since a search may read the roots before any query.
template <typename Search>
int runSearch(termdb::TermData& data, const char* dataFile, Search search) {
    const int status = data.tablesReadable() ? search(data) : SEARCH_AGAIN;
    if (status != SEARCH_AGAIN) {
        return status;
    }
    return reloadForCli(data, dataFile) ? search(data) : EXIT_USAGE;
}

// Converts the pattern, loads the data and runs search(data, pattern); the status is
// search's, or EXIT_USAGE when the pattern or the data is refused.
template <typename Search>
int searchWith(const char* dataFile, const char* pattern, Search search) {
    std::string word;
    if (!argumentToCp1252(pattern, "PATTERN", word)) {
        return EXIT_USAGE;
    }
    const CliMessageHost host;
    const auto data = loadForCli(dataFile);
    if (!data) {
        return EXIT_USAGE;
    }
    return runSearch(*data, dataFile,
                     [&search, &word](termdb::TermData& d) { return search(d, word.c_str()); });
}

int printSynonyms(const termdb::TermData& data, const char* root, const char* mark) {
    const std::int32_t record = findRecord(data, root);
    if (record < 0) {
        return EXIT_NOTHING;
    }
    const auto list = std::make_unique<termdb::SynonymList>();
    if (!list->addSynonyms(data, record)) {
        return SEARCH_AGAIN;
    }
    int status = EXIT_NOTHING;
    for (std::int32_t i = 0; i < list->synonymCount; ++i) {
        const char* term = list->synonyms[i];
        const char* prefix = "";
        if (mark != nullptr) {
            const int result = termdb::wildMatch(term, mark);
            if (result == termdb::WILD_TOO_MANY_STARS) {
                termdb::warnTooManyStars();
                break;
            }
            prefix = result == termdb::WILD_MATCH ? termdb::MATCH_MARK : "";
        }
        printTerm(prefix, term);
        status = EXIT_FOUND;
    }
    return status;
}

}  // namespace

int rootsCommand(const char* dataFile, const char* pattern) {
    return searchWith(dataFile, pattern, [](termdb::TermData& data, const char* word) {
        return data.findRoots(word) ? printShownRoots(data) : EXIT_NOTHING;
    });
}

int reverseCommand(const char* dataFile, const char* pattern) {
    return searchWith(dataFile, pattern, [](termdb::TermData& data, const char* word) {
        if (!data.markMatchingTerms(word)) {
            return EXIT_NOTHING;
        }
        return data.collectMarkedRoots() ? printShownRoots(data) : SEARCH_AGAIN;
    });
}

int synonymsCommand(const char* dataFile, const char* root, const char* markPattern) {
    std::string rootText;
    std::string mark;
    if (!argumentToCp1252(root, "ROOT", rootText) ||
        (markPattern != nullptr && !argumentToCp1252(markPattern, "PATTERN", mark))) {
        return EXIT_USAGE;
    }
    const CliMessageHost host;
    const auto data = loadForCli(dataFile);
    if (!data) {
        return EXIT_USAGE;
    }
    return runSearch(*data, dataFile, [&](termdb::TermData& d) {
        return printSynonyms(d, rootText.c_str(), markPattern != nullptr ? mark.c_str() : nullptr);
    });
}

}  // namespace quillarbor_cli
