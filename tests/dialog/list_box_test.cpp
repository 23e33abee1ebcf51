// A list box filled at once (AddStrings) against the same texts added one by one
// (AddString): the list keeps and the platform's list shows the same entries, whether the
// list was painted meanwhile, held entries before, or was given a text to cut or none.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "dialog_driver.h"
#include "main_dialog_fixture.h"
#include "resource_ids.h"
#include "shown_entries.h"
#include "toolkit/list_entry.h"

using namespace dialog_test;
using Strings = std::vector<std::string>;

namespace {

struct AppendCase {
    const char* name;
    Strings before;    // added one by one first
    bool hiddenFirst;  // painting turned off before those, else only before the rest
    bool painted;      // painting left on throughout
    std::vector<std::optional<std::string>> texts;  // nothing: a null text
};

void PrintTo(const AppendCase& c, std::ostream* out) {
    *out << c.name;
}

const std::string TOO_LONG(LIST_ENTRY_SHOWN_MAX + 5, 'x');

const AppendCase APPEND_CASES[] = {
    {"IntoAnEmptyUnpaintedList", {}, false, false, {"alpha", "beta", "gamma"}},
    {"AfterEntriesShown", {"one", "two"}, false, true, {"three", "four"}},
    {"AfterEntriesWaitingUnpainted", {"one", "two"}, true, false, {"three", "four"}},
    {"ATextToCut", {}, false, false, {"short", TOO_LONG, "after"}},
    {"ANullText", {}, false, false, {"short", std::nullopt, "after"}},
    {"ALetterBeyondAscii", {}, false, false, {"caf\xE9", "\x9Cuvre"}},
    {"NothingAtAll", {"one"}, false, false, {}},
};

// What the list keeps and what the platform's list shows.
struct Filled {
    Strings kept;
    Strings shown;
};

Filled fill(CListBox& list, const AppendCase& c, bool atOnce) {
    list.ResetContent();
    if (c.hiddenFirst) {
        list.SetRedraw(false);
    }
    for (const std::string& text : c.before) {
        list.AddString(text.c_str());
    }
    if (!c.painted) {
        list.SetRedraw(false);
    }
    std::vector<const char*> texts;
    for (const std::optional<std::string>& text : c.texts) {
        texts.push_back(text ? text->c_str() : nullptr);
    }
    if (atOnce) {
        list.AddStrings(texts);
    } else {
        for (const char* text : texts) {
            list.AddString(text);
        }
    }
    list.SetRedraw(true);
    return {entries(list), shownEntries(list)};
}

class AppendedAtOnce : public MainDialogTest<CWinApp, testing::TestWithParam<AppendCase>> {
  protected:
    void SetUp() override { openDialog({{"big", "large"}}); }
};

TEST_P(AppendedAtOnce, KeepsAndShowsWhatOneByOneDoes) {
    const AppendCase& c = GetParam();
    Filled oneByOne;
    Filled atOnce;
    dialog_->run([&] {
        auto* list = dialog_->GetDlgItemAs<CListBox>(IDC_ROOT_LIST);
        oneByOne = fill(*list, c, false);
        atOnce = fill(*list, c, true);
    });
    EXPECT_EQ(oneByOne.kept.size(), c.before.size() + c.texts.size());
    EXPECT_EQ(atOnce.kept, oneByOne.kept);
    EXPECT_EQ(atOnce.shown, oneByOne.shown);
    EXPECT_EQ(atOnce.shown.size(), oneByOne.kept.size());
}

INSTANTIATE_TEST_SUITE_P(Lists, AppendedAtOnce, testing::ValuesIn(APPEND_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
