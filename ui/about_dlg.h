// The About box: the icon, the version, and who made the program and its data. All its
// behaviour is the toolkit dialog's: OK, Enter, Escape and the close box end it.
#pragma once

#include "toolkit/dialog.h"

class CAboutDlg : public CDialog {
  public:
    CAboutDlg();
    ~CAboutDlg() override = default;

  protected:
    const MessageMap* GetMessageMap() const override { return &messageMap; }

    static const MessageMapOf<CAboutDlg> messageMap;
};
