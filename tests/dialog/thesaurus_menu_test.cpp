// The window menu's Thesaurus submenu, through the dialog layer's operations only: what it
// lists, choosing a thesaurus (the window as a fresh start shows it, the choice remembered),
// a thesaurus that fails to load (the open one kept), and the About box naming the open one.
// Each test has folders of its own for the user's thesauri, settings and cache.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cache_home.h"
#include "dialog_driver.h"
#include "main_dialog_fixture.h"
#include "resource_ids.h"
#include "scoped_env.h"
#include "scratch_dir.h"
#include "term_file.h"
#include "toolkit/menu.h"

using namespace dialog_test;
using Strings = std::vector<std::string>;

namespace {

namespace fs = std::filesystem;

const std::vector<Strings> OPEN_RECORDS = {{"big", "large", "huge"}, {"large", "big"}};
const std::vector<Strings> GARDEN_RECORDS = {
    {"rose", "flower", "bloom"}, {"tulip", "flower"}, {"bloom", "flower", "rose"}};

struct MenuEntry {
    std::string text;
    unsigned command;
    unsigned state;
};

// The entries of the window menu's Thesaurus submenu; empty when there is none.
std::vector<MenuEntry> thesaurusEntries(CDialog& dialog) {
    std::vector<MenuEntry> found;
    CMenu* menu = dialog.GetSystemMenu();
    for (int i = 0; menu != nullptr && i < menu->GetMenuItemCount(); ++i) {
        const unsigned state = menu->GetMenuState(static_cast<unsigned>(i), MF_BYPOSITION);
        if ((state & MF_POPUP) == 0 ||
            menu->GetMenuString(static_cast<unsigned>(i), MF_BYPOSITION) != "&Thesaurus") {
            continue;
        }
        CMenu submenu;
        submenu.m_hMenu = menu->GetSubMenu(i);
        for (int k = 0; k < submenu.GetMenuItemCount(); ++k) {
            const auto at = static_cast<unsigned>(k);
            found.push_back({submenu.GetMenuString(at, MF_BYPOSITION), submenu.GetMenuItemID(k),
                             submenu.GetMenuState(at, MF_BYPOSITION)});
        }
    }
    return found;
}

std::optional<MenuEntry> entryNamed(const std::vector<MenuEntry>& entries,
                                    const std::string& text) {
    for (const MenuEntry& entry : entries) {
        if (entry.text == text) {
            return entry;
        }
    }
    return std::nullopt;
}

Strings checkedEntries(const std::vector<MenuEntry>& entries) {
    Strings checked;
    for (const MenuEntry& entry : entries) {
        if ((entry.state & MF_CHECKED) != 0) {
            checked.push_back(entry.text);
        }
    }
    return checked;
}

// The main dialog over OPEN_RECORDS in the working directory, with the user's own thesauri
// folder holding "garden words.lzma" (GARDEN_RECORDS), and folders of the test's own for the
// settings and the cache.
class ThesaurusMenu : public MainDialogTest<RecordingApp> {
  protected:
    void SetUp() override {
        dataHome_.emplace("XDG_DATA_HOME", dataHome.path().string());
        appData_.emplace("APPDATA", dataHome.path().string());
        configHome_.emplace("XDG_CONFIG_HOME", configHome.path().string());
        cacheHome_.emplace(test_support::CACHE_HOME, cacheHome.path().string());
        // Settings of a name of the test's own, so that no test meets another's (the
        // registry is one per session).
        static int tests = 0;
        profileName_ = "Quillarbor Test " + std::to_string(++tests);
        app_.m_pszProfileName = profileName_.c_str();
        userFolder = dataHome.path() / userFolderName();
        fs::create_directories(userFolder);
        gardenPath = writeFile("garden words.lzma", GARDEN_RECORDS);
    }

    // The dialog, made once the test has put its files in place.
    void open() { openDialog(OPEN_RECORDS); }

    static const char* userFolderName() {
#ifdef _WIN32
        return "Quillarbor";
#else
        return "quillarbor";
#endif
    }

    // Writes records as the term data file name in the user's folder; returns its path.
    std::string writeFile(const std::string& name, const std::vector<Strings>& records) const {
        const std::string made =
            test_support::writeTermFile(sources_, test_support::termText(records), name);
        const fs::path placed = userFolder / name;
        fs::rename(made, placed);
        return placed.string();
    }

    Strings rootsShown() const {
        return entries(*dialog_->GetDlgItemAs<CListBox>(IDC_ROOT_LIST));
    }

    test_support::ScratchDir dataHome;
    test_support::ScratchDir configHome;
    test_support::ScratchDir cacheHome;
    fs::path userFolder;
    std::string gardenPath;

