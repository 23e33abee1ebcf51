// The program's entry point on Windows: the command line (read as UTF-16, so that any file
// name reaches the program), then the layer's start-up; an application message loop only
// when InitInstance asks for one. The common controls are loaded later, by the first dialog
// or by PrepareDisplay (common_controls.h says why); for the same reason the C runtime's
// wide start (wmain) splits the command line, not shell32's CommandLineToArgvW, whose
// library would bring the common controls with it.
#include "platform.h"  // <windows.h>, before the headers that build on it

#include <cstdio>
#include <string>
#include <vector>

#include "utf16_text.h"
#include "wide_text.h"
#include "win_app.h"

namespace {

// The arguments after the program's name.
std::vector<std::string> commandLineArguments(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.push_back(utf16::narrow(argv[i]));
    }
    return arguments;
}

// A GUI program started from a console has no standard streams of its own; what it prints
// for --help, --version or a usage error then goes to that console. Streams that were
// handed over (a redirection, a pipe) are kept.
void useParentConsole() {
    if (GetStdHandle(STD_OUTPUT_HANDLE) != nullptr && GetStdHandle(STD_ERROR_HANDLE) != nullptr) {
        return;
    }
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (GetStdHandle(STD_OUTPUT_HANDLE) == nullptr) {
            std::freopen("CONOUT$", "w", stdout);
        }
        if (GetStdHandle(STD_ERROR_HANDLE) == nullptr) {
            std::freopen("CONOUT$", "w", stderr);
        }
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    useParentConsole();
    if (!ParseAppCommandLine(commandLineArguments(argc, argv))) {
        std::fflush(stdout);
        return AppExitStatus();
    }
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    const std::string programPath = toCp1252(path);
    if (!RunApp(programPath.c_str())) {
        return AppExitStatus();
    }
    MSG msg;
    BOOL got;
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) != 0 && got != -1) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return got == 0 ? static_cast<int>(msg.wParam) : 0;
}
