// Dialogs on the real dialog manager: the window and its controls made at once from the
// template by CreateDialogIndirectParamW, the messages handed to the layer's CDialog, and a
// modal run of our own: the owner disabled, and a loop that lets IsDialogMessageW give Enter,
// Escape, Tab, the mnemonics and the default button their Windows meaning.
#include <algorithm>
#include <map>

#include "backend.h"
#include "common_controls.h"
#include "dialog.h"
#include "dialog_template_ex.h"
#include "dialog_window.h"
#include "handover_receiver.h"
#include "list_keys.h"
#include "wide_text.h"

HWND paintedWindow = nullptr;

namespace {

std::map<HWND, DialogWindow>& dialogWindows() {
    static std::map<HWND, DialogWindow> windows;
    return windows;
}

// What a WM_SYSCOMMAND carried, for systemCommand's default processing of it.
struct SysCommand {
    HWND window;
    WPARAM wParam;
    LPARAM lParam;
};
SysCommand currentSysCommand{};

// Whether a WM_COMMAND came from an entry of a submenu of the window's system menu: some
// systems send those as WM_COMMAND, where the layer promises WM_SYSCOMMAND for every entry of
// the window menu. A menu's command has no control handle and the notification code 0.
bool fromSystemSubmenu(HWND window, WPARAM wParam, LPARAM lParam) {
    if (lParam != 0 || HIWORD(wParam) != 0) {
        return false;
    }
    const HMENU menu = GetSystemMenu(window, FALSE);
    const UINT command = LOWORD(wParam);
    for (int i = 0, count = menu != nullptr ? GetMenuItemCount(menu) : 0; i < count; ++i) {
        const HMENU submenu = GetSubMenu(menu, i);
        if (submenu != nullptr && GetMenuState(submenu, command, MF_BYCOMMAND) != UINT(-1)) {
            return true;
        }
    }
    return false;
}

INT_PTR CALLBACK dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // The layer's OnInitDialog runs later, once the layer has tied its controls.
        dialogWindows()[window].dialog = reinterpret_cast<CDialog*>(lParam);
        return FALSE;
    }
    auto found = dialogWindows().find(window);
    if (found == dialogWindows().end() || found->second.dialog == nullptr) {
        return FALSE;
    }
    DialogWindow& data = found->second;
    CDialog& dialog = *data.dialog;
    if (message == postedMessage()) {
        if (data.posted.empty()) {
            return TRUE;
        }
        const DialogWindow::Posted posted = data.posted.front();
        data.posted.pop_front();
        if (IsWindow(posted.window)) {
            posted.target->SendMessage(posted.message, posted.wParam, posted.lParam);
        }
        return TRUE;
    }
    switch (message) {
        case WM_COMMAND:
            if (fromSystemSubmenu(window, wParam, lParam)) {
                dialog.SendMessage(WM_SYSCOMMAND, LOWORD(wParam), 0);
                return TRUE;
            }
            dialog.SendMessage(WM_COMMAND, wParam, lParam);
            return TRUE;
        case WM_COPYDATA: {
            LRESULT answer = 0;
            if (!receiveHandOver(window, lParam, &answer)) {
                return FALSE;
            }
            SetWindowLongPtrW(window, DWLP_MSGRESULT, answer);
            return TRUE;
        }
        case WM_SYSCOMMAND: {
            const SysCommand outer = currentSysCommand;
            currentSysCommand = {window, wParam, lParam};
            dialog.SendMessage(WM_SYSCOMMAND, wParam, lParam);
            currentSysCommand = outer;
            return TRUE;
        }
        case WM_PAINT: {
            const HWND outer = paintedWindow;
            paintedWindow = nullptr;
            dialog.SendMessage(WM_PAINT, wParam, lParam);
            const bool painted = paintedWindow == window;
            paintedWindow = outer;
            // Unless the layer painted, the dialog manager paints (and validates) it.
            return painted ? TRUE : FALSE;
        }
        case WM_QUERYDRAGICON:
            // One of the messages whose result a dialog procedure returns itself.
            return static_cast<INT_PTR>(dialog.SendMessage(WM_QUERYDRAGICON, wParam, lParam));
        default:
            return FALSE;
    }
}

