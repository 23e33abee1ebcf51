// Message boxes as QMessageBox, with or without an owner.
#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>

#include "application.h"
#include "backend.h"
#include "qt_window.h"
#include "text_codec.h"

namespace {

QMessageBox::Icon iconFor(unsigned type) {
    switch (type & 0xF0) {
        case MB_ICONERROR:
            return QMessageBox::Critical;
        case MB_ICONWARNING:
            return QMessageBox::Warning;
        case MB_ICONINFORMATION:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

}  // namespace

void backend::messageBox(HWND ownerWindow, const char* text, const char* title, unsigned type) {
    qt_backend::ensureApplication();
    QWidget* owner = widgetOf(ownerWindow);
    if (owner != nullptr) {
        owner = owner->window();
    }
    // Without a window manager nobody hands the keyboard back when the box goes, and the
    // window that had it would be left inactive: give it back here.
    const QPointer<QWidget> active = QApplication::activeWindow();
    QMessageBox box(iconFor(type), toQString(title), toQString(text), QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    if (owner != nullptr) {
        // An owned box blocks its owner, which takes over again once it is closed.
        box.setWindowModality(Qt::WindowModal);
        box.exec();
        owner->activateWindow();
    } else if ((type & MB_TASKMODAL) != 0) {
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    } else {
        // Shown without modality, the box leaves the other windows usable, yet the call
        // still waits for it in a loop of its own.
        box.setWindowModality(Qt::NonModal);
        QEventLoop loop;
        QObject::connect(&box, &QMessageBox::finished, &loop, &QEventLoop::quit);
        box.show();
        loop.exec(QEventLoop::DialogExec);
    }
    if (owner == nullptr && active != nullptr && active->isVisible()) {
        active->activateWindow();
    }
}
