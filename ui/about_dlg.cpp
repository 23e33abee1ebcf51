/*
 * Names the open thesaurus in the About box when one was passed in, and leaves the rest to the
 * toolkit dialog through the chained message map.
 */
#include "about_dlg.h"

#include <utility>

#include "resource_ids.h"

const MessageMapOf<CAboutDlg> CAboutDlg::messageMap{&CDialog::messageMap, {}};

CAboutDlg::CAboutDlg(std::string thesaurusName)
    : CDialog(IDD_ABOUTBOX), thesaurusName_(std::move(thesaurusName)) {}

bool CAboutDlg::OnInitDialog() {
    const bool focusFirst = CDialog::OnInitDialog();
    if (!thesaurusName_.empty()) {
        if (CWnd* wordData = GetDlgItem(IDC_WORD_DATA)) {
            wordData->SetWindowText(("Word data: " + thesaurusName_).c_str());
        }
    }
    // Nothing here moves the focus, so the base class's answer stands.
    return focusFirst;
}
