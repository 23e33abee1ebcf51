#include "controls.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <string_view>

#include "backend.h"
#include "list_entry.h"

void CListBox::ResetContent() {
    if (GetSafeHwnd() == nullptr) {
        return;
    }
    texts_.clear();
    backend::listReset(GetSafeHwnd());
}

int CListBox::InsertString(int index, const char* text) {
    const int count = GetCount();
    if (GetSafeHwnd() == nullptr || index < -1 || index > count) {
        return LB_ERR;
    }
    const int at = index == -1 ? count : index;
    // The backend shows the text; GetText answers from the copy kept here, so a backend
    // that shows a shortened entry still gives the whole text back.
    const std::string_view whole = text != nullptr ? text : "";
    texts_.insert(static_cast<std::size_t>(at), whole);
    if (entryIsCut(whole)) {
        // Only the cut text reaches the backend, so laying it out costs what it shows.
        std::string shown(shownEntryPart(whole));
        shown += LIST_ENTRY_CUT_MARK;
        backend::listInsert(GetSafeHwnd(), at, shown.c_str());
    } else {
        backend::listInsert(GetSafeHwnd(), at, text != nullptr ? text : "");
    }
    return at;
}

void CListBox::AddStrings(std::span<const char* const> texts) {
    if (GetSafeHwnd() == nullptr || texts.empty()) {
        return;
    }
    // The texts are measured first, so that each buffer is sized once and no entry is
    // copied twice; the backend is handed the texts themselves unless one has to be cut.
    std::size_t bytes = 0;
    bool anyCut = false;
    for (const char* text : texts) {
        const std::size_t length = text != nullptr ? std::strlen(text) : 0;
        bytes += length;
        anyCut = anyCut || length > LIST_ENTRY_SHOWN_MAX;
    }
    texts_.reserve(texts.size(), bytes);
    for (const char* text : texts) {
        texts_.push_back(text != nullptr ? text : "");
    }
    if (!anyCut && std::find(texts.begin(), texts.end(), nullptr) == texts.end()) {
        backend::listAppend(GetSafeHwnd(), texts);
        return;
    }
    std::vector<const char*> shown;
    shown.reserve(texts.size());
    std::deque<std::string> cut;  // the shown part of each cut entry; a deque keeps them put
    for (const char* text : texts) {
        const std::string_view whole = text != nullptr ? text : "";
        if (entryIsCut(whole)) {
            cut.emplace_back(shownEntryPart(whole)).append(LIST_ENTRY_CUT_MARK);
            shown.push_back(cut.back().c_str());
        } else {
            shown.push_back(text != nullptr ? text : "");
        }
    }
    backend::listAppend(GetSafeHwnd(), shown);
}

int CListBox::GetCount() const {
    return GetSafeHwnd() == nullptr ? 0 : static_cast<int>(texts_.size());
}

int CListBox::GetCurSel() const {
    if (GetSafeHwnd() == nullptr) {
        return LB_ERR;
    }
    const int selected = backend::listSelection(GetSafeHwnd());
    // An index that texts_ does not cover counts as no selection, so a successful result can go
    // straight to GetText.
    return selected < 0 || selected >= GetCount() ? LB_ERR : selected;
}

int CListBox::SetCurSel(int index) {
    if (GetSafeHwnd() == nullptr || index < -1 || index >= GetCount()) {
        return LB_ERR;
    }
    backend::listSelect(GetSafeHwnd(), index);
    // Clearing the selection also returns LB_ERR, so a caller passing -1 cannot tell it from a
    // missing window.
    return index == -1 ? LB_ERR : index;
}

int CListBox::GetText(int index, std::string& text) const {
    text.clear();
    if (index < 0 || index >= GetCount()) {
        return LB_ERR;
    }
    text = texts_[static_cast<std::size_t>(index)];
    return static_cast<int>(text.size());
}

int CListBox::SetItemAccessibleName(int index, const char* name) {
    if (GetSafeHwnd() == nullptr || index < 0 || index >= GetCount()) {
        return LB_ERR;
    }
    backend::listNameEntry(GetSafeHwnd(), index, name != nullptr ? name : "");
    return 0;
}

std::string CListBox::readText() const {
    // A list box's own text is that of its selected entry.
    std::string text;
    // With nothing selected the index is LB_ERR, which GetText turns down, leaving the text empty.
    GetText(GetCurSel(), text);
    return text;
}

int CComboBox::FindStringExact(int startAfter, const char* text) const {
    if (GetCount() == 0) {
        return CB_ERR;
    }
    const int found =
        backend::comboFindExact(GetSafeHwnd(), startAfter, text != nullptr ? text : "");
    return found < 0 ? CB_ERR : found;
}

int CComboBox::DeleteString(int index) {
    // No separate window check is needed: without a window the count is 0 and no index passes.
    if (index < 0 || index >= GetCount()) {
        return CB_ERR;
    }
    backend::comboDelete(GetSafeHwnd(), index);
    return GetCount();
}

int CComboBox::InsertString(int index, const char* text) {
    const int count = GetCount();
    if (GetSafeHwnd() == nullptr || index < -1 || index > count) {
        return CB_ERR;
    }
    const int at = index == -1 ? count : index;
    backend::comboInsert(GetSafeHwnd(), at, text != nullptr ? text : "");
    return at;
}

int CComboBox::SetCurSel(int index) {
    if (GetSafeHwnd() == nullptr || index < -1 || index >= GetCount()) {
        return CB_ERR;
    }
    backend::comboSelect(GetSafeHwnd(), index);
    return index == -1 ? CB_ERR : index;
}

int CComboBox::GetCount() const {
    return GetSafeHwnd() == nullptr ? 0 : backend::comboCount(GetSafeHwnd());
}

int CComboBox::GetLBText(int index, std::string& text) const {
    text.clear();
    if (index < 0 || index >= GetCount()) {
        return CB_ERR;
    }
    text = backend::comboEntry(GetSafeHwnd(), index);
    return static_cast<int>(text.size());
}

bool CComboBox::SetEditSel(int start, int end) {
    if (GetSafeHwnd() == nullptr) {
        return false;
    }
    if (start < 0) {
        backend::comboSetEditSel(GetSafeHwnd(), -1, -1);
        return true;
    }
    // The field holds one character per byte of its 8-bit text.
    const int length = static_cast<int>(GetWindowText().size());
    // In a field holding "abc", start 1 and end -1 select from 1 to 3; a start of 10 is pulled
    // back to 3.
    const int from = std::min(start, length);
    const int to = end < 0 ? length : std::min(end, length);
    backend::comboSetEditSel(GetSafeHwnd(), from, to);
    return true;
}

void CComboBox::LimitText(int maxChars) {
    // A negative limit becomes 0, which the backend takes as no limit.
    backend::comboLimitText(GetSafeHwnd(), std::max(maxChars, 0));
}

void CComboBox::PasteIntoField(const char* text) {
    backend::comboPasteField(GetSafeHwnd(), text != nullptr ? text : "");
}

void CComboBox::writeText(const char* text) {
    // A term of the data can be far longer than a field can show: cut before the backend
    // converts and lays it out.
    const std::string_view whole(text != nullptr ? text : "");
    // The copy into a string supplies the ending NUL that a shortened view lacks; 40000 characters
    // become 32767.
    CWnd::writeText(std::string(whole.substr(0, FIELD_TEXT_MAX)).c_str());
}
