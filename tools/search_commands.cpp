// The searches of quillarbor-cli: the same queries as the window's, printed one term a line.
#include <cstring>
#include <string>

#include "ascii_fold.h"
#include "cli_commands.h"
#include "cli_support.h"
#include "prefetch.h"
#include "synonym_list.h"
#include "wild_match.h"

namespace quillarbor_cli {
namespace {

// Prints the roots of the current listing; the status says whether there were any.
int printShownRoots(const termdb::TermData& data) {
    for (std::int32_t i = 0; i < data.shownCount; ++i) {
        if (data.shownCount - i > termdb::ROOTS_AHEAD) {
            termdb::prefetch(data.roots[data.shownRoots[i + termdb::ROOTS_AHEAD]]);
        }
        printTermWithin(data.roots[data.shownRoots[i]], data.text + data.textLength);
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
    return search(*data, word.c_str());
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
        data.collectMarkedRoots();
        return printShownRoots(data);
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
    const std::int32_t record = findRecord(*data, rootText.c_str());
    int status = EXIT_NOTHING;
    if (record >= 0) {
        const auto list = std::make_unique<termdb::SynonymList>();
        list->addSynonyms(*data, record);
        for (std::int32_t i = 0; i < list->synonymCount; ++i) {
            const char* term = list->synonyms[i];
            const char* prefix = "";
            if (markPattern != nullptr) {
                const int result = termdb::wildMatch(term, mark.c_str());
                if (result == termdb::WILD_TOO_MANY_STARS) {
                    termdb::warnTooManyStars();
                    break;
                }
                prefix = result == termdb::WILD_MATCH ? termdb::MATCH_MARK : "";
            }
            printTerm(prefix, term);
            status = EXIT_FOUND;
        }
    }
    return status;
}

}  // namespace quillarbor_cli
