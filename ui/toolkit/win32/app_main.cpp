// The program's entry point on Windows: the common controls of the manifest's version, then
// the layer's start-up; an application message loop only when InitInstance asks for one.
#include "platform.h"  // <windows.h>, before the headers that build on it

#include <commctrl.h>

#include "wide_text.h"
#include "win_app.h"

int main() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    const std::string programPath = toCp1252(path);
    if (!RunApp(programPath.c_str())) {
        return 0;
    }
    MSG msg;
    BOOL got;
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) != 0 && got != -1) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return got == 0 ? static_cast<int>(msg.wParam) : 0;
}
