// The About box, through the dialog layer's operations only: every way it opens from the
// main window, what it is while it is up, every way it closes, and the main window usable
// again afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "dialog_driver.h"
#include "main_dialog_fixture.h"
#include "resource_ids.h"

using namespace dialog_test;

namespace {

const std::vector<std::vector<std::string>> RECORDS = {{"big", "large"}, {"large", "big"}};

// What the test saw of the box while it was up.
struct Seen {
    bool opened = false;
    std::string title;
    std::string okText;
    bool ownerEnabled = true;
};

class AboutBox : public MainDialogTest<> {
  protected:
    void SetUp() override { openDialog(RECORDS); }

    // Runs open in the main window with an action waiting that, once the box is up, notes
    // what it is and then closes it with close. Returns whether the main window was usable
    // again afterwards.
    bool openAndClose(const std::function<void()>& open, const std::function<void(CDialog&)>& close,
                      Seen& seen) {
        bool usableAfter = false;
        dialog_->run([&] {
            dialog_->post([&] {
                CWnd* popup = dialog_->GetLastActivePopup();
                auto* box = dynamic_cast<CDialog*>(popup);
                if (box == nullptr || popup == dialog_.get()) {
                    return;
                }
                seen.opened = true;
                seen.title = box->GetWindowText();
                seen.okText = box->GetDlgItem(IDOK)->GetWindowText();
                seen.ownerEnabled = dialog_->IsWindowEnabled();
                close(*box);
            });
            open();
            usableAfter = dialog_->IsWindowEnabled() && dialog_->IsWindowVisible() &&
                          dialog_->GetLastActivePopup() == dialog_.get();
        });
        return usableAfter;
    }
};

void clickOk(CDialog& box) {
    click(box, IDOK);
}

struct OpeningCase {
    const char* name;
    bool byButton;     // the About button, else WM_SYSCOMMAND with command
    unsigned command;  // the system command
    bool opens;
};

void PrintTo(const OpeningCase& c, std::ostream* out) {
    *out << c.name;
}

const OpeningCase OPENINGS[] = {
    {"AboutButton", true, 0, true},
    {"SystemCommand16", false, 16, true},
    {"SystemCommand31LowBitsIgnored", false, 31, true},
    {"SystemCommand15DoesNot", false, 15, false},
    {"SystemCommand32DoesNot", false, 32, false},
};

class Opening : public AboutBox, public testing::WithParamInterface<OpeningCase> {};

TEST_P(Opening, ShowsTheBoxOverTheBlockedMainWindow) {
    const OpeningCase& c = GetParam();
    Seen seen;
    const bool usableAfter = openAndClose(
        [&] {
            if (c.byButton) {
                click(*dialog_, IDC_ABOUT);
            } else {
                dialog_->SendMessage(WM_SYSCOMMAND, c.command);
            }
        },
        clickOk, seen);
    EXPECT_EQ(seen.opened, c.opens);
    EXPECT_TRUE(usableAfter) << "the main window is usable again";
    if (c.opens) {
        EXPECT_EQ(seen.title, "About Quillarbor");
        EXPECT_EQ(seen.okText, "OK");
        EXPECT_FALSE(seen.ownerEnabled) << "the main window is disabled while the box is up";
    }
}

INSTANTIATE_TEST_SUITE_P(AboutBox, Opening, testing::ValuesIn(OPENINGS),
                         [](const auto& info) { return std::string(info.param.name); });

struct ClosingCase {
    const char* name;
    std::function<void(CDialog&)> close;
};

void PrintTo(const ClosingCase& c, std::ostream* out) {
    *out << c.name;
}

const ClosingCase CLOSINGS[] = {
    {"OkButton", clickOk},
    {"Cancel",
     [](CDialog& box) { box.SendMessage(WM_COMMAND, makeCommand(IDCANCEL, BN_CLICKED)); }},
    {"CloseBox", [](CDialog& box) { box.SendMessage(WM_SYSCOMMAND, SC_CLOSE); }},
};

class Closing : public AboutBox, public testing::WithParamInterface<ClosingCase> {};

TEST_P(Closing, GivesTheMainWindowBack) {
    Seen seen;
    const bool usableAfter =
        openAndClose([&] { click(*dialog_, IDC_ABOUT); }, GetParam().close, seen);
    EXPECT_TRUE(seen.opened);
    EXPECT_TRUE(usableAfter) << "the box closed and the main window is usable again";
}

INSTANTIATE_TEST_SUITE_P(AboutBox, Closing, testing::ValuesIn(CLOSINGS),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
