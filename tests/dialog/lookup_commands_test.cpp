// Look-ups from outside the window, through the dialog layer's operations only: the start's
// own word and a word that another start hands over (the real channel, sent from a thread
// of the test as another start would), each put into the word field through its filter and
// searched for as Enter does; a word handed over while a modal box is up waits for it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "dialog_driver.h"
#include "lookup_text.h"
#include "main_dialog_fixture.h"
#include "resource_ids.h"
#include "scoped_env.h"
#include "scratch_dir.h"
#include "search_records.h"
#include "toolkit/handover.h"
#include "toolkit/pending_messages.h"

using namespace dialog_test;
using Strings = std::vector<std::string>;

namespace {

const std::string NO_MATCHES = "[no matches]";
const Strings BIG_SYNONYMS = {"-> big", "large", "huge", "great"};

// The channel's place: a private runtime folder and a display name of the test's own, so
// that no window outside the test is ever reached (both are ignored on Windows).
class PrivateChannel {
  public:
    PrivateChannel()
        : runtime_("XDG_RUNTIME_DIR", folder_.path().string()),
          display_("DISPLAY", ":lookup-test-" + folder_.path().filename().string()) {
        std::filesystem::permissions(folder_.path(), std::filesystem::perms::owner_all);
    }

  private:
    test_support::ScratchDir folder_;
    test_support::ScopedEnv runtime_;
    test_support::ScopedEnv display_;
};

class LookUps : public MainDialogTest<> {
  protected:
    void SetUp() override { openDialog(test_support::searchRecords()); }
    void TearDown() override {
        StopListeningForHandOvers();
        MainDialogTest::TearDown();
    }

    std::string field() const { return dialog_->GetDlgItem(IDC_WORD)->GetWindowText(); }
    Strings roots() const { return entries(*dialog_->GetDlgItemAs<CListBox>(IDC_ROOT_LIST)); }
    Strings synonyms() const { return entries(*dialog_->GetDlgItemAs<CListBox>(IDC_SYNONYM_LIST)); }
    Strings history() const { return entries(*dialog_->GetDlgItemAs<CComboBox>(IDC_WORD)); }

