// CDialog: a modal dialog built from a dialog template.
//
// DoModal builds the window and its controls from the template, runs OnInitDialog, centres
// the window (over its owner, else on the screen), shows it and runs a modal loop until
// EndDialog, then destroys the window. The owner is the parent given, else the
// application's main window; it takes no input while the dialog is up, and once the dialog
// is closed it gets WM_ENABLE (wParam 1) posted.
//
// Default behaviour: Enter presses the default button (or the focused push button), Escape
// sends IDCANCEL, the close box SC_CLOSE, which the default processing turns into
// IDCANCEL. IDOK runs OnOK (save the data exchange, and end on success), IDCANCEL runs
// OnCancel (end at once). Tab moves through the WS_TABSTOP controls in template order.
#pragma once

#include <memory>

#include "data_exchange.h"
#include "wnd.h"

struct DialogState;

class CDialog : public CWnd {
  public:
    explicit CDialog(int templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Returns the EndDialog result, or -1 when the template cannot be found.
    LRESULT DoModal();
    void EndDialog(int result);

    CWnd* GetDlgItem(int id) const override;

    // Runs DoDataExchange in one direction. Returns false when a check failed: its message
    // has then been shown and the focus is back on the offending control.
    bool UpdateData(bool saveAndValidate = true);

  protected:
    // Runs the load direction of the data exchange. Returning true lets the toolkit give
    // the focus to the first control; false keeps the focus that the dialog set itself.
    virtual bool OnInitDialog();
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void OnOK();
    virtual void OnCancel();

    const MessageMap* GetMessageMap() const override { return &messageMap; }
    LRESULT DefWindowProc(unsigned message, WPARAM wParam, LPARAM lParam) override;

    static const MessageMapOf<CDialog> messageMap;

  private:
    friend class WindowBuilder;
    friend struct DialogState;

    int templateId_;
    CWnd* parent_;
    std::unique_ptr<DialogState> state_;  // the window and its controls, while they exist
};
