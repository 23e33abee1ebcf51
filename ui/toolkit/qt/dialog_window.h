// The Qt window behind a CDialog. It turns what happens to the window into the dialog's
// messages: Escape into IDCANCEL, the close box into SC_CLOSE, painting into WM_PAINT, a
// right click on the background into the window menu, F1 into ID_HELP.
#pragma once

#include <QDialog>
#include <QEventLoop>
#include <memory>
#include <vector>

#include "qt_window.h"
#include "window_menu.h"

class CDialog;

class DialogWindow final : public QDialog {
    Q_OBJECT
  public:
    DialogWindow(CDialog& dialog, QWidget* owner, Qt::WindowFlags flags);

    // The handle of this window (the first) or of a widget in it; the window owns it.
    HWND handleFor(QWidget* widget);
    HMENU menu() { return &menu_; }

    // Runs the modal loop until finish; returns at once when finish came first.
    void runLoop();
    // Ends the window's modal run without sending any message.
    void finish();

    // Shows the window menu at globalPos and sends the chosen command.
    void showSystemMenu(const QPoint& globalPos);

    // Counts the modal dialogs this window owns that are up; while there are any, it takes
    // no input and counts as disabled.
    void setBlocked(bool blocked) { blockedBy_ += blocked ? 1 : -1; }
    bool blocked() const { return blockedBy_ > 0; }

    // Disables control, one of this window's. With the focus it keeps it, disabled, until the
    // program moves it: the focus moves only once, and a screen reader hears of no control in
    // between, where Qt would hand the focus on to the next control at once. Keys then go to
    // the window, as they do in a dialog whose focus control is disabled.
    void disableKeepingFocus(QWidget* control);

    // The widget being repainted right now, for CPaintDC; nullptr outside a repaint.
    static QWidget* widgetInPaint();

    void accept() override;
    void reject() override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    CDialog& dialog_;
    std::vector<std::unique_ptr<WindowHandle>> handles_;
    MenuHandle menu_;
    QEventLoop* loop_ = nullptr;
    int blockedBy_ = 0;
    bool holdingFocus_ = false;  // set by disableKeepingFocus
};

// Set while the pending-message pass runs: dialogs then leave Enter, Escape and Tab alone.
extern int pendingPassDepth;
