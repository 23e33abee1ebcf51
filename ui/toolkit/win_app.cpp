/*
 * Keeps track of the one application object and runs its part of the program's start. The
 * constructor registers the object, and the free functions reach it through GetApp.
 * ParseAppCommandLine stores the arguments before ParseCommandLine reads them; RunApp later
 * settles the name and calls InitInstance. Settings, icons and message boxes are passed to the
 * backend.
 */
#include "win_app.h"

#include <cstring>
#include <utility>

#include "backend.h"
#include "resources.h"

namespace {

// Constant initialisation sets this to null before any static object's constructor runs, so the
// first CWinApp finds it empty and registers; a later one leaves it alone.
CWinApp* theApplication = nullptr;

const char* baseName(const char* path) {
    const char* slash = std::strrchr(path, '/');
#ifdef _WIN32
    // Windows paths may mix both separators, so the later one wins: in C:/tools\app.exe the slash
    // is at 2 and the backslash at 8, giving app.exe.
    const char* backslash = std::strrchr(path, '\\');
    if (backslash != nullptr && (slash == nullptr || backslash > slash)) {
        slash = backslash;
    }
#endif
    return slash != nullptr ? slash + 1 : path;
}

}  // namespace

CWinApp::CWinApp(const char* appName) : m_pszAppName(appName) {
    if (m_pszAppName == nullptr) {
        m_pszAppName = FindStringResource(IDS_APP_TITLE);
    }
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
    return backend::loadIcon(id);
}

bool CWinApp::RouteCommand(WPARAM wParam, LPARAM lParam) {
    LRESULT ignored = 0;
    return DispatchMessage({WM_COMMAND, wParam, lParam}, ignored);
}

int CWinApp::DoMessageBox(HWND owner, const char* text, const char* title, unsigned type) {
    backend::messageBox(owner, text, title, type);
    return IDOK;
}

std::string CWinApp::GetProfileString(const char* entry, const char* defaultValue) const {
    const char* profile = m_pszProfileName != nullptr ? m_pszProfileName : m_pszAppName;
    std::string value;
    if (profile == nullptr || entry == nullptr ||
        !backend::readProfileString(profile, entry, value)) {
        // A std::string must not be built from a null pointer, so a null default becomes empty
        // text.
        return defaultValue != nullptr ? defaultValue : "";
    }
    return value;
}

bool CWinApp::WriteProfileString(const char* entry, const std::string& value) {
    const char* profile = m_pszProfileName != nullptr ? m_pszProfileName : m_pszAppName;
    return profile != nullptr && entry != nullptr &&
           backend::writeProfileString(profile, entry, value);
}

CWinApp* GetApp() {
    return theApplication;
}

void PrepareDisplay() {
    backend::prepareDisplay();
}

bool ParseAppCommandLine(std::vector<std::string> arguments) {
    CWinApp* app = GetApp();
    if (app == nullptr) {
        // Without an application the start goes on here; RunApp then returns false and
        // AppExitStatus gives 0.
        return true;
    }
    app->m_arguments = std::move(arguments);
    return app->ParseCommandLine();
}

int AppExitStatus() {
    const CWinApp* app = GetApp();
    return app != nullptr ? app->m_exitStatus : 0;
}

bool RunApp(const char* programPath) {
    CWinApp* app = GetApp();
    if (app == nullptr) {
        return false;
    }
    if (app->m_pszAppName == nullptr && programPath != nullptr) {
        // The name points into programPath and is not a copy, so that string must outlive its use.
        app->m_pszAppName = baseName(programPath);
    }
    return app->InitInstance();
}