    PrivateChannel channel_;
};

// Hands text over from another thread, as another start would, while this one dispatches
// what arrives; returns whether the window took it.
bool handOver(const std::string& text) {
    auto sent =
        std::async(std::launch::async, [text] { return HandOverToRunningWindow(text, 10000); });
    while (sent.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
        DispatchPendingMessages();
    }
    DispatchPendingMessages();
    return sent.get();
}

struct StartWordCase {
    const char* name;
    std::string text;  // UTF-8, as the command line gives it
    std::string field;
    Strings roots;
    Strings synonyms;
};

void PrintTo(const StartWordCase& c, std::ostream* out) {
    *out << c.name;
}

const StartWordCase START_WORDS[] = {
    {"WordFindsItsRoot", "big", "big", {"big"}, BIG_SYNONYMS},
    {"CapitalsAreLowered", "BIG", "big", {"big"}, BIG_SYNONYMS},
    {"WildcardsWork", "g*", "g*", {"great"}, {"-> great", "big", "-> grand", "large"}},
    {"NothingMatches", "nothing", "nothing", {NO_MATCHES}, {}},
    {"OnlyTheFirstLine",
     "zoo\nbig",
     "zoo",
     {"zoo"},
     {"-> zoo", "menagerie", "animal park", "aviary"}},
    {"ControlBytesLeftOut", "b\x01i\x1Bg\x7F", "big", {"big"}, BIG_SYNONYMS},
    {"Utf8BecomesWindows1252",
     "caf\xC3\xA9",
     "caf\xE9",
     {"caf\xE9"},
     {"-> caf\xE9", "coffee house", "bistro"}},
    {"CharacterOutsideWindows1252LeftOut",
     "z\xE4\xB8\x80oo",
     "zoo",
     {"zoo"},
     {"-> zoo", "menagerie", "animal park", "aviary"}},
    {"LongWordCutAtFieldLimit", std::string(2000, 'a'), std::string(1000, 'a'), {NO_MATCHES}, {}},
};

class StartWord : public LookUps, public testing::WithParamInterface<StartWordCase> {};

TEST_P(StartWord, IsSearchedAsTypedWithEnter) {
    const StartWordCase& c = GetParam();
    dialog_->LookUpAtStart(c.text);
    dialog_->run([&] {
        EXPECT_EQ(field(), c.field);
        EXPECT_EQ(roots(), c.roots);
        EXPECT_EQ(synonyms(), c.synonyms);
        EXPECT_EQ(history(), Strings{c.field});
    });
}

INSTANTIATE_TEST_SUITE_P(LookUps, StartWord, testing::ValuesIn(START_WORDS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LookUps, HandedOverWordIsSearchedInTheRunningWindow) {
    dialog_->run([&] {
        ASSERT_TRUE(handOver("Small"));
        EXPECT_EQ(field(), "small");
        EXPECT_EQ(roots(), (Strings{"small"}));
        EXPECT_EQ(synonyms(), (Strings{"-> small", "little", "tiny", "wee"}));
        ASSERT_TRUE(handOver("big"));
        EXPECT_EQ(roots(), (Strings{"big"}));
        EXPECT_EQ(history(), (Strings{"big", "small"}));
    });
}

TEST_F(LookUps, HandedOverWordWaitsForTheModalBox) {
    std::optional<Strings> rootsWhileUp;
    dialog_->run([&] {
        dialog_->post([&] {
            CWnd* box = dialog_->GetLastActivePopup();
            ASSERT_NE(box, dialog_.get()) << "the About box is not up";
            // Two words while the box is up: the last is kept, nothing is searched yet.
            EXPECT_TRUE(handOver("zoo"));
            EXPECT_TRUE(handOver("big"));
            rootsWhileUp = roots();
            dynamic_cast<CDialog*>(box)->EndDialog(IDOK);
        });
        click(*dialog_, IDC_ABOUT);
        DispatchPendingMessages();
        EXPECT_EQ(field(), "big");
        EXPECT_EQ(roots(), (Strings{"big"}));
        EXPECT_EQ(history(), (Strings{"big"}));
    });
    ASSERT_TRUE(rootsWhileUp.has_value());
    EXPECT_EQ(rootsWhileUp->size(), test_support::searchRecords().size());
}

TEST_F(LookUps, HandedOverWordWaitsForTheSearchRunningNow) {
    dialog_->run([&] {
        dialog_->GetDlgItem(IDC_WORD)->SetWindowText("big");
        // Taken while the search for "big" shows "Working......", searched after it.
        dialog_->post([&] { EXPECT_TRUE(handOver("zoo")); });
        click(*dialog_, IDC_FIND_ROOTS);
        DispatchPendingMessages();
        EXPECT_EQ(field(), "zoo");
        EXPECT_EQ(roots(), (Strings{"zoo"}));
        EXPECT_EQ(synonyms(), (Strings{"-> zoo", "menagerie", "animal park", "aviary"}));
        EXPECT_EQ(history(), (Strings{"zoo", "big"}));
    });
}

TEST_F(LookUps, NoWindowListeningTakesNothing) {
    // Before the dialog runs nobody listens: the start then opens its own window.
    EXPECT_FALSE(HandOverToRunningWindow("big", 300));
}

struct TextCase {
    const char* name;
    std::string in;
    bool trim;
    std::string out;
};

void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.name;
}

const TextCase FIRST_LINES[] = {
    {"OneLineStays", "happy", false, "happy"},
    {"BlanksStayUntrimmed", "  happy ", false, "  happy "},
    {"BlanksTrimmed", " \t\xC2\xA0happy go lucky \t", true, "happy go lucky"},
    {"EndsAtLineFeed", "happy\nsad", true, "happy"},
    {"EndsAtCarriageReturn", "happy\r\nsad", true, "happy"},
    {"EndsAtLineSeparator", "happy\xE2\x80\xA8sad", true, "happy"},
    {"EndsAtNextLine", "happy\xC2\x85sad", true, "happy"},
    {"EmptyFirstLineIsEmpty", "\nhappy", true, ""},
    {"OnlyBlanksIsEmpty", " \t ", true, ""},
    {"InvalidBytesKeptForTheFilter", "ha\xFFppy", true, "ha\xFFppy"},
    {"CutBeforeTheHandOverLimit", std::string(HANDOVER_TEXT_MAX - 1, 'a') + "\xC3\xA9", true,
     std::string(HANDOVER_TEXT_MAX - 1, 'a')},
};

class FirstLine : public testing::TestWithParam<TextCase> {};

TEST_P(FirstLine, IsWhatALookUpTakes) {
    const TextCase& c = GetParam();
    EXPECT_EQ(firstLineOf(c.in, c.trim), c.out);
}

INSTANTIATE_TEST_SUITE_P(LookUpText, FirstLine, testing::ValuesIn(FIRST_LINES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LookUpText, WordsJoinedByOneBlankWithoutEmptyOnes) {
    EXPECT_EQ(joinedWords({"", "happy", "", "go", "lucky", ""}), "happy go lucky");
    EXPECT_EQ(joinedWords({"", ""}), "");
}

}  // namespace
