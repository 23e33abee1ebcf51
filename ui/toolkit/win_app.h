// CWinApp: the application. The program defines exactly one, as a static object.
//
// The toolkit owns main(): it checks for a display, creates the toolkit's application,
// installs the message host that shows the term database's messages as message boxes, and
// calls InitInstance. Returning false ends the program (exit status 0) without an
// application message loop; returning true runs one until the last window closes.
#pragma once

#include "icon.h"
#include "message_map.h"

class CWnd;

class CWinApp : public CCmdTarget {
  public:
    CWinApp();  // becomes the application unless one exists already
    ~CWinApp() override;

    virtual bool InitInstance() { return true; }

    // Loads icon resource id at the standard icon size. nullptr when none of its images
    // can be read. The handle stays valid until the program ends.
    HICON LoadIcon(int id) const;

    // Commands that no window takes (WM_COMMAND) come here.
    bool RouteCommand(WPARAM wParam, LPARAM lParam);

    // The default owner of dialogs.
    CWnd* m_pMainWnd = nullptr;

  protected:
    // The toolkit's default Help command (F1): this platform has no help engine behind it,
    // so it does nothing.
    void OnHelp() {}
};

// The application, or nullptr before it is constructed.
CWinApp* AfxGetApp();
