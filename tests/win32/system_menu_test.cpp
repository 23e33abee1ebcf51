// The main dialog's system menu is the window's real one: Windows' entries once each, then
// the separator and the About entry that the dialog appends.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dialog_driver.h"
#include "quillarbor_dlg.h"
#include "resource_ids.h"
#include "term_data_folder.h"

using namespace dialog_test;

namespace {

// A copy of one menu entry, so the checks can run after the dialog and its menu are gone.
struct Item {
    UINT id;
    std::wstring text;
    UINT state;
};

// Entries are read by position because a separator or submenu has no command id to look it up by;
// GetMenuItemID gives -1 for a submenu. If the menu handle is invalid the count is -1, so the list
// stays empty.
std::vector<Item> itemsOf(HMENU menu) {
    std::vector<Item> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[100] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 100, MF_BYPOSITION);
        items.push_back({GetMenuItemID(menu, i), text,
                         GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION)});
    }
    return items;
}

TEST(SystemMenu, WindowsEntriesOnceThenTheThesaurusAndAboutEntries) {
    test_support::TermDataFolder folder({{"big", "large"}, {"large", "big"}});
    RecordingApp app;
    Driven<CQuillarborDlg> dialog;
    app.m_pMainWnd = &dialog;
    std::vector<Item> items;
    // FALSE returns the window's own menu with its appended entries; TRUE would reset it to the
    // default.
    dialog.run([&] { items = itemsOf(GetSystemMenu(dialog.GetSafeHwnd(), FALSE)); });
    // The app outlives the dialog, which is destroyed first, so its pointer is cleared here.
    app.m_pMainWnd = nullptr;

    // Keeps the unsigned size() - 3 below from wrapping round.
    ASSERT_GE(items.size(), 3u);
    for (const UINT command : {SC_MOVE, SC_RESTORE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE}) {
        int found = 0;
        for (const Item& item : items) {
            // Counting catches both a missing entry (0) and a doubled one (2).
            found += item.id == command ? 1 : 0;
            if (item.id == SC_MAXIMIZE) {
                EXPECT_NE(item.state & (MF_GRAYED | MF_DISABLED), 0u) << "Maximize is off";
            }
        }
        EXPECT_EQ(found, 1) << "system command 0x" << std::hex << command;
    }
    const Item& separator = items[items.size() - 3];
    EXPECT_NE(separator.state & MF_SEPARATOR, 0u);
    const Item& thesauri = items[items.size() - 2];
    EXPECT_NE(thesauri.state & MF_POPUP, 0u) << "the Thesaurus entry opens a submenu";
    EXPECT_EQ(thesauri.text, L"&Thesaurus");
    EXPECT_EQ(items.back().id, IDM_ABOUTBOX);
    EXPECT_EQ(items.back().text, L"&About Quillarbor...");
}

}  // namespace
