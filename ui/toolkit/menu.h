// CMenu: the window menu of a dialog, a list of entries that the program can extend.
//
// Choosing an entry sends WM_SYSCOMMAND with the entry's command to the dialog. Where and how
// the menu is shown is the backend's: where the desktop lets no program add to a window's
// own menu, it is the dialog's context menu (right click on the dialog's background, the
// Menu key, or Alt+Space).
#pragma once

#include "platform.h"

class CMenu {
  public:
    // Appends a separator (MF_SEPARATOR) or a text entry (MF_STRING, with MF_GRAYED or
    // MF_DISABLED if it starts disabled) with its command; '&' marks the mnemonic. False
    // for a text entry without text, and while no menu stands behind this object.
    bool AppendMenu(unsigned flags, unsigned command = 0, const char* text = nullptr);
    // Sets MF_ENABLED, MF_GRAYED or MF_DISABLED on the entry with this command. Returns the
    // entry's previous state, or -1 when no entry has the command.
    int EnableMenuItem(unsigned command, unsigned flags);

    HMENU m_hMenu = nullptr;  // the backend's menu; it lives as long as its window
};

struct DialogTemplate;

// Appends the entries a window menu starts with, for the boxes the dialog has.
void appendStandardMenuItems(CMenu& menu, const DialogTemplate& dialogTemplate);
