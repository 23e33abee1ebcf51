// The running window's side of the Windows hand-over (handover.h), for the dialog procedure.
#pragma once

#include "platform.h"

// Takes a WM_COPYDATA that window received: true, with the answer for DWLP_MSGRESULT in
// *answer, when it is a hand-over that window listens for and its text is well formed.
bool receiveHandOver(HWND window, LPARAM copyData, LRESULT* answer);
