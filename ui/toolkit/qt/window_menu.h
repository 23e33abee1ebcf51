// What stands behind an HMENU in the Qt backend: the entries of a window menu, which the
// dialog's window shows as its context menu, or of a submenu one of them opens.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform.h"

struct MenuHandle {
    struct Item {
        unsigned flags;  // MF_SEPARATOR, MF_POPUP, or MF_STRING; with MF_GRAYED/MF_DISABLED
                         // and MF_CHECKED
        unsigned command;
        std::string text;                   // 8-bit; '&' marks the mnemonic
        std::unique_ptr<MenuHandle> popup;  // the submenu of an MF_POPUP entry
    };
    std::vector<Item> items;
};
