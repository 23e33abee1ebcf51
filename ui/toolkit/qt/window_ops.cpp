// The operations every window has: a dialog's window and its controls alike.
#include <QAbstractButton>
#include <QIcon>
#include <QVariant>

#include "application.h"
#include "backend.h"
#include "control_widgets.h"
#include "dialog_window.h"
#include "icon_image.h"
#include "qt_window.h"
#include "text_codec.h"
#include "wnd.h"

QWidget* widgetOf(const CWnd& wnd) {
    return widgetOf(wnd.GetSafeHwnd());
}

bool backend::isEnabled(HWND window) {
    const QWidget* widget = widgetOf(window);
    if (widget == nullptr || !widget->isEnabled()) {
        return false;
    }
    // A dialog's window can be blocked while Qt still counts it as enabled, so both states are
    // asked.
    const auto* dialog = qobject_cast<const DialogWindow*>(widget);
    return dialog == nullptr || !dialog->blocked();
}

void backend::enable(HWND window, bool enable) {
    QWidget* widget = widgetOf(window);
    if (widget == nullptr) {
        return;
    }
    auto* dialog = qobject_cast<DialogWindow*>(widget->window());
    // Qt takes the focus away from a widget that is disabled, so a control inside a dialog is
    // disabled through its dialog instead. Enabling, and disabling the window itself, go straight
    // to Qt; window() returns the widget itself for a top-level window, hence the comparison.
    if (!enable && dialog != nullptr && dialog != widget) {
        dialog->disableKeepingFocus(widget);
        return;
    }
    widget->setEnabled(enable);
}

void backend::setFocus(HWND window) {
    if (QWidget* widget = widgetOf(window)) {
        widget->setFocus(Qt::OtherFocusReason);
    }
}

std::string backend::windowText(HWND window) {
    const QWidget* widget = widgetOf(window);
    if (widget == nullptr) {
        return {};
    }
    if (widget->isWindow()) {
        return toCp1252(widget->windowTitle());
    }
    // QComboBox has no "text" property, so the text comes from its edit field.
    if (const auto* combo = qobject_cast<const ComboWidget*>(widget)) {
        return toCp1252(combo->lineEdit()->text());
    }
    // Buttons and labels both answer to the "text" property.
    return toCp1252(widget->property("text").toString());
}

void backend::setWindowText(HWND window, const char* text) {
    QWidget* widget = widgetOf(window);
    if (widget == nullptr) {
        return;
    }
    if (widget->isWindow()) {
        widget->setWindowTitle(toQString(text));
    } else if (auto* combo = qobject_cast<ComboWidget*>(widget)) {
        combo->setFieldText(toQString(text));
    } else {
        // On a widget that declares no "text" property, Qt stores the value as a dynamic one,
        // which windowText then reads back.
        widget->setProperty("text", toQString(text));
    }
}

// Qt counts a control as visible only while its ancestors are shown too, so a control of a hidden
// dialog answers false.
bool backend::isVisible(HWND window) {
    const QWidget* widget = widgetOf(window);
    return widget != nullptr && widget->isVisible();
}

bool backend::isIconic(HWND window) {
    const QWidget* widget = widgetOf(window);
    return widget != nullptr && widget->isMinimized();
}

void backend::clientSize(HWND window, int& width, int& height) {
    const QWidget* widget = widgetOf(window);
    width = widget != nullptr ? widget->width() : 0;
    height = widget != nullptr ? widget->height() : 0;
}

void backend::setWindowIcons(HWND window, HICON big, HICON small) {
    QWidget* widget = widgetOf(window);
    if (widget == nullptr || !widget->isWindow()) {
        return;
    }
    // Both sizes go into one QIcon, from which Qt picks the pixmap nearest to the size it needs.
    // With both handles null the icon is empty and replaces the one set before.
    QIcon combined;
    if (big != nullptr) {
        combined.addPixmap(iconPixmap(big, standardIconSize()));
    }
    if (small != nullptr) {
        combined.addPixmap(iconPixmap(small, standardSmallIconSize()));
    }
    widget->setWindowIcon(combined);
}

void backend::setRedraw(HWND window, bool redraw) {
    // Turning updates on again schedules a repaint of the whole widget.
    if (QWidget* widget = widgetOf(window)) {
        // The list's pending work is taken before updates resume, so that the repaint they
        // schedule already shows its result.
        if (auto* list = qobject_cast<ListWidget*>(widget); list != nullptr && redraw) {
            list->takePending();
        }
        widget->setUpdatesEnabled(redraw);
    }
}

// The command is compared whole, so it has to come without extra low bits: SC_CLOSE + 1 would do
// nothing. SC_CLOSE sends a close event, which the window may still refuse.
void backend::systemCommand(HWND window, unsigned command) {
    QWidget* widget = widgetOf(window);
    if (widget == nullptr) {
        return;
    }
    switch (command) {
        case SC_MINIMIZE:
            widget->showMinimized();
            break;
        case SC_RESTORE:
            widget->showNormal();
            break;
        case SC_CLOSE:
            widget->close();
            break;
        default:  // a fixed-size window has nothing to maximise
            break;
    }
}

// Qt ignores the click when the button is disabled; a null handle or a widget that is no button
// fails the cast and is ignored as well.
void backend::click(HWND button) {
    if (auto* widget = qobject_cast<QAbstractButton*>(widgetOf(button))) {
        widget->click();
    }
}

// True means queued, not handled: target gets the message once the event loop runs. The queue
// entry is tied to the widget alone and holds target by reference, so target must live at least as
// long as the widget, and anything lParam points to must last until delivery.
bool backend::post(HWND window, CWnd& target, unsigned message, WPARAM wParam, LPARAM lParam) {
    QWidget* widget = widgetOf(window);
    if (widget == nullptr) {
        return false;
    }
    // Queued on the widget, so that it is dropped when the widget goes first.
    return QMetaObject::invokeMethod(
        widget, [&target, message, wParam, lParam] { target.SendMessage(message, wParam, lParam); },
        Qt::QueuedConnection);
}

void backend::prepareDisplay() {
    // Qt needs a QApplication before the first widget is made, so this call stays first.
    qt_backend::ensureApplication();
    qt_backend::readyWidgets();
}
