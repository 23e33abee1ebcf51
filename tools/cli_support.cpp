#include "cli_support.h"

#include <cstdio>

#include "cp1252.h"

namespace quillarbor_cli {

CliMessageHost::CliMessageHost() {
    termdb::setMessageHost(this);
}

CliMessageHost::~CliMessageHost() {
    termdb::setMessageHost(nullptr);
}

void CliMessageHost::show(const termdb::Message& message) {
    std::fprintf(stderr, "quillarbor-cli: %s\n", cp1252::cp1252ToUtf8(message.text).c_str());
}

termdb::TermDataPtr loadForCli(const char* dataFile) {
    termdb::TermDataPtr data(new termdb::TermData{});
    if (termdb::loadTermDataFrom(*data, dataFile)) {
        return data;
    }
    // The file name is the user's own bytes; only the fixed texts around it are ours.
    char message[500];
    termdb::formatLoadFailure(*data, dataFile, message);
    std::fprintf(stderr, "%s\n", message);
    return nullptr;
}

bool argumentToCp1252(const char* utf8, const char* what, std::string& out) {
    std::size_t bad = 0;
    if (cp1252::utf8ToCp1252(utf8, out, &bad)) {
        return true;
    }
    std::fprintf(stderr,
                 "quillarbor-cli: %s holds a character that the thesaurus cannot hold (at byte "
                 "%zu); it is Windows-1252 text\n",
                 what, bad);
    return false;
}

void printTerm(const char* prefix, const char* term) {
    std::fputs(prefix, stdout);
    std::fputs(cp1252::cp1252ToUtf8(term).c_str(), stdout);
    std::fputc('\n', stdout);
}

}  // namespace quillarbor_cli
