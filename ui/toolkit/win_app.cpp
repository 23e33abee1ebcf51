#include "win_app.h"

#include "icon_image.h"

namespace {

CWinApp* theApplication = nullptr;

}  // namespace

CWinApp::CWinApp() {
    if (theApplication == nullptr) {
        theApplication = this;
    }
}

CWinApp::~CWinApp() {
    if (theApplication == this) {
        theApplication = nullptr;
    }
}

HICON CWinApp::LoadIcon(int id) const {
    return loadIconImage(id);
}

bool CWinApp::RouteCommand(WPARAM wParam, LPARAM lParam) {
    LRESULT ignored = 0;
    return DispatchMessage({WM_COMMAND, wParam, lParam}, ignored);
}

CWinApp* AfxGetApp() {
    return theApplication;
}
