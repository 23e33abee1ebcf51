#include "dialog.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>

#include "dialog_window.h"
#include "qt_access.h"
#include "resources.h"
#include "win_app.h"
#include "window_builder.h"

const MessageMapOf<CDialog> CDialog::messageMap{
    nullptr,
    {
        {WM_COMMAND, BN_CLICKED, IDOK, &CDialog::OnOK},
        {WM_COMMAND, BN_CLICKED, IDCANCEL, &CDialog::OnCancel},
    }};

namespace {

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
        placed.moveRight(std::min(placed.right(), work.right()));
        placed.moveBottom(std::min(placed.bottom(), work.bottom()));
        placed.moveLeft(std::max(placed.left(), work.left()));
        placed.moveTop(std::max(placed.top(), work.top()));
    }
    window->move(placed.topLeft());
}

void focusFirstTabStop(QWidget* window) {
    QWidget* w = window;
    while ((w = w->nextInFocusChain()) != window) {
        if (w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) != 0) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

}  // namespace

CDialog::CDialog(int templateId, CWnd* parent) : templateId_(templateId), parent_(parent) {}

CDialog::~CDialog() {
    state_.reset();
    WindowBuilder::attach(*this, nullptr, 0);
}

LRESULT CDialog::DoModal() {
    const DialogTemplate* dialogTemplate = FindDialogTemplate(templateId_);
    if (dialogTemplate == nullptr || state_ != nullptr) {
        return -1;
    }
    CWnd* owner = parent_;
    if (owner == nullptr && AfxGetApp() != nullptr) {
        owner = AfxGetApp()->m_pMainWnd;
    }
    QWidget* ownerWidget = owner != nullptr && owner != this ? widgetOf(*owner) : nullptr;
    if (ownerWidget != nullptr) {
        ownerWidget = ownerWidget->window();
    }
    auto* ownerWindow = qobject_cast<DialogWindow*>(ownerWidget);

    state_ = WindowBuilder::build(*this, *dialogTemplate, ownerWidget);
    DialogWindow* window = state_->window.get();
    if (OnInitDialog()) {
        focusFirstTabStop(window);
    }
    if (!state_->ended) {
        centre(window, ownerWidget);
        // The owner takes no input while its dialog is up; a dialog without one leaves the
        // program's other windows alone.
        window->setWindowModality(ownerWidget != nullptr ? Qt::WindowModal : Qt::NonModal);
        if (ownerWindow != nullptr) {
            ownerWindow->setBlocked(true);
        }
        window->show();
        window->activateWindow();
        QEventLoop loop;
        state_->loop = &loop;
        if (!state_->ended) {
            loop.exec(QEventLoop::DialogExec);
        }
        state_->loop = nullptr;
        if (ownerWindow != nullptr) {
            ownerWindow->setBlocked(false);
        }
        // The owner takes over again, as it did before the dialog came up.
        window->hide();
        if (ownerWidget != nullptr && ownerWidget->isVisible()) {
            ownerWidget->activateWindow();
        }
    }
    const int result = state_->result;
    state_.reset();
    WindowBuilder::attach(*this, nullptr, 0);
    return result;
}

void CDialog::EndDialog(int result) {
    if (state_ == nullptr) {
        return;
    }
    state_->result = result;
    state_->ended = true;
    state_->window->finish(result);
    if (state_->loop != nullptr) {
        state_->loop->quit();
    }
}

CWnd* CDialog::GetDlgItem(int id) const {
    if (state_ == nullptr) {
        return nullptr;
    }
    for (const auto& control : state_->controls) {
        if (control->GetDlgCtrlID() == id) {
            return control.get();
        }
    }
    return nullptr;
}

bool CDialog::UpdateData(bool saveAndValidate) {
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    return !exchange.failed();
}

bool CDialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK() {
    if (UpdateData(true)) {
        EndDialog(IDOK);
    }
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

LRESULT CDialog::DefWindowProc(unsigned message, WPARAM wParam, LPARAM lParam) {
    // The close box, Alt+F4 and Close in the window menu all end up as Cancel.
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) {
        SendMessage(WM_COMMAND, makeCommand(IDCANCEL, BN_CLICKED));
        return 0;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}
