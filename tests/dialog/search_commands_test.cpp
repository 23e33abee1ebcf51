// The searches and the lists of the main dialog, through the dialog layer's operations
// only: what each command leaves behind, the button states, the word history, the marks,
// Copy, the double clicks, and what may happen inside the pending-message pass while
// "Working......" shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "dialog_driver.h"
#include "main_dialog_fixture.h"
#include "recording_host.h"
#include "resource_ids.h"
#include "search_records.h"
#include "toolkit/clipboard.h"

using namespace dialog_test;
using Strings = std::vector<std::string>;

namespace {

// The tables below copy LONG and the other constants while the program's statics are initialized,
// which happens in the order of definition within a source file. A constant must therefore stay
// above each table that uses it.
const std::string& LONG = test_support::longTerm();

// The roots in data order, as the lists show them.
const Strings ALL_ROOTS = {"big",     "large",    "great", "little", "small",
                           "caf\xE9", "\x9Cuvre", "zoo",   "lengthy"};
// Six separate list entries, the empty one included. They can be chosen like synonyms, which is
// why some cases pick a hint line and expect Copy to be enabled.
const Strings HINT = {"Please type a word or phrase",    "at the upper left.",
                      "Wild cards (*?) are ok.",         "",
                      "OR select a root word or phrase", "at the left."};
const std::string WORKING = "Working......";
// Shown as an ordinary entry of the root list, so a step can choose it like a root: "root [no
// matches]".
const std::string NO_MATCHES = "[no matches]";

// What the two lists show at one moment.
struct Lists {
    Strings roots;
    std::optional<std::string> selectedRoot;
    Strings synonyms;
};

using Dialog = Driven<CQuillarborDlg>;

// The values are returned in the order of the fields of Lists. The result is a copy, so it stays
// as it was when the dialog later changes or closes.
Lists listsOf(const CDialog& dialog) {
    const auto* roots = dialog.GetDlgItemAs<CListBox>(IDC_ROOT_LIST);
    return {entries(*roots), selected(*roots),
            entries(*dialog.GetDlgItemAs<CListBox>(IDC_SYNONYM_LIST))};
}

// The id must belong to a control of the dialog; the pointer is used without a check.
bool enabled(const CDialog& dialog, int id) {
    return dialog.GetDlgItem(id)->IsWindowEnabled();
}

// Steps: "type TEXT" (the word field's text replaced; "type" alone empties it), "find",
// "reverse", "all" (the three buttons), "root TEXT" and "pick TEXT" (that entry chosen in
// the root list or the synonyms list).
void step(CDialog& dialog, const std::string& what) {
    // Only the first space separates verb and argument, so the argument may hold spaces itself:
    // "pick at the left." gives "pick" and "at the left.". Without a space, find returns npos and
    // the whole step is the verb.
    const std::string verb = what.substr(0, what.find(' '));
    // The size check keeps substr within the string: for "find" there is nothing after the verb.
    // "type " with a trailing space also gives an empty argument, and further spaces are kept as
    // text.
    const std::string arg = verb.size() < what.size() ? what.substr(verb.size() + 1) : "";
    if (verb == "type") {
        // This replaces the field's text without searching. Lists already shown stay until a later
        // step acts on the new text.
        dialog.GetDlgItem(IDC_WORD)->SetWindowText(arg.c_str());
    } else if (verb == "find") {
        click(dialog, IDC_FIND_ROOTS);
    } else if (verb == "reverse") {
        click(dialog, IDC_FIND_BY_SYNONYM);
    } else if (verb == "all") {
        click(dialog, IDC_SHOW_ALL);
    } else if (verb == "root" || verb == "pick") {
        // A missing entry is recorded as a failure without ending the test, so the message names
        // the step that went wrong. Choosing the entry that is already selected passes but tells
        // the dialog nothing.
        EXPECT_TRUE(pick(dialog, verb == "root" ? IDC_ROOT_LIST : IDC_SYNONYM_LIST, arg))
            << "no entry for step: " << what;
    } else {
        ADD_FAILURE() << "unknown step: " << what;
    }
}

// The steps run one after the other, each handled completely before the next, because clicks and
// notifications are sent and not posted. Call this inside the modal loop, from the body given to
// Driven::run.
void run(CDialog& dialog, const Strings& steps) {
    for (const std::string& s : steps) {
        step(dialog, s);
    }
}

class SearchCommands : public MainDialogTest<> {
  protected:
    void SetUp() override { openDialog(test_support::searchRecords()); }

