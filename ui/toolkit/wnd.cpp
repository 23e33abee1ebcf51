/*
 * Implements the window operations on top of the backend, guarding against a missing handle here
 * or leaving that check to the backend. SendMessage tries the class's message table first and
 * falls back to the virtual DefWindowProc, which carries out the few defaults the layer needs.
 * PostMessage queues through the backend instead. Text goes through the virtual readText and
 * writeText, so a control can replace both.
 */
#include "wnd.h"

#include "backend.h"
#include "message_box.h"
#include "paint_dc.h"
#include "win_app.h"

CWnd* CWnd::GetDlgItem(int) const {
    return nullptr;
}

bool CWnd::EnableWindow(bool enable) {
    if (m_hWnd == nullptr) {
        return false;
    }
    // Read before the change, since the return value describes the earlier state.
    const bool wasDisabled = !backend::isEnabled(m_hWnd);
    backend::enable(m_hWnd, enable);
    return wasDisabled;
}

bool CWnd::IsWindowEnabled() const {
    return m_hWnd != nullptr && backend::isEnabled(m_hWnd);
}

void CWnd::SetRedraw(bool redraw) {
    backend::setRedraw(m_hWnd, redraw);
}

void CWnd::SetFocus() {
    backend::setFocus(m_hWnd);
}

void CWnd::SetWindowText(const char* text) {
    writeText(text);
}

std::string CWnd::GetWindowText() const {
    return readText();
}

std::string CWnd::readText() const {
    return m_hWnd == nullptr ? std::string() : backend::windowText(m_hWnd);
}

void CWnd::writeText(const char* text) {
    backend::setWindowText(m_hWnd, text != nullptr ? text : "");
}

bool CWnd::IsWindowVisible() const {
    return m_hWnd != nullptr && backend::isVisible(m_hWnd);
}

bool CWnd::IsIconic() const {
    return m_hWnd != nullptr && backend::isIconic(m_hWnd);
}

void CWnd::GetClientRect(CRect& rect) const {
    rect = {};
    if (m_hWnd != nullptr) {
        // Left and top stay 0, so the size doubles as the far corner: a client area of 200 by 100
        // gives right 200 and bottom 100.
        backend::clientSize(m_hWnd, rect.right, rect.bottom);
    }
}

HICON CWnd::SetIcon(HICON icon, bool bigIcon) {
    // Goes through the message table, so a class that handles WM_SETICON decides what is returned
    // as the previous icon.
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

CMenu* CWnd::GetSystemMenu() {
    return systemMenu_;
}

LRESULT CWnd::SendMessage(unsigned message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (DispatchMessage({message, wParam, lParam}, result)) {
        return result;
    }
    return DefWindowProc(message, wParam, lParam);
}

bool CWnd::PostMessage(unsigned message, WPARAM wParam, LPARAM lParam) {
    return m_hWnd != nullptr && backend::post(m_hWnd, *this, message, wParam, lParam);
}

int CWnd::MessageBox(const char* text, const char* caption, unsigned type) {
    CWinApp* app = GetApp();
    if (caption == nullptr) {
        caption = app != nullptr && app->m_pszAppName != nullptr ? app->m_pszAppName : "";
    }
    text = text != nullptr ? text : "";
    int result = IDOK;
    if (app != nullptr) {
        result = app->DoMessageBox(m_hWnd, text, caption, type);
    } else {
        backend::messageBox(m_hWnd, text, caption, type);
    }
    // Posted, not sent, so its handler runs only after this call has returned; without a window
    // nothing is queued.
    PostMessage(WM_ENABLE, 1);
    return result;
}

LRESULT CWnd::DefWindowProc(unsigned message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SYSCOMMAND:
            // Windows uses the low four bits of a system command internally, so they are masked
            // off: 0xF012 becomes 0xF010, which is SC_MOVE.
            backend::systemCommand(m_hWnd, static_cast<unsigned>(wParam & 0xFFF0));
            return 0;
        case WM_ICONERASEBKGND:
            if (wParam != 0) {
                // wParam carries a pointer to the layer's CDC here, not an HDC.
                reinterpret_cast<CDC*>(wParam)->EraseBackground();
            }
            return 1;
        case WM_SETICON: {
            // Any wParam other than ICON_BIG selects the small icon. The slot is updated even
            // without a window, and the backend call then does nothing.
            HICON& slot = wParam == ICON_BIG ? bigIcon_ : smallIcon_;
            HICON previous = slot;
            slot = reinterpret_cast<HICON>(lParam);
            backend::setWindowIcons(m_hWnd, bigIcon_, smallIcon_);
            return reinterpret_cast<LRESULT>(previous);
        }
        case BM_CLICK:
            backend::click(m_hWnd);
            return 0;
        case WM_COMMAND:
            // A command that the window does not take goes on to the application.
            if (CWinApp* app = GetApp()) {
                // RouteCommand's answer is dropped, so the sender gets 0 whether or not the
                // application took the command.
                app->RouteCommand(wParam, lParam);
            }
            return 0;
        default:
            return 0;
    }
}

void CWnd::OnSysCommand(unsigned id, LPARAM lParam) {
    // Calls the default directly: SendMessage would look in the message table again and could
    // re-enter the handler that called this.
    DefWindowProc(WM_SYSCOMMAND, id, lParam);
}

void CWnd::OnPaint() {
    DefWindowProc(WM_PAINT, 0, 0);
}

HICON CWnd::OnQueryDragIcon() {
    return nullptr;
}
