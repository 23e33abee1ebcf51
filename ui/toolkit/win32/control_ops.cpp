// The list box's and the combo box's operations: the control's own messages.
#include "backend.h"
#include "wide_text.h"

void backend::listReset(HWND list) {
    if (list != nullptr) {
        SendMessageW(list, LB_RESETCONTENT, 0, 0);
    }
}

// An index of -1 appends the entry. LB_INSERTSTRING puts it exactly where asked, even in a list
// with the LBS_SORT style.
void backend::listInsert(HWND list, int index, const char* shown) {
    if (list != nullptr) {
        // The converted text must live until SendMessageW returns; the call is synchronous, so a
        // local is enough.
        const std::wstring text = toWide(shown);
        SendMessageW(list, LB_INSERTSTRING, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(text.c_str()));
    }
}

void backend::listAppend(HWND list, std::span<const char* const> shown) {
    if (list != nullptr) {
        // Room for them all at once, rather than as each comes.
        SendMessageW(list, LB_INITSTORAGE, static_cast<WPARAM>(shown.size()), 0);
        for (const char* text : shown) {
            const std::wstring wide = toWide(text);
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
        }
    }
}

void backend::listNameEntry(HWND, int, const char*) {
    // A standard list box gives a screen reader each entry's own text; naming an entry
    // otherwise takes Dynamic Annotation (IAccPropServices), which this backend does not do
    // yet. The entry keeps its shown text as its name.
}

void backend::listSelect(HWND list, int index) {
    if (list != nullptr) {
        // An index of -1 clears the selection. The message itself raises no LBN_SELCHANGE, so the
        // owner hears nothing of it.
        SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
}

int backend::listSelection(HWND list) {
    // LB_GETCURSEL answers LB_ERR, which is -1, when nothing is selected, so that case and a null
    // list look alike to the caller.
    return list == nullptr ? -1 : static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
}

int backend::comboCount(HWND combo) {
    if (combo == nullptr) {
        return 0;
    }
    const auto count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    return count < 0 ? 0 : static_cast<int>(count);
}

std::string backend::comboEntry(HWND combo, int index) {
    if (combo == nullptr) {
        return {};
    }
    const auto length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0) {
        return {};
    }
    // The length leaves out the terminating null that CB_GETLBTEXT also writes, hence the extra
    // unit: "abc" reports 3, takes 4 units and is cut back to 3 below.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const auto got = SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index),
                                  reinterpret_cast<LPARAM>(text.data()));
    text.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    return toCp1252(text);
}

int backend::comboFindExact(HWND combo, int startAfter, const char* text) {
    if (combo == nullptr) {
        return -1;
    }
    const std::wstring wanted = toWide(text);
    // The search begins after startAfter and wraps round to the top; -1 searches from the first
    // entry. The whole entry must match, but case does not count.
    const auto found = SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(startAfter),
                                    reinterpret_cast<LPARAM>(wanted.c_str()));
    return found < 0 ? -1 : static_cast<int>(found);
}

void backend::comboInsert(HWND combo, int index, const char* text) {
    if (combo != nullptr) {
        const std::wstring entry = toWide(text);
        SendMessageW(combo, CB_INSERTSTRING, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(entry.c_str()));
    }
}

void backend::comboDelete(HWND combo, int index) {
    if (combo != nullptr) {
        // The entries after the deleted one move up by one index.
        SendMessageW(combo, CB_DELETESTRING, static_cast<WPARAM>(index), 0);
    }
}

void backend::comboSelect(HWND combo, int index) {
    if (combo != nullptr) {
        // An index of -1 clears the selection and empties the edit field.
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
}

// Both positions travel as the 16-bit halves of one LPARAM, so an end of -1 becomes 0xFFFF, which
// selects through to the last character.
void backend::comboSetEditSel(HWND combo, int start, int end) {
    if (combo != nullptr) {
        // -1 as the start removes the selection; the edit field scrolls its caret into view.
        SendMessageW(combo, CB_SETEDITSEL, 0,
                     MAKELPARAM(static_cast<WORD>(start), static_cast<WORD>(end)));
    }
}

void backend::comboLimitText(HWND combo, int maxChars) {
    if (combo != nullptr) {
        // The limit holds for what the user types, not for text that a selected entry brings in.
        SendMessageW(combo, CB_LIMITTEXT, static_cast<WPARAM>(maxChars), 0);
    }
}

void backend::comboPasteField(HWND combo, const char* text) {
    HWND field = combo != nullptr ? FindWindowExW(combo, nullptr, L"Edit", nullptr) : nullptr;
    if (field == nullptr) {
        return;
    }
    // The edit field itself keeps a paste to one line and lowercases it (CBS_LOWERCASE); the
    // control characters it would keep are left out here, as the Qt backend's filter does.
    std::string kept;
    for (const char* c = text; *c != '\0' && *c != '\n' && *c != '\r'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte >= 0x20 && byte != 0x7F) {
            kept += *c;
        }
    }
    SendMessageW(field, EM_SETSEL, 0, -1);
    SendMessageW(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(toWide(kept).c_str()));
}
