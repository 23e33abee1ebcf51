#include "window_builder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "control_widgets.h"
#include "controls.h"
#include "dialog.h"
#include "dialog_font.h"
#include "dialog_window.h"
#include "icon_image.h"
#include "qt_access.h"
#include "text_codec.h"

namespace {

QRect toPixels(const ControlTemplate& c, DialogBaseUnits units) {
    const int left = dialogUnitsToPixelsX(c.x, units);
    const int top = dialogUnitsToPixelsY(c.y, units);
    return {left, top, dialogUnitsToPixelsX(c.x + c.cx, units) - left,
            dialogUnitsToPixelsY(c.y + c.cy, units) - top};
}

Qt::WindowFlags windowFlags(const DialogTemplate& t) {
    // A window with a minimise box or a task-bar button is a main window to the window
    // manager; anything else is a dialog that stays with its owner.
    const bool mainWindow = (t.style & WS_MINIMIZEBOX) != 0 || (t.exStyle & WS_EX_APPWINDOW) != 0;
    Qt::WindowFlags flags = (mainWindow ? Qt::Window : Qt::Dialog) | Qt::CustomizeWindowHint;
    if ((t.style & WS_CAPTION) == WS_CAPTION) {
        flags |= Qt::WindowTitleHint;
    }
    if ((t.style & WS_SYSMENU) != 0) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    if ((t.style & WS_MINIMIZEBOX) != 0) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    if ((t.style & WS_MAXIMIZEBOX) != 0) {
        flags |= Qt::WindowMaximizeButtonHint;
    }
    return flags;
}

// The entries a window menu starts with, for the boxes the window has.
std::vector<CMenu::Item> standardMenu(const DialogTemplate& t) {
    std::vector<CMenu::Item> items;
    if ((t.style & WS_MINIMIZEBOX) != 0) {
        items.push_back({MF_STRING | MF_GRAYED, SC_RESTORE, "&Restore"});
        items.push_back({MF_STRING, SC_MINIMIZE, "Mi&nimize"});
        items.push_back({(t.style & WS_MAXIMIZEBOX) != 0 ? MF_STRING : MF_STRING | MF_GRAYED,
                         SC_MAXIMIZE, "Ma&ximize"});
        items.push_back({MF_SEPARATOR, 0, ""});
    }
    items.push_back({MF_STRING, SC_CLOSE, "&Close\tAlt+F4"});
    return items;
}

Qt::FocusPolicy focusPolicy(unsigned style) {
    return (style & WS_TABSTOP) != 0 ? Qt::StrongFocus : Qt::ClickFocus;
}

QString plainCaption(const char* caption) {
    return toQString(caption).remove(QLatin1Char('&'));
}

}  // namespace

void WindowBuilder::attach(CWnd& wnd, QWidget* widget, int id) {
    wnd.widget_ = widget;
    wnd.controlId_ = id;
}

