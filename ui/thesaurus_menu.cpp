// The window menu's Thesaurus submenu: the thesauri on this machine (termdb::findThesauri),
// the open one checked, and "Other file...", which asks for any file. Choosing one loads it
// into a TermData of its own beside the open one, which it replaces only once it has loaded;
// a file that fails leaves the open thesaurus as it was, lists and all.
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "cp1252.h"
#include "quillarbor_dlg.h"
#include "resource_ids.h"
#include "thesaurus_names.h"
#include "toolkit/controls.h"
#include "toolkit/file_dialog.h"
#include "toolkit/win_app.h"

namespace {

constexpr const char* THESAURUS_MENU_TEXT = "&Thesaurus";
constexpr const char* OTHER_FILE_TEXT = "&Other file...";
constexpr const char* OTHER_FILE_TITLE = "Open a Thesaurus";
constexpr const char* OTHER_FILE_FILTER =
    "Thesauri (*.lzma;*.dat)|*.lzma;*.dat|All files (*.*)|*.*||";

// A path of the program's (UTF-8 on Windows, the file system's bytes elsewhere, which the
// standard library takes as they are).
std::filesystem::path fsPath(const std::string& path) {
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

std::string textOf(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// Two names of one file: the menu lists the open thesaurus once, wherever it was found.
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return a == b || std::filesystem::equivalent(fsPath(a), fsPath(b), error);
}

std::string absolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(fsPath(path), error);
    return error ? path : textOf(absolute);
}

// A name as the window shows it (Windows-1252): one it cannot hold shows the locale code.
std::string shownName(const termdb::Thesaurus& thesaurus) {
    std::string shown;
    if (cp1252::utf8ToCp1252(thesaurus.name, shown)) {
        return shown;
    }
    return cp1252::utf8ToCp1252ForDisplay(thesaurus.code.empty() ? thesaurus.name : thesaurus.code);
}

// A menu entry's text: '&' marks a mnemonic there, so a name's own is doubled.
std::string menuText(const std::string& name) {
    std::string text;
    for (const char c : name) {
        text += c;
        if (c == '&') {
            text += '&';
        }
    }
    return text;
}

// The open thesaurus when findThesauri did not list it: the program's own under its name,
// else named by its file name.
termdb::Thesaurus unlistedThesaurus(const std::string& path, bool isDefault) {
    const std::filesystem::path file = fsPath(path);
    const std::string name = textOf(file.filename());
    termdb::ThesaurusName named;
    if (isDefault) {
        named = termdb::installedThesaurusName();
    } else if (file.extension() == ".dat") {
        named = termdb::mythesName(name);
    } else {
        named = termdb::termDataName(name);
    }
    return {named.name, named.code, path, termdb::ThesaurusFormat::TermData};
}

}  // namespace

void CQuillarborDlg::noteOpenThesaurus(const std::string& path, bool programsOwn) {
    openPath = path;
    const std::string folder = termdb::installedDataFolder();
    openIsDefault =
        programsOwn ||
        (!folder.empty() && sameFile(path, textOf(fsPath(folder) / termdb::TERM_DATA_FILE_NAME)));
}

void CQuillarborDlg::addThesaurusMenu(CMenu& systemMenu) {
    thesauri = termdb::findThesauri(termdb::thesaurusPlaces());
    if (thesauri.size() > THESAURUS_MENU_MAX) {
        thesauri.resize(THESAURUS_MENU_MAX);
    }
    if (!thesaurusMenu.CreatePopupMenu()) {
        return;
    }
    fillThesaurusMenu();
    systemMenu.AppendMenu(MF_POPUP, thesaurusMenu, THESAURUS_MENU_TEXT);
}

// Lists the thesauri, the open one among them (added at the end when the search did not
// find it) and checked.
void CQuillarborDlg::fillThesaurusMenu() {
    while (thesaurusMenu.GetMenuItemCount() > 0) {
        thesaurusMenu.DeleteMenu(0, MF_BYPOSITION);
    }
    int open = -1;
    for (std::size_t i = 0; i < thesauri.size() && open < 0; ++i) {
        if (sameFile(thesauri[i].path, openPath)) {
            open = static_cast<int>(i);
        }
    }
    if (open < 0) {
        if (thesauri.size() == THESAURUS_MENU_MAX) {
            thesauri.pop_back();
        }
        thesauri.push_back(unlistedThesaurus(openPath, openIsDefault));
        open = static_cast<int>(thesauri.size()) - 1;
    }
    for (std::size_t i = 0; i < thesauri.size(); ++i) {
        const unsigned command =
            IDM_THESAURUS_FIRST + IDM_THESAURUS_STEP * static_cast<unsigned>(i);
        thesaurusMenu.AppendMenu(MF_STRING, command, menuText(shownName(thesauri[i])).c_str());
    }
    thesaurusMenu.CheckMenuItem(
        IDM_THESAURUS_FIRST + IDM_THESAURUS_STEP * static_cast<unsigned>(open),
        MF_BYCOMMAND | MF_CHECKED);
    thesaurusMenu.AppendMenu(MF_SEPARATOR);
    thesaurusMenu.AppendMenu(MF_STRING, IDM_OTHER_THESAURUS, OTHER_FILE_TEXT);
}

