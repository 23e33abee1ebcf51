// CWinApp: the application. The program defines exactly one, as a static object.
//
// The backend owns the program's entry point: it sets up the platform and calls
// RunApp, which runs InitInstance. Returning false ends the program (exit status 0)
// without an application message loop; returning true runs one until the last window
// closes.
#pragma once

#include <string>
#include <vector>

#include "message_map.h"
#include "platform.h"

class CWnd;

class CWinApp : public CCmdTarget {
  public:
    // Becomes the application unless one exists already. Without a name of its own the
    // application takes the string resource IDS_APP_TITLE, else (at start-up) the
    // program file's name.
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;

    virtual bool InitInstance() { return true; }

    // Reads m_arguments, before the platform's window system is opened (so it needs no
    // display). Returns false to end the program at once with exit status m_exitStatus.
    virtual bool ParseCommandLine() { return true; }

    // Loads icon resource id at the standard icon size. nullptr when none of its images
    // can be read. The handle stays valid until the program ends.
    HICON LoadIcon(int id) const;

    // Commands that no window takes (WM_COMMAND) come here.
    bool RouteCommand(WPARAM wParam, LPARAM lParam);

    // Every message box of the layer comes here to be shown: owned by the window owner, or
    // with no owner when it is null (see MessageBox and CWnd::MessageBox). Returns IDOK
    // once it is closed.
    virtual int DoMessageBox(HWND owner, const char* text, const char* title, unsigned type);

    // The user's setting entry of this program, stored under its profile name
    // (m_pszProfileName, else m_pszAppName): on Windows the REG_SZ value entry of
    // HKEY_CURRENT_USER\Software\<profile name>, elsewhere the line "entry=value" (entry in
    // lower case) of the file settings in the folder <profile name in lower case> of the
    // user's configuration ($XDG_CONFIG_HOME when it is an absolute path, else ~/.config).
    // defaultValue when nothing usable is stored. Texts are UTF-8 on Windows, bytes elsewhere.
    std::string GetProfileString(const char* entry, const char* defaultValue = "") const;
    // Stores value as the setting entry, replacing the one before. False when it could not
    // be stored (a value with a line break cannot be, outside Windows); nothing changes then.
    bool WriteProfileString(const char* entry, const std::string& value);

    // The default owner of dialogs.
    CWnd* m_pMainWnd = nullptr;
    // The name that titles the layer's own message boxes.
    const char* m_pszAppName = nullptr;
    // The name that the user's settings are kept under; null: m_pszAppName.
    const char* m_pszProfileName = nullptr;
    // The program's arguments after its own name, as UTF-8 (on Windows from the UTF-16
    // command line), set by the backend's entry point.
    std::vector<std::string> m_arguments;
    // The exit status when ParseCommandLine or InitInstance returns false.
    int m_exitStatus = 0;

  protected:
    // The layer's default Help command (F1): this platform has no help engine behind it,
    // so it does nothing.
    void OnHelp() {}
};

// The application, or nullptr before it is constructed.
CWinApp* GetApp();

// Readies the platform's connection to the display now, so that the first window comes up
// sooner; for the UI thread to call while other work of the start runs elsewhere. Shows
// nothing and creates no window of the program's.
void PrepareDisplay();

// The first part of the program's start, called by the backend's entry point before it sets
// up the platform: hands the application its arguments (after the program's own name, UTF-8)
// and runs ParseCommandLine. Returns false when the program is to end at once, with the
// status of AppExitStatus.
bool ParseAppCommandLine(std::vector<std::string> arguments);

// The neutral part of the program's start, called by the backend's entry point once the
// platform is set up: names the application after programPath if it has no name yet, then
// runs InitInstance. Returns whether the application message loop should run.
bool RunApp(const char* programPath);

// The exit status of a program that ends without its message loop: the application's
// m_exitStatus, or 0 without an application.
int AppExitStatus();
