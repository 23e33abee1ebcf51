// The pending-message pass.
#pragma once

// Takes every event that is waiting for this thread, input and repaints of any window,
// and delivers it, until none is left; then returns. Dialog keyboard handling (Enter,
// Escape, Tab) is not applied to what arrives during the pass.
void DispatchPendingMessages();
