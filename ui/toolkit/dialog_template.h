// Dialog templates: a dialog's caption, size, font and styles and its controls, as data.
//
// Positions and sizes are in dialog units of the template's font: a horizontal unit is a
// quarter of the font's average character width, a vertical unit an eighth of its height.
// The controls' order is the tab order.
#pragma once

#include <span>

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

// List box styles
inline constexpr unsigned LBS_NOTIFY = 0x0001;
inline constexpr unsigned LBS_NOINTEGRALHEIGHT = 0x0100;

// Combo box styles
inline constexpr unsigned CBS_DROPDOWN = 0x0002;
inline constexpr unsigned CBS_AUTOHSCROLL = 0x0040;
inline constexpr unsigned CBS_LOWERCASE = 0x4000;

enum class ControlClass { Button, Static, ListBox, ComboBox };

struct ControlTemplate {
    ControlClass kind;
    int id;
    const char* caption;  // 8-bit text; nullptr for none
    int iconId;           // SS_ICON: the icon resource shown; 0 otherwise
    int x, y, cx, cy;     // dialog units
    unsigned style;       // WS_CHILD and WS_VISIBLE are implied
};

struct DialogTemplate {
    int id;
    const char* caption;
    int cx, cy;  // client size in dialog units; the dialog is centred, so no position
    const char* fontName;
    int pointSize;
    int weight;  // 400 normal, 700 bold, 0 the default
    bool italic;
    int charset;
    unsigned style;
    unsigned exStyle;
    std::span<const ControlTemplate> controls;
};
