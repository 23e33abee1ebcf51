// What stands behind the layer's handles in the Qt backend, for the backend itself and for
// tests of it that drive the real widgets. Program code never includes this.
#pragma once

#include <QWidget>

#include "platform.h"

class CWnd;

// A window handle: the widget of a dialog or of one of its controls. The dialog's window
// owns the handles of itself and its controls.
struct WindowHandle {
    QWidget* widget;
};

// nullptr for a null handle.
inline QWidget* widgetOf(HWND window) {
    return window != nullptr ? window->widget : nullptr;
}

// nullptr while no window stands behind wnd.
QWidget* widgetOf(const CWnd& wnd);
