// Help: starts the help viewer as a program of its own and does not wait for it.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "cp1252.h"
#include "data_file_search.h"
#include "quillarbor_dlg.h"
#include "regular_file.h"
#include "toolkit/message_box.h"
#include "toolkit/process_start.h"

namespace {

constexpr const char* HELP_PROGRAM = "hh.exe";
constexpr const char* HELP_FILE = "Quillarbor.chm";

// Where the viewer and the help file are looked for, in order: the program's own folders (the
// installed data folder, then the executable's), the system's, then PATH's absolute folders.
// The working directory is looked in only when it is one of these: a viewer or a help file that
// lies there (an unpacked download, say) is someone else's.
std::vector<std::string> helpFolders() {
    std::vector<std::string> folders;
    const auto add = [&folders](std::string folder) {
        if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end()) {
            folders.push_back(std::move(folder));
        }
    };
    add(termdb::installedDataFolder());
    add(termdb::runningProgramFolder());
    for (std::string& folder : SystemProgramFolders()) {
        add(std::move(folder));
    }
    for (std::string& folder : SearchPathFolders()) {
        add(std::move(folder));
    }
    return folders;
}

// How the viewer is to find the help file: the folder to start it in and the name to give it.
struct HelpFile {
    std::string folder;  // empty: the caller's working directory
    std::string name = HELP_FILE;
};

#ifdef _WIN32
// The viewer starts in the folder that holds the help file and is given its plain name, so that
// no path needs to pass through 8-bit text. When no folder has it, the installed folder's path
// (as far as 8-bit text can hold it), which the viewer then reports as missing.
HelpFile findHelpFile(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        // Every folder of helpFolders() is an absolute path, never the working directory's name.
        if (termdb::isReadableFile((folder + "\\" + HELP_FILE).c_str())) {
            return {folder, HELP_FILE};
        }
    }
    HelpFile missing;
    missing.folder = termdb::installedDataFolder();
    std::string text;
    if (!missing.folder.empty() && cp1252::utf8ToCp1252(missing.folder + "\\" + HELP_FILE, text)) {
        missing.name = text;
    }
    return missing;
}
#else
// The Linux help launcher shows its own pages whatever file it is given.
HelpFile findHelpFile(const std::vector<std::string>&) {
    return {};
}
#endif

}  // namespace

void CQuillarborDlg::OnHelpButton() {
    const std::vector<std::string> folders = helpFolders();
    const HelpFile helpFile = findHelpFile(folders);
    const char* const args[] = {HELP_PROGRAM, helpFile.name.c_str(), nullptr};
    const int error = StartProcess(HELP_PROGRAM, args, folders,
                                   helpFile.folder.empty() ? nullptr : helpFile.folder.c_str());
    if (error == 0) {
        return;
    }
    char errorText[500];
    GetErrorText(error, errorText, sizeof errorText);
    char message[1000];
    std::snprintf(message, sizeof message, "Help program 'hh.exe' cannot be run:\n%s.", errorText);
    // Not task-modal: the main window stays usable while the box is up.
    ::MessageBox(message, "Quillarbor Error", MB_OK | MB_ICONERROR);
}
