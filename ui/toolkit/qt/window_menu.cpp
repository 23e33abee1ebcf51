/*
 * Keeps each menu as a tree of plain entries and puts CMenu's calls on top of it. A CMenu owns the
 * tree it created until that tree is appended to another menu; from then on the parent's entry
 * frees it. Entries are found by command, searching down through submenus, or by position within
 * one menu. CreatePopupMenu or another source of the handle has to come first: without a menu, the
 * calls report failure or an empty result.
 */
#include "window_menu.h"

#include "menu.h"

namespace {

constexpr unsigned NO_ENTRY = 0xFFFFFFFF;
constexpr unsigned STATE_BITS = MF_GRAYED | MF_DISABLED;

// Searches depth first, so the earliest match in menu order wins. An entry that opens a submenu is
// never matched itself, and separators are skipped because they are stored with command 0, which a
// search for 0 would otherwise hit.
MenuHandle::Item* entryFor(MenuHandle& menu, unsigned command) {
    for (MenuHandle::Item& item : menu.items) {
        if (item.popup != nullptr) {
            if (MenuHandle::Item* inner = entryFor(*item.popup, command)) {
                return inner;
            }
        } else if ((item.flags & MF_SEPARATOR) == 0 && item.command == command) {
            return &item;
        }
    }
    return nullptr;
}

const MenuHandle::Item* entryAt(HMENU menu, unsigned position) {
    if (menu == nullptr || position >= menu->items.size()) {
        return nullptr;
    }
    return &menu->items[position];
}

}  // namespace

CMenu::~CMenu() {
    if (owned_) {
        delete m_hMenu;
    }
}

bool CMenu::CreatePopupMenu() {
    if (m_hMenu != nullptr) {
        return false;
    }
    m_hMenu = new MenuHandle;
    owned_ = true;
    return true;
}

bool CMenu::AppendMenu(unsigned flags, unsigned command, const char* text) {
    if (m_hMenu == nullptr) {
        return false;
    }
    if ((flags & MF_SEPARATOR) != 0) {
        m_hMenu->items.push_back({MF_SEPARATOR, 0, "", nullptr});
        return true;
    }
    if (text == nullptr || (flags & MF_POPUP) != 0) {
        return false;
    }
    m_hMenu->items.push_back({flags, command, text, nullptr});
    return true;
}

bool CMenu::AppendMenu(unsigned flags, CMenu& popup, const char* text) {
    // A menu appended to itself would be owned by one of its own entries.
    if (m_hMenu == nullptr || !popup.owned_ || text == nullptr || popup.m_hMenu == m_hMenu) {
        return false;
    }
    m_hMenu->items.push_back(
        {(flags & STATE_BITS) | MF_POPUP, 0, text, std::unique_ptr<MenuHandle>(popup.m_hMenu)});
    // The new entry's unique_ptr frees the submenu now; with the flag left set, popup's destructor
    // would free it a second time.
    popup.owned_ = false;
    return true;
}

int CMenu::EnableMenuItem(unsigned command, unsigned flags) {
    MenuHandle::Item* item = m_hMenu != nullptr ? entryFor(*m_hMenu, command) : nullptr;
    if (item == nullptr) {
        return -1;
    }
    const int previous = static_cast<int>(item->flags & STATE_BITS);
    // Only the state bits change: an entry with MF_GRAYED and MF_CHECKED, given flags 0, returns
    // MF_GRAYED and keeps MF_CHECKED.
    item->flags = (item->flags & ~STATE_BITS) | (flags & STATE_BITS);
    return previous;
}

int CMenu::CheckMenuItem(unsigned command, unsigned flags) {
    MenuHandle::Item* item = m_hMenu != nullptr ? entryFor(*m_hMenu, command) : nullptr;
    if (item == nullptr) {
        return -1;
    }
    const int previous = static_cast<int>(item->flags & MF_CHECKED);
    item->flags = (item->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return previous;
}

bool CMenu::DeleteMenu(unsigned position, unsigned flags) {
    if ((flags & MF_BYPOSITION) == 0 || entryAt(m_hMenu, position) == nullptr) {
        return false;
    }
    // Erasing an entry that opens a submenu frees that submenu too, so a handle got for it from
    // GetSubMenu must not be used afterwards.
    m_hMenu->items.erase(m_hMenu->items.begin() + position);
    return true;
}

int CMenu::GetMenuItemCount() const {
    return m_hMenu != nullptr ? static_cast<int>(m_hMenu->items.size()) : -1;
}

// A submenu's entry answers NO_ENTRY, just as a position out of range does; a separator answers 0.
unsigned CMenu::GetMenuItemID(int position) const {
    const MenuHandle::Item* item =
        position >= 0 ? entryAt(m_hMenu, static_cast<unsigned>(position)) : nullptr;
    return item != nullptr && item->popup == nullptr ? item->command : NO_ENTRY;
}

std::string CMenu::GetMenuString(unsigned position, unsigned flags) const {
    const MenuHandle::Item* item =
        (flags & MF_BYPOSITION) != 0 ? entryAt(m_hMenu, position) : nullptr;
    return item != nullptr ? item->text : std::string();
}

unsigned CMenu::GetMenuState(unsigned position, unsigned flags) const {
    const MenuHandle::Item* item =
        (flags & MF_BYPOSITION) != 0 ? entryAt(m_hMenu, position) : nullptr;
    return item != nullptr ? item->flags : NO_ENTRY;
}

HMENU CMenu::GetSubMenu(int position) const {
    const MenuHandle::Item* item =
        position >= 0 ? entryAt(m_hMenu, static_cast<unsigned>(position)) : nullptr;
    return item != nullptr ? item->popup.get() : nullptr;
}
