#include "dialog_mnemonics.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

#include "dialog_window.h"

namespace {

// The character after the single "&" of a caption, or a null character.
QChar mnemonicOf(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            if (caption.at(i + 1) != QLatin1Char('&')) {
                return caption.at(i + 1).toLower();
            }
            ++i;
        }
    }
    return {};
}

// The letter or digit a key event stands for, in lower case; a null character for any other
// key. Alt can change the text a layout delivers, so the key code counts first.
QChar keyLetter(const QKeyEvent* key) {
    const int code = key->key();
    if ((code >= Qt::Key_A && code <= Qt::Key_Z) || (code >= Qt::Key_0 && code <= Qt::Key_9)) {
        return QChar(code).toLower();
    }
    const QString text = key->text();
    return text.size() == 1 && text.at(0).isLetterOrNumber() ? text.at(0).toLower() : QChar();
}

// Presses the control of window whose mnemonic is letter, if one is enabled and shown: a
// button takes the focus and runs its command before this returns, a label focuses its
// field. False when there is none.
bool press(QWidget* window, QChar letter) {
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (child->window() != window || !child->isVisible() || !child->isEnabled()) {
            continue;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(child)) {
            if (mnemonicOf(button->text()) == letter) {
                button->setFocus(Qt::ShortcutFocusReason);
                button->click();
                return true;
            }
        } else if (auto* label = qobject_cast<QLabel*>(child)) {
            QWidget* buddy = label->buddy();
            if (buddy != nullptr && buddy->isEnabled() && mnemonicOf(label->text()) == letter) {
                buddy->setFocus(Qt::ShortcutFocusReason);
                return true;
            }
        }
    }
    return false;
}

}  // namespace

void DialogMnemonics::install() {
    static DialogMnemonics* installed = nullptr;
    if (installed == nullptr && qApp != nullptr) {
        installed = new DialogMnemonics(qApp);
        qApp->installEventFilter(installed);
    }
}

bool DialogMnemonics::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    QWidget* window = widget != nullptr ? widget->window() : nullptr;
    if (qobject_cast<DialogWindow*>(window) == nullptr) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    const QChar letter = keyLetter(key);
    if (letter.isNull()) {
        return false;
    }
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const bool alt =
        (mods & Qt::AltModifier) != 0 && (mods & (Qt::ControlModifier | Qt::MetaModifier)) == 0;
    const bool onButton =
        qobject_cast<QAbstractButton*>(widget) != nullptr && (mods & ~Qt::ShiftModifier) == 0;
    if (!alt && !onButton) {
        return false;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // Taken here, the key reaches no Qt shortcut (which would press the button only
        // after an animation) and arrives as a key press below.
        if (alt) {
            event->accept();
            return true;
        }
        return false;
    }
    // The pending-message pass does no dialog keyboard handling: the key is simply lost.
    const bool pressed = pendingPassDepth == 0 && press(window, letter);
    // A plain letter that names no control goes on to the button, which ignores it.
    return alt || pressed;
}
