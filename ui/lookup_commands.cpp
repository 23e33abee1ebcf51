// The main dialog's look-ups from outside the window: the word of the start itself and the
// words that later starts hand over (toolkit/handover.h). Each goes into the word field as a
// paste over its whole text would, through the field's filter and limit, and is then
// searched for as Enter does it, history entry and all. A word that comes while a modal box
// is up is kept, the last one only, until the box closes; one that comes while a search
// paints its "Working......" line waits for that search to finish, which would otherwise
// overwrite its lists.
#include "cp1252.h"
#include "quillarbor_dlg.h"
#include "resource_ids.h"
#include "toolkit/controls.h"
#include "toolkit/handover.h"

void CQuillarborDlg::startLookUps() {
    // The start's own word is searched for before the window shows, so that it comes up
    // with the lists filled.
    if (!startText.empty()) {
        pendingText = std::move(startText);
        startText.clear();
        lookUpPending = true;
        lookUpPendingText();
    }
    ListenForHandOvers(*this, WM_HANDED_OVER);
}

void CQuillarborDlg::OnHandedOver() {
    std::string text;
    if (!TakeHandedOverText(text)) {
        return;
    }
    pendingText = std::move(text);
    lookUpPending = true;
    lookUpPendingText();
    ReportHandOverDone();
}

void CQuillarborDlg::OnEnable(unsigned enabled, LPARAM) {
    if (enabled != 0) {
        lookUpPendingText();
    }
}

void CQuillarborDlg::lookUpPendingText() {
    if (!lookUpPending || !IsWindowEnabled() || pumping > 0) {
        return;
    }
    lookUpPending = false;
    // The field leaves out what Windows-1252 cannot hold, as it does for a character typed.
    GetDlgItemAs<CComboBox>(IDC_WORD)->PasteIntoField(
        cp1252::utf8ToCp1252LeavingOut(pendingText).c_str());
    pendingText.clear();
    SendMessage(WM_COMMAND, makeCommand(IDC_FIND_ROOTS, BN_CLICKED));
}
