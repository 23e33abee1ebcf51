// The commands of quillarbor-cli. Each writes its results to standard output, its
// messages to standard error, and returns the process's exit status.
#pragma once

#include "term_data.h"

namespace quillarbor_cli {

inline constexpr int EXIT_FOUND = 0;    // something was printed
inline constexpr int EXIT_NOTHING = 1;  // the search found nothing
inline constexpr int EXIT_USAGE = 2;    // a usage, input or load error

// dataFile is the file that --data names, or null for the one the window reads (see
// loadForCli).

// info: prints "terms N", "records N" and "bytes N" for dataFile.
int infoCommand(const char* dataFile);

// build: converts the thesaurus text at source (one record a line, entries separated by
// commas, root first) into a term data file at out. Input is Windows-1252, or UTF-8 when
// utf8 is set.
int buildCommand(const char* source, const char* out, bool utf8);

// build --mythes: converts the MyThes thesaurus at source (a .dat file, which names its own
// encoding) into a term data file at out; what it leaves out is summed up on standard error.
int buildMythesCommand(const char* source, const char* out);

// thesauri: the thesauri on this machine (termdb::findThesauri over thesaurusPlaces), one a
// line: name, locale code and path, tab-separated, or in aligned columns on a terminal.
// EXIT_NOTHING when there is none.
int thesauriCommand();

// roots: the roots matching pattern (UTF-8), in list order.
int rootsCommand(const char* dataFile, const char* pattern);

// reverse: the roots whose record holds a term matching pattern (UTF-8), in list order.
int reverseCommand(const char* dataFile, const char* pattern);

// synonyms: the synonym list of root (UTF-8); with markPattern (may be null), entries that
// match it are printed with "-> " before them.
int synonymsCommand(const char* dataFile, const char* root, const char* markPattern);

}  // namespace quillarbor_cli
