// Mnemonics as a dialog handles them: Alt with the letter that follows "&" in a control's
// caption presses that button at once (or focuses the field a label names), and an
// Alt+letter that belongs to no enabled control does nothing, so that it is never typed
// into the field that has the focus. With the focus on a button, the plain letter works as
// well. Only windows of the dialog layer are affected.
#pragma once

#include <QObject>

class DialogMnemonics final : public QObject {
    Q_OBJECT
  public:
    // Watches the whole application's key events; idempotent.
    static void install();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    using QObject::QObject;
};
