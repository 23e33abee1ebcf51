/*
 * Runs a dialog's modal life: DoModal builds the window and controls into state_, lets
 * OnInitDialog load them, waits in the backend's modal run and tears everything down again. A
 * non-null state_ means that the window exists, so EndDialog and GetDlgItem check it first.
 * EndDialog leaves the result and the ended flag there for DoModal to read. Runs in progress also
 * go on a stack shared by all dialogs, which GetLastActivePopup searches.
 */
#include "dialog.h"

#include <vector>

#include "backend.h"
#include "resources.h"
#include "win_app.h"
#include "window_builder.h"

// The entries name virtual methods, so a derived dialog's override of OnOK or OnCancel runs
// without a map entry of its own.
const MessageMapOf<CDialog> CDialog::messageMap{
    nullptr,
    {
        {WM_COMMAND, BN_CLICKED, IDOK, &CDialog::OnOK},
        {WM_COMMAND, BN_CLICKED, IDCANCEL, &CDialog::OnCancel},
    }};

namespace {

// The dialogs in their modal runs, innermost last, each with the window it belongs to.
struct ModalRun {
    CDialog* dialog;
    CWnd* owner;
};
std::vector<ModalRun>& modalRuns() {
    static std::vector<ModalRun> runs;
    return runs;
}

}  // namespace

CWnd* CWnd::GetLastActivePopup() {
    // Follows the chain of owners: a dialog opened from a dialog that this window owns is
    // this window's popup too.
    CWnd* popup = this;
    // One pass is enough because an owner's run is pushed before those it owns: with A opened from
    // the main window and B from A, popup goes to A, then to B.
    for (const ModalRun& run : modalRuns()) {
        if (run.owner == popup) {
            popup = run.dialog;
        }
    }
    return popup;
}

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
    if (owner == nullptr && GetApp() != nullptr) {
        owner = GetApp()->m_pMainWnd;
    }
    // A dialog that is itself the main window must not become its own owner.
    HWND ownerWindow = owner != nullptr && owner != this ? owner->GetSafeHwnd() : nullptr;

    state_ = WindowBuilder::build(*this, *dialogTemplate, ownerWindow);
    if (OnInitDialog()) {
        backend::focusFirstTabStop(state_->window);
    }
    // OnInitDialog may already have called EndDialog; the modal run is then skipped and that
    // result returned.
    if (!state_->ended) {
        modalRuns().push_back({this, ownerWindow != nullptr ? owner : nullptr});
        backend::runModal(state_->window, ownerWindow, state_->ended);
        modalRuns().pop_back();
        if (ownerWindow != nullptr) {
            owner->PostMessage(WM_ENABLE, 1);
        }
    }
    // Copied out first, since the result lives in the state destroyed next.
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
    backend::endModal(state_->window);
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
