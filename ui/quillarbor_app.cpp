#include "quillarbor_app.h"

#include <memory>

#include "quillarbor_dlg.h"

// F1 is the toolkit's standard Help command, left to the toolkit's default handler.
const MessageMapOf<CQuillarborApp> CQuillarborApp::messageMap{
    nullptr,
    {
        {WM_COMMAND, BN_CLICKED, ID_HELP, &CQuillarborApp::OnHelp},
    }};

CQuillarborApp theApp;

bool CQuillarborApp::InitInstance() {
    auto dialog = std::make_unique<CQuillarborDlg>();
    m_pMainWnd = dialog.get();
    dialog->DoModal();
    m_pMainWnd = nullptr;
    dialog.reset();
    return false;
}