RECT workArea() {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

// Over the owner when it is shown and not minimised, else in the middle of the work area;
// kept inside the work area.
void centre(HWND window, HWND owner) {
    const RECT work = workArea();
    RECT area = work;
    if (owner != nullptr && IsWindowVisible(owner) && !IsIconic(owner)) {
        GetWindowRect(owner, &area);
    }
    RECT own{};
    GetWindowRect(window, &own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    int x = (area.left + area.right - width) / 2;
    int y = (area.top + area.bottom - height) / 2;
    if (work.right > work.left) {
        x = std::max(static_cast<int>(work.left),
                     std::min(x, static_cast<int>(work.right) - width));
        y = std::max(static_cast<int>(work.top),
                     std::min(y, static_cast<int>(work.bottom) - height));
    }
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The owner first, so that Windows activates it as the dialog goes.
void hideEnded(HWND dialog) {
    auto found = dialogWindows().find(dialog);
    if (found != dialogWindows().end() && found->second.disabledOwner != nullptr) {
        EnableWindow(found->second.disabledOwner, TRUE);
        found->second.disabledOwner = nullptr;
    }
    ShowWindow(dialog, SW_HIDE);
}

}  // namespace

DialogWindow* dialogWindowOf(HWND window) {
    if (window == nullptr) {
        return nullptr;
    }
    auto found = dialogWindows().find(window);
    if (found == dialogWindows().end()) {
        found = dialogWindows().find(GetAncestor(window, GA_ROOT));
    }
    return found != dialogWindows().end() ? &found->second : nullptr;
}

UINT postedMessage() {
    static const UINT message = RegisterWindowMessageW(L"Quillarbor.LayerPostedMessage");
    return message;
}

void defaultSysCommand(HWND window, unsigned command) {
    const bool same =
        currentSysCommand.window == window && (currentSysCommand.wParam & 0xFFF0) == command;
    DefWindowProcW(window, WM_SYSCOMMAND, same ? currentSysCommand.wParam : command,
                   same ? currentSysCommand.lParam : 0);
}

HWND backend::createDialog(CDialog& dialog, const DialogTemplate& t, HWND owner) {
    loadCommonControls();
    const std::vector<std::uint16_t> units = buildDialogTemplateEx(t);
    HWND window = CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                             reinterpret_cast<LPCDLGTEMPLATEW>(units.data()), owner,
                                             dialogProc, reinterpret_cast<LPARAM>(&dialog));
    if (window == nullptr) {
        return nullptr;
    }
    DialogWindow& data = dialogWindows()[window];
    data.dialog = &dialog;
    // The dialog manager made the controls in template order, which is their z-order.
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        data.controls.push_back(child);
    }
    return window;
}

DialogBaseUnits backend::baseUnits(HWND dialog) {
    // The dialog manager's own units for the template's font.
    RECT units{0, 0, 4, 8};
    if (dialog == nullptr || !MapDialogRect(dialog, &units)) {
        return {0, 0};
    }
    return {units.right, units.bottom};
}

void backend::setClientSize(HWND dialog, int width, int height) {
    if (dialog == nullptr) {
        return;
    }
    RECT frame{0, 0, width, height};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
    SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND backend::createControl(HWND dialog, CDialog&, const ControlTemplate& c, PixelRect) {
    // The dialog manager made and placed it already, from the same template.
    DialogWindow* data = dialogWindowOf(dialog);
    if (data == nullptr || data->nextControl >= data->controls.size()) {
        return nullptr;
    }
    HWND control = data->controls[data->nextControl++];
    if (c.kind == ControlClass::Button && (c.style & 0x0F) == BS_DEFPUSHBUTTON) {
        SendMessageW(dialog, DM_SETDEFID, static_cast<WPARAM>(c.id), 0);
    }
    return control;
}

HMENU backend::windowMenu(HWND dialog) {
    HMENU menu = dialog != nullptr ? GetSystemMenu(dialog, FALSE) : nullptr;
    if (menu == nullptr) {
        return nullptr;
    }
    // The layer appends the entries for the boxes the dialog has; Windows' own Move stays,
    // as the layer has no entry for it.
    for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i) {
        if (GetMenuItemID(menu, i) != SC_MOVE) {
            DeleteMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
        }
    }
    return menu;
}

void backend::setTabOrder(HWND, HWND) {
    // The template's order is the tab order, and the dialog manager made the controls in it.
}

void backend::nameAfterLabel(HWND, HWND, const char*) {
    // Windows' accessibility names a control after the static text before it by itself.
}

void backend::focusFirstTabStop(HWND dialog) {
    if (dialog != nullptr) {
        setFocus(GetNextDlgTabItem(dialog, nullptr, FALSE));
    }
}

void backend::runModal(HWND dialog, HWND owner, const bool& ended) {
    if (dialog == nullptr) {
        return;
    }
    DialogWindow* data = dialogWindowOf(dialog);
    centre(dialog, owner);
    if (owner != nullptr && IsWindowEnabled(owner)) {
        EnableWindow(owner, FALSE);
        if (data != nullptr) {
            data->disabledOwner = owner;
        }
    }
    ShowWindow(dialog, SW_SHOWNORMAL);
    SetForegroundWindow(dialog);
    if (data != nullptr && data->pendingFocus != nullptr) {
        SetFocus(data->pendingFocus);
        data->pendingFocus = nullptr;
    }
    MSG msg;
    while (!ended) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            // WM_QUIT ends every loop; the outermost one takes it.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (got == -1) {
            break;
        }
        if (!sendListKeyCommand(msg) && !IsDialogMessageW(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    hideEnded(dialog);
    if (owner != nullptr && IsWindowVisible(owner)) {
        SetActiveWindow(owner);
    }
}

void backend::endModal(HWND dialog) {
    // The window goes at once, as the handler that ended it expects; the loop looks at its
    // flag after each message, and this one wakes it.
    if (dialog != nullptr) {
        hideEnded(dialog);
        PostMessageW(dialog, WM_NULL, 0, 0);
    }
}

void backend::destroyDialog(HWND dialog) {
    if (dialog == nullptr) {
        return;
    }
    // The layer hears nothing of the teardown: its dialog object may be going already.
    if (DialogWindow* data = dialogWindowOf(dialog)) {
        data->dialog = nullptr;
    }
    DestroyWindow(dialog);
    dialogWindows().erase(dialog);
}
