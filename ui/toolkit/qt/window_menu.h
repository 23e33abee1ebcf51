// What stands behind an HMENU in the Qt backend: the entries of a window menu, which the
// dialog's window shows as its context menu.
#pragma once

#include <string>
#include <vector>

#include "platform.h"

struct MenuHandle {
    struct Item {
        unsigned flags;  // MF_SEPARATOR, or MF_STRING with MF_GRAYED/MF_DISABLED
        unsigned command;
        std::string text;  // 8-bit; '&' marks the mnemonic
    };
    std::vector<Item> items;
};
