// Help: starts the help viewer as a program of its own and does not wait for it.
#include <cstdio>

#include "quillarbor_dlg.h"
#include "toolkit/message_box.h"
#include "toolkit/process_start.h"

namespace {

constexpr const char* HELP_PROGRAM = "hh.exe";
constexpr const char* HELP_FILE = "Quillarbor.chm";  // the viewer finds it in its working directory

}  // namespace

void CQuillarborDlg::OnHelpButton() {
    const char* const args[] = {HELP_PROGRAM, HELP_FILE, nullptr};
    // Looked for in the working directory first, then along PATH.
    const int error = StartProcess(HELP_PROGRAM, args);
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
