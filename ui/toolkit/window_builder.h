// Builds a dialog's window and controls from its template: the layout in dialog units, the
// tab order, the labels that name the fields and the standard window menu are worked out
// here, once for every backend; the backend makes the windows.
#pragma once

#include <memory>
#include <vector>

#include "dialog_template.h"
#include "menu.h"
#include "platform.h"

class CDialog;
class CWnd;

// Everything a CDialog holds while its window exists. The controls' objects go before the
// window, whose destruction takes the controls with it.
struct DialogState {
    DialogState() = default;
    ~DialogState();
    DialogState(const DialogState&) = delete;
    DialogState& operator=(const DialogState&) = delete;

    HWND window = nullptr;
    std::vector<std::unique_ptr<CWnd>> controls;  // in template order
    CMenu systemMenu;
    int result = 0;
    bool ended = false;
};

class WindowBuilder {
  public:
    // The window, hidden, with every control of the template in place and connected to the
    // dialog's messages. owner, when given, is the window it belongs to.
    static std::unique_ptr<DialogState> build(CDialog& dialog, const DialogTemplate& dialogTemplate,
                                              HWND owner);

    // Ties wnd to window (nullptr: to none).
    static void attach(CWnd& wnd, HWND window, int id);
};

// For each list box and combo box of the template, the index of the text label that names
// it (the nearest text just above it, overlapping it across), or -1 when it has none;
// -1 as well for the other controls.
std::vector<int> labelsOf(const DialogTemplate& dialogTemplate);
