// The dialog templates: the main window and the About box.
#include <array>

#include "resource_ids.h"
#include "toolkit/messages.h"
#include "toolkit/resources.h"

#ifndef QUILLARBOR_VERSION_SHORT
#error "QUILLARBOR_VERSION_SHORT must come from the build (the project version)"
#endif

namespace {

// Both lists share these styles. LBS_NOTIFY has a list report selections and double-clicks to its
// dialog, and LBS_NOINTEGRALHEIGHT keeps the height given below instead of shrinking it to whole
// rows.
constexpr unsigned LIST_STYLE =
    LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_BORDER | WS_VSCROLL | WS_TABSTOP;

// Under Windows rules the order here is also the tab order. The combo box's height of 128 includes
// its dropped list, which is why it seems to overlap the lists that start at 68. Enter goes to the
// BS_DEFPUSHBUTTON button, not to the one with IDOK, which is Exit here. Each letter after '&' is
// an access key, and the seven buttons use different ones: C, F, S, R, H, A and X.
constexpr std::array<ControlTemplate, 13> MAIN_CONTROLS = {{
    {ControlClass::ComboBox, IDC_WORD, nullptr, 0, 6, 18, 122, 128,
     CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_LOWERCASE | WS_VSCROLL | WS_TABSTOP},
    {ControlClass::ListBox, IDC_ROOT_LIST, nullptr, 0, 6, 68, 118, 91, LIST_STYLE},
    {ControlClass::ListBox, IDC_SYNONYM_LIST, nullptr, 0, 132, 68, 189, 91, LIST_STYLE},
    {ControlClass::Button, IDC_COPY_SYNONYM, "&Copy Selected Synonym", 0, 161, 163, 85, 16,
     WS_TABSTOP | WS_DISABLED},
    {ControlClass::Button, IDC_FIND_ROOTS, "&Find In Root Words and Phrases", 0, 135, 8, 118, 14,
     BS_DEFPUSHBUTTON | WS_TABSTOP},
    {ControlClass::Button, IDC_FIND_BY_SYNONYM, "Find Roots With This &Synonym", 0, 135, 24, 118,
     14, WS_TABSTOP},
    {ControlClass::Button, IDC_SHOW_ALL, "Show All &Root Words and Phrases", 0, 5, 163, 119, 16,
     WS_TABSTOP | WS_DISABLED},
    {ControlClass::Button, IDC_HELP_BUTTON, "&Help", 0, 281, 8, 40, 16, WS_TABSTOP},
    {ControlClass::Button, IDC_ABOUT, "&About", 0, 281, 28, 40, 16, WS_TABSTOP},
    {ControlClass::Button, IDOK, "E&xit", 0, 281, 163, 40, 16, WS_TABSTOP},
    {ControlClass::Static, IDC_STATIC, "Type/select a word or phrase (*? Ok)", 0, 6, 6, 126, 10,
     SS_LEFT | WS_GROUP},
    {ControlClass::Static, IDC_SYNONYMS_LABEL, "Synonyms for Selected Root Word or Phrase", 0, 151,
     56, 151, 9, SS_LEFT | WS_GROUP},
    {ControlClass::Static, IDC_ROOTS_LABEL, "Root Words and Phrases", 0, 20, 56, 91, 9,
     SS_CENTER | WS_GROUP},
}};

// The icon entry has no text and names its picture by resource id in the fourth field. SS_NOPREFIX
// makes a '&' in a label show as itself rather than mark an access key.
constexpr std::array<ControlTemplate, 6> ABOUT_CONTROLS = {{
    {ControlClass::Static, IDC_STATIC, nullptr, IDR_MAINFRAME, 7, 7, 20, 20, SS_ICON},
    {ControlClass::Static, IDC_STATIC, "Quillarbor Version " QUILLARBOR_VERSION_SHORT, 0, 40, 14,
     119, 8, SS_NOPREFIX | WS_GROUP},
    {ControlClass::Static, IDC_STATIC, "By the Quillarbor developers", 0, 40, 24, 119, 8, WS_GROUP},
    {ControlClass::Button, IDOK, "OK", 0, 190, 6, 32, 14, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
    {ControlClass::Static, IDC_WORD_DATA, "Word data: Moby Thesaurus II", 0, 40, 34, 172, 8,
     SS_NOPREFIX | WS_GROUP},
    {ControlClass::Static, IDC_STATIC, "Free to use and share, with no warranty.", 0, 40, 44, 172,
     9, WS_GROUP},
}};

// Sizes are in dialog units, as are the controls' places. The main controls reach 281 + 40 = 321
// across and 163 + 16 = 179 down, leaving a margin of 6 within 327 by 185; a control moved or
// widened must still fit.
constexpr std::array<DialogTemplate, 2> DIALOGS = {{
    {IDD_MAIN_DIALOG, "Quillarbor", 327, 185, "MS Shell Dlg", 10, 400, false, 0,
     WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_SETFONT |
         DS_FIXEDSYS | DS_3DLOOK,
     WS_EX_APPWINDOW, MAIN_CONTROLS},
    {IDD_ABOUTBOX, "About Quillarbor", 232, 81, "MS Sans Serif", 10, 0, false, 0,
     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0, ABOUT_CONTROLS},
}};

}  // namespace

// Returns a pointer into the constant table, valid for the whole run and not to be freed, or null
// for an id that no template has, such as IDS_ABOUTBOX (101).
const DialogTemplate* FindDialogTemplate(int id) {
    for (const DialogTemplate& dialog : DIALOGS) {
        if (dialog.id == id) {
            return &dialog;
        }
    }
    return nullptr;
}