    Lists lists() const { return listsOf(*dialog_); }
    // The :: is needed: inside the class, the plain name finds this member, which takes no dialog.
    bool enabled(int id) const { return ::enabled(*dialog_, id); }
    // These are the entries of the word field's drop-down list, newest first; the text being typed
    // in the field is not among them.
    Strings history() const { return entries(*dialog_->GetDlgItemAs<CComboBox>(IDC_WORD)); }

    // Made anew with the fixture for each test, so the number of messages counts the warnings of
    // that test alone.
    test_support::RecordingHost host_;
};

// The steps, then everything expected once the last one is handled. An empty selected means that
// no root is chosen, which differs from "[no matches]" being chosen.
struct LeavesBehindCase {
    const char* name;
    Strings steps;
    Strings roots;
    std::optional<std::string> selected;
    Strings synonyms;
    bool showAll;
    bool copy;
    int warnings;
};

void PrintTo(const LeavesBehindCase& c, std::ostream* out) {
    *out << c.name;
}

// Root great with g* or gr* in the field. The root comes first, and "-> " marks the terms that
// match the pattern: great and grand, but not big or large.
const Strings GREAT_MARKED = {"-> great", "big", "-> grand", "large"};

// Take RootSearchChoosesFirstAndMarks: *l* finds large, little, small and lengthy in data order,
// the first is chosen, and of its terms only large holds an l, so only that one is marked. In
// RootAfterReverseSearchMarksByFieldNow the reverse search for big lists big, large and great, but
// the field says gr* by the time great is chosen, so great and grand are marked and big is not.
// The patterns of nine stars are one over the limit of eight and cost one warning each.
const LeavesBehindCase LEAVES_BEHIND[] = {
    {"RootSearchEmptyFieldHints", {"find"}, ALL_ROOTS, {}, HINT, false, false, 0},
    {"ReverseSearchEmptyFieldHints", {"reverse"}, ALL_ROOTS, {}, HINT, false, false, 0},
    {"RootSearchEmptyFieldKeepsFoundRoots",
     {"type g*", "find", "type", "find"},
     {"great"},
     "great",
     HINT,
     true,
     false,
     0},
    {"ReverseSearchEmptyFieldKeepsFoundRoots",
     {"type g*", "find", "type", "reverse"},
     {"great"},
     "great",
     HINT,
     true,
     false,
     0},
    {"RootSearchChoosesFirstAndMarks",
     {"type *l*", "find"},
     {"large", "little", "small", "lengthy"},
     "large",
     {"-> large", "big", "huge", "great"},
     true,
     false,
     0},
    {"RootSearchFindsNothing", {"type nothing*", "find"}, {NO_MATCHES}, {}, {}, true, false, 0},
    {"RootSearchStopsAtTooManyStars",
     {"type *********", "find"},
     {NO_MATCHES},
     {},
     {},
     true,
     false,
     1},
    {"WordOfSpacesIsSearched", {"type    ", "find"}, {NO_MATCHES}, {}, {}, true, false, 0},
    {"Windows1252LettersMatchThemselves",
     {"type \x9C*", "find"},
     {"\x9Cuvre"},
     "\x9Cuvre",
     {"-> \x9Cuvre", "work", "opus"},
     true,
     false,
     0},
    {"ReverseSearchChoosesNone",
     {"type tiny", "reverse"},
     {"little", "small"},
     {},
     {},
     true,
     false,
     0},
    {"ReverseSearchFindsNothingFromFullList",
     {"type nothing", "reverse"},
     {NO_MATCHES},
     {},
     {},
     true,
     false,
     0},
    {"ReverseSearchFindsNothingAfterFoundRoots",
     {"type g*", "find", "type nothing", "reverse"},
     {NO_MATCHES},
     {},
     {},
     true,
     false,
     0},
    {"ReverseSearchStopsAtTooManyStars",
     {"type *********", "reverse"},
     {NO_MATCHES},
     {},
     {},
     true,
     false,
     1},
    {"RootAfterReverseSearchMarksByFieldNow",
     {"type big", "reverse", "type gr*", "root great"},
     {"big", "large", "great"},
     "great",
     GREAT_MARKED,
     true,
     false,
     0},
    {"RootChosenInFullList",
     {"type zoo", "root caf\xE9"},
     ALL_ROOTS,
     "caf\xE9",
     {"caf\xE9", "coffee house", "bistro"},
     false,
     false,
     0},
    {"NoMatchesChosenShowsNothing",
     {"type nothing*", "find", "root [no matches]"},
     {NO_MATCHES},
     NO_MATCHES,
     {},
     true,
     false,
     0},
    {"LongMarkedTermShownWhole",
     {"type l*", "find", "root lengthy"},
     {"large", "little", "lengthy"},
     "lengthy",
     {"-> lengthy", "-> " + LONG},
     true,
     false,
     0},
    {"ShowAllKeepsFoundRootChosen",
     {"type *l*", "find", "root small", "all"},
     ALL_ROOTS,
     "small",
     {"-> small", "-> little", "tiny", "wee"},
     false,
     false,
     0},
    {"ShowAllWithNoRootChosenChoosesNone",
     {"type tiny", "reverse", "all"},
     ALL_ROOTS,
     {},
     {},
     false,
     false,
     0},
    {"ShowAllWithNoMatchesChosenChoosesNone",
     {"type nothing*", "find", "root [no matches]", "all"},
     ALL_ROOTS,
     {},
     {},
     false,
     false,
     0},
    {"ShowAllLeavesCopyAsItWas",
     {"type g*", "find", "pick -> grand", "all"},
     ALL_ROOTS,
     "great",
     GREAT_MARKED,
     false,
     true,
     0},
    {"ShowAllStaysDisabledAfterEmptySearch",
     {"type g*", "find", "all", "type", "find"},
     ALL_ROOTS,
     "great",
     HINT,
     false,
     false,
     0},
    {"ShowAllEnabledAgainBySearch",
     {"type g*", "find", "all", "type big", "find"},
     {"big"},
     "big",
     {"-> big", "large", "huge", "great"},
     true,
     false,
     0},
    {"SynonymChosenEnablesCopy",
     {"type g*", "find", "pick big"},
     {"great"},
     "great",
     GREAT_MARKED,
     true,
     true,
     0},
    {"HintLineChosenEnablesCopy",
     {"find", "pick at the left."},
     ALL_ROOTS,
     {},
     HINT,
     false,
     true,
     0},
    {"RootChosenDisablesCopyAgain",
     {"type *l*", "find", "pick big", "root little"},
     {"large", "little", "small", "lengthy"},
     "little",
     {"-> little", "-> small", "tiny"},
     true,
     false,
     0},
};

class LeavesBehind : public SearchCommands, public testing::WithParamInterface<LeavesBehindCase> {};

// Runs the steps, then copies lists and button states while the dialog is still up; the
// expectations follow after it has closed.
TEST_P(LeavesBehind, ListsButtonsAndWarnings) {
    const LeavesBehindCase& c = GetParam();
    // What is read goes into locals declared outside the body, because the body runs inside run
    // and the values are needed after it.
    Lists got;
    bool showAll = false;
    bool copy = false;
    bool findRoots = false;
    bool findBySynonym = false;
    dialog_->run([&] {
        run(*dialog_, c.steps);
        got = lists();
        showAll = enabled(IDC_SHOW_ALL);
        copy = enabled(IDC_COPY_SYNONYM);
        findRoots = enabled(IDC_FIND_ROOTS);
        findBySynonym = enabled(IDC_FIND_BY_SYNONYM);
    });
    EXPECT_EQ(got.roots, c.roots);
    EXPECT_EQ(got.selectedRoot, c.selected);
    EXPECT_EQ(got.synonyms, c.synonyms);
    EXPECT_EQ(showAll, c.showAll);
    EXPECT_EQ(copy, c.copy);
    // No handler is running any more.
    EXPECT_TRUE(findRoots);
    // Each search disables its own button while it runs, so both must be enabled again however the
    // last search ended, also after a stop for too many stars.
    EXPECT_TRUE(findBySynonym);
    // The cast makes both sides int; messages.size() is unsigned.
    EXPECT_EQ(static_cast<int>(host_.messages.size()), c.warnings);
}

INSTANTIATE_TEST_SUITE_P(Commands, LeavesBehind, testing::ValuesIn(LEAVES_BEHIND),
                         [](const auto& info) { return std::string(info.param.name); });

// The expected history is listed from the newest entry down. A "<" with nothing after it is a
// reverse search with the field empty.
struct HistoryCase {
    const char* name;
    Strings words;  // each searched in turn; "<" before a word marks a reverse search
    Strings history;
};

void PrintTo(const HistoryCase& c, std::ostream* out) {
    *out << c.name;
}

// Counts up or down, with both ends included, and pads numbers below ten: (1, 21) gives word01 to
// word21, and (21, 2) gives word21 down to word02. Equal ends give one word.
Strings numberedWords(int from, int to) {
    Strings words;
    for (int i = from; from <= to ? i <= to : i >= to; i += from <= to ? 1 : -1) {
        words.push_back((i < 10 ? "word0" : "word") + std::to_string(i));
    }
    return words;
}

// MixedCaseIsOneEntry and SearchedAgainMovesToTop show that entries are kept in lower case:
// "Small" finds the earlier "small" and moves it to the top. In TwentyAtMost 21 words are searched
// and the oldest, word01, drops out, which leaves the 20 from word21 to word02.
const HistoryCase HISTORY[] = {
    {"NewestFirst", {"big", "<tiny", "g*"}, {"g*", "tiny", "big"}},
    {"MixedCaseIsOneEntry", {"BIG", "big", "<Big"}, {"big"}},
    {"SearchedAgainMovesToTop", {"big", "small", "zoo", "Small"}, {"small", "zoo", "big"}},
    {"EmptyFieldAddsNothing", {"big", "", "<"}, {"big"}},
    {"SpacesAreAWord", {"  "}, {"  "}},
    {"TwentyAtMost", numberedWords(1, 21), numberedWords(21, 2)},
};

class History : public SearchCommands, public testing::WithParamInterface<HistoryCase> {};

TEST_P(History, HoldsTheLastTwentySearchedTexts) {
    Strings got;
    dialog_->run([&] {
        for (const std::string& w : GetParam().words) {
            // The "<" belongs to the table's notation and is cut off before the text reaches the
            // field. The empty check comes first because an empty word has no first character to
            // look at.
            const bool reverse = !w.empty() && w[0] == '<';
            // For an empty word this makes "type ", which step reads as emptying the field.
            step(*dialog_, "type " + (reverse ? w.substr(1) : w));
            click(*dialog_, reverse ? IDC_FIND_BY_SYNONYM : IDC_FIND_ROOTS);
        }
        got = history();
    });
    EXPECT_EQ(got, GetParam().history);
}

INSTANTIATE_TEST_SUITE_P(Commands, History, testing::ValuesIn(HISTORY),
                         [](const auto& info) { return std::string(info.param.name); });

// The pattern is only typed, never searched with. It takes effect when a root is chosen and its
// synonyms are marked.
struct TooManyStarsCase {
    const char* name;
    std::string pattern;
    Strings synonyms;
    int warnings;
};

void PrintTo(const TooManyStarsCase& c, std::ostream* out) {
    *out << c.name;
}

// Both patterns are a letter and nine stars, one over the limit. zoo and menagerie do not begin
// with a, so their comparison ends at the first letter; animal park does and reaches the ninth
// star, which leaves the two terms before it. With q no term gets past the first letter.
const TooManyStarsCase TOO_MANY_STARS[] = {
    // A synonym gets to the ninth star: the list ends before it.
    {"ListEndsAtTheNinthStar", "a*********", {"zoo", "menagerie"}, 1},
    // None gets that far: all of them, unmarked, no warning.
    {"NoneGetsThatFar", "q*********", {"zoo", "menagerie", "animal park", "aviary"}, 0},
};

class TooManyStarsInSynonyms : public SearchCommands,
                               public testing::WithParamInterface<TooManyStarsCase> {};

// Choosing zoo gathers its terms and compares each with the field. A stop must leave the list cut
// short, give one warning, and still enable the button that was disabled for the gathering.
TEST_P(TooManyStarsInSynonyms, StopsTheListAndWarnsOnce) {
    Strings synonyms;
    bool findRoots = false;
    dialog_->run([&] {
        run(*dialog_, {"type " + GetParam().pattern, "root zoo"});
        synonyms = lists().synonyms;
        findRoots = enabled(IDC_FIND_ROOTS);
    });
    EXPECT_EQ(synonyms, GetParam().synonyms);
    EXPECT_TRUE(findRoots) << "Find In Root enabled again after the stop";
    // With no warning expected, the loop below has nothing to check, so this count is the whole
    // test of the messages.
    ASSERT_EQ(static_cast<int>(host_.messages.size()), GetParam().warnings);
    for (const auto& message : host_.messages) {
        EXPECT_EQ(message.text, "Too many * (8 max).");
        EXPECT_EQ(message.title, "Quillarbor");
        EXPECT_EQ(message.icon, termdb::MessageIcon::Warning);
        EXPECT_TRUE(message.taskModal);
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, TooManyStarsInSynonyms, testing::ValuesIn(TOO_MANY_STARS),
                         [](const auto& info) { return std::string(info.param.name); });

// The clipboard's text, read through the layer; "(closed)" when it cannot be opened.
std::string clipboardText() {
    // Text that cannot be read because the clipboard would not open comes back as "(closed)",
    // which no test here expects, so the comparison fails visibly.
    std::string text;
    if (!CClipboard::Open(nullptr)) {
        return "(closed)";
    }
    CClipboard::GetText(text);
    // Closed again before returning, so that the next Open, by Copy or by a test, does not find it
    // still held.
    CClipboard::Close();
    return text;
}

// ASSERT needs a function that returns void, and a failure leaves only this function: the calling
// test goes on.
void putOnClipboard(const std::string& text) {
    auto block = CClipboardBlock::Allocate(text.size() + 1);
    ASSERT_NE(block, nullptr);
    std::copy(text.begin(), text.end(), block->Data());
    ASSERT_TRUE(CClipboard::Open(nullptr));
    // The old contents are cleared while the clipboard is open and before the new text is set, so
    // nothing from an earlier test remains.
    CClipboard::Empty();
    // The block is handed over with the move and must not be used here afterwards.
    CClipboard::SetText(std::move(block));
    CClipboard::Close();
}

// The last step of each case picks an entry of the synonyms list; copied is that entry's term,
// without the mark if it had one.
struct CopyCase {
    const char* name;
    Strings steps;
    std::string copied;
};

void PrintTo(const CopyCase& c, std::ostream* out) {
    *out << c.name;
}

// The arrow is removed only as a mark: "-> grand" is copied as grand, while big and a hint line
// are copied as they stand. The two long cases pick the same term unmarked, since lengthy does not
// match it, and marked, since l* does.
const CopyCase COPY[] = {
    {"MarkedEntryWithoutTheMark", {"type g*", "find", "pick -> grand"}, "grand"},
    {"UnmarkedEntryWhole", {"type g*", "find", "pick big"}, "big"},
    {"HintLineItself", {"find", "pick Wild cards (*?) are ok."}, "Wild cards (*?) are ok."},
    {"Windows1252Bytes", {"root \x9Cuvre", "pick \x9Cuvre"}, "\x9Cuvre"},
    {"LongEntryWhole", {"type lengthy", "find", "pick " + LONG}, LONG},
    {"LongMarkedEntryWholeWithoutTheMark",
     {"type l*", "find", "root lengthy", "pick -> " + LONG},
     LONG},
};

class Copy : public SearchCommands, public testing::WithParamInterface<CopyCase> {};

TEST_P(Copy, PutsTheTermOnTheClipboard) {
    // A known text goes on first, so that a Copy that does nothing leaves "before" and cannot pass
    // on the text of an earlier test.
    putOnClipboard("before");
    bool enabledBefore = false;
    bool enabledAfter = false;
    std::string copied;
    dialog_->run([&] {
        run(*dialog_, GetParam().steps);
        // Checked before the click because a disabled button ignores BM_CLICK; otherwise a wrong
        // state would look like a fault in copying.
        enabledBefore = enabled(IDC_COPY_SYNONYM);
        click(*dialog_, IDC_COPY_SYNONYM);
        copied = clipboardText();
        enabledAfter = enabled(IDC_COPY_SYNONYM);
    });
    EXPECT_TRUE(enabledBefore);
    EXPECT_EQ(copied, GetParam().copied);
    EXPECT_TRUE(enabledAfter) << "Copy stays enabled";
}

INSTANTIATE_TEST_SUITE_P(Commands, Copy, testing::ValuesIn(COPY),
                         [](const auto& info) { return std::string(info.param.name); });

// Copy stays enabled after the selection is gone, so the click does reach its handler, which must
// then leave the clipboard alone.
TEST_F(SearchCommands, CopyWithoutSelectionCopiesNothing) {
    putOnClipboard("before");
    bool copyEnabled = false;
    std::string copied;
    dialog_->run([&] {
        run(*dialog_, {"type g*", "find", "pick big"});
        // The selection taken away again, as a Ctrl+click does; Copy stays enabled.
        dialog_->GetDlgItemAs<CListBox>(IDC_SYNONYM_LIST)->SetCurSel(-1);
        // The selection was changed by the program, so the test sends the notification that a
        // person's action would bring.
        dialog_->SendMessage(WM_COMMAND, makeCommand(IDC_SYNONYM_LIST, LBN_SELCHANGE));
        copyEnabled = enabled(IDC_COPY_SYNONYM);
        click(*dialog_, IDC_COPY_SYNONYM);
        copied = clipboardText();
    });
    // If the button were disabled, an unchanged clipboard would prove nothing about the handler.
    EXPECT_TRUE(copyEnabled);
    EXPECT_EQ(copied, "before");
}

// The steps prepare the lists, then entry is double-clicked in the list with this id; field is the
// text expected in the word field afterwards.
struct DoubleClickCase {
    const char* name;
    Strings steps;
    int list;
    std::string entry;
    std::string field;
};

void PrintTo(const DoubleClickCase& c, std::ostream* out) {
    *out << c.name;
}

// Entries are named as the list shows them, mark included, because the lookup compares whole
// texts: "-> grand" is double-clicked and grand is expected in the field.
// RootInFullListReplacesTypedText shows that the entry replaces what was typed and is not added to
// it.
const DoubleClickCase DOUBLE_CLICK_CASES[] = {
    {"MarkedSynonymWithoutTheMark", {"type g*", "find"}, IDC_SYNONYM_LIST, "-> grand", "grand"},
    {"UnmarkedSynonymWhole", {"type g*", "find"}, IDC_SYNONYM_LIST, "large", "large"},
    {"LongMarkedSynonymWholeWithoutTheMark",
     {"type l*", "find", "root lengthy"},
     IDC_SYNONYM_LIST,
     "-> " + LONG,
     LONG},
    {"RootWhole", {"type *l*", "find"}, IDC_ROOT_LIST, "small", "small"},
    {"RootInFullListReplacesTypedText", {"type zoo"}, IDC_ROOT_LIST, "little", "little"},
};

class DoubleClick : public SearchCommands, public testing::WithParamInterface<DoubleClickCase> {};

// The double click first picks the entry, with the notification that brings, and is then reported
// itself. For a root that means its synonyms are gathered before its name goes into the field.
TEST_P(DoubleClick, PutsTheEntryIntoTheWordField) {
    const DoubleClickCase& c = GetParam();
    Strings historyBefore;
    Strings historyAfter;
    std::string field;
    Lists after;
    dialog_->run([&] {
        run(*dialog_, c.steps);
        historyBefore = history();
        // Inside the lambda a failed ASSERT leaves only the body. The dialog is then ended, and
        // the expectations after run still execute on whatever was read so far.
        ASSERT_TRUE(doubleClick(*dialog_, c.list, c.entry)) << c.entry;
        field = dialog_->GetDlgItem(IDC_WORD)->GetWindowText();
        historyAfter = history();
        after = lists();
    });
    EXPECT_EQ(field, c.field);
    // No search ran: the history is as it was.
    EXPECT_EQ(historyAfter, historyBefore);
    // Double-clicking a synonym chooses no other root, so there is nothing more to check in those
    // cases.
    if (c.list == IDC_ROOT_LIST) {
        // Choosing the root showed its synonyms, the root first.
        EXPECT_EQ(after.selectedRoot, c.field);
        // front() may not be called on an empty list.
        ASSERT_FALSE(after.synonyms.empty());
        std::string first = after.synonyms.front();
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the entry begins with the mark. The mark is three characters long: "-> small"
        // becomes "small". Whether the root is marked depends on the field, and both forms are
        // accepted.
        if (first.rfind("-> ", 0) == 0) {
            first.erase(0, 3);
        }
        EXPECT_EQ(first, c.field);
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, DoubleClick, testing::ValuesIn(DOUBLE_CLICK_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// While "Working......" is the synonyms list's only line, the pending-message pass runs,
// and the buttons that guard the pass are disabled.
struct DuringThePassCase {
    // The steps lead up to the trigger, whose handler runs the pass. findRoots and findBySynonym
    // are the states expected during that pass, not after it.
    const char* name;
    Strings steps;
    std::string trigger;
    bool findRoots;
    bool findBySynonym;
};

void PrintTo(const DuringThePassCase& c, std::ostream* out) {
    *out << c.name;
}

// Each starts with a synonym chosen, so that Copy is enabled.
const DuringThePassCase DURING_THE_PASS[] = {
    {"RootSearch", {"type big", "find", "pick large"}, "find", false, true},
    {"ReverseSearch", {"type big", "find", "pick large"}, "reverse", true, false},
    // Find In Root is disabled only after the pass.
    {"RootChosen", {"type big", "reverse", "root big", "pick large"}, "root great", true, true},
};

class DuringThePass : public SearchCommands,
                      public testing::WithParamInterface<DuringThePassCase> {};

// An action posted beforehand serves as a probe: it runs when the trigger's handler dispatches
// pending messages, and notes what a person would see at that moment.
TEST_P(DuringThePass, ShowsWorkingWithItsGuardsDisabled) {
    const DuringThePassCase& c = GetParam();
    bool copyBefore = false;
    bool passRan = false;
    Strings inPass;
    // These three start as the opposite of what is expected, so a probe that did not run cannot
    // supply a right answer.
    bool copyInPass = true;
    bool findRootsInPass = !c.findRoots;
    bool findBySynonymInPass = !c.findBySynonym;
    Strings synonymsAfter;
    dialog_->run([&] {
        run(*dialog_, c.steps);
        copyBefore = enabled(IDC_COPY_SYNONYM);
        // This must come before the trigger. Posting only queues the action, while the trigger is
        // handled before step returns, so an action posted later would miss the pass.
        dialog_->post([&] {
            passRan = true;
            inPass = lists().synonyms;
            copyInPass = enabled(IDC_COPY_SYNONYM);
            findRootsInPass = enabled(IDC_FIND_ROOTS);
            findBySynonymInPass = enabled(IDC_FIND_BY_SYNONYM);
        });
        step(*dialog_, c.trigger);
        synonymsAfter = lists().synonyms;
    });
    // Copy has to be enabled before the trigger, or finding it disabled during the pass would show
    // nothing.
    EXPECT_TRUE(copyBefore);
    ASSERT_TRUE(passRan) << "the handler dispatched the pending messages";
    // The whole list is compared, so the old synonyms must be gone and the line must stand alone.
    EXPECT_EQ(inPass, Strings{WORKING});
    EXPECT_FALSE(copyInPass) << "Copy disabled during the pass";
    EXPECT_EQ(findRootsInPass, c.findRoots);
    EXPECT_EQ(findBySynonymInPass, c.findBySynonym);
    // The handler must also replace the line when it finishes.
    EXPECT_EQ(std::count(synonymsAfter.begin(), synonymsAfter.end(), WORKING), 0);
}

INSTANTIATE_TEST_SUITE_P(Commands, DuringThePass, testing::ValuesIn(DURING_THE_PASS),
                         [](const auto& info) { return std::string(info.param.name); });

// Inside the pass another handler can run to completion; an interrupted search then goes on
// with the word it took before the pass and rewrites the lists, while an interrupted root
// choice writes its synonyms only if its root is still the selected one.
struct ClickDuringThePassCase {
    // The lists are compared at two moments: right after the queued step, while the interrupted
    // handler is still waiting, and after that handler has finished. rootsBetween counts only when
    // queuedRan is true.
    const char* name;
    Strings steps;
    std::string trigger;
    std::string queued;  // the step that arrives during the pass
    bool queuedRan;
    Strings rootsBetween;  // once the queued step is handled
    Strings synonymsBetween;
    Strings roots;  // at the end
    std::optional<std::string> selected;
    Strings synonyms;
};

void PrintTo(const ClickDuringThePassCase& c, std::ostream* out) {
    *out << c.name;
}

// Root big with big in the field: only the root itself matches, so only it is marked.
const Strings BIG_MARKED = {"-> big", "large", "huge", "great"};
// What a reverse search for big finds: the roots that have big among their terms, the root itself
// included.
const Strings HOLDING_BIG = {"big", "large", "great"};
// What a root search for *l* finds, in data order; large, the first, is chosen.
const Strings HOLDING_L = {"large", "little", "small", "lengthy"};

// In ReverseSearchDuringRootSearch the queued search finishes first and leaves three roots, then
// the waiting root search overwrites them with big alone. When small is chosen while little is
// being gathered, little is no longer selected, so its synonyms are dropped and those of small
// stay. Show All keeps little chosen, so in that case the waiting handler does replace
// "Working......" with its synonyms.
const ClickDuringThePassCase CLICK_DURING_THE_PASS[] = {
    {"ReverseSearchDuringRootSearch",
     {"type big"},
     "find",
     "reverse",
     true,
     HOLDING_BIG,
     {},
     {"big"},
     "big",
     BIG_MARKED},
    {"RootSearchDuringReverseSearch",
     {"type big"},
     "reverse",
     "find",
     true,
     {"big"},
     BIG_MARKED,
     HOLDING_BIG,
     {},
     {}},
    {"RunningSearchsOwnButtonIsDisabled",
     {"type big"},
     "find",
     "find",
     false,
     ALL_ROOTS,
     {WORKING},
     {"big"},
     "big",
     BIG_MARKED},
    {"AnotherRootChosenWhileSynonymsAreGathered",
     {"type *l*", "find"},
     "root little",
     "root small",
     true,
     HOLDING_L,
     {"-> small", "-> little", "tiny", "wee"},
     HOLDING_L,
     "small",
     {"-> small", "-> little", "tiny", "wee"}},
    {"RootSearchWhileSynonymsAreGathered",
     {"type *l*", "find", "type big"},
     "root little",
     "find",
     true,
     {"big"},
     BIG_MARKED,
     {"big"},
     "big",
     BIG_MARKED},
    {"ShowAllWhileSynonymsAreGathered",
     {"type *l*", "find"},
     "root little",
     "all",
     true,
     ALL_ROOTS,
     {WORKING},
     ALL_ROOTS,
     "little",
     {"-> little", "-> small", "tiny"}},
    {"ShowAllDuringRootSearch",
     {"type g*", "find", "type big"},
     "find",
     "all",
     true,
     ALL_ROOTS,
     {WORKING},
     {"big"},
     "big",
     BIG_MARKED},
};

class ClickDuringThePass : public SearchCommands,
                           public testing::WithParamInterface<ClickDuringThePassCase> {};

// The queued step runs nested inside the trigger's handler. Both lists are therefore copied twice,
// by the posted action and again once the outer handler has returned.
TEST_P(ClickDuringThePass, InterruptedHandlerFinishesWithWhatItTook) {
    const ClickDuringThePassCase& c = GetParam();
    bool arrived = false;
    bool shownAtClick = false;
    Lists between;
    Lists after;
    bool findRoots = false;
    bool findBySynonym = false;
    bool copy = true;
    dialog_->run([&] {
        run(*dialog_, c.steps);
        dialog_->post([&] {
            arrived = true;
            // Read before the queued step, which may itself rewrite the list.
            shownAtClick = lists().synonyms == Strings{WORKING};
            // For the search's own button this click does nothing, because the button is disabled
            // until the search ends.
            step(*dialog_, c.queued);
            between = lists();
        });
        // Does not return until the queued step and the rest of the interrupted handler are both
        // done.
        step(*dialog_, c.trigger);
        after = lists();
        findRoots = enabled(IDC_FIND_ROOTS);
        findBySynonym = enabled(IDC_FIND_BY_SYNONYM);
        copy = enabled(IDC_COPY_SYNONYM);
    });
    ASSERT_TRUE(arrived) << "the queued click arrived during the pass";
    EXPECT_TRUE(shownAtClick) << "\"Working......\" was shown when the click arrived";
    if (c.queuedRan) {
        EXPECT_EQ(between.roots, c.rootsBetween);
        EXPECT_EQ(between.synonyms, c.synonymsBetween);
    } else {
        // The queued click was ignored, so the list must still show the running search's line.
        EXPECT_EQ(between.synonyms, Strings{WORKING});
    }
    EXPECT_EQ(after.roots, c.roots);
    EXPECT_EQ(after.selectedRoot, c.selected);
    EXPECT_EQ(after.synonyms, c.synonyms);
    // Two handlers have ended, one inside the other, and neither may leave a button disabled.
    EXPECT_TRUE(findRoots);
    EXPECT_TRUE(findBySynonym);
    // No case picks a synonym, and the searches and root choices each leave Copy disabled. It
    // starts as true above, so a value that was never read fails here.
    EXPECT_FALSE(copy);
}

INSTANTIATE_TEST_SUITE_P(Commands, ClickDuringThePass, testing::ValuesIn(CLICK_DURING_THE_PASS),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
