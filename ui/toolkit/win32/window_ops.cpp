// The operations every window has, on the real window: a dialog and its controls alike.
#include <algorithm>

#include "backend.h"
#include "common_controls.h"
#include "dialog_window.h"
#include "wide_text.h"

bool backend::isEnabled(HWND window) {
    // A dialog's owner is disabled while the dialog is up, so this covers that too.
    return window != nullptr && IsWindowEnabled(window);
}

void backend::enable(HWND window, bool enable) {
    if (window != nullptr) {
        EnableWindow(window, enable ? TRUE : FALSE);
    }
}

void backend::setFocus(HWND window) {
    if (window == nullptr) {
        return;
    }
    // A hidden dialog cannot take the focus yet: the modal run gives it when it shows it.
    HWND root = GetAncestor(window, GA_ROOT);
    if (!IsWindowVisible(root)) {
        if (DialogWindow* data = dialogWindowOf(window)) {
            data->pendingFocus = window;
        }
        return;
    }
    SetFocus(window);
}

std::string backend::windowText(HWND window) {
    if (window == nullptr) {
        return {};
    }
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    const int length = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    return toCp1252(text);
}

void backend::setWindowText(HWND window, const char* text) {
    if (window != nullptr) {
        SetWindowTextW(window, toWide(text).c_str());
    }
}

bool backend::isVisible(HWND window) {
    return window != nullptr && IsWindowVisible(window);
}

bool backend::isIconic(HWND window) {
    return window != nullptr && IsIconic(window);
}

void backend::clientSize(HWND window, int& width, int& height) {
    RECT client{};
    if (window != nullptr) {
        GetClientRect(window, &client);
    }
    width = client.right - client.left;
    height = client.bottom - client.top;
}

void backend::setWindowIcons(HWND window, HICON big, HICON small) {
    if (window == nullptr) {
        return;
    }
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

void backend::setRedraw(HWND window, bool redraw) {
    if (window == nullptr) {
        return;
    }
    SendMessageW(window, WM_SETREDRAW, redraw ? TRUE : FALSE, 0);
    if (redraw) {
        // The window has not painted what changed while redraw was off.
        RedrawWindow(window, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE);
    }
}

void backend::systemCommand(HWND window, unsigned command) {
    if (window != nullptr) {
        defaultSysCommand(window, command);
    }
}

void backend::click(HWND button) {
    if (button != nullptr && IsWindowEnabled(button)) {
        SendMessageW(button, BM_CLICK, 0, 0);
    }
}

bool backend::post(HWND window, CWnd& target, unsigned message, WPARAM wParam, LPARAM lParam) {
    DialogWindow* data = dialogWindowOf(window);
    if (data == nullptr) {
        return false;
    }
    // Queued on the dialog, whose window procedure delivers them in order; Windows drops
    // what is queued for a window that is destroyed, and the layer's queue goes with it.
    HWND dialog = GetAncestor(window, GA_ROOT);
    data->posted.push_back({window, &target, message, wParam, lParam});
    if (!PostMessageW(dialog, postedMessage(), 0, 0)) {
        data->posted.pop_back();
        return false;
    }
    return true;
}

void backend::messageBox(HWND owner, const char* text, const char* title, unsigned type) {
    // With an owner, MessageBoxW disables it for the box's life and activates it afterwards.
    MessageBoxW(owner, toWide(text).c_str(), toWide(title).c_str(), type);
}

HICON backend::loadIcon(int id) {
    // LR_SHARED: loaded once, and the system keeps it for the program's life.
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id),
                                         IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                         GetSystemMetrics(SM_CYICON), LR_SHARED));
}

void backend::prepareDisplay() {
    // Loading the controls connects the process to the display (under Wine it also starts the
    // desktop's own process), which the first window would otherwise wait for.
    loadCommonControls();
    GetDesktopWindow();
    // Each kind of control readies itself (its theme, say) when the first one is made: one
    // of each, never shown and gone again at once, takes that off the dialog's creation.
    for (const wchar_t* kind : {L"BUTTON", L"COMBOBOX", L"LISTBOX", L"STATIC"}) {
        if (HWND control = CreateWindowExW(0, kind, L"", WS_CHILD, 0, 0, 0, 0, HWND_MESSAGE,
                                           nullptr, nullptr, nullptr)) {
            DestroyWindow(control);
        }
    }
    // The first text measured loads the system's fonts, which the dialog's creation would
    // otherwise wait for.
    HDC screen = GetDC(nullptr);
    if (screen != nullptr) {
        HGDIOBJ before = SelectObject(screen, GetStockObject(DEFAULT_GUI_FONT));
        TEXTMETRICW metrics;
        GetTextMetricsW(screen, &metrics);
        SelectObject(screen, before);
        ReleaseDC(nullptr, screen);
    }
}
