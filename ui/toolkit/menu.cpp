#include "menu.h"

bool CMenu::AppendMenu(unsigned flags, unsigned command, const char* text) {
    if ((flags & MF_SEPARATOR) != 0) {
        items_.push_back({MF_SEPARATOR, 0, ""});
        return true;
    }
    if (text == nullptr) {
        return false;
    }
    items_.push_back({flags, command, text});
    return true;
}

int CMenu::EnableMenuItem(unsigned command, unsigned flags) {
    for (Item& item : items_) {
        if ((item.flags & MF_SEPARATOR) == 0 && item.command == command) {
            const int previous = static_cast<int>(item.flags & (MF_GRAYED | MF_DISABLED));
            item.flags =
                (item.flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
            return previous;
        }
    }
    return -1;
}
