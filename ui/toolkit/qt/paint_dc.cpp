/*
 * Draws on a Qt window, but only during its repaint. CPaintDC opens a painter when its window is
 * the one DialogWindow reports as being repainted; otherwise the target stays empty, DrawIcon
 * returns false and EraseBackground does nothing.
 */
#include "paint_dc.h"

#include <QPainter>

#include "dialog_window.h"
#include "icon_image.h"
#include "qt_window.h"
#include "wnd.h"

struct PaintTarget {
    QWidget* widget = nullptr;
    std::unique_ptr<QPainter> painter;  // null outside the window's repaint
};

CDC::CDC() : target_(std::make_unique<PaintTarget>()) {}

CDC::~CDC() = default;

bool CDC::DrawIcon(int x, int y, HICON icon) {
    if (target_->painter == nullptr || icon == nullptr) {
        return false;
    }
    target_->painter->drawPixmap(x, y, iconPixmap(icon, standardIconSize()));
    return true;
}

void CDC::EraseBackground() {
    if (target_->painter != nullptr) {
        target_->painter->fillRect(target_->widget->rect(), target_->widget->palette().brush(
                                                                target_->widget->backgroundRole()));
    }
}

CPaintDC::CPaintDC(CWnd* wnd) {
    QWidget* widget = wnd != nullptr ? widgetOf(*wnd) : nullptr;
    // Qt lets a widget be painted only while it is being repainted.
    if (widget != nullptr && widget == DialogWindow::widgetInPaint()) {
        target_->widget = widget;
        target_->painter = std::make_unique<QPainter>(widget);
    }
}

// The painter ends when the base class releases the target, so this object must be gone before the
// paint event returns.
CPaintDC::~CPaintDC() = default;
