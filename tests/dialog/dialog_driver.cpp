/*
 * Turns a person's choices and clicks into the messages a dialog would get, and reads list
 * contents back as plain strings. A double click goes through pick, and pick through indexOf and
 * entries, so a text the list lacks stops both before any message is sent. Nothing is kept between
 * calls; the controls are read afresh each time.
 */
#include "dialog_driver.h"

namespace dialog_test {

namespace {

// Of several equal entries the first one wins.
int indexOf(const CListBox& list, const std::string& text) {
    const std::vector<std::string> all = entries(list);
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i] == text) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

std::vector<std::string> entries(const CListBox& list) {
    std::vector<std::string> all;
    std::string text;
    for (int i = 0; i < list.GetCount(); ++i) {
        list.GetText(i, text);
        all.push_back(text);
    }
    return all;
}

std::vector<std::string> entries(const CComboBox& combo) {
    std::vector<std::string> all;
    std::string text;
    for (int i = 0; i < combo.GetCount(); ++i) {
        combo.GetLBText(i, text);
        all.push_back(text);
    }
    return all;
}

std::optional<std::string> selected(const CListBox& list) {
    std::string text;
    // With nothing selected, GetCurSel gives LB_ERR as the index, and GetText answers that with
    // LB_ERR too.
    if (list.GetText(list.GetCurSel(), text) == LB_ERR) {
        return std::nullopt;
    }
    return text;
}

void click(CDialog& dialog, int id) {
    dialog.GetDlgItem(id)->SendMessage(BM_CLICK);
}

bool pick(CDialog& dialog, int id, const std::string& text) {
    auto* list = dialog.GetDlgItemAs<CListBox>(id);
    const int index = list != nullptr ? indexOf(*list, text) : -1;
    if (index < 0) {
        return false;
    }
    // Picking the entry that is already selected sends no notification, so the dialog's handler
    // does not run a second time.
    if (list->GetCurSel() != index) {
        list->SetCurSel(index);
        dialog.SendMessage(WM_COMMAND, makeCommand(id, LBN_SELCHANGE));
    }
    return true;
}

bool doubleClick(CDialog& dialog, int id, const std::string& text) {
    if (!pick(dialog, id, text)) {
        return false;
    }
    dialog.SendMessage(WM_COMMAND, makeCommand(id, LBN_DBLCLK));
    return true;
}

}  // namespace dialog_test
