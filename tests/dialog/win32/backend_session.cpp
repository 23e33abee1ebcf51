// The Win32 backend's session: the common controls registered, as the program's entry point
// does; the windows themselves need nothing more.
#include "platform.h"  // <windows.h>, before the headers that build on it

#include <commctrl.h>

#include "backend_session.h"

namespace dialog_test {

struct BackendSession::Platform {};

BackendSession::BackendSession(int&, char**) : platform_(std::make_unique<Platform>()) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
}

BackendSession::~BackendSession() = default;

}  // namespace dialog_test
