// The program's entry point on Windows: the command line (read as UTF-16, so that any file
// name reaches the program), the common controls of the manifest's version, then the
// layer's start-up; an application message loop only when InitInstance asks for one.
#include "platform.h"  // <windows.h>, before the headers that build on it

#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "wide_text.h"
#include "win_app.h"

namespace {

std::string toUtf8(const wchar_t* wide) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    if (length > 0) {
        WideCharToMultiByte(CP_UTF8, 0, wide, -1, out.data(), length, nullptr, nullptr);
    }
    out.pop_back();  // the terminating NUL
    return out;
}

// The arguments after the program's name.
std::vector<std::string> commandLineArguments() {
    std::vector<std::string> arguments;
    int count = 0;
    if (LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i) {
            arguments.push_back(toUtf8(argv[i]));
        }
        LocalFree(argv);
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

int main() {
    useParentConsole();
    if (!AfxParseCommandLine(commandLineArguments())) {
        std::fflush(stdout);
        return AfxExitStatus();
    }
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    const std::string programPath = toCp1252(path);
    if (!AfxWinMain(programPath.c_str())) {
        return AfxExitStatus();
    }
    MSG msg;
    BOOL got;
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) != 0 && got != -1) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return got == 0 ? static_cast<int>(msg.wParam) : 0;
}
