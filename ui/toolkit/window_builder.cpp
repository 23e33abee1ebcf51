/*
 * Turns a dialog template into a window with its controls. The window is created first because the
 * units that convert the layout to pixels are read from it; sizing, the window menu and the
 * controls follow. The template's controls, the control objects and the result of labelsOf share
 * one index, which the labelling at the end relies on. The returned DialogState owns the control
 * objects and destroys the window.
 */
#include "window_builder.h"

#include "backend.h"
#include "controls.h"
#include "dialog.h"
#include "dialog_units.h"

namespace {

// Width and height are differences of converted edges, so controls that touch in the template also
// touch in pixels. If 4 units make 7 pixels, rounded down, x 1 and cx 1 give edges 1 and 3, a
// width of 2, where converting cx alone would give 1.
backend::PixelRect toPixels(const ControlTemplate& c, DialogBaseUnits units) {
    const int left = dialogUnitsToPixelsX(c.x, units);
    const int top = dialogUnitsToPixelsY(c.y, units);
    return {left, top, dialogUnitsToPixelsX(c.x + c.cx, units) - left,
            dialogUnitsToPixelsY(c.y + c.cy, units) - top};
}

std::unique_ptr<CWnd> controlObject(ControlClass kind) {
    switch (kind) {
        case ControlClass::Button:
            return std::make_unique<CButton>();
        case ControlClass::Static:
            return std::make_unique<CStatic>();
        case ControlClass::ListBox:
            return std::make_unique<CListBox>();
        case ControlClass::ComboBox:
            return std::make_unique<CComboBox>();
    }
    // A kind without a case still gets an object, which keeps the indexes aligned.
    return std::make_unique<CWnd>();
}

// The type bits hold a number, not flags: SS_ICON is 3, which shares bits with SS_CENTER and
// SS_RIGHT, so the whole masked value is compared.
bool isTextLabel(const ControlTemplate& c) {
    return c.kind == ControlClass::Static && (c.style & SS_TYPEMASK) != SS_ICON;
}

}  // namespace

DialogState::~DialogState() {
    // Members are destroyed only after this body, so without the explicit clear the control
    // objects would outlive the window.
    controls.clear();
    backend::destroyDialog(window);
}

void WindowBuilder::attach(CWnd& wnd, HWND window, int id) {
    wnd.m_hWnd = window;
    wnd.controlId_ = id;
    // The menu pointer leads into a DialogState, so detaching drops it together with the window.
    if (window == nullptr) {
        wnd.systemMenu_ = nullptr;
    }
}

std::vector<int> labelsOf(const DialogTemplate& t) {
    std::vector<int> labels(t.controls.size(), -1);
    for (std::size_t i = 0; i < t.controls.size(); ++i) {
        const ControlTemplate& c = t.controls[i];
        if (c.kind != ControlClass::ListBox && c.kind != ControlClass::ComboBox) {
            continue;
        }
        const ControlTemplate* label = nullptr;
        for (std::size_t j = 0; j < t.controls.size(); ++j) {
            const ControlTemplate& s = t.controls[j];
            // The gap may be 0 to 8 dialog units: a text at y 10 with height 8 ends at 18 and can
            // name a list at y 20, but not one at y 27.
            const bool above = s.y + s.cy <= c.y && c.y - (s.y + s.cy) <= 8;
            const bool overlaps = s.x < c.x + c.cx && c.x < s.x + s.cx;
            // The candidate with the lowest top edge wins; on a tie the strict comparison keeps
            // the earlier one in the template.
            if (isTextLabel(s) && above && overlaps && (label == nullptr || s.y > label->y)) {
                label = &s;
                labels[i] = static_cast<int>(j);
            }
        }
    }
    return labels;
}

std::unique_ptr<DialogState> WindowBuilder::build(CDialog& dialog, const DialogTemplate& t,
                                                  HWND owner) {
    auto state = std::make_unique<DialogState>();
    state->window = backend::createDialog(dialog, t, owner);
    const DialogBaseUnits units = backend::baseUnits(state->window);
    backend::setClientSize(state->window, dialogUnitsToPixelsX(t.cx, units),
                           dialogUnitsToPixelsY(t.cy, units));
    attach(dialog, state->window, 0);
    if ((t.style & WS_SYSMENU) != 0) {
        state->systemMenu.m_hMenu = backend::windowMenu(state->window);
        appendStandardMenuItems(state->systemMenu, t);
        // The state lives on the heap and only its unique_ptr is moved to the caller, so this
        // address stays valid as long as the state does.
        dialog.systemMenu_ = &state->systemMenu;
    }

    HWND previousTabStop = nullptr;
    for (const ControlTemplate& c : t.controls) {
        std::unique_ptr<CWnd> wnd = controlObject(c.kind);
        HWND window = backend::createControl(state->window, dialog, c, toPixels(c, units));
        // The tab order is the template's order.
        if (c.kind != ControlClass::Static && (c.style & WS_TABSTOP) != 0) {
            // Each tab stop is linked to the one before it, so stops A, B and C give the pairs A-B
            // and B-C; the first has nothing to follow.
            if (previousTabStop != nullptr) {
                backend::setTabOrder(previousTabStop, window);
            }
            previousTabStop = window;
        }
        attach(*wnd, window, c.id);
        state->controls.push_back(std::move(wnd));
    }

    // A screen reader names a list or field after the label just above it.
    const std::vector<int> labels = labelsOf(t);
    // This waits until all controls exist, because a label may come later in the template than the
    // field it names.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (labels[i] >= 0) {
            const auto label = static_cast<std::size_t>(labels[i]);
            backend::nameAfterLabel(state->controls[i]->GetSafeHwnd(),
                                    state->controls[label]->GetSafeHwnd(),
                                    t.controls[label].caption);
        }
    }
    return state;
}