bool CQuillarborDlg::OnThesaurusCommand(unsigned id) {
    if (id == IDM_OTHER_THESAURUS) {
        if (!openingThesaurus) {
            CFileDialog dialog(OTHER_FILE_FILTER, this, OTHER_FILE_TITLE);
            if (dialog.DoModal() == IDOK) {
                openThesaurus(dialog.GetPathName());
            }
        }
        return true;
    }
    if (id < IDM_THESAURUS_FIRST || (id - IDM_THESAURUS_FIRST) % IDM_THESAURUS_STEP != 0) {
        return false;
    }
    const std::size_t index = (id - IDM_THESAURUS_FIRST) / IDM_THESAURUS_STEP;
    if (index >= thesauri.size()) {
        return false;
    }
    // A copy: the load rebuilds the list the path lies in.
    const std::string path = thesauri[index].path;
    openThesaurus(path);
    return true;
}

void CQuillarborDlg::openThesaurus(const std::string& path) {
    if (openingThesaurus) {
        return;
    }
    openingThesaurus = true;
    // The old data's cache is written whole before the data goes.
    if (cacheWriter.joinable()) {
        cacheWriter.join();
    }
    std::vector<std::string> shown;
    keepSynonymsShown(shown);
    GetDlgItem(IDC_COPY_SYNONYM)->EnableWindow(false);
    showWorking();
    pumpMessages();

    termdb::TermData loaded;
    if (!termdb::loadTermDataWhole(loaded, path.c_str())) {
        const std::string failure = failureWhileRunning(loaded, path);
        termdb::releaseTermData(loaded);
        showSynonymsAgain(shown);
        MessageBox(cp1252::utf8ToCp1252ForDisplay(failure).c_str(), "Quillarbor Error",
                   MB_ICONERROR | MB_OK);
        openingThesaurus = false;
        return;
    }
    std::swap(termData, loaded);
    termdb::releaseTermData(loaded);

    // The window as a start shows it, but for the word field and its history.
    synonymList.clear();
    listAllRoots();
    GetDlgItemAs<CListBox>(IDC_SYNONYM_LIST)->ResetContent();
    GetDlgItem(IDC_SHOW_ALL)->EnableWindow(false);

    noteOpenThesaurus(absolutePath(path), false);
    fillThesaurusMenu();
    if (GetApp() != nullptr) {
        GetApp()->WriteProfileString(THESAURUS_SETTING, openPath);
    }
    startCacheWriter();
    openingThesaurus = false;
}

// The synonyms list's lines, to be put back when a load fails: "Working......" stands in
// for them while it runs.
void CQuillarborDlg::keepSynonymsShown(std::vector<std::string>& shown) const {
    const auto* synonymsList = GetDlgItemAs<CListBox>(IDC_SYNONYM_LIST);
    const int count = synonymsList->GetCount();
    for (int i = 0; i < count; ++i) {
        std::string line;
        synonymsList->GetText(i, line);
        shown.push_back(std::move(line));
    }
}

void CQuillarborDlg::showSynonymsAgain(const std::vector<std::string>& shown) {
    auto* synonymsList = GetDlgItemAs<CListBox>(IDC_SYNONYM_LIST);
    synonymsList->ResetContent();
    const std::string mark = markPrefix;
    for (const std::string& line : shown) {
        const int at = synonymsList->AddString(line.c_str());
        if (line.starts_with(mark)) {
            synonymsList->SetItemAccessibleName(at,
                                                (line.substr(mark.size()) + ", matches").c_str());
        }
    }
}

std::string CQuillarborDlg::failureWhileRunning(const termdb::TermData& failed,
                                                const std::string& path) {
    char fixed[500];
    termdb::formatLoadFailure(failed, path.c_str(), fixed);
    std::string failure = fixed;
    constexpr std::string_view CLOSING = "\nQuillarbor will close now.";
    if (failure.ends_with(CLOSING)) {
        failure.resize(failure.size() - CLOSING.size());
    }
    return failure;
}

std::string CQuillarborDlg::aboutThesaurusName() const {
    if (openIsDefault) {
        return {};
    }
    for (const termdb::Thesaurus& thesaurus : thesauri) {
        if (sameFile(thesaurus.path, openPath)) {
            return shownName(thesaurus);
        }
    }
    return shownName(unlistedThesaurus(openPath, false));
}
