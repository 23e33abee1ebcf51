// The messages that windows of the layer exchange: the layer's own command identifiers and
// the packing of WM_COMMAND's parameter. The platform's names (WM_*, BN_*, IDOK, ...) come
// from platform.h.
//
// A control reports to its dialog with WM_COMMAND: the low 16 bits of wParam hold the
// control's identifier, the high 16 bits the notification code (makeCommand builds it).
#pragma once

#include "platform.h"

inline constexpr int IDC_STATIC = -1;   // a control that nobody addresses
inline constexpr int ID_HELP = 0xE146;  // the standard Help command (F1)

constexpr WPARAM makeCommand(int id, unsigned code) {
    return (static_cast<WPARAM>(code & 0xFFFF) << 16) | (static_cast<unsigned>(id) & 0xFFFF);
}
constexpr int commandId(WPARAM wParam) {
    return static_cast<int>(wParam & 0xFFFF);
}
constexpr unsigned commandCode(WPARAM wParam) {
    return static_cast<unsigned>(wParam >> 16) & 0xFFFF;
}
