#include "dialog_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QTimer>

#include "dialog.h"
#include "text_codec.h"

int pendingPassDepth = 0;

namespace {

QWidget* paintingWidget = nullptr;

}  // namespace

DialogWindow::DialogWindow(CDialog& dialog, QWidget* owner, Qt::WindowFlags flags)
    : QDialog(owner, flags), dialog_(dialog) {
    // Alt+Space is where the window menu lives on its home platform; a window manager that
    // keeps that key for its own menu still leaves the right click and the Menu key.
    auto* menuKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
    connect(menuKey, &QShortcut::activated, this,
            [this] { showSystemMenu(mapToGlobal(QPoint(0, 0))); });
    auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(helpKey, &QShortcut::activated, this,
            [this] { dialog_.SendMessage(WM_COMMAND, makeCommand(ID_HELP, BN_CLICKED)); });
}

HWND DialogWindow::handleFor(QWidget* widget) {
    handles_.push_back(std::make_unique<WindowHandle>(WindowHandle{widget}));
    return handles_.back().get();
}

void DialogWindow::runLoop() {
    QEventLoop loop;
    loop_ = &loop;
    loop.exec(QEventLoop::DialogExec);
    loop_ = nullptr;
}

void DialogWindow::finish() {
    QDialog::done(0);
    if (loop_ != nullptr) {
        loop_->quit();
    }
}

QWidget* DialogWindow::widgetInPaint() {
    return paintingWidget;
}

void DialogWindow::accept() {
    dialog_.SendMessage(WM_COMMAND, makeCommand(IDOK, BN_CLICKED));
}

void DialogWindow::reject() {
    dialog_.SendMessage(WM_COMMAND, makeCommand(IDCANCEL, BN_CLICKED));
}

void DialogWindow::closeEvent(QCloseEvent* event) {
    if (isVisible()) {
        dialog_.SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    }
    // Closed only when the handlers ended the dialog.
    if (isVisible()) {
        event->ignore();
    } else {
        event->accept();
    }
}

void DialogWindow::keyPressEvent(QKeyEvent* event) {
    if (pendingPassDepth > 0) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DialogWindow::disableKeepingFocus(QWidget* control) {
    const bool was = holdingFocus_;
    holdingFocus_ = true;
    control->setEnabled(false);
    holdingFocus_ = was;
}

bool DialogWindow::focusNextPrevChild(bool next) {
    // Qt asks for the next control when the focus control is disabled; it stays instead.
    if (holdingFocus_) {
        return true;
    }
    if (pendingPassDepth > 0) {
        return false;
    }
    return QDialog::focusNextPrevChild(next);
}

void DialogWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow()) {
        return;
    }
    // A window blocked by a modal box of its own never keeps the activation: the box takes
    // it back, as the keyboard belongs to it.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != this && modal->isVisible() &&
        modal->parentWidget() != nullptr && modal->parentWidget()->window() == this) {
        QTimer::singleShot(0, modal, [modal] { modal->activateWindow(); });
    }
}

void DialogWindow::paintEvent(QPaintEvent*) {
    QWidget* const outer = paintingWidget;
    paintingWidget = this;
    dialog_.SendMessage(WM_PAINT);
    paintingWidget = outer;
}

void DialogWindow::contextMenuEvent(QContextMenuEvent* event) {
    // A right click opens the window menu from the background and the static texts, which
    // take no clicks; the controls keep theirs.
    if (event->reason() == QContextMenuEvent::Mouse) {
        QWidget* hit = childAt(event->pos());
        if (hit != nullptr && qobject_cast<QLabel*>(hit) == nullptr) {
            return;
        }
    }
    showSystemMenu(event->globalPos());
}

namespace {

// Fills popup with the entries of menu, submenus as menus of their own; each text entry's
// action carries its command.
void addEntries(QMenu& popup, const MenuHandle& menu) {
    for (const MenuHandle::Item& item : menu.items) {
        if ((item.flags & MF_SEPARATOR) != 0) {
            popup.addSeparator();
            continue;
        }
        const bool enabled = (item.flags & (MF_GRAYED | MF_DISABLED)) == 0;
        if (item.popup != nullptr) {
            QMenu* submenu = popup.addMenu(toQString(item.text));
            submenu->setEnabled(enabled);
            addEntries(*submenu, *item.popup);
            continue;
        }
        QAction* action = popup.addAction(toQString(item.text));
        action->setEnabled(enabled);
        if ((item.flags & MF_CHECKED) != 0) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        action->setData(item.command);
    }
}

}  // namespace

void DialogWindow::showSystemMenu(const QPoint& globalPos) {
    if (dialog_.GetSystemMenu() == nullptr) {
        return;
    }
    unsigned chosen = 0;
    {
        QMenu popup(this);
        addEntries(popup, menu_);
        if (QAction* picked = popup.exec(globalPos)) {
            chosen = picked->data().toUInt();
        }
    }
    if (chosen != 0) {
        dialog_.SendMessage(WM_SYSCOMMAND, chosen);
    }
}
