// CWnd: what every window of the layer offers, a dialog and each of its controls alike.
//
// A CWnd stands for a window that the backend created; it does not own the window. The
// operations do nothing (and return the neutral value) while no window stands behind it.
// Text is 8-bit Windows-1252; the backend converts it at its boundary.
#pragma once

#include <string>

#include "message_map.h"
#include "platform.h"

class CMenu;

struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

class CWnd : public CCmdTarget {
  public:
    CWnd() = default;
    ~CWnd() override = default;

    bool EnableWindow(bool enable = true);  // returns whether it was disabled before
    bool IsWindowEnabled() const;
    void SetFocus();
    void SetWindowText(const char* text);
    std::string GetWindowText() const;
    int GetDlgCtrlID() const { return controlId_; }

    // The child control with this identifier while the window exists, else nullptr; only
    // a dialog has children.
    virtual CWnd* GetDlgItem(int id) const;
    template <class Control>
    Control* GetDlgItemAs(int id) const {
        return dynamic_cast<Control*>(GetDlgItem(id));
    }

    bool IsWindowVisible() const;
    bool IsIconic() const;  // minimised
    void GetClientRect(CRect& rect) const;
    HICON SetIcon(HICON icon, bool bigIcon);  // returns the icon set before
    // While redraw is off the window is not repainted as it changes, which makes filling a
    // list with many entries much cheaper; turning it on again repaints the window.
    void SetRedraw(bool redraw = true);

    // The window menu, which the program may extend; nullptr for a window without
    // WS_SYSMENU.
    CMenu* GetSystemMenu();

    // Runs the message through the class's message table, else the default processing.
    LRESULT SendMessage(unsigned message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Queues the message; the message loop or the pending-message pass later delivers it as
    // SendMessage does. False while no window stands behind this object.
    bool PostMessage(unsigned message, WPARAM wParam = 0, LPARAM lParam = 0);

    // A message box owned by this window, which takes no input while the box is up and
    // gets the focus back afterwards, and WM_ENABLE (wParam 1) posted. A null caption
    // stands for the application's name. Returns IDOK once the box is closed.
    int MessageBox(const char* text, const char* caption = nullptr, unsigned type = MB_OK);

    // The modal dialog that this window is waiting for, the one opened last when dialogs
    // stack up; the window itself when none is up.
    CWnd* GetLastActivePopup();

    // The platform's window behind this object; nullptr while there is none.
    HWND GetSafeHwnd() const { return m_hWnd; }

  protected:
    // The default processing of messages that no table entry takes.
    virtual LRESULT DefWindowProc(unsigned message, WPARAM wParam, LPARAM lParam);

    // Default handlers, for a class that handles a message and then wants the default.
    void OnSysCommand(unsigned id, LPARAM lParam);
    void OnPaint();
    HICON OnQueryDragIcon();

    // What GetWindowText/SetWindowText read and write, where a kind of control differs.
    virtual std::string readText() const;
    virtual void writeText(const char* text);

  private:
    friend class WindowBuilder;

    HWND m_hWnd = nullptr;
    int controlId_ = 0;
    CMenu* systemMenu_ = nullptr;  // owned by the dialog that built the window
    HICON bigIcon_ = nullptr;
    HICON smallIcon_ = nullptr;
};
