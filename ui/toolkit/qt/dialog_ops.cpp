// Dialogs in Qt: the window and its controls as widgets, and the modal run.
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "application.h"
#include "backend.h"
#include "control_widgets.h"
#include "dialog.h"
#include "dialog_font.h"
#include "dialog_mnemonics.h"
#include "dialog_window.h"
#include "icon_image.h"
#include "text_codec.h"

namespace {

// Null when the widget is missing or is a mere control, which the callers below treat as nothing
// to do.
DialogWindow* dialogOf(HWND window) {
    return qobject_cast<DialogWindow*>(widgetOf(window));
}

// A control's handle yields the window around it, so either kind of handle can name an owner.
QWidget* topLevelOf(HWND window) {
    QWidget* widget = widgetOf(window);
    return widget != nullptr ? widget->window() : nullptr;
}

Qt::WindowFlags windowFlags(const DialogTemplate& t) {
    // A window with a minimise box or a task-bar button is a main window to the window
    // manager; anything else is a dialog that stays with its owner.
    const bool mainWindow = (t.style & WS_MINIMIZEBOX) != 0 || (t.exStyle & WS_EX_APPWINDOW) != 0;
    // CustomizeWindowHint drops Qt's default title-bar parts, leaving those that the style bits
    // below ask for.
    Qt::WindowFlags flags = (mainWindow ? Qt::Window : Qt::Dialog) | Qt::CustomizeWindowHint;
    // WS_CAPTION is made of several bits, WS_BORDER among them, so the whole mask is compared: a
    // test for non-zero would give a title to a window that has just a border.
    if ((t.style & WS_CAPTION) == WS_CAPTION) {
        flags |= Qt::WindowTitleHint;
    }
    if ((t.style & WS_SYSMENU) != 0) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    if ((t.style & WS_MINIMIZEBOX) != 0) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    if ((t.style & WS_MAXIMIZEBOX) != 0) {
        flags |= Qt::WindowMaximizeButtonHint;
    }
    return flags;
}

// Without WS_TABSTOP a control still takes the focus by a click, but Tab and focusFirstTabStop()
// pass over it.
Qt::FocusPolicy focusPolicy(unsigned style) {
    return (style & WS_TABSTOP) != 0 ? Qt::StrongFocus : Qt::ClickFocus;
}

// Drops the mnemonic mark for screen readers: "&Name" becomes "Name".
QString plainCaption(const char* caption) {
    return toQString(caption).remove(QLatin1Char('&'));
}

// Over the owner when it is shown and not minimised, else in the middle of the screen's
// work area.
void centre(QWidget* window, QWidget* owner) {
    QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect work = screen != nullptr ? screen->availableGeometry() : QRect();
    const QRect area = owner != nullptr && owner->isVisible() && !owner->isMinimized()
                           ? owner->frameGeometry()
                           : work;
    QRect placed(QPoint(0, 0), window->size());
    placed.moveCenter(area.center());
    if (!work.isEmpty()) {
        // Right and bottom come first so that left and top win when the window is larger than the
        // work area. With a work area from 0 to 999 and a window 1200 wide, moveRight(999) puts
        // the left edge at -200, then moveLeft(0) brings it back and the excess hangs off the
        // right.
        placed.moveRight(std::min(placed.right(), work.right()));
        placed.moveBottom(std::min(placed.bottom(), work.bottom()));
        placed.moveLeft(std::max(placed.left(), work.left()));
        placed.moveTop(std::max(placed.top(), work.top()));
    }
    window->move(placed.topLeft());
}

// Builds the widget for one control as a child of window, which therefore deletes it, and wires
// its signals to WM_COMMAND messages. Position, enabled state and focus policy are left to
// createControl().
QWidget* makeWidget(DialogWindow* window, CDialog& dialog, const ControlTemplate& c) {
    // The slot runs long after this function has returned, so id and code are copied into it; the
    // dialog is held by reference and must outlive the connections, which end with window.
    const auto command = [&dialog](int id, unsigned code) {
        return [&dialog, id, code] { dialog.SendMessage(WM_COMMAND, makeCommand(id, code)); };
    };
    switch (c.kind) {
        case ControlClass::Button: {
            auto* button = new QPushButton(toQString(c.caption), window);
            button->setAutoDefault(true);
            // The low four bits hold a button type, a number and not flags, so they are compared
            // as a whole.
            button->setDefault((c.style & 0x0F) == BS_DEFPUSHBUTTON);
            QObject::connect(button, &QPushButton::clicked, window, command(c.id, BN_CLICKED));
            return button;
        }
        case ControlClass::Static: {
            auto* label = new QLabel(window);
            // QLabel otherwise guesses the format, and a caption that looks like markup would be
            // shown as rich text.
            label->setTextFormat(Qt::PlainText);
            if ((c.style & SS_TYPEMASK) == SS_ICON) {
                label->setPixmap(iconPixmap(backend::loadIcon(c.iconId), standardIconSize()));
            } else {
                label->setText(toQString(c.caption));
                label->setWordWrap(true);
                label->setAlignment(
                    ((c.style & SS_TYPEMASK) == SS_CENTER ? Qt::AlignHCenter : Qt::AlignLeft) |
                    Qt::AlignTop);
            }
            return label;
        }
        case ControlClass::ListBox: {
            auto* list = new ListWidget(window);
            list->setVerticalScrollBarPolicy((c.style & WS_VSCROLL) != 0 ? Qt::ScrollBarAsNeeded
                                                                         : Qt::ScrollBarAlwaysOff);
            if ((c.style & WS_BORDER) == 0) {
                list->setFrameShape(QFrame::NoFrame);
            }
            // Without LBS_NOTIFY the list works as usual, but the dialog receives none of these
            // three messages.
            if ((c.style & LBS_NOTIFY) != 0) {
                QObject::connect(list, &ListWidget::selectionChangedByUser, window,
                                 command(c.id, LBN_SELCHANGE));
                QObject::connect(list, &ListWidget::doubleClickedByUser, window,
                                 command(c.id, LBN_DBLCLK));
                QObject::connect(list, &ListWidget::copyKeyPressed, window,
                                 command(c.id, LBN_COPYKEY));
            }
            return list;
        }
        case ControlClass::ComboBox:
            return new ComboWidget((c.style & CBS_LOWERCASE) != 0, window);
    }
    return new QWidget(window);
}

}  // namespace

