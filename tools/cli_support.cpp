#include "cli_support.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "cli_commands.h"
#include "console.h"
#include "cp1252.h"
#include "data_file_search.h"

namespace quillarbor_cli {

CliMessageHost::CliMessageHost() {
    termdb::setMessageHost(this);
}

CliMessageHost::~CliMessageHost() {
    termdb::setMessageHost(nullptr);
}

void CliMessageHost::show(const termdb::Message& message) {
    printError("quillarbor-cli: %s\n",
               message.utf8 ? message.text : cp1252::cp1252ToUtf8(message.text).c_str());
}

termdb::TermDataPtr loadForCli(const char* dataFile) {
    const termdb::DataFileSearch search = termdb::findDataFile(dataFile);
    termdb::TermDataPtr data(new termdb::TermData{});
    if (termdb::loadTermDataFrom(*data, search.path.c_str())) {
        return data;
    }
    // The file name is the user's own bytes; only the fixed texts around it are ours.
    char message[500];
    termdb::formatLoadFailure(*data, search.path.c_str(), message);
    printError("%s%s\n", message, termdb::describeFailedSearch(search, "quillarbor-cli").c_str());
    return nullptr;
}

bool argumentToCp1252(const char* utf8, const char* what, std::string& out) {
    std::size_t bad = 0;
    if (cp1252::utf8ToCp1252(utf8, out, &bad)) {
        return true;
    }
    printError(
        "quillarbor-cli: %s holds a character that the thesaurus cannot hold (at byte "
        "%zu); it is Windows-1252 text\n",
        what, bad);
    return false;
}

namespace {

// The errno value of the first write to standard output that failed, or 0.
int outputError = 0;

// Standard output's lines not yet handed to writeStdout: a search may print tens of
// thousands of them, and one write of many costs what one of a single line does. Whole
// lines only, so that each piece is whole UTF-8.
std::string pending;
constexpr std::size_t PENDING_LIMIT = 1 << 16;

void writePending() {
    if (pending.empty()) {
        return;
    }
    const int error = writeStdout(pending);
    if (outputError == 0) {
        outputError = error;
    }
    pending.clear();
}

bool isControl(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F || byte == 0x81 || byte == 0x8D || byte == 0x8F ||
           byte == 0x90 || byte == 0x9D;
}

}  // namespace

std::string visibleTerm(std::string_view term) {
    std::string out;
    std::size_t plainStart = 0;
    for (std::size_t i = 0; i < term.size(); ++i) {
        const auto byte = static_cast<unsigned char>(term[i]);
        if (!isControl(byte)) {
            continue;
        }
        out += cp1252::cp1252ToUtf8(term.substr(plainStart, i - plainStart));
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
        out += escaped;
        plainStart = i + 1;
    }
    out += cp1252::cp1252ToUtf8(term.substr(plainStart));
    return out;
}

void writeOut(std::string_view text) {
    pending += text;
    if (pending.size() >= PENDING_LIMIT) {
        writePending();
    }
}

void printTerm(const char* prefix, const char* term) {
    static const bool terminal = stdoutIsTerminal();
    if (pending.capacity() < PENDING_LIMIT) {
        pending.reserve(2 * PENDING_LIMIT);
    }
    pending += prefix;
    if (terminal) {
        pending += visibleTerm(term);
    } else {
        cp1252::appendCp1252AsUtf8(pending, term);
    }
    pending += '\n';
    if (pending.size() >= PENDING_LIMIT) {
        writePending();
    }
}

void printError(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (length > 0) {
        std::string text(static_cast<std::size_t>(length) + 1, '\0');
        std::vsnprintf(text.data(), text.size(), format, again);
        text.pop_back();
        writePending();  // what was printed before the message comes out before it
        writeStderr(text);
    }
    va_end(again);
}

int finishOutput(int status) {
    writePending();
    const int error = flushStdout();
    if (outputError == 0) {
        outputError = error;
    }
    if (outputError == 0 || outputError == EPIPE) {
        return status;
    }
    printError("quillarbor-cli: cannot write to standard output: %s\n", std::strerror(outputError));
    return EXIT_USAGE;
}

}  // namespace quillarbor_cli