  private:
    test_support::ScratchDir sources_;
    std::string profileName_;
    std::optional<test_support::ScopedEnv> dataHome_;
    std::optional<test_support::ScopedEnv> appData_;
    std::optional<test_support::ScopedEnv> configHome_;
    std::optional<test_support::ScopedEnv> cacheHome_;
};

TEST_F(ThesaurusMenu, ListsTheUsersThesauriAndTheOpenOneChecked) {
    open();
    std::vector<MenuEntry> menu;
    dialog_->run([&] { menu = thesaurusEntries(*dialog_); });
    ASSERT_FALSE(menu.empty()) << "the window menu has a Thesaurus submenu";
    const auto garden = entryNamed(menu, "garden words");
    ASSERT_TRUE(garden.has_value()) << "the user's own file is listed by its name";
    // The working directory's file is the program's own, under its name, and open.
    EXPECT_EQ(checkedEntries(menu), Strings{"Moby Thesaurus II (English)"});
    EXPECT_EQ(menu.back().text, "&Other file...");
    EXPECT_NE(menu[menu.size() - 2].state & MF_SEPARATOR, 0U) << "a line above Other file";
    for (const MenuEntry& entry : menu) {
        if ((entry.state & MF_SEPARATOR) != 0) {
            continue;
        }
        SCOPED_TRACE(entry.text);
        // Commands the window menu can carry on every platform, clear of the About box's.
        EXPECT_EQ(entry.command & 0xF, 0U);
        EXPECT_TRUE(entry.command < 0x10 || entry.command > 0x1F);
        EXPECT_LT(entry.command, 0xF000U);
    }
}

TEST_F(ThesaurusMenu, ChoosingOneShowsItAsAStartDoesAndRemembersIt) {
    open();
    Strings rootsAfter;
    std::optional<std::string> chosenAfter = "unset";
    Strings synonymsAfter = {"unset"};
    std::string wordAfter;
    Strings checkedAfter;
    Strings foundAfter;
    dialog_->run([&] {
        dialog_->GetDlgItem(IDC_WORD)->SetWindowText("bi*");
        click(*dialog_, IDC_FIND_ROOTS);
        ASSERT_TRUE(pick(*dialog_, IDC_ROOT_LIST, "big"));
        const auto garden = entryNamed(thesaurusEntries(*dialog_), "garden words");
        ASSERT_TRUE(garden.has_value());
        dialog_->SendMessage(WM_SYSCOMMAND, garden->command);

        rootsAfter = rootsShown();
        chosenAfter = selected(*dialog_->GetDlgItemAs<CListBox>(IDC_ROOT_LIST));
        synonymsAfter = entries(*dialog_->GetDlgItemAs<CListBox>(IDC_SYNONYM_LIST));
        wordAfter = dialog_->GetDlgItem(IDC_WORD)->GetWindowText();
        checkedAfter = checkedEntries(thesaurusEntries(*dialog_));
        // A search now runs in the new thesaurus.
        dialog_->GetDlgItem(IDC_WORD)->SetWindowText("*o*");
        click(*dialog_, IDC_FIND_ROOTS);
        foundAfter = rootsShown();
    });
    EXPECT_EQ(rootsAfter, (Strings{"rose", "tulip", "bloom"}));
    EXPECT_EQ(chosenAfter, std::nullopt);
    EXPECT_TRUE(synonymsAfter.empty());
    EXPECT_EQ(wordAfter, "bi*") << "the word field stays as it was";
    EXPECT_EQ(checkedAfter, Strings{"garden words"});
    EXPECT_EQ(foundAfter, (Strings{"rose", "bloom"}));
    EXPECT_TRUE(app_.boxes.empty());
    EXPECT_EQ(fs::path(app_.GetProfileString("Thesaurus")), fs::path(gardenPath));
}

TEST_F(ThesaurusMenu, ARememberedChoiceOpensAtTheNextStart) {
    // Without a termData.lzma in the working directory the remembered choice comes first.
    ASSERT_TRUE(app_.WriteProfileString("Thesaurus", gardenPath));
    open();
    fs::remove(folder_->path() / "termData.lzma");
    dialog_.reset();
    dialog_ = std::make_unique<Driven<CQuillarborDlg>>();
    app_.m_pMainWnd = dialog_.get();
    Strings roots;
    Strings checked;
    dialog_->run([&] {
        roots = rootsShown();
        checked = checkedEntries(thesaurusEntries(*dialog_));
    });
    EXPECT_EQ(roots, (Strings{"rose", "tulip", "bloom"}));
    EXPECT_EQ(checked, Strings{"garden words"});
}

// How a thesaurus in the menu can fail to load once it is chosen.
struct FailureCase {
    const char* name;
    void (*spoil)(const std::string& path);
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

const FailureCase FAILURES[] = {
    {"GoneSinceTheMenuWasMade", [](const std::string& path) { fs::remove(path); }},
    {"CutShort", [](const std::string& path) { fs::resize_file(path, fs::file_size(path) / 2); }},
};

class FailingThesaurus : public ThesaurusMenu, public testing::WithParamInterface<FailureCase> {};

TEST_P(FailingThesaurus, ShowsTheErrorAndKeepsTheOpenOne) {
    open();
    Strings synonymsBefore;
    Strings rootsAfter;
    Strings synonymsAfter;
    Strings checkedAfter;
    Strings foundAfter;
    dialog_->run([&] {
        ASSERT_TRUE(pick(*dialog_, IDC_ROOT_LIST, "big"));
        synonymsBefore = entries(*dialog_->GetDlgItemAs<CListBox>(IDC_SYNONYM_LIST));
        const auto garden = entryNamed(thesaurusEntries(*dialog_), "garden words");
        ASSERT_TRUE(garden.has_value());
        GetParam().spoil(gardenPath);
        dialog_->SendMessage(WM_SYSCOMMAND, garden->command);

        rootsAfter = rootsShown();
        synonymsAfter = entries(*dialog_->GetDlgItemAs<CListBox>(IDC_SYNONYM_LIST));
        checkedAfter = checkedEntries(thesaurusEntries(*dialog_));
        dialog_->GetDlgItem(IDC_WORD)->SetWindowText("la*");
        click(*dialog_, IDC_FIND_ROOTS);
        foundAfter = rootsShown();
    });
    ASSERT_EQ(app_.boxes.size(), 1U);
    EXPECT_EQ(app_.boxes[0].title, "Quillarbor Error");
    EXPECT_EQ(app_.boxes[0].type & 0xF0, static_cast<unsigned>(MB_ICONERROR));
    EXPECT_NE(app_.boxes[0].owner, nullptr) << "the box belongs to the window";
    EXPECT_NE(app_.boxes[0].text.find("garden words.lzma"), std::string::npos)
        << app_.boxes[0].text;
    EXPECT_EQ(app_.boxes[0].text.find("close"), std::string::npos)
        << "the program goes on: " << app_.boxes[0].text;
    EXPECT_EQ(rootsAfter, (Strings{"big", "large"}));
    EXPECT_EQ(synonymsAfter, synonymsBefore) << "the synonyms shown before come back";
    EXPECT_EQ(checkedAfter, Strings{"Moby Thesaurus II (English)"});
    EXPECT_EQ(foundAfter, Strings{"large"}) << "the open thesaurus is still searched";
    EXPECT_EQ(app_.GetProfileString("Thesaurus", "none"), "none") << "nothing remembered";
}

INSTANTIATE_TEST_SUITE_P(ThesaurusMenu, FailingThesaurus, testing::ValuesIn(FAILURES),
                         [](const auto& info) { return std::string(info.param.name); });

// The About box's "Word data:" line for the thesaurus open at the time.
struct AboutCase {
    const char* name;
    const char* file;  // in the user's folder, chosen from the menu; null: the start's
    const char* entry;
    const char* wordData;
};

void PrintTo(const AboutCase& c, std::ostream* out) {
    *out << c.name;
}

const AboutCase ABOUT_CASES[] = {
    {"ProgramsOwn", nullptr, nullptr, "Word data: Moby Thesaurus II"},
    {"NamedByItsFile", "garden words.lzma", "garden words", "Word data: garden words"},
    {"NamedByItsLanguage", "fr_FR.lzma",
     "Fran\xE7"
     "ais (France)",
     "Word data: Fran\xE7"
     "ais (France)"},
    // A name that Windows-1252 cannot hold shows its code, in the menu as in the box.
    {"CodeWhereTheNameCannotBeShown", "ru_RU.lzma", "ru_RU", "Word data: ru_RU"},
};

class AboutNames : public ThesaurusMenu, public testing::WithParamInterface<AboutCase> {};

TEST_P(AboutNames, TheOpenThesaurus) {
    const AboutCase& c = GetParam();
    if (c.file != nullptr && std::string(c.file) != "garden words.lzma") {
        // Content of its own: a copy of another file is listed once.
        writeFile(c.file, {{c.name, "synonym"}});
    }
    open();
    std::string wordData;
    dialog_->run([&] {
        if (c.entry != nullptr) {
            const auto entry = entryNamed(thesaurusEntries(*dialog_), c.entry);
            ASSERT_TRUE(entry.has_value()) << c.entry;
            dialog_->SendMessage(WM_SYSCOMMAND, entry->command);
        }
        dialog_->post([&] {
            auto* box = dynamic_cast<CDialog*>(dialog_->GetLastActivePopup());
            if (box == nullptr || box == dialog_.get()) {
                return;
            }
            wordData = box->GetDlgItem(IDC_WORD_DATA)->GetWindowText();
            click(*box, IDOK);
        });
        click(*dialog_, IDC_ABOUT);
    });
    EXPECT_EQ(wordData, c.wordData);
}

INSTANTIATE_TEST_SUITE_P(ThesaurusMenu, AboutNames, testing::ValuesIn(ABOUT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