HWND backend::createDialog(CDialog& dialog, const DialogTemplate& t, HWND owner) {
    // Qt needs its application object before the first widget, and install() does nothing while
    // there is none, so this order matters.
    qt_backend::ensureApplication();
    DialogMnemonics::install();
    auto* window = new DialogWindow(dialog, topLevelOf(owner), windowFlags(t));
    // Controls made later inherit this font, and baseUnits() measures it.
    window->setFont(dialogFont(t));
    window->setWindowTitle(toQString(t.caption));
    return window->handleFor(window);
}

DialogBaseUnits backend::baseUnits(HWND dialog) {
    const QWidget* window = widgetOf(dialog);
    return window != nullptr ? measureBaseUnits(window->font()) : DialogBaseUnits{0, 0};
}

void backend::setClientSize(HWND dialog, int width, int height) {
    if (QWidget* window = widgetOf(dialog)) {
        // Qt's widget size leaves out the window frame, so this is the client area; fixing it also
        // keeps the user from resizing the window.
        window->setFixedSize(width, height);
    }
}

HWND backend::createControl(HWND dialog, CDialog& owner, const ControlTemplate& c,
                            PixelRect pixels) {
    DialogWindow* window = dialogOf(dialog);
    if (window == nullptr) {
        return nullptr;
    }
    QWidget* widget = makeWidget(window, owner, c);
    QRect rect(pixels.x, pixels.y, pixels.width, pixels.height);
    if (auto* combo = qobject_cast<ComboWidget*>(widget)) {
        // The template's height includes the drop-down list; the field itself is as high as
        // its font needs.
        const int fieldHeight = combo->sizeHint().height();
        const int rowHeight = std::max(1, combo->fontMetrics().height() + 2);
        // With a template height of 100, a field of 24 and rows of 18, (100 - 24) / 18 shows 4
        // entries before the list scrolls. A height that leaves no room for a row still gives 1.
        combo->setMaxVisibleItems(std::max(1, (rect.height() - fieldHeight) / rowHeight));
        rect.setHeight(fieldHeight);
    } else if (c.kind == ControlClass::Static && (c.style & SS_TYPEMASK) == SS_ICON) {
        // An icon picture takes the icon's own size.
        rect.setSize(QSize(standardIconSize(), standardIconSize()));
    }
    widget->setGeometry(rect);
    widget->setEnabled((c.style & WS_DISABLED) == 0);
    // A static text never takes the focus, so clicking it leaves the focus where it was.
    widget->setFocusPolicy(c.kind == ControlClass::Static ? Qt::NoFocus : focusPolicy(c.style));
    return window->handleFor(widget);
}

