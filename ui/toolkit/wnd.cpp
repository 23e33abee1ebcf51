#include "wnd.h"

#include <QWidget>

#include "dialog_window.h"
#include "icon_image.h"
#include "menu.h"
#include "paint_dc.h"
#include "qt_access.h"
#include "text_codec.h"
#include "win_app.h"

QWidget* widgetOf(const CWnd& wnd) {
    return wnd.widget_;
}

bool CWnd::EnableWindow(bool enable) {
    if (widget_ == nullptr) {
        return false;
    }
    const bool wasDisabled = !widget_->isEnabled();
    widget_->setEnabled(enable);
    return wasDisabled;
}

bool CWnd::IsWindowEnabled() const {
    if (widget_ == nullptr || !widget_->isEnabled()) {
        return false;
    }
    const auto* window = qobject_cast<const DialogWindow*>(widget_);
    return window == nullptr || !window->blocked();
}

void CWnd::SetFocus() {
    if (widget_ != nullptr) {
        widget_->setFocus(Qt::OtherFocusReason);
    }
}

void CWnd::SetWindowText(const char* text) {
    writeText(text);
}

std::string CWnd::GetWindowText() const {
    return readText();
}

std::string CWnd::readText() const {
    if (widget_ == nullptr) {
        return {};
    }
    if (widget_->isWindow()) {
        return toCp1252(widget_->windowTitle());
    }
    // Buttons and labels both answer to the "text" property.
    return toCp1252(widget_->property("text").toString());
}

void CWnd::writeText(const char* text) {
    if (widget_ == nullptr) {
        return;
    }
    if (widget_->isWindow()) {
        widget_->setWindowTitle(toQString(text));
    } else {
        widget_->setProperty("text", toQString(text));
    }
}

bool CWnd::IsIconic() const {
    return widget_ != nullptr && widget_->isMinimized();
}

void CWnd::GetClientRect(CRect& rect) const {
    rect = {};
    if (widget_ != nullptr) {
        rect.right = widget_->width();
        rect.bottom = widget_->height();
    }
}

HICON CWnd::SetIcon(HICON icon, bool bigIcon) {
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

LRESULT CWnd::DefWindowProc(unsigned message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SYSCOMMAND:
            if (widget_ == nullptr) {
                return 0;
            }
            switch (wParam & 0xFFF0) {
                case SC_MINIMIZE:
                    widget_->showMinimized();
                    break;
                case SC_RESTORE:
                    widget_->showNormal();
                    break;
                case SC_CLOSE:
                    widget_->close();
                    break;
                default:  // a fixed-size window has nothing to maximise
                    break;
            }
            return 0;
        case WM_ICONERASEBKGND:
            if (wParam != 0) {
                reinterpret_cast<CDC*>(wParam)->EraseBackground();
            }
            return 1;
        case WM_SETICON: {
            HICON& slot = wParam == ICON_BIG ? bigIcon_ : smallIcon_;
            HICON previous = slot;
            slot = reinterpret_cast<HICON>(lParam);
            if (widget_ != nullptr && widget_->isWindow()) {
                QIcon combined;
                if (bigIcon_ != nullptr) {
                    combined.addPixmap(iconPixmap(bigIcon_, standardIconSize()));
                }
                if (smallIcon_ != nullptr) {
                    combined.addPixmap(iconPixmap(smallIcon_, standardSmallIconSize()));
                }
                widget_->setWindowIcon(combined);
            }
            return reinterpret_cast<LRESULT>(previous);
        }
        case WM_COMMAND:
            // A command that the window does not take goes on to the application.
            if (CWinApp* app = AfxGetApp()) {
                app->RouteCommand(wParam, lParam);
            }
            return 0;
        default:
            return 0;
    }
}

void CWnd::OnSysCommand(unsigned id, LPARAM lParam) {
    DefWindowProc(WM_SYSCOMMAND, id, lParam);
}

void CWnd::OnPaint() {
    DefWindowProc(WM_PAINT, 0, 0);
}

HICON CWnd::OnQueryDragIcon() {
    return nullptr;
}
