// Builds a dialog's window and controls from its template.
#pragma once

#include <memory>

#include "dialog_template.h"

class CDialog;
class CWnd;
class QWidget;
struct DialogState;

class WindowBuilder {
  public:
    // The window, hidden, with every control of the template in place and connected to the
    // dialog's messages. owner, when given, is the window it belongs to.
    static std::unique_ptr<DialogState> build(CDialog& dialog, const DialogTemplate& dialogTemplate,
                                              QWidget* owner);

    // Ties wnd to widget (nullptr: to none).
    static void attach(CWnd& wnd, QWidget* widget, int id);
};