HMENU backend::windowMenu(HWND dialog) {
    DialogWindow* window = dialogOf(dialog);
    return window != nullptr ? window->menu() : nullptr;
}

// Links one pair at a time, so a chain is built front to back: (a, b), then (b, c).
void backend::setTabOrder(HWND before, HWND after) {
    if (widgetOf(before) != nullptr && widgetOf(after) != nullptr) {
        QWidget::setTabOrder(widgetOf(before), widgetOf(after));
    }
}

void backend::nameAfterLabel(HWND field, HWND label, const char* caption) {
    QWidget* widget = widgetOf(field);
    if (widget == nullptr) {
        return;
    }
    // Called through QWidget, this names the whole control; ListWidget's own setAccessibleName()
    // names a single row.
    widget->setAccessibleName(plainCaption(caption));
    if (auto* text = qobject_cast<QLabel*>(widgetOf(label))) {
        // The buddy is what DialogMnemonics focuses when the label's mnemonic is pressed.
        text->setBuddy(widget);
    }
}

void backend::focusFirstTabStop(HWND dialog) {
    QWidget* window = widgetOf(dialog);
    if (window == nullptr) {
        return;
    }
    QWidget* w = window;
    // The focus chain is a ring, so the walk ends back at the window; if no enabled control
    // accepts Tab, the focus stays as it is.
    while ((w = w->nextInFocusChain()) != window) {
        if (w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) != 0) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// Shows the dialog and returns only once it has ended. The window needs its final size beforehand,
// since centre() works from it. It is hidden afterwards but not deleted.
void backend::runModal(HWND dialog, HWND owner, const bool& ended) {
    DialogWindow* window = dialogOf(dialog);
    if (window == nullptr) {
        return;
    }
    QWidget* ownerWidget = topLevelOf(owner);
    auto* ownerWindow = qobject_cast<DialogWindow*>(ownerWidget);
    centre(window, ownerWidget);
    // The owner takes no input while its dialog is up; a dialog without one leaves the
    // program's other windows alone.
    window->setWindowModality(ownerWidget != nullptr ? Qt::WindowModal : Qt::NonModal);
    if (ownerWindow != nullptr) {
        ownerWindow->setBlocked(true);
    }
    window->show();
    window->activateWindow();
    // A handler may end the dialog while it is being shown, before runLoop() has set up a loop for
    // finish() to quit. Entering the loop then would wait for an end that has already happened,
    // hence the caller's live flag, taken by reference.
    if (!ended) {
        window->runLoop();
    }
    if (ownerWindow != nullptr) {
        ownerWindow->setBlocked(false);
    }
    // The owner takes over again, as it did before the dialog came up.
    window->hide();
    if (ownerWidget != nullptr && ownerWidget->isVisible()) {
        ownerWidget->activateWindow();
    }
}

// Hides the window and quits its loop, which lets runModal() carry on and return; the widgets and
// handles stay valid until destroyDialog().
void backend::endModal(HWND dialog) {
    if (DialogWindow* window = dialogOf(dialog)) {
        window->finish();
    }
}

// Handles from createDialog() and createControl() for this dialog must not be used after this. A
// handle without a DialogWindow deletes null, which does nothing.
void backend::destroyDialog(HWND dialog) {
    // The window owns its controls and every handle, this one included.
    delete dialogOf(dialog);
}
