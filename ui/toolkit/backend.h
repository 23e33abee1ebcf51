// What a backend gives the layer: the platform's windows and controls, one operation each.
// The layer's neutral code (CWnd, the controls, CDialog, the builder) calls these; exactly
// one backend folder defines them, chosen by the build. Program code never includes this.
//
// Every function takes the window's handle and does nothing (returning the neutral value)
// for a null handle. Text is 8-bit Windows-1252; a backend converts it at its boundary.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "dialog_template.h"
#include "dialog_units.h"
#include "platform.h"

class CDialog;
class CWnd;

namespace backend {

// Any window: a dialog or one of its controls.
bool isEnabled(HWND window);  // false as well while a modal dialog it owns is up
void enable(HWND window, bool enable);
void setFocus(HWND window);
std::string windowText(HWND window);  // a dialog's caption, a control's text, a combo's field
void setWindowText(HWND window, const char* text);
bool isVisible(HWND window);
bool isIconic(HWND window);
void clientSize(HWND window, int& width, int& height);
void setWindowIcons(HWND window, HICON big, HICON small);
void setRedraw(HWND window, bool redraw);  // on again: the window is repainted
// The platform's part of a system command: minimise, restore, close; others do nothing.
void systemCommand(HWND window, unsigned command);
// Clicks a button as a person would; a disabled button does nothing.
void click(HWND button);
// Queues target.SendMessage(message, wParam, lParam) on the UI thread; dropped if the window
// goes first.
bool post(HWND window, CWnd& target, unsigned message, WPARAM wParam, LPARAM lParam);
// Shows a message box and returns once it is closed. With an owner the box blocks the
// owner and gives it back the focus afterwards; without one, see MessageBox.
void messageBox(HWND owner, const char* text, const char* title, unsigned type);

// The platform's dialog for choosing an existing file to open, blocking owner while it is
// up. title (Windows-1252) empty: the platform's own. "*.*" among a filter's patterns
// stands for every file. Returns true with the file's full path (UTF-8 on Windows, the
// file system's bytes elsewhere) when one was chosen.
struct FileFilter {
    std::string name;  // Windows-1252, shown as it is: "Thesauri (*.lzma;*.dat)"
    std::vector<std::string> patterns;
};
bool chooseFileToOpen(HWND owner, const char* title, const std::vector<FileFilter>& filters,
                      std::string& path);

// The user's own settings of the program called application, one text for each name:
// false when none is stored. Texts are UTF-8 on Windows, bytes elsewhere. Writing returns
// false when the setting could not be stored, and then changes nothing.
bool readProfileString(const char* application, const char* name, std::string& value);
bool writeProfileString(const char* application, const char* name, const std::string& value);

// List boxes: the backend shows the entries and keeps the selection; the layer keeps each
// entry's whole text.
void listReset(HWND list);
void listInsert(HWND list, int index, const char* shown);        // index within 0..count
void listAppend(HWND list, std::span<const char* const> shown);  // each at the end, in order
void listSelect(HWND list, int index);                           // -1 clears; scrolls into view
int listSelection(HWND list);                                    // -1 when none
// What assistive technology (a screen reader) says for entry index instead of its text.
void listNameEntry(HWND list, int index, const char* name);

// Combo boxes with an edit field: the platform keeps the entries, as it lowercases them
// (CBS_LOWERCASE) and compares them its own way.
int comboCount(HWND combo);
std::string comboEntry(HWND combo, int index);
int comboFindExact(HWND combo, int startAfter, const char* text);  // -1 when none
void comboInsert(HWND combo, int index, const char* text);         // index within 0..count
void comboDelete(HWND combo, int index);
void comboSelect(HWND combo, int index);  // the entry's text fills the field; -1 empties it
void comboSetEditSel(HWND combo, int start, int end);  // start -1: nothing selected
void comboLimitText(HWND combo, int maxChars);         // 0: no limit
// Replaces the field's whole text with text through the field's own filter and limit, as a
// paste over all of it would.
void comboPasteField(HWND combo, const char* text);

// Dialogs. The dialog's window is made hidden, then its controls one by one in template
// order, at positions the layer computed in pixels from the base units.
HWND createDialog(CDialog& dialog, const DialogTemplate& dialogTemplate, HWND owner);
DialogBaseUnits baseUnits(HWND dialog);
void setClientSize(HWND dialog, int width, int height);
struct PixelRect {
    int x, y, width, height;
};
// The control, connected so that its notifications reach the dialog as WM_COMMAND.
HWND createControl(HWND dialog, CDialog& owner, const ControlTemplate& control, PixelRect rect);
HMENU windowMenu(HWND dialog);  // the dialog's window menu, empty when made
void setTabOrder(HWND before, HWND after);
// Names field after label for screen readers, and makes label's mnemonic focus it.
void nameAfterLabel(HWND field, HWND label, const char* caption);
void focusFirstTabStop(HWND dialog);
// Centres the dialog over owner (else on the screen), blocks owner, shows the dialog and
// runs its modal loop until endModal, unless ended is set first; then hides it and gives
// owner back the focus.
void runModal(HWND dialog, HWND owner, const bool& ended);
void endModal(HWND dialog);
// Destroys the dialog's window and every control in it.
void destroyDialog(HWND dialog);

// Readies the process's connection to the display, which the first window would otherwise
// make; nothing is shown.
void prepareDisplay();

// The icon resource, loaded once at the standard size and kept for the program's life;
// nullptr when the program has no such icon.
HICON loadIcon(int id);

}  // namespace backend
