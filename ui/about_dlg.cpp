/*
 * Builds the About box from its resource, leaving messages to CDialog.
 */
#include "about_dlg.h"

#include "resource_ids.h"

const MessageMapOf<CAboutDlg> CAboutDlg::messageMap{&CDialog::messageMap, {}};

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
