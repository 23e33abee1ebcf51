// CMenu: the window menu of a dialog, as a list of entries that the program can extend.
//
// The desktop's window manager owns the menu of a window's title bar and lets no program add
// to it, so the toolkit shows this menu as the dialog's context menu instead (right click on
// the dialog's background, the Menu key, or Alt+Space). Choosing an entry sends
// WM_SYSCOMMAND with the entry's command to the dialog.
#pragma once

#include <string>
#include <utility>
#include <vector>

inline constexpr unsigned MF_STRING = 0x0000;
inline constexpr unsigned MF_ENABLED = 0x0000;
inline constexpr unsigned MF_BYCOMMAND = 0x0000;
inline constexpr unsigned MF_GRAYED = 0x0001;
inline constexpr unsigned MF_DISABLED = 0x0002;
inline constexpr unsigned MF_SEPARATOR = 0x0800;

class CMenu {
  public:
    struct Item {
        unsigned flags;  // MF_SEPARATOR, or MF_STRING with MF_GRAYED/MF_DISABLED
        unsigned command;
        std::string text;  // 8-bit; '&' marks the mnemonic
    };

    // Appends a separator (MF_SEPARATOR) or a text entry with its command.
    bool AppendMenu(unsigned flags, unsigned command = 0, const char* text = nullptr);
    // Sets MF_ENABLED, MF_GRAYED or MF_DISABLED on the entry with this command. Returns the
    // entry's previous state, or -1 when no entry has the command.
    int EnableMenuItem(unsigned command, unsigned flags);

    const std::vector<Item>& items() const { return items_; }
    // Replaces the entries, as the window does with its standard ones when it is built.
    void reset(std::vector<Item> items) { items_ = std::move(items); }

  private:
    std::vector<Item> items_;
};
