/*
 * Turns certain key presses in a list box into the WM_COMMAND notifications its owner already
 * handles. A modal loop offers each message here first and passes it on only when the answer is
 * false.
 */
#include "list_keys.h"

#include <cwchar>

namespace {

bool down(int key) {
    // The high bit of the state means pressed, which makes the SHORT negative.
    return GetKeyState(key) < 0;
}

bool isNotifyingListBox(HWND window) {
    wchar_t kind[16] = {};
    return window != nullptr && GetClassNameW(window, kind, 16) > 0 &&
           _wcsicmp(kind, L"ListBox") == 0 &&
           (GetWindowLongPtrW(window, GWL_STYLE) & LBS_NOTIFY) != 0;
}

void notifyOwner(HWND list, UINT code) {
    const int id = GetDlgCtrlID(list);
    SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(list));
}

}  // namespace

bool sendListKeyCommand(const MSG& msg) {
    // Ctrl+Enter must be taken before IsDialogMessage, which makes any Enter the default
    // button's; the others would reach the list, which ignores them.
    if (msg.message != WM_KEYDOWN || !isNotifyingListBox(msg.hwnd) || down(VK_MENU)) {
        return false;
    }
    const bool control = down(VK_CONTROL);
    const bool shift = down(VK_SHIFT);
    const WPARAM key = msg.wParam;
    if (control && !shift && (key == 'C' || key == VK_INSERT)) {
        notifyOwner(msg.hwnd, LBN_COPYKEY);
        return true;
    }
    if ((control && !shift && key == VK_RETURN) || (!control && !shift && key == VK_F2)) {
        if (SendMessageW(msg.hwnd, LB_GETCURSEL, 0, 0) != LB_ERR) {
            notifyOwner(msg.hwnd, LBN_DBLCLK);
        }
        // With no entry chosen the key is still used up, so Ctrl+Enter does not go on to press the
        // default button.
        return true;
    }
    return false;
}
