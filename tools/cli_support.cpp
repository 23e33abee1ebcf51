#include "cli_support.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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

namespace {

// One line: "quillarbor-cli: FILE: reason", and where the file was looked for when it was
// found nowhere.
void reportLoadFailure(const termdb::TermData& data, const termdb::DataFileSearch& search) {
    // A message of its own names the file already ("th_xx.dat:4: ...").
    if (!data.errorMessage.empty()) {
        printError("quillarbor-cli: %s\n", data.errorMessage.c_str());
        return;
    }
    // The file name is the user's own bytes; only the fixed texts around it are ours. A
    // decoding failure's text begins with a line break, which the window's box wants.
    std::string reason = data.errorText;
    reason.erase(0, reason.find_first_not_of('\n'));
    if (reason.empty()) {
        reason = "the file announces no text";
    }
    std::string line = "quillarbor-cli: " + search.path + ": " + reason;
    const std::vector<std::string> places = termdb::placesLookedIn(search);
    if (!search.given && !search.found && !places.empty()) {
        line += " (looked for it at ";
        for (std::size_t i = 0; i < places.size(); ++i) {
            const bool last = i + 1 == places.size();
            line += (i == 0 ? "" : last ? " and " : ", ") + places[i];
        }
        line += "; --data FILE reads another file)";
    }
    printError("%s\n", line.c_str());
}

}  // namespace

CliData loadForCli(const char* dataFile) {
    const termdb::DataFileSearch search = termdb::findDataFile(dataFile);
    CliData data(new termdb::TermData{});
    if (termdb::loadTermDataFrom(*data, search.path.c_str(), termdb::CacheWrite::later)) {
        return data;
    }
    reportLoadFailure(*data, search);
    return nullptr;
}

bool reloadForCli(termdb::TermData& data, const char* dataFile) {
    const termdb::DataFileSearch search = termdb::findDataFile(dataFile);
    if (termdb::reloadWithoutCache(data, search.path.c_str())) {
        return true;
    }
    reportLoadFailure(data, search);
    return false;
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

bool isControl(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F || byte == 0x81 || byte == 0x8D || byte == 0x8F ||
           byte == 0x90 || byte == 0x9D;
}

// Standard output's text not yet handed to writeStdout: a search may print tens of
// thousands of lines, and one write of many costs what one of a single line does. Only
// whole texts and lines go in, so that each piece is whole UTF-8.
constexpr std::size_t PENDING_SIZE = 1 << 16;
char pending[PENDING_SIZE];
std::size_t pendingUsed = 0;

void noteOutputError(int error) {
    if (outputError == 0) {
        outputError = error;
    }
}

void writePending() {
    if (pendingUsed > 0) {
        noteOutputError(writeStdout(std::string_view(pending, pendingUsed)));
        pendingUsed = 0;
    }
}

// Room for size more bytes in pending, writing out what it holds if need be; false when
// size is more than pending can hold at all.
bool makeRoom(std::size_t size) {
    if (size > PENDING_SIZE - pendingUsed) {
        writePending();
    }
    return size <= PENDING_SIZE;
}

void appendPending(std::string_view text) {
    if (makeRoom(text.size())) {
        std::memcpy(pending + pendingUsed, text.data(), text.size());
        pendingUsed += text.size();
    } else {
        noteOutputError(writeStdout(text));
    }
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
    appendPending(text);
}

namespace {

bool toTerminal() {
    static const bool terminal = stdoutIsTerminal();
    return terminal;
}

}  // namespace

void printTerm(const char* prefix, const char* term) {
    const bool terminal = toTerminal();
    const std::size_t prefixLength = std::strlen(prefix);
    const std::size_t length = std::strlen(term);
    // Nearly every term is ASCII, which stands for itself in UTF-8: it is copied as it is
    // checked, and converted only when a byte turns out to be 0x80 or above.
    if (!terminal && makeRoom(prefixLength + length + 1)) {
        char* out = pending + pendingUsed;
        std::memcpy(out, prefix, prefixLength);
        out += prefixLength;
        unsigned char bits = 0;
        for (std::size_t i = 0; i < length; ++i) {
            const auto byte = static_cast<unsigned char>(term[i]);
            out[i] = static_cast<char>(byte);
            bits |= byte;
        }
        if (bits < 0x80) {
            out[length] = '\n';
            pendingUsed += prefixLength + length + 1;
            return;
        }
    }
    static std::string line;  // keeps its capacity from line to line
    line.assign(prefix, prefixLength);
    if (terminal) {
        line += visibleTerm(std::string_view(term, length));
    } else {
        cp1252::appendCp1252AsUtf8(line, std::string_view(term, length));
    }
    line += '\n';
    appendPending(line);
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

void CliDataRelease::operator()(termdb::TermData* data) const {
    writePending();
    noteOutputError(flushStdout());
    termdb::saveLeftCacheAndRelease(*data);
    delete data;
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
