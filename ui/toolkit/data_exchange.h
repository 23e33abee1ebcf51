// Data exchange between a dialog's controls and its fields (CDialog::DoDataExchange).
//
// Load direction: the fields' values go into the controls. Save direction: the controls'
// texts go into the fields and are checked; the first failed check shows its message,
// puts the focus back on its control and skips the rest.
#pragma once

#include <string>

class CWnd;

class CDataExchange {
  public:
    CDataExchange(CWnd* dialog, bool saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

    const bool m_bSaveAndValidate;
    CWnd* const m_pDlgWnd;  // the dialog whose controls are exchanged

    // Makes control id the one that later checks refer to; nullptr if there is none.
    CWnd* PrepareCtrl(int id);
    // Marks the exchange failed and gives the prepared control the focus, text selected.
    void Fail();
    bool failed() const { return failed_; }
    CWnd* preparedControl() const { return lastControl_; }

  private:
    CWnd* lastControl_ = nullptr;
    bool failed_ = false;
};

// The text of combo box id and value.
void DDX_CBString(CDataExchange* pDX, int id, std::string& value);

// Load: limits typing and pasting into the prepared control to maxChars. Save: fails with
// the warning "Enter no more than <maxChars> characters." when value is longer.
void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int maxChars);
