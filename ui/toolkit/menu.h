// CMenu: the window menu of a dialog, a list of entries that the program can extend, and the
// submenus (popup menus) that its entries open.
//
// Choosing an entry, also one in a submenu, sends WM_SYSCOMMAND with the entry's command to
// the dialog. Where and how the menu is shown is the backend's: where the desktop lets no
// program add to a window's own menu, it is the dialog's context menu (right click on the
// dialog's background, the Menu key, or Alt+Space). On Windows a window menu's commands
// keep their low four bits zero: the system uses them.
#pragma once

#include <string>

#include "platform.h"

class CMenu {
  public:
    CMenu() = default;
    // Destroys a menu that CreatePopupMenu made and that no menu took over.
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    // Makes an empty submenu, which this object owns until AppendMenu hands it to a menu.
    // False when a menu stands behind this object already.
    bool CreatePopupMenu();

    // Appends a separator (MF_SEPARATOR) or a text entry (MF_STRING, with MF_GRAYED or
    // MF_DISABLED if it starts disabled, MF_CHECKED if it starts checked) with its command;
    // '&' marks the mnemonic. False for a text entry without text, and while no menu stands
    // behind this object.
    bool AppendMenu(unsigned flags, unsigned command = 0, const char* text = nullptr);
    // Appends an entry (flags with MF_POPUP) that opens popup, a menu from CreatePopupMenu;
    // the menu then owns it, and popup.m_hMenu still reaches it. False, with nothing
    // changed, when popup owns no menu or text is null.
    bool AppendMenu(unsigned flags, CMenu& popup, const char* text);

    // Sets MF_ENABLED, MF_GRAYED or MF_DISABLED on the entry with this command. Returns the
    // entry's previous state, or -1 when no entry has the command.
    int EnableMenuItem(unsigned command, unsigned flags);
    // Sets MF_CHECKED or MF_UNCHECKED on the entry with this command, here or in a submenu.
    // Returns the previous one, or -1 when no entry has the command.
    int CheckMenuItem(unsigned command, unsigned flags);
    // Removes the entry at position (flags MF_BYPOSITION), with the submenu it opens. False
    // when there is none.
    bool DeleteMenu(unsigned position, unsigned flags);

    // The number of entries; -1 while no menu stands behind this object.
    int GetMenuItemCount() const;
    // The entry at position: its command (0 for a separator), or 0xFFFFFFFF when it opens a
    // submenu or there is none.
    unsigned GetMenuItemID(int position) const;
    // The text of the entry at position (flags MF_BYPOSITION); empty when there is none.
    std::string GetMenuString(unsigned position, unsigned flags) const;
    // The flags of the entry at position (flags MF_BYPOSITION): MF_SEPARATOR, MF_POPUP,
    // MF_CHECKED, MF_GRAYED, MF_DISABLED; 0xFFFFFFFF when there is none.
    unsigned GetMenuState(unsigned position, unsigned flags) const;
    // The submenu that the entry at position opens; nullptr when it opens none. The handle
    // belongs to this menu (read it through a CMenu that sets m_hMenu).
    HMENU GetSubMenu(int position) const;

    HMENU m_hMenu = nullptr;  // the backend's menu; it lives as long as its window

  private:
    bool owned_ = false;  // m_hMenu came from CreatePopupMenu and no menu took it
};

struct DialogTemplate;

// Appends the entries a window menu starts with, for the boxes the dialog has.
void appendStandardMenuItems(CMenu& menu, const DialogTemplate& dialogTemplate);
