// What the commands of quillarbor-cli share: loading with errors on standard error, the
// message host, and the text conversions at the command line's edge.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "message_host.h"
#include "term_data.h"

namespace quillarbor_cli {

// Writes termdb's messages to standard error as "quillarbor-cli: TEXT"; installed for the
// lifetime of the object.
class CliMessageHost final : public termdb::MessageHost {
  public:
    CliMessageHost();
    ~CliMessageHost() override;
    CliMessageHost(const CliMessageHost&) = delete;
    CliMessageHost& operator=(const CliMessageHost&) = delete;
    void show(const termdb::Message& message) override;
};

// Releases a command's data once it is done with: first gives the answer written so far to
// standard output, then writes the cache that the load left to be written, so that the
// answer never waits for it.
struct CliDataRelease {
    void operator()(termdb::TermData* data) const;
};
using CliData = std::unique_ptr<termdb::TermData, CliDataRelease>;

// Loads dataFile, or when it is null the file that termdb::findDataFile finds (the working
// directory's termData.lzma, else the installed one). On failure writes one line to standard
// error, "quillarbor-cli: FILE: reason" with where the file was looked for when it was found
// nowhere, and returns null. The TermData is
// large, so it always lives on the heap.
CliData loadForCli(const char* dataFile);

// After a search has found data's cache damaged (data.cacheDamaged), loads the same file
// again without it (termdb::reloadWithoutCache), so that the search can run again. Returns
// false after writing the load-failure message as loadForCli does.
bool reloadForCli(termdb::TermData& data, const char* dataFile);

// Converts a UTF-8 argument to Windows-1252 into out. On failure writes a usage error that
// names the argument (what) to standard error and returns false: a character Windows-1252
// cannot hold is refused, never replaced by '?', which would be a wildcard.
bool argumentToCp1252(const char* utf8, const char* what, std::string& out);

// Writes prefix and the Windows-1252 term as one UTF-8 line to standard output. When
// standard output is a terminal, control bytes in the term are shown as \xHH instead, so
// that a term cannot move the cursor or recolour the screen; a file or a pipe gets the term
// as it is.
void printTerm(const char* prefix, const char* term);

// The term as UTF-8 with every control byte (C0, DEL, and the five unassigned bytes that
// become C1 controls) written as \xHH in lower-case hex.
std::string visibleTerm(std::string_view term);

// Writes text to standard output, remembering the first failure for finishOutput. Output
// is gathered into pieces of some 64 KiB, which finishOutput writes out with the rest, and
// which go out before any message printError writes.
void writeOut(std::string_view text);

// Writes a printf-style message to standard error (console.h: a console shows it right).
// (mingw's libstdc++ formats with mingw's own printf, which knows %zu: gnu_printf.)
#if defined(__MINGW32__)
__attribute__((format(gnu_printf, 1, 2)))
#elif defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
void printError(const char* format, ...);

// Flushes standard output and returns status, or, after a failed write or flush, writes one
// line saying why to standard error and returns EXIT_USAGE. A reader that went away early
// (a closed pipe) is no failure worth a word: status stands.
int finishOutput(int status);

}  // namespace quillarbor_cli
