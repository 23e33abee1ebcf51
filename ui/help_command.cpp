// Help: starts the help viewer as a program of its own and does not wait for it.
#include <cstdio>
#include <string>

#include "cp1252.h"
#include "data_file_search.h"
#include "quillarbor_dlg.h"
#include "regular_file.h"
#include "toolkit/message_box.h"
#include "toolkit/process_start.h"

namespace {

constexpr const char* HELP_PROGRAM = "hh.exe";
constexpr const char* HELP_FILE = "Quillarbor.chm";  // the viewer finds it in its working directory

#ifdef _WIN32
bool isReadableFile(const std::string& path) {
    const termdb::RegularFile file = termdb::openRegularFile(path.c_str());
    if (file.file != nullptr) {
        std::fclose(file.file);
        return true;
    }
    return false;
}
#endif

// The help file as the viewer is to be given it: the plain name, which the viewer takes in
// the working directory; but when only the installed folder has the file (the program was
// started from elsewhere), its path there, as long as 8-bit text can hold it.
std::string helpFileFor([[maybe_unused]] const std::string& installedFolder) {
#ifdef _WIN32
    if (!isReadableFile(HELP_FILE) && !installedFolder.empty()) {
        const std::string installed = installedFolder + "\\" + HELP_FILE;
        std::string text;
        if (isReadableFile(installed) && cp1252::utf8ToCp1252(installed, text)) {
            return text;
        }
    }
#else
    // The Linux help launcher shows its own pages whatever file it is given.
#endif
    return HELP_FILE;
}

}  // namespace

void CQuillarborDlg::OnHelpButton() {
    // Looked for in the working directory first, then along PATH, and last in the installed
    // program's own folder, so that Help works from any folder.
    const std::string installedFolder = termdb::installedDataFolder();
    const std::string helpFile = helpFileFor(installedFolder);
    const char* const args[] = {HELP_PROGRAM, helpFile.c_str(), nullptr};
    const int error = StartProcess(HELP_PROGRAM, args, installedFolder.c_str());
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
