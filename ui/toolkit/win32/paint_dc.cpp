// Painting through BeginPaint and EndPaint: a CPaintDC made in a window's WM_PAINT paints it.
#include "paint_dc.h"

#include "dialog_window.h"
#include "wnd.h"

struct PaintTarget {
    HWND window = nullptr;
    HDC dc = nullptr;  // null unless painting
    PAINTSTRUCT paint{};
};

CDC::CDC() : target_(std::make_unique<PaintTarget>()) {}

CDC::~CDC() = default;

bool CDC::DrawIcon(int x, int y, HICON icon) {
    return target_->dc != nullptr && icon != nullptr && ::DrawIcon(target_->dc, x, y, icon);
}

void CDC::EraseBackground() {
    if (target_->dc != nullptr) {
        RECT client{};
        GetClientRect(target_->window, &client);
        FillRect(target_->dc, &client, GetSysColorBrush(COLOR_3DFACE));
    }
}

CPaintDC::CPaintDC(CWnd* wnd) {
    HWND window = wnd != nullptr ? wnd->GetSafeHwnd() : nullptr;
    if (window == nullptr) {
        return;
    }
    target_->window = window;
    target_->dc = BeginPaint(window, &target_->paint);
    // The dialog procedure leaves the window to the default painting unless this is set.
    paintedWindow = window;
}

CPaintDC::~CPaintDC() {
    if (target_->dc != nullptr) {
        EndPaint(target_->window, &target_->paint);
    }
}
