// CWnd: what every window of the toolkit offers, a dialog and each of its controls alike.
//
// A CWnd stands for a window that the toolkit created; it does not own the window. The
// operations do nothing (and return the neutral value) while no window stands behind it.
// Text is 8-bit Windows-1252; the toolkit converts it at its boundary.
#pragma once

#include <string>

#include "icon.h"
#include "message_map.h"

class QWidget;  // the toolkit's widget behind the window; only the toolkit looks inside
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

    bool IsIconic() const;  // minimised
    void GetClientRect(CRect& rect) const;
    HICON SetIcon(HICON icon, bool bigIcon);  // returns the icon set before

    // The window menu, which the program may extend; nullptr for a window without
    // WS_SYSMENU.
    CMenu* GetSystemMenu();

    // Runs the message through the class's message table, else the default processing.
    LRESULT SendMessage(unsigned message, WPARAM wParam = 0, LPARAM lParam = 0);

  protected:
    // The default processing of messages that no table entry takes.
    virtual LRESULT DefWindowProc(unsigned message, WPARAM wParam, LPARAM lParam);

    // Default handlers, for a class that handles a message and then wants the default.
    void OnSysCommand(unsigned id, LPARAM lParam);
    void OnPaint();
    HICON OnQueryDragIcon();

  private:
    friend QWidget* widgetOf(const CWnd& wnd);
    friend class WindowBuilder;

    // What GetWindowText/SetWindowText read and write; the control kinds differ.
    virtual std::string readText() const;
    virtual void writeText(const char* text);

    QWidget* widget_ = nullptr;
    int controlId_ = 0;
    CMenu* systemMenu_ = nullptr;  // owned by the dialog that built the window
    HICON bigIcon_ = nullptr;
    HICON smallIcon_ = nullptr;
};
