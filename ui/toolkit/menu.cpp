/*
 * Builds a dialog's window menu from the style bits of its template.
 */
#include "menu.h"

#include "dialog_template.h"

void appendStandardMenuItems(CMenu& menu, const DialogTemplate& t) {
    // Without a minimize box only Close is added, even when the template has WS_MAXIMIZEBOX.
    if ((t.style & WS_MINIMIZEBOX) != 0) {
        menu.AppendMenu(MF_STRING | MF_GRAYED, SC_RESTORE, "&Restore");
        menu.AppendMenu(MF_STRING, SC_MINIMIZE, "Mi&nimize");
        menu.AppendMenu((t.style & WS_MAXIMIZEBOX) != 0 ? MF_STRING : MF_STRING | MF_GRAYED,
                        SC_MAXIMIZE, "Ma&ximize");
        menu.AppendMenu(MF_SEPARATOR);
    }
    menu.AppendMenu(MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
}
