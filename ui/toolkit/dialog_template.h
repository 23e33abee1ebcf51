// Dialog templates: a dialog's caption, size, font and styles and its controls, as data.
//
// Positions and sizes are in dialog units of the template's font: a horizontal unit is a
// quarter of the font's average character width, a vertical unit an eighth of its height.
// The controls' order is the tab order. The styles are the platform's (platform.h).
#pragma once

#include <span>

#include "platform.h"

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
