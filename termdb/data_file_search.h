// Where the programs find their term data file: the file named on the command line, else
// termData.lzma in the working directory, else (for the window) the thesaurus the user chose
// last, else the one in the installed data folder.
#pragma once

#include <string>
#include <vector>

namespace termdb {

// The folder that the installed programs keep termData.lzma and the help in: on Windows the
// folder of the running program's .exe, elsewhere <datadir>/quillarbor under the install
// prefix that the build was configured with. Paths are UTF-8 on Windows. Empty when the
// folder cannot be told.
std::string installedDataFolder();

// The folder of the running program's own executable file (on Linux the one /proc/self/exe
// names, links resolved), as an absolute path; UTF-8 on Windows. Empty when it cannot be told.
std::string runningProgramFolder();

struct DataFileSearch {
    std::string path;                 // the file to load
    bool given = false;               // path came from the command line, and nothing was looked for
    bool found = false;               // path names an existing file (of any kind)
    bool remembered = false;          // path is the remembered choice
    std::vector<std::string> places;  // the paths looked at, in order
};

// Picks the data file: given (the command line's --data, may be null) as it is; else the
// first of TERM_DATA_FILE_NAME in the working directory and in installedFolder that exists,
// whatever it holds, so that a broken file there is reported rather than passed over. When
// neither exists, path is the plain name, whose load then fails with "Cannot open input
// file". An empty installedFolder is not looked in.
DataFileSearch findDataFile(const char* given, const std::string& installedFolder);

// The same with the thesaurus the user chose last, remembered (empty for none), looked at
// after the working directory and before installedFolder, and taken only while it is a
// regular file (links followed): a choice that is gone, or that is a folder now, is passed
// over, so that the installed thesaurus comes up instead.
DataFileSearch findDataFile(const char* given, const std::string& installedFolder,
                            const std::string& remembered);

// findDataFile with the installed data folder of this program.
DataFileSearch findDataFile(const char* given);

// The paths search looked at, the working directory's by its full path. UTF-8 on Windows,
// the file system's bytes elsewhere.
std::vector<std::string> placesLookedIn(const DataFileSearch& search);

// The note that follows the load-failure message when the search found no file: where it
// looked (the working directory by its path) and that program's --data FILE reads another.
// Empty when the file was given or found. UTF-8 on Windows, the file system's bytes
// elsewhere.
std::string describeFailedSearch(const DataFileSearch& search, const char* program);

}  // namespace termdb
