// The controls of a dialog: one small class per kind, each with the operations the program
// uses. The dialog creates them from its template; GetDlgItem finds them by identifier.
//
// Indices are 0-based. Operations that select or fill by program raise no notification;
// only the person using the control does (LBN_SELCHANGE, LBN_DBLCLK, BN_CLICKED).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "entry_texts.h"
#include "wnd.h"

// A push button: a click sends BN_CLICKED; a disabled button sends nothing. BM_CLICK sent
// or posted to it clicks it as a person would.
class CButton : public CWnd {};

// A static text or picture.
class CStatic : public CWnd {};

// A list box: unsorted, at most one entry selected, keeps its own copy of each text. An
// entry longer than LIST_ENTRY_SHOWN_MAX is shown cut (list_entry.h); GetText still gives
// its whole text.
class CListBox : public CWnd {
  public:
    void ResetContent();
    // Inserts at index (-1: at the end). Returns the entry's index, or LB_ERR for an index
    // past the end. The list keeps the whole text; the backend is handed the text to show.
    int InsertString(int index, const char* text);
    int AddString(const char* text) { return InsertString(-1, text); }
    // Appends every text, in order, as AddString one by one would, telling the backend once:
    // a list of a hundred thousand entries is filled in a few milliseconds.
    void AddStrings(std::span<const char* const> texts);
    int GetCount() const;
    int GetCurSel() const;  // LB_ERR when nothing is selected
    // Selects index and scrolls it into view; -1 clears the selection. Returns LB_ERR for
    // -1 and for an index out of range, the index otherwise.
    int SetCurSel(int index);
    // The whole text of entry index; returns its length, or LB_ERR (text emptied) out of
    // range.
    int GetText(int index, std::string& text) const;
    // The name a screen reader says for entry index in place of its text, until the entry
    // goes. Returns LB_ERR out of range, 0 otherwise.
    int SetItemAccessibleName(int index, const char* name);

  private:
    std::string readText() const override;

    EntryTexts texts_;  // in list order, while a window stands behind it
};

// The most characters the edit field of a combo box holds, however they are set: the usual
// limit of a single-line edit field. Laying out its text costs time in proportion to its
// length (with Qt about 0.1 s at this size, 4 s at a million characters).
inline constexpr std::size_t FIELD_TEXT_MAX = 32767;

// A combo box with an edit field and a drop-down list. With CBS_LOWERCASE every text in
// the field and the list is held in lower case, however it got there. A text longer than
// FIELD_TEXT_MAX set into the field by program is cut there.
class CComboBox : public CWnd {
  public:
    // The first entry after startAfter (-1: from the top), wrapping round, whose text equals
    // text without regard to case; CB_ERR when there is none.
    int FindStringExact(int startAfter, const char* text) const;
    // Returns the number of entries left, or CB_ERR for an index out of range.
    int DeleteString(int index);
    // Inserts at index (-1: at the end). Returns the index, CB_ERR for an index past the
    // end, or CB_ERRSPACE when there is no room.
    int InsertString(int index, const char* text);
    // Selects entry index and puts its text into the edit field; -1 empties the field.
    // Returns the index, or CB_ERR (for -1 as well).
    int SetCurSel(int index);
    int GetCount() const;
    // The text of list entry index as the list holds it; returns its length, or CB_ERR
    // (text emptied) out of range.
    int GetLBText(int index, std::string& text) const;
    // Selects characters start to end of the edit field (end -1: to the end; start -1:
    // nothing) and scrolls the caret into view.
    bool SetEditSel(int start, int end);
    // Limits what can be typed or pasted into the edit field to maxChars characters (0: no
    // limit). A longer text set by program stays; it just cannot grow.
    void LimitText(int maxChars);
    // Replaces the edit field's whole text with text as if it were pasted over it: only its
    // first line, without control characters, lowercased with CBS_LOWERCASE and cut at the
    // LimitText limit, just as typed text would be.
    void PasteIntoField(const char* text);

  private:
    void writeText(const char* text) override;
};
