// What the Win32 backend keeps for each dialog window of the layer, beside what Windows keeps.
#pragma once

#include <deque>
#include <vector>

#include "platform.h"

class CDialog;
class CWnd;

struct DialogWindow {
    CDialog* dialog = nullptr;
    std::vector<HWND> controls;    // in template order, as the dialog manager made them
    std::size_t nextControl = 0;   // the next one that createControl hands out
    HWND pendingFocus = nullptr;   // a focus given while the window was still hidden
    HWND disabledOwner = nullptr;  // the owner that the modal run disabled
    struct Posted {
        HWND window;
        CWnd* target;
        unsigned message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::deque<Posted> posted;  // delivered in order by the dialog's window procedure
};

// The data of dialog, or of the dialog that window is a control of; nullptr for neither.
DialogWindow* dialogWindowOf(HWND window);

// The message that carries the next entry of DialogWindow::posted.
UINT postedMessage();

// The default processing of a system command for window: what its last WM_SYSCOMMAND
// carried when that was this command (a key's character, the mouse position), else command
// alone.
void defaultSysCommand(HWND window, unsigned command);

// Set while a CPaintDC paints the window in its WM_PAINT, so that the dialog procedure knows
// whether the layer painted or left it to the default.
extern HWND paintedWindow;
