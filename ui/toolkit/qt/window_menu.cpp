/*
 * Adds entries to the list behind a menu handle and switches their grayed and disabled flags.
 */
#include "window_menu.h"

#include "menu.h"

bool CMenu::AppendMenu(unsigned flags, unsigned command, const char* text) {
    if (m_hMenu == nullptr) {
        return false;
    }
    if ((flags & MF_SEPARATOR) != 0) {
        m_hMenu->items.push_back({MF_SEPARATOR, 0, ""});
        return true;
    }
    if (text == nullptr) {
        return false;
    }
    m_hMenu->items.push_back({flags, command, text});
    return true;
}

int CMenu::EnableMenuItem(unsigned command, unsigned flags) {
    if (m_hMenu == nullptr) {
        return -1;
    }
    for (MenuHandle::Item& item : m_hMenu->items) {
        // Separators are stored with command 0, so they are skipped lest a search for command 0
        // find one.
        if ((item.flags & MF_SEPARATOR) == 0 && item.command == command) {
            // Only these two bits are reported and replaced: a grayed item given flags 0 returns
            // MF_GRAYED and ends up enabled.
            const int previous = static_cast<int>(item.flags & (MF_GRAYED | MF_DISABLED));
            item.flags =
                (item.flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
            return previous;
        }
    }
    return -1;
}
