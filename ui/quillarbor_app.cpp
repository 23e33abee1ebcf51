#include "quillarbor_app.h"

#include <memory>

#include "quillarbor_dlg.h"
#include "toolkit/message_box.h"

// F1 is the layer's standard Help command, left to the layer's default handler.
const MessageMapOf<CQuillarborApp> CQuillarborApp::messageMap{
    nullptr,
    {
        {WM_COMMAND, BN_CLICKED, ID_HELP, &CQuillarborApp::OnHelp},
    }};

bool CQuillarborApp::InitInstance() {
    MessageBoxHost host;
    termdb::setMessageHost(&host);
    auto dialog = std::make_unique<CQuillarborDlg>();
    m_pMainWnd = dialog.get();
    dialog->DoModal();
    m_pMainWnd = nullptr;
    dialog.reset();
    termdb::setMessageHost(nullptr);
    return false;
}

namespace {

unsigned typeFor(termdb::MessageIcon icon) {
    switch (icon) {
        case termdb::MessageIcon::Error:
            return MB_ICONERROR;
        case termdb::MessageIcon::Warning:
            return MB_ICONWARNING;
        case termdb::MessageIcon::Information:
            break;
    }
    return MB_ICONINFORMATION;
}

}  // namespace

void MessageBoxHost::show(const termdb::Message& message) {
    ::MessageBox(message.text, message.title,
                 typeFor(message.icon) | (message.taskModal ? MB_TASKMODAL : 0));
}
