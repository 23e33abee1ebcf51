// The About box: the icon, the version, and who made the program and its data. All its
// behaviour is the toolkit dialog's: OK, Enter, Escape and the close box end it.
#pragma once

#include <string>

#include "toolkit/dialog.h"

class CAboutDlg : public CDialog {
  public:
    // thesaurusName: the open thesaurus's display name (Windows-1252) for the "Word data:"
    // line; empty for the thesaurus that comes with the program, which the template names.
    explicit CAboutDlg(std::string thesaurusName = {});
    ~CAboutDlg() override = default;

  protected:
    const MessageMap* GetMessageMap() const override { return &messageMap; }
    bool OnInitDialog() override;

    static const MessageMapOf<CAboutDlg> messageMap;

  private:
    std::string thesaurusName_;
};