std::unique_ptr<DialogState> WindowBuilder::build(CDialog& dialog, const DialogTemplate& t,
                                                  QWidget* owner) {
    auto state = std::make_unique<DialogState>();
    state->window = std::make_unique<DialogWindow>(dialog, owner, windowFlags(t));
    DialogWindow* window = state->window.get();
    const QFont font = dialogFont(t);
    window->setFont(font);
    const DialogBaseUnits units = measureBaseUnits(font);
    window->setWindowTitle(toQString(t.caption));
    window->setFixedSize(dialogUnitsToPixelsX(t.cx, units), dialogUnitsToPixelsY(t.cy, units));
    attach(dialog, window, 0);
    if ((t.style & WS_SYSMENU) != 0) {
        state->systemMenu.reset(standardMenu(t));
        dialog.systemMenu_ = &state->systemMenu;
    }

    const auto command = [&dialog](int id, unsigned code) {
        return [&dialog, id, code] { dialog.SendMessage(WM_COMMAND, makeCommand(id, code)); };
    };
    std::vector<QWidget*> tabStops;
    for (const ControlTemplate& c : t.controls) {
        std::unique_ptr<CWnd> wnd;
        QWidget* widget = nullptr;
        switch (c.kind) {
            case ControlClass::Button: {
                auto* button = new QPushButton(toQString(c.caption), window);
                button->setAutoDefault(true);
                button->setDefault((c.style & 0x0F) == BS_DEFPUSHBUTTON);
                QObject::connect(button, &QPushButton::clicked, window, command(c.id, BN_CLICKED));
                widget = button;
                wnd = std::make_unique<CButton>();
                break;
            }
            case ControlClass::Static: {
                auto* label = new QLabel(window);
                label->setTextFormat(Qt::PlainText);
                if ((c.style & SS_TYPEMASK) == SS_ICON) {
                    const QPixmap picture = iconPixmap(loadIconImage(c.iconId), standardIconSize());
                    label->setPixmap(picture);
                } else {
                    label->setText(toQString(c.caption));
                    label->setWordWrap(true);
                    label->setAlignment(
                        ((c.style & SS_TYPEMASK) == SS_CENTER ? Qt::AlignHCenter : Qt::AlignLeft) |
                        Qt::AlignTop);
                }
                widget = label;
                wnd = std::make_unique<CStatic>();
                break;
            }
            case ControlClass::ListBox: {
                auto* list = new ListWidget(window);
                list->setVerticalScrollBarPolicy(
                    (c.style & WS_VSCROLL) != 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
                if ((c.style & WS_BORDER) == 0) {
                    list->setFrameShape(QFrame::NoFrame);
                }
                if ((c.style & LBS_NOTIFY) != 0) {
                    QObject::connect(list, &ListWidget::selectionChangedByUser, window,
                                     command(c.id, LBN_SELCHANGE));
                    QObject::connect(list, &ListWidget::doubleClickedByUser, window,
                                     command(c.id, LBN_DBLCLK));
                }
                widget = list;
                wnd = std::make_unique<CListBox>();
                break;
            }
            case ControlClass::ComboBox: {
                auto* combo = new ComboWidget((c.style & CBS_LOWERCASE) != 0, window);
                widget = combo;
                wnd = std::make_unique<CComboBox>();
                break;
            }
        }
        QRect rect = toPixels(c, units);
        if (c.kind == ControlClass::ComboBox) {
            // The template's height includes the drop-down list; the field itself is as
            // high as its font needs.
            auto* combo = static_cast<ComboWidget*>(widget);
            const int fieldHeight = combo->sizeHint().height();
            const int rowHeight = std::max(1, combo->fontMetrics().height() + 2);
            combo->setMaxVisibleItems(std::max(1, (rect.height() - fieldHeight) / rowHeight));
            rect.setHeight(fieldHeight);
        } else if (c.kind == ControlClass::Static && (c.style & SS_TYPEMASK) == SS_ICON) {
            // An icon picture takes the icon's own size.
            rect.setSize(QSize(standardIconSize(), standardIconSize()));
        }
        widget->setGeometry(rect);
        widget->setEnabled((c.style & WS_DISABLED) == 0);
        widget->setFocusPolicy(c.kind == ControlClass::Static ? Qt::NoFocus : focusPolicy(c.style));
        if (c.kind != ControlClass::Static && (c.style & WS_TABSTOP) != 0) {
            tabStops.push_back(widget);
        }
        attach(*wnd, widget, c.id);
        state->controls.push_back(std::move(wnd));
    }
    for (std::size_t i = 1; i < tabStops.size(); ++i) {
        QWidget::setTabOrder(tabStops[i - 1], tabStops[i]);
    }

    // A screen reader names a list or field after the label just above it.
    for (std::size_t i = 0; i < t.controls.size(); ++i) {
        const ControlTemplate& c = t.controls[i];
        if (c.kind != ControlClass::ListBox && c.kind != ControlClass::ComboBox) {
            continue;
        }
        const ControlTemplate* label = nullptr;
        std::size_t labelIndex = 0;
        for (std::size_t j = 0; j < t.controls.size(); ++j) {
            const ControlTemplate& s = t.controls[j];
            const bool isText =
                s.kind == ControlClass::Static && (s.style & SS_TYPEMASK) != SS_ICON;
            const bool above = s.y + s.cy <= c.y && c.y - (s.y + s.cy) <= 8;
            const bool overlaps = s.x < c.x + c.cx && c.x < s.x + s.cx;
            if (isText && above && overlaps && (label == nullptr || s.y > label->y)) {
                label = &s;
                labelIndex = j;
            }
        }
        if (label != nullptr) {
            QWidget* field = widgetOf(*state->controls[i]);
            field->setAccessibleName(plainCaption(label->caption));
            static_cast<QLabel*>(widgetOf(*state->controls[labelIndex]))->setBuddy(field);
        }
    }
    return state;
}
