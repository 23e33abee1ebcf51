// The Qt window behind a CDialog. It turns what happens to the window into the dialog's
// messages: Escape into IDCANCEL, the close box into SC_CLOSE, painting into WM_PAINT, a
// right click on the background into the window menu, F1 into ID_HELP.
#pragma once

#include <QDialog>
#include <QEventLoop>
#include <memory>
#include <vector>

#include "menu.h"
#include "wnd.h"

class CDialog;
class CWnd;

class DialogWindow final : public QDialog {
    Q_OBJECT
  public:
    DialogWindow(CDialog& dialog, QWidget* owner, Qt::WindowFlags flags);

    // Ends the window's modal run without sending any message.
    void finish(int result) { QDialog::done(result); }

    // Shows the window menu at globalPos and sends the chosen command.
    void showSystemMenu(const QPoint& globalPos);

    // Counts the modal dialogs this window owns that are up; while there are any, it takes
    // no input and counts as disabled.
    void setBlocked(bool blocked) { blockedBy_ += blocked ? 1 : -1; }
    bool blocked() const { return blockedBy_ > 0; }

    // The widget being repainted right now, for CPaintDC; nullptr outside a repaint.
    static QWidget* widgetInPaint();

    void accept() override;
    void reject() override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    CDialog& dialog_;
    int blockedBy_ = 0;
};

// Everything a CDialog holds while its window exists. The controls' wrappers go before
// the window, whose destruction takes the widgets with it.
struct DialogState {
    ~DialogState() {
        controls.clear();
        window.reset();
    }

    std::unique_ptr<DialogWindow> window;
    std::vector<std::unique_ptr<CWnd>> controls;  // in template order
    CMenu systemMenu;
    QEventLoop* loop = nullptr;
    int result = 0;
    bool ended = false;
};

// Set while the pending-message pass runs: dialogs then leave Enter, Escape and Tab alone.
extern int pendingPassDepth;
