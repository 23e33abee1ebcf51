#include "data_exchange.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <string>

#include "controls.h"
#include "dialog.h"
#include "qt_access.h"
#include "text_codec.h"

namespace {

// The toolkit's own warning, which blocks the dialog that it concerns until it is closed.
void warnAbout(CDialog* dialog, const QString& text) {
    QWidget* owner = dialog != nullptr ? widgetOf(*dialog) : nullptr;
    QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), text,
                    QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(owner != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    box.exec();
    if (owner != nullptr) {
        owner->activateWindow();
    }
}

}  // namespace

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
        warnAbout(pDX->m_pDlgWnd,
                  QStringLiteral("Enter no more than %1 characters.").arg(maxChars));
        pDX->Fail();
    }
}
