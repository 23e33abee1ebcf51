// The templates of res/ as the dialog manager builds them from our DLGTEMPLATEEX: each
// control of the right class, identifier, text, styles and place, in template order.
#include <gtest/gtest.h>

#include <string>

#include "backend.h"
#include "dialog.h"
#include "dialog_template_ex.h"
#include "resource_ids.h"
#include "resources.h"
#include "wide_text.h"

namespace {

// Spelled as GetClassNameW reports the system classes, because the comparison is case-sensitive.
const wchar_t* className(ControlClass kind) {
    switch (kind) {
        case ControlClass::Button:
            return L"Button";
        case ControlClass::Static:
            return L"Static";
        case ControlClass::ListBox:
            return L"ListBox";
        case ControlClass::ComboBox:
            return L"ComboBox";
    }
    return L"";
}

std::wstring textOf(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

class TemplateEx : public testing::TestWithParam<int> {};

TEST_P(TemplateEx, TheDialogManagerBuildsTheTemplate) {
    const DialogTemplate* t = FindDialogTemplate(GetParam());
    ASSERT_NE(t, nullptr);
    CDialog dialog(GetParam());
    HWND window = backend::createDialog(dialog, *t, nullptr);
    ASSERT_NE(window, nullptr);

    EXPECT_EQ(textOf(window), toWide(t->caption));
    EXPECT_FALSE(IsWindowVisible(window)) << "made hidden; the modal run shows it";
    const auto style = static_cast<unsigned>(GetWindowLongPtrW(window, GWL_STYLE));
    // Only these bits are compared, since the window's style as a whole differs from the
    // template's: WS_VISIBLE, for one, is left out when the template is built.
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX),
              t->style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX));

    // The dialog manager creates the controls in template order and each goes below its earlier
    // siblings, so walking from the first child by GW_HWNDNEXT meets them in that same order.
    // Windows inside a control, such as a combo box's edit field, are not siblings and do not
    // disturb the count.
    HWND child = GetWindow(window, GW_CHILD);
    for (const ControlTemplate& c : t->controls) {
        // This has to be an ASSERT: the calls below need a real window.
        ASSERT_NE(child, nullptr) << "fewer windows than controls";
        wchar_t name[64] = {};
        GetClassNameW(child, name, 64);
        EXPECT_STREQ(name, className(c.kind)) << "control " << c.id;
        // An identifier of -1 may come back as 65535 if it was kept in 16 bits. Narrowing to short
        // turns 0xFFFF into -1 and leaves small positive identifiers as they are.
        EXPECT_EQ(static_cast<int>(static_cast<short>(GetDlgCtrlID(child))), c.id);
        const auto childStyle = static_cast<unsigned>(GetWindowLongPtrW(child, GWL_STYLE));
        // Borders and scroll bars are the dialog manager's to draw (a 3D look turns a border
        // into an edge, an empty list shows no scroll bar); the keyboard's styles stay.
        constexpr unsigned KEYBOARD = WS_TABSTOP | WS_GROUP | WS_DISABLED;
        EXPECT_EQ(childStyle & KEYBOARD, c.style & KEYBOARD) << "control " << c.id;
        if (c.caption != nullptr && c.kind != ControlClass::ComboBox) {
            EXPECT_EQ(textOf(child), toWide(c.caption));
        }
        // In place, in the dialog manager's own units for the template's font.
        RECT want{c.x, c.y, c.x + c.cx, c.y + c.cy};
        // Turns dialog units into pixels by the dialog's own font, so the expected place holds at
        // whatever font size and scaling the test runs with.
        MapDialogRect(window, &want);
        RECT got{};
        GetWindowRect(child, &got);
        // GetWindowRect answers in screen coordinates; a null source window means the screen, and
        // the RECT is converted as two points into the dialog's client area. Only the top left
        // corner is compared afterwards. Sizes need not agree: the height a template gives a combo
        // box includes its drop-down list.
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&got), 2);
        EXPECT_EQ(got.left, want.left) << "control " << c.id;
        EXPECT_EQ(got.top, want.top) << "control " << c.id;
        child = GetWindow(child, GW_HWNDNEXT);
    }
    // After the last control the walk must have run out of siblings.
    EXPECT_EQ(child, nullptr) << "more windows than controls";
    backend::destroyDialog(window);
}

INSTANTIATE_TEST_SUITE_P(Res, TemplateEx, testing::Values(IDD_MAIN_DIALOG, IDD_ABOUTBOX),
                         [](const auto& info) {
                             return info.param == IDD_MAIN_DIALOG ? std::string("MainDialog")
                                                                  : std::string("AboutBox");
                         });

TEST(TemplateEx, HeaderIsExtendedWithTheFont) {
    const DialogTemplate* t = FindDialogTemplate(IDD_ABOUTBOX);
    ASSERT_NE(t, nullptr);
    const std::vector<std::uint16_t> units = buildDialogTemplateEx(*t);
    // Guards the fixed indexes below, which go up to 12.
    ASSERT_GT(units.size(), 13u);
    EXPECT_EQ(units[0], 1u) << "dlgVer";
    EXPECT_EQ(units[1], 0xFFFFu) << "signature of DLGTEMPLATEEX";
    // The template is a run of 16-bit units, so a 32-bit field takes two of them, low half first.
    // Units 2 to 5 hold the help identifier and the extended style, which puts the style at 6 and
    // 7, the number of controls at 8, and x, y, cx and cy at 9 to 12.
    const std::uint32_t style = units[6] | (static_cast<std::uint32_t>(units[7]) << 16);
    // WS_VISIBLE is taken out of the template, which is why the dialog is still hidden after it is
    // created.
    EXPECT_EQ(style, t->style & ~WS_VISIBLE);
    EXPECT_EQ(units[8], t->controls.size());
    EXPECT_EQ(units[11], static_cast<unsigned>(t->cx));
    EXPECT_EQ(units[12], static_cast<unsigned>(t->cy));
}

TEST(TemplateEx, TheIconPictureShowsTheProgramsIcon) {
    const DialogTemplate* t = FindDialogTemplate(IDD_ABOUTBOX);
    ASSERT_NE(t, nullptr);
    CDialog dialog(IDD_ABOUTBOX);
    HWND window = backend::createDialog(dialog, *t, nullptr);
    ASSERT_NE(window, nullptr);
    // Relies on the icon picture being the first control of the about box's template. STM_GETICON
    // gives 0 when the control has no icon.
    HWND picture = GetWindow(window, GW_CHILD);
    EXPECT_NE(SendMessageW(picture, STM_GETICON, 0, 0), 0) << "IDR_MAINFRAME from the resources";
    backend::destroyDialog(window);
}

}  // namespace
