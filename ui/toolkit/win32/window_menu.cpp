// CMenu on a real menu: the window's system menu from GetSystemMenu, and the popup menus
// appended to it, which it destroys with itself.
#include <vector>

#include "menu.h"
#include "wide_text.h"

namespace {

// The value that GetMenuItemID and GetMenuState of Windows return for a missing entry, given here
// for a missing menu too, so callers test for one value.
constexpr unsigned NO_ENTRY = 0xFFFFFFFF;

}  // namespace

// DestroyMenu takes the submenus with it, so only a popup that was created here and not yet
// appended elsewhere is destroyed.
CMenu::~CMenu() {
    if (owned_) {
        DestroyMenu(m_hMenu);
    }
}

// Refused when a menu is already held, since its handle would be overwritten.
bool CMenu::CreatePopupMenu() {
    if (m_hMenu != nullptr) {
        return false;
    }
    m_hMenu = ::CreatePopupMenu();
    owned_ = m_hMenu != nullptr;
    return owned_;
}

bool CMenu::AppendMenu(unsigned flags, unsigned command, const char* text) {
    if (m_hMenu == nullptr) {
        return false;
    }
    if ((flags & MF_SEPARATOR) != 0) {
        return AppendMenuW(m_hMenu, MF_SEPARATOR, 0, nullptr) != FALSE;
    }
    // With MF_POPUP Windows would read command as a menu handle; submenus go through the other
    // overload.
    if (text == nullptr || (flags & MF_POPUP) != 0) {
        return false;
    }
    return AppendMenuW(m_hMenu, flags, command, toWide(text).c_str()) != FALSE;
}

// Takes only a popup that still owns its menu, so the same one cannot be appended twice, nor a
// menu to itself.
bool CMenu::AppendMenu(unsigned flags, CMenu& popup, const char* text) {
    if (m_hMenu == nullptr || !popup.owned_ || text == nullptr || popup.m_hMenu == m_hMenu) {
        return false;
    }
    const UINT itemFlags = (flags & (MF_GRAYED | MF_DISABLED)) | MF_POPUP | MF_STRING;
    if (AppendMenuW(m_hMenu, itemFlags, reinterpret_cast<UINT_PTR>(popup.m_hMenu),
                    toWide(text).c_str()) == FALSE) {
        return false;
    }
    // Given up only after the append succeeded: from here the parent destroys the menu, while
    // after a failure popup still does. popup keeps its handle and can still be filled.
    popup.owned_ = false;
    return true;
}

int CMenu::EnableMenuItem(unsigned command, unsigned flags) {
    if (m_hMenu == nullptr) {
        return -1;
    }
    const DWORD previous = ::EnableMenuItem(m_hMenu, command, MF_BYCOMMAND | flags);
    return previous == static_cast<DWORD>(-1) ? -1 : static_cast<int>(previous);
}

// Returns the earlier state, or -1 for a missing menu or entry. The mask lets only the check bit
// through, so a stray MF_BYPOSITION cannot turn command into a position.
int CMenu::CheckMenuItem(unsigned command, unsigned flags) {
    if (m_hMenu == nullptr) {
        return -1;
    }
    // MF_BYCOMMAND looks into the submenus too.
    const DWORD previous = ::CheckMenuItem(m_hMenu, command, MF_BYCOMMAND | (flags & MF_CHECKED));
    return previous == static_cast<DWORD>(-1) ? -1 : static_cast<int>(previous);
}

// Windows also destroys the submenu that a deleted entry opens, so a CMenu appended there must not
// be used afterwards.
bool CMenu::DeleteMenu(unsigned position, unsigned flags) {
    if (m_hMenu == nullptr || (flags & MF_BYPOSITION) == 0) {
        return false;
    }
    return ::DeleteMenu(m_hMenu, position, MF_BYPOSITION) != FALSE;
}

int CMenu::GetMenuItemCount() const {
    return m_hMenu != nullptr ? ::GetMenuItemCount(m_hMenu) : -1;
}

unsigned CMenu::GetMenuItemID(int position) const {
    return m_hMenu != nullptr ? ::GetMenuItemID(m_hMenu, position) : NO_ENTRY;
}

std::string CMenu::GetMenuString(unsigned position, unsigned flags) const {
    if (m_hMenu == nullptr || (flags & MF_BYPOSITION) == 0) {
        return {};
    }
    const int length = ::GetMenuStringW(m_hMenu, position, nullptr, 0, MF_BYPOSITION);
    if (length <= 0) {
        return {};
    }
    // length leaves out the NUL that the second call writes: "Open" gives 4 and needs 5 units.
    std::vector<wchar_t> text(static_cast<std::size_t>(length) + 1);
    ::GetMenuStringW(m_hMenu, position, text.data(), length + 1, MF_BYPOSITION);
    return toCp1252(std::wstring_view(text.data(), static_cast<std::size_t>(length)));
}

unsigned CMenu::GetMenuState(unsigned position, unsigned flags) const {
    if (m_hMenu == nullptr || (flags & MF_BYPOSITION) == 0) {
        return NO_ENTRY;
    }
    const UINT state = ::GetMenuState(m_hMenu, position, MF_BYPOSITION);
    // Tested before the mask below, which would turn this value into an entry with every flag set.
    if (state == NO_ENTRY) {
        return NO_ENTRY;
    }
    // A submenu's entry holds its number of entries in the high byte.
    return state & (MF_SEPARATOR | MF_POPUP | MF_CHECKED | MF_GRAYED | MF_DISABLED);
}

// The handle still belongs to the parent menu, so the caller must not destroy it.
HMENU CMenu::GetSubMenu(int position) const {
    return m_hMenu != nullptr ? ::GetSubMenu(m_hMenu, position) : nullptr;
}
