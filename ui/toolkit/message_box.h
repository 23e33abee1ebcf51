// Message boxes: a text, a title, an icon and one OK button, with no owner window.
//
// Without MB_TASKMODAL the program's other windows stay usable while the box is up; with
// it they take no input. Either way the call returns only when the box has been closed.
// CWnd::MessageBox shows one owned by a window instead. Both go through the application's
// CWinApp::DoMessageBox when there is an application.
#pragma once

#include "platform.h"

// Shows the box and returns IDOK once it is closed. Texts are 8-bit.
int MessageBox(const char* text, const char* title, unsigned type);
