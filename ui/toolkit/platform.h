// The platform's names: handle and parameter types, messages, notification codes, styles,
// flags and system metrics, with the values the Windows API documents for them.
//
// On Windows they come from <windows.h> itself; everywhere else this header defines the same
// names with the same values, so that dialogs and templates read alike on every backend.
// Handles (HWND, HICON, HMENU) are opaque pointers; only a backend looks behind them.
//
// <windows.h> turns some of its function names into macros that pick the A or W variant.
// The layer's classes have members of those names (CWnd::SendMessage, CMenu::AppendMenu,
// ...), so the macros are undefined again right after the include: a member then has one
// spelling in every file, whichever headers a file includes and in whatever order, and a
// backend calls the API's own functions by their explicit names (SendMessageA, ...).
#pragma once

#ifdef _WIN32

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#undef AppendMenu
#undef DefWindowProc
#undef DispatchMessage
#undef GetMenuString
#undef GetMessage
#undef GetProfileString
#undef GetWindowText
#undef LoadIcon
#undef LoadString
#undef MessageBox
#undef PostMessage
#undef SendMessage
#undef SetWindowText
#undef WriteProfileString

#else  // every other platform: the same names, defined here

#include <cstdint>

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using UINT = unsigned int;

struct WindowHandle;  // each defined by the backend
struct IconHandle;
struct MenuHandle;
using HWND = WindowHandle*;
using HICON = IconHandle*;
using HMENU = MenuHandle*;

// Messages
inline constexpr UINT WM_ENABLE = 0x000A;  // wParam: 1 once the window takes input again
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_ICONERASEBKGND = 0x0027;  // wParam: the device context to erase
inline constexpr UINT WM_QUERYDRAGICON = 0x0037;   // result: the HICON to drag
inline constexpr UINT WM_SETICON = 0x0080;         // wParam: ICON_BIG/SMALL, lParam: HICON
inline constexpr UINT BM_CLICK = 0x00F5;           // to a button: click it as a person would
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;  // wParam: the system command
inline constexpr UINT WM_USER = 0x0400;
inline constexpr UINT WM_APP = 0x8000;

// Notification codes of WM_COMMAND
inline constexpr UINT BN_CLICKED = 0;
inline constexpr UINT LBN_SELCHANGE = 1;
inline constexpr UINT LBN_DBLCLK = 2;

// Dialog command identifiers
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// System commands (WM_SYSCOMMAND); the low four bits are the platform's own.
inline constexpr UINT SC_MINIMIZE = 0xF020;
inline constexpr UINT SC_MAXIMIZE = 0xF030;
inline constexpr UINT SC_CLOSE = 0xF060;
inline constexpr UINT SC_RESTORE = 0xF120;

// WM_SETICON
inline constexpr WPARAM ICON_SMALL = 0;
inline constexpr WPARAM ICON_BIG = 1;

// System metrics
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int SM_CXSMICON = 49;
inline constexpr int SM_CYSMICON = 50;

// The standard sizes (SM_CXICON and friends); 0 for an index the backend does not know.
int GetSystemMetrics(int index);

// Window styles. WS_MINIMIZEBOX and WS_MAXIMIZEBOX share their bits with WS_GROUP and
// WS_TABSTOP: the first pair means something on a dialog, the second on a control.
inline constexpr unsigned WS_POPUP = 0x80000000;
inline constexpr unsigned WS_CHILD = 0x40000000;
inline constexpr unsigned WS_VISIBLE = 0x10000000;
inline constexpr unsigned WS_DISABLED = 0x08000000;
inline constexpr unsigned WS_CAPTION = 0x00C00000;
inline constexpr unsigned WS_BORDER = 0x00800000;
inline constexpr unsigned WS_VSCROLL = 0x00200000;
inline constexpr unsigned WS_HSCROLL = 0x00100000;
inline constexpr unsigned WS_SYSMENU = 0x00080000;
inline constexpr unsigned WS_THICKFRAME = 0x00040000;
inline constexpr unsigned WS_GROUP = 0x00020000;
inline constexpr unsigned WS_TABSTOP = 0x00010000;
inline constexpr unsigned WS_MINIMIZEBOX = 0x00020000;
inline constexpr unsigned WS_MAXIMIZEBOX = 0x00010000;
inline constexpr unsigned WS_EX_APPWINDOW = 0x00040000;

// Dialog styles
inline constexpr unsigned DS_3DLOOK = 0x0004;
inline constexpr unsigned DS_FIXEDSYS = 0x0008;
inline constexpr unsigned DS_SETFONT = 0x0040;
inline constexpr unsigned DS_MODALFRAME = 0x0080;

// Button styles
inline constexpr unsigned BS_PUSHBUTTON = 0x0000;
inline constexpr unsigned BS_DEFPUSHBUTTON = 0x0001;

// Static styles
inline constexpr unsigned SS_LEFT = 0x0000;
inline constexpr unsigned SS_CENTER = 0x0001;
inline constexpr unsigned SS_ICON = 0x0003;
inline constexpr unsigned SS_TYPEMASK = 0x001F;
inline constexpr unsigned SS_NOPREFIX = 0x0080;

// List box styles and results
inline constexpr unsigned LBS_NOTIFY = 0x0001;
inline constexpr unsigned LBS_NOINTEGRALHEIGHT = 0x0100;
inline constexpr int LB_ERR = -1;

// Combo box styles and results
inline constexpr unsigned CBS_DROPDOWN = 0x0002;
inline constexpr unsigned CBS_AUTOHSCROLL = 0x0040;
inline constexpr unsigned CBS_LOWERCASE = 0x4000;
inline constexpr int CB_ERR = -1;
inline constexpr int CB_ERRSPACE = -2;

// Menu flags
inline constexpr unsigned MF_STRING = 0x0000;
inline constexpr unsigned MF_ENABLED = 0x0000;
inline constexpr unsigned MF_BYCOMMAND = 0x0000;
inline constexpr unsigned MF_GRAYED = 0x0001;
inline constexpr unsigned MF_DISABLED = 0x0002;
inline constexpr unsigned MF_UNCHECKED = 0x0000;
inline constexpr unsigned MF_CHECKED = 0x0008;
inline constexpr unsigned MF_POPUP = 0x0010;
inline constexpr unsigned MF_BYPOSITION = 0x0400;
inline constexpr unsigned MF_SEPARATOR = 0x0800;

// Message box types
inline constexpr unsigned MB_OK = 0x00000000;
inline constexpr unsigned MB_ICONERROR = 0x00000010;
inline constexpr unsigned MB_ICONWARNING = 0x00000030;
inline constexpr unsigned MB_ICONINFORMATION = 0x00000040;
inline constexpr unsigned MB_TASKMODAL = 0x00002000;

#endif

// Not the platform's own, so on every platform: a backend sends it as a WM_COMMAND
// notification when the copy key (Ctrl+C) is pressed in a list box that notifies, so that
// the dialog can copy its selected entry. Above the range of the list box's own codes.
inline constexpr UINT LBN_COPYKEY = 0x0100;
