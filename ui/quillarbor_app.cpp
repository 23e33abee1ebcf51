/*
 * Turns the command line into settings and then runs the program once. ParseCommandLine collects
 * the data file and the look-up arguments, and its false return ends the start with the status in
 * m_exitStatus. InitInstance resolves the look-up text, offers it to a running window, and builds
 * and runs the main dialog if none takes it. MessageBoxHost shows the term database's messages
 * meanwhile, so it is registered before the dialog exists and unregistered after the dialog is
 * gone.
 */
#include "quillarbor_app.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "cp1252.h"
#include "program_name.h"
#include "quillarbor_dlg.h"
#include "toolkit/handover.h"
#include "toolkit/message_box.h"

// F1 is the layer's standard Help command, left to the layer's default handler.
const MessageMapOf<CQuillarborApp> CQuillarborApp::messageMap{
    nullptr,
    {
        {WM_COMMAND, BN_CLICKED, ID_HELP, &CQuillarborApp::OnHelp},
    }};

namespace {

constexpr const char* PROGRAM = PROGRAM_NAME;

constexpr const char* USAGE_LINE =
    "[--data FILE] [--new-window] [--selection | --clipboard | [--] WORD...] | --version | --help";

constexpr const char* HELP_TEXT =
    "Quillarbor: an offline thesaurus in a window.\n"
    "\n"
    "  --data FILE, --data=FILE\n"
    "      Reads the thesaurus from FILE, a term data file or a MyThes thesaurus\n"
    "      (.dat), instead of termData.lzma in the working directory, or else the\n"
    "      thesaurus chosen last in the window menu, or else termData.lzma in the\n"
    "      installed data folder.\n"
    "  WORD...\n"
    "      Opens the window with the words, joined by one blank, in the word field and\n"
    "      their root words found, as if typed and Enter pressed. Words after \"--\" may\n"
    "      begin with '-'.\n"
    "  --selection\n"
    "      Looks up the first line of the desktop's selection (the text last selected),\n"
    "      or of the clipboard when nothing is selected. On Windows: the clipboard.\n"
    "  --clipboard\n"
    "      Looks up the first line of the clipboard.\n"
    "  --new-window\n"
    "      Opens a window of its own. Otherwise a start with a word hands it to the\n"
    "      Quillarbor window already open on this display, which looks it up, and ends.\n"
    "  --version\n"
    "      Prints the version and ends.\n"
    "  --help\n"
    "      Prints this help and ends.\n";

}  // namespace

bool CQuillarborApp::ParseCommandLine() {
    // Returns false so that a failing branch can report and leave in one statement. The --help and
    // --version branches return false without touching m_exitStatus.
    const auto usageError = [this](const std::string& problem) {
        std::fprintf(stderr, "%s: %s\nusage: %s %s\n", PROGRAM, problem.c_str(), PROGRAM,
                     USAGE_LINE);
        m_exitStatus = 2;
        return false;
    };
    for (std::size_t i = 0; i < m_arguments.size(); ++i) {
        const std::string& argument = m_arguments[i];
        if (argument == "--help" || argument == "-h") {
            std::printf("usage: %s %s\n\n%s", PROGRAM, USAGE_LINE, HELP_TEXT);
            return false;
        }
        if (argument == "--version") {
            std::printf("quillarbor %s\n", QUILLARBOR_VERSION);
            return false;
        }
        if (argument == "--data" || argument.starts_with("--data=")) {
            if (argument == "--data") {
                if (i + 1 == m_arguments.size()) {
                    return usageError("--data needs a FILE");
                }
                // The next argument is taken whatever it looks like: "--data --help" names a file
                // called "--help".
                dataFile = m_arguments[++i];
            } else {
                dataFile = argument.substr(std::strlen("--data="));
            }
            // Catches "--data=" as well as an empty separate argument.
            if (dataFile.empty()) {
                return usageError("--data needs a FILE");
            }
            dataGiven = true;
            continue;
        }
        if (argument == "--") {
            // Even "--help" is a word from here on. The result can be ignored because
            // takeLookUpArgument returns true for words.
            for (++i; i < m_arguments.size(); ++i) {
                takeLookUpArgument(m_arguments[i], true);
            }
            break;
        }
        // A lone "-" counts as a word, not as an option.
        if (takeLookUpArgument(argument, !argument.starts_with("-") || argument == "-")) {
            continue;
        }
        return usageError(
            (argument.starts_with("-") ? "unknown option '" : "unexpected argument '") + argument +
            "'");
    }
    // Conflicts are recorded during the loop and reported after it, so "--selection word --help"
    // still prints the help and an unknown option is reported first.
    if (!lookUpError.empty()) {
        return usageError(lookUpError);
    }
    return true;
}

bool CQuillarborApp::InitInstance() {
    std::string text = lookUpText();
    // Asked before the dialog is built, because its constructor loads the whole thesaurus; a start
    // that hands its word over skips that work.
    if (handedOver(text)) {
        return false;
    }
    // Registered before the dialog is constructed, since a failed load shows its message from the
    // constructor.
    MessageBoxHost host;
    termdb::setMessageHost(&host);
    auto dialog = std::make_unique<CQuillarborDlg>(dataGiven ? dataFile.c_str() : nullptr);
    dialog->LookUpAtStart(std::move(text));
    m_pMainWnd = dialog.get();
    dialog->DoModal();
    // The dialog registered itself as the listener in startLookUps, so listening ends before it is
    // destroyed.
    StopListeningForHandOvers();
    m_pMainWnd = nullptr;
    // Destroyed here rather than at the end of the scope, so that the host is still registered
    // while the destructor runs.
    dialog.reset();
    termdb::setMessageHost(nullptr);
    return false;
}

namespace {

unsigned typeFor(termdb::MessageIcon icon) {
    switch (icon) {
        case termdb::MessageIcon::Error:
            return MB_ICONERROR;
        case termdb::MessageIcon::Warning:
            return MB_ICONWARNING;
        case termdb::MessageIcon::Information:
            break;
    }
    return MB_ICONINFORMATION;
}

}  // namespace

void MessageBoxHost::show(const termdb::Message& message) {
    // The conversion covers the text alone; the title is passed on as it is.
    const std::string text =
        message.utf8 ? cp1252::utf8ToCp1252ForDisplay(message.text) : message.text;
    ::MessageBox(text.c_str(), message.title,
                 typeFor(message.icon) | (message.taskModal ? MB_TASKMODAL : 0));
}
