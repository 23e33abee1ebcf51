// The pending-message pass: a PeekMessage loop without IsDialogMessage.
#include "pending_messages.h"

#include "platform.h"

namespace {

// A bound on one pass, in case a window keeps asking to be repainted.
constexpr int MAX_MESSAGES = 10000;

}  // namespace

void DispatchPendingMessages() {
    MSG msg;
    for (int n = 0; n < MAX_MESSAGES && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++n) {
        if (msg.message == WM_QUIT) {
            // Left for the loop that owns the program's end.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}
