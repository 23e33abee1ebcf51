// The messages that windows of the toolkit exchange, with the notification codes and the
// command identifiers that travel in them.
//
// A control reports to its dialog with WM_COMMAND: the low 16 bits of wParam hold the
// control's identifier, the high 16 bits the notification code (makeCommand builds it).
#pragma once

#include <cstdint>

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

inline constexpr unsigned WM_PAINT = 0x000F;
inline constexpr unsigned WM_ICONERASEBKGND = 0x0027;  // wParam: the CDC* to erase
inline constexpr unsigned WM_QUERYDRAGICON = 0x0037;   // result: the HICON to drag
inline constexpr unsigned WM_SETICON = 0x0080;         // wParam: ICON_BIG/SMALL, lParam: HICON
inline constexpr unsigned WM_COMMAND = 0x0111;
inline constexpr unsigned WM_SYSCOMMAND = 0x0112;  // wParam: the system command

// Notification codes of WM_COMMAND
inline constexpr unsigned BN_CLICKED = 0;
inline constexpr unsigned LBN_SELCHANGE = 1;
inline constexpr unsigned LBN_DBLCLK = 2;

// Command identifiers
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDC_STATIC = -1;  // a control that nobody addresses
inline constexpr int ID_HELP = 0xE146;

// System commands (WM_SYSCOMMAND); the low four bits are the platform's own.
inline constexpr unsigned SC_MINIMIZE = 0xF020;
inline constexpr unsigned SC_MAXIMIZE = 0xF030;
inline constexpr unsigned SC_CLOSE = 0xF060;
inline constexpr unsigned SC_RESTORE = 0xF120;

// WM_SETICON
inline constexpr WPARAM ICON_SMALL = 0;
inline constexpr WPARAM ICON_BIG = 1;

constexpr WPARAM makeCommand(int id, unsigned code) {
    return (static_cast<WPARAM>(code & 0xFFFF) << 16) | (static_cast<unsigned>(id) & 0xFFFF);
}
constexpr int commandId(WPARAM wParam) {
    return static_cast<int>(wParam & 0xFFFF);
}
constexpr unsigned commandCode(WPARAM wParam) {
    return static_cast<unsigned>(wParam >> 16) & 0xFFFF;
}
