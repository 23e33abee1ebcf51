// CMenu on a real menu: the window's system menu from GetSystemMenu.
#include "menu.h"
#include "wide_text.h"

bool CMenu::AppendMenu(unsigned flags, unsigned command, const char* text) {
    if (m_hMenu == nullptr) {
        return false;
    }
    // Separators come before the null check because they need no text.
    if ((flags & MF_SEPARATOR) != 0) {
        return AppendMenuW(m_hMenu, MF_SEPARATOR, 0, nullptr) != FALSE;
    }
    if (text == nullptr) {
        return false;
    }
    // The temporary wide string lasts until the end of this statement, and AppendMenuW keeps its
    // own copy.
    return AppendMenuW(m_hMenu, flags, command, toWide(text).c_str()) != FALSE;
}

int CMenu::EnableMenuItem(unsigned command, unsigned flags) {
    if (m_hMenu == nullptr) {
        return -1;
    }
    const DWORD previous = ::EnableMenuItem(m_hMenu, command, MF_BYCOMMAND | flags);
    // Windows answers -1 when the menu has no such command.
    return previous == static_cast<DWORD>(-1) ? -1 : static_cast<int>(previous);
}
