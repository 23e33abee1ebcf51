// The main dialog as it opens and as Exit ends it, through the dialog layer's operations
// only: the lists, each control's state and text, and the length check on Exit.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "dialog_driver.h"
#include "main_dialog_fixture.h"
#include "resource_ids.h"

using namespace dialog_test;
using Strings = std::vector<std::string>;

namespace {

// ASCII, a Latin-1 letter and a byte only Windows-1252 has.
const std::vector<Strings> RECORDS = {
    {"big", "large", "huge"},
    {"Abaddon", "hell", "pit"},
    {"caf\xE9", "coffee house", "bistro"},
    {"\x9Cuvre", "work", "opus"},
    {"a cappella", "unaccompanied"},
    {"large", "big"},
};

class FirstView : public MainDialogTest<RecordingApp> {
  protected:
    void SetUp() override { openDialog(RECORDS); }
};

// The lists are copied out while the dialog is up and compared after run returns. Each copy that
// is expected to be empty starts as "unset", so a body that never ran cannot pass for an empty
// list or a missing choice.
TEST_F(FirstView, ListsEveryRootInDataOrderWithNoneChosen) {
    Strings roots;
    std::optional<std::string> chosen = "unset";
    Strings synonyms = {"unset"};
    dialog_->run([&] {
        const auto* list = dialog_->GetDlgItemAs<CListBox>(IDC_ROOT_LIST);
        roots = entries(*list);
        chosen = selected(*list);
        synonyms = entries(*dialog_->GetDlgItemAs<CListBox>(IDC_SYNONYM_LIST));
    });
    // The roots keep the order of RECORDS and are not sorted. In "\x9Cuvre" the hex escape ends at
    // the u; a letter from a to f there would be read as part of the escape.
    EXPECT_EQ(roots, (Strings{"big", "Abaddon", "caf\xE9", "\x9Cuvre", "a cappella", "large"}));
    EXPECT_EQ(chosen, std::nullopt);
    EXPECT_TRUE(synonyms.empty());
}

// The text holds the & that marks a button's access key, because GetWindowText is expected to
// return it unchanged.
struct ControlCase {
    const char* name;
    int id;
    bool enabled;
    std::string text;
};

void PrintTo(const ControlCase& c, std::ostream* out) {
    *out << c.name;
}

const ControlCase CONTROLS[] = {
    {"WordFieldEmpty", IDC_WORD, true, ""},
    {"CopyDisabled", IDC_COPY_SYNONYM, false, "&Copy Selected Synonym"},
    {"ShowAllDisabled", IDC_SHOW_ALL, false, "Show All &Root Words and Phrases"},
    {"FindInRootEnabled", IDC_FIND_ROOTS, true, "&Find In Root Words and Phrases"},
    {"FindRootsWithEnabled", IDC_FIND_BY_SYNONYM, true, "Find Roots With This &Synonym"},
    {"HelpEnabled", IDC_HELP_BUTTON, true, "&Help"},
    {"AboutEnabled", IDC_ABOUT, true, "&About"},
    {"ExitEnabled", IDOK, true, "E&xit"},
    {"SynonymsLabel", IDC_SYNONYMS_LABEL, true, "Synonyms for Selected Root Word or Phrase"},
    {"RootsLabel", IDC_ROOTS_LABEL, true, "Root Words and Phrases"},
};

// FirstView is already a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class FirstViewControl : public FirstView, public testing::WithParamInterface<ControlCase> {};

TEST_P(FirstViewControl, HasItsStateAndText) {
    const ControlCase& c = GetParam();
    bool found = false;
    // Starts as the opposite of the expected state, so the comparison fails if the control's state
    // was never read.
    bool enabled = !c.enabled;
    std::string text = "unset";
    dialog_->run([&] {
        CWnd* control = dialog_->GetDlgItem(c.id);
        found = control != nullptr;
        if (found) {
            enabled = control->IsWindowEnabled();
            text = control->GetWindowText();
        }
    });
    // The remaining checks mean nothing for a control that does not exist, so the test stops here.
    ASSERT_TRUE(found);
    EXPECT_EQ(enabled, c.enabled);
    EXPECT_EQ(text, c.text);
}

INSTANTIATE_TEST_SUITE_P(MainDialog, FirstViewControl, testing::ValuesIn(CONTROLS),
                         [](const auto& info) { return std::string(info.param.name); });

struct ExitCase {
    const char* name;
    int length;  // of the word field's text
    bool warns;
};

void PrintTo(const ExitCase& c, std::ostream* out) {
    *out << c.name;
}

// The two sides of the limit: 1000 characters still pass, 1001 are one too many.
const ExitCase EXITS[] = {
    {"ThousandCharactersEndTheDialog", 1000, false},
    {"ThousandAndOneWarnAndStayOpen", 1001, true},
};

class ExitChecksLength : public FirstView, public testing::WithParamInterface<ExitCase> {};

// The value returned by run tells the two outcomes apart. IDOK means that Exit ended the dialog
// itself; -2 means that the body left it open and Driven ended it afterwards.
TEST_P(ExitChecksLength, WarnsThroughTheLayersOwnBox) {
    bool openAfter = false;
    HWND window = nullptr;
    const LRESULT result = dialog_->run([&] {
        // Taken while the dialog is up, because the box's owner is compared after the modal loop
        // has ended.
        window = dialog_->GetSafeHwnd();
        // Only the program can put more than 1000 characters there.
        dialog_->GetDlgItem(IDC_WORD)->SetWindowText(std::string(GetParam().length, 'w').c_str());
        click(*dialog_, IDOK);
        // Clicking is synchronous: by now Exit's handler has returned, and any box was recorded
        // and answered at once by RecordingApp.
        openAfter = dialog_->IsWindowVisible();
    });
    if (!GetParam().warns) {
        EXPECT_TRUE(app_.boxes.empty());
        EXPECT_EQ(result, IDOK);
        return;
    }
    // Exactly one box must exist before front() may be read.
    ASSERT_EQ(app_.boxes.size(), 1u);
    const RecordingApp::Box& box = app_.boxes.front();
    EXPECT_EQ(box.text, "Enter no more than 1000 characters.");
    EXPECT_EQ(box.title, "Quillarbor") << "the application's name";
    EXPECT_EQ(box.type, MB_OK | MB_ICONWARNING);
    EXPECT_EQ(box.owner, window) << "owned by the dialog it concerns";
    EXPECT_TRUE(openAfter) << "the dialog stays open";
    EXPECT_EQ(result, -2);
}

INSTANTIATE_TEST_SUITE_P(MainDialog, ExitChecksLength, testing::ValuesIn(EXITS),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
