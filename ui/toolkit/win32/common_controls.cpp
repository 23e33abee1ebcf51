#include "common_controls.h"

#include "platform.h"  // <windows.h>, before the headers that build on it

#include <commctrl.h>

void loadCommonControls() {
    static const bool loaded = [] {
        // The manifest's activation context makes this version 6 of the library.
        HMODULE library = LoadLibraryW(L"comctl32.dll");
        if (library == nullptr) {
            return false;
        }
        using InitFunction = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
        const auto init = reinterpret_cast<InitFunction>(
            reinterpret_cast<void*>(GetProcAddress(library, "InitCommonControlsEx")));
        if (init == nullptr) {
            return false;
        }
        const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
        return init(&controls) != FALSE;
    }();
    (void)loaded;
}
