/*
 * Moves text between a dialog's combo boxes and its fields, with one CDataExchange carrying the
 * direction, the last prepared control and the failure from step to step. DDX_CBString has to run
 * just before the DDV_MaxChars for the same value, because the check acts on whichever control was
 * prepared last. After a failure both return at once.
 */
#include "data_exchange.h"

#include <string>

#include "controls.h"

CWnd* CDataExchange::PrepareCtrl(int id) {
    lastControl_ = m_pDlgWnd != nullptr ? m_pDlgWnd->GetDlgItem(id) : nullptr;
    return lastControl_;
}

void CDataExchange::Fail() {
    failed_ = true;
    if (lastControl_ == nullptr) {
        return;
    }
    lastControl_->SetFocus();
    if (auto* combo = dynamic_cast<CComboBox*>(lastControl_)) {
        combo->SetEditSel(0, -1);
    }
}

void DDX_CBString(CDataExchange* pDX, int id, std::string& value) {
    if (pDX->failed()) {
        return;
    }
    auto* combo = dynamic_cast<CComboBox*>(pDX->PrepareCtrl(id));
    if (combo == nullptr) {
        return;
    }
    if (pDX->m_bSaveAndValidate) {
        value = combo->GetWindowText();
    } else {
        combo->SetWindowText(value.c_str());
    }
}

void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int maxChars) {
    if (pDX->failed()) {
        return;
    }
    if (!pDX->m_bSaveAndValidate) {
        if (auto* combo = dynamic_cast<CComboBox*>(pDX->preparedControl())) {
            combo->LimitText(maxChars);
        }
        return;
    }
    if (value.size() > static_cast<std::size_t>(maxChars)) {
        // The layer's own warning, owned by the dialog that it concerns.
        const std::string warning =
            "Enter no more than " + std::to_string(maxChars) + " characters.";
        if (pDX->m_pDlgWnd != nullptr) {
            pDX->m_pDlgWnd->MessageBox(warning.c_str(), nullptr, MB_OK | MB_ICONWARNING);
        }
        // Comes after the message box, which hands the focus back to its owner on closing; Fail
        // then moves it to the control.
        pDX->Fail();
    }
}
