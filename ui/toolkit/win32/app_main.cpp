// The program's entry point on Windows: the layer's start-up, and an application message loop
// only when InitInstance asks for one. The common controls are loaded later, by the first
// dialog or by PrepareDisplay (common_controls.h says why).
#include "platform.h"  // <windows.h>, before the headers that build on it

#include "wide_text.h"
#include "win_app.h"

int main() {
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
