// The Win32 backend's session: the common controls registered, as the program's entry point
// does; the windows themselves need nothing more. HKEY_CURRENT_USER is a scratch key for the
// length of the session, so that no test reads or writes the user's own settings.
#include "platform.h"  // <windows.h>, before the headers that build on it

#include <commctrl.h>

#include <string>

#include "backend_session.h"

namespace dialog_test {

struct BackendSession::Platform {
    static constexpr const wchar_t* PARENT = L"Software\\Quillarbor dialog tests";
    Platform() {
        scratchPath = std::wstring(PARENT) + L"\\" + std::to_wstring(GetCurrentProcessId());
        if (RegCreateKeyExW(HKEY_CURRENT_USER, scratchPath.c_str(), 0, nullptr,
                            REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &scratch,
                            nullptr) == ERROR_SUCCESS) {
            RegOverridePredefKey(HKEY_CURRENT_USER, scratch);
        }
    }
    ~Platform() {
        if (scratch != nullptr) {
            RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
            RegCloseKey(scratch);
            RegDeleteTreeW(HKEY_CURRENT_USER, scratchPath.c_str());
            RegDeleteKeyW(HKEY_CURRENT_USER, PARENT);  // fails while another session has one
        }
    }
    std::wstring scratchPath;
    HKEY scratch = nullptr;
};

BackendSession::BackendSession(int&, char**) : platform_(std::make_unique<Platform>()) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
}

BackendSession::~BackendSession() = default;

}  // namespace dialog_test
