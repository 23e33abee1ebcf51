// The main dialog's commands: both searches, Show All, the synonyms of a chosen root with
// the matches marked, the word history, Copy and the double clicks.
//
// Each search and each root choice first shows "Working......" and runs one pass over the
// pending messages, so that the line is painted before the work runs synchronously. Inside
// that pass another handler may run to completion (the buttons disabled before it are the
// only guards); the interrupted search then goes on with the word it took before the pass
// and rewrites the lists with its own results, while an interrupted root choice gives up
// when its root is no longer the selected one.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "quillarbor_dlg.h"
#include "resource_ids.h"
#include "toolkit/clipboard.h"
#include "toolkit/controls.h"
#include "toolkit/pending_messages.h"
#include "wild_match.h"

namespace {

constexpr int HISTORY_MAX = 20;
// The clipboard block is at least this big; a longer entry gets a block of its own size.
constexpr std::size_t CLIPBOARD_BLOCK_SIZE = 200;

constexpr const char* WORKING_LINE = "Working......";
constexpr const char* NO_MATCHES_LINE = "[no matches]";
constexpr const char* TYPING_HINT[] = {
    "Please type a word or phrase",    "at the upper left.", "Wild cards (*?) are ok.", "",
    "OR select a root word or phrase", "at the left.",
};

void enable(const CDialog& dialog, int id, bool enabled) {
    dialog.GetDlgItem(id)->EnableWindow(enabled);
}

// The whole text of the word field at this moment.
std::string readWord(const CDialog& dialog) {
    return dialog.GetDlgItem(IDC_WORD)->GetWindowText();
}

void showTypingHint(CListBox& synonymsList) {
    for (const char* line : TYPING_HINT) {
        synonymsList.AddString(line);
    }
}

// The selected entry of list without the mark before it, if it has one; false when nothing
// is selected.
bool selectedTerm(const CListBox& list, const char* markPrefix, std::string& term) {
    const int selected = list.GetCurSel();
    if (selected == LB_ERR) {
        return false;
    }
    list.GetText(selected, term);
    if (term.compare(0, termdb::MATCH_MARK_LENGTH, markPrefix, termdb::MATCH_MARK_LENGTH) == 0) {
        term.erase(0, termdb::MATCH_MARK_LENGTH);
    }
    return true;
}

}  // namespace

void CQuillarborDlg::OnFindRoots() {
    const std::string word = beginSearch(IDC_FIND_ROOTS);
    if (!word.empty()) {
        if (termData.findRoots(word.c_str())) {
            listShownRoots();
            GetDlgItemAs<CListBox>(IDC_ROOT_LIST)->SetCurSel(0);
            synonymList.addSynonyms(termData, termData.shownRoots[0]);
        } else {
            synonymList.clear();
            showNoMatches();
            GetDlgItemAs<CListBox>(IDC_SYNONYM_LIST)->ResetContent();
        }
        enable(*this, IDC_SHOW_ALL, true);
        fillSynonymList();
    }
    finishAtWordField();
    enable(*this, IDC_FIND_ROOTS, true);
}

void CQuillarborDlg::OnFindBySynonym() {
    const std::string word = beginSearch(IDC_FIND_BY_SYNONYM);
    if (!word.empty()) {
        if (termData.markMatchingTerms(word.c_str())) {
            termData.collectMarkedRoots();
        } else {
            termData.shownCount = 0;
        }
        if (termData.shownCount <= 0) {
            synonymList.clear();
            showNoMatches();
        } else {
            listShownRoots();
        }
        GetDlgItemAs<CListBox>(IDC_SYNONYM_LIST)->ResetContent();
        enable(*this, IDC_SHOW_ALL, true);
    }
    enable(*this, IDC_FIND_BY_SYNONYM, true);
    finishAtWordField();
}

// The start both searches share: their own button off, the word read, Copy off and the
// synonyms cleared. An empty word gets the typing hint and is returned for the caller to
// stop at; any other enters the history and is returned once "Working......" is painted.
std::string CQuillarborDlg::beginSearch(int searchButton) {
    enable(*this, searchButton, false);
    std::string word = readWord(*this);
    auto* synonymsList = GetDlgItemAs<CListBox>(IDC_SYNONYM_LIST);
    enable(*this, IDC_COPY_SYNONYM, false);
    synonymsList->ResetContent();
    if (word.empty()) {
        showTypingHint(*synonymsList);
    } else {
        addToHistory(word);
        showWorking();
        pumpMessages();
    }
    return word;
}

void CQuillarborDlg::OnShowAll() {
    enable(*this, IDC_SHOW_ALL, false);
    auto* rootList = GetDlgItemAs<CListBox>(IDC_ROOT_LIST);
    // "[no matches]" stands for no record, so with it selected nothing is selected again.
    const int selected = noMatchesShown ? LB_ERR : rootList->GetCurSel();
    const int record = selected == LB_ERR ? -1 : termData.shownRoots[selected];

    termData.showAllRoots();
    listAllRoots();
    if (record >= 0) {
        rootList->SetCurSel(record);
    }
    finishAtWordField();
}

void CQuillarborDlg::OnRootSelChange() {
    const int selected = GetDlgItemAs<CListBox>(IDC_ROOT_LIST)->GetCurSel();
    if (selected == LB_ERR || noMatchesShown) {
        return;
    }
    showSynonymsOf(termData.shownRoots[selected]);
}

void CQuillarborDlg::showSynonymsOf(int record) {
    enable(*this, IDC_COPY_SYNONYM, false);
    showWorking();
    pumpMessages();
    // A handler that ran inside the pass (another root chosen, a search) has shown lists of
    // its own; the synonyms of this record would then stand under another root, or none.
    if (!rootShown(record)) {
        return;
    }
    enable(*this, IDC_FIND_ROOTS, false);
    synonymList.addSynonyms(termData, record);
    fillSynonymList();
}

bool CQuillarborDlg::rootShown(int record) const {
    const int selected = GetDlgItemAs<CListBox>(IDC_ROOT_LIST)->GetCurSel();
    return selected != LB_ERR && !noMatchesShown && termData.shownRoots[selected] == record;
}

void CQuillarborDlg::fillSynonymList() {
    auto* synonymsList = GetDlgItemAs<CListBox>(IDC_SYNONYM_LIST);
    synonymsList->ResetContent();
    // The marks follow the field as it is now, which after a root choice need not be the
    // text of the last search.
    const std::string word = readWord(*this);
    for (const char* const* term = synonymList.synonyms; *term != nullptr; ++term) {
        const int match = termdb::wildMatch(*term, word.c_str());
        if (match == termdb::WILD_TOO_MANY_STARS) {
            termdb::warnTooManyStars();
            break;
        }
        if (match == termdb::WILD_MATCH) {
            // Sized to the term: a long marked term is shown whole. A screen reader says
            // the term and that it matches, not the mark's characters.
            const int at = synonymsList->AddString((std::string(markPrefix) + *term).c_str());
            synonymsList->SetItemAccessibleName(at, (std::string(*term) + ", matches").c_str());
        } else {
            synonymsList->AddString(*term);
        }
    }
    enable(*this, IDC_FIND_ROOTS, true);
}

void CQuillarborDlg::addToHistory(const std::string& text) {
    auto* word = GetDlgItemAs<CComboBox>(IDC_WORD);
    for (int found = word->FindStringExact(-1, text.c_str()); found != CB_ERR;
         found = word->FindStringExact(-1, text.c_str())) {
        if (word->DeleteString(found) == CB_ERR) {
            break;
        }
    }
    const int inserted = word->InsertString(0, text.c_str());
    word->SetCurSel(0);
    if (inserted != CB_ERRSPACE && word->GetCount() > HISTORY_MAX) {
        word->DeleteString(word->GetCount() - 1);
    }
}

void CQuillarborDlg::OnSynonymSelChange() {
    if (GetDlgItemAs<CListBox>(IDC_SYNONYM_LIST)->GetCurSel() != LB_ERR) {
        enable(*this, IDC_COPY_SYNONYM, true);
    }
}

void CQuillarborDlg::OnCopySynonym() {
    std::string text;
    if (selectedTerm(*GetDlgItemAs<CListBox>(IDC_SYNONYM_LIST), markPrefix, text)) {
        copyToClipboard(text);
    }
}

void CQuillarborDlg::OnCopyRoot() {
    const auto* rootList = GetDlgItemAs<CListBox>(IDC_ROOT_LIST);
    const int selected = rootList->GetCurSel();
    if (selected == LB_ERR) {
        return;
    }
    std::string root;
    rootList->GetText(selected, root);
    copyToClipboard(root);
}

void CQuillarborDlg::copyToClipboard(const std::string& text) {
    // Sized to the text, so that a long entry is copied whole.
    auto block = CClipboardBlock::Allocate(std::max(CLIPBOARD_BLOCK_SIZE, text.size() + 1));
    if (block == nullptr) {
        return;
    }
    std::memcpy(block->Data(), text.c_str(), text.size() + 1);
    if (!CClipboard::Open(this)) {
        return;
    }
    CClipboard::Empty();
    CClipboard::SetText(std::move(block));
    CClipboard::Close();
}

void CQuillarborDlg::OnSynonymDblClk() {
    std::string term;
    if (!selectedTerm(*GetDlgItemAs<CListBox>(IDC_SYNONYM_LIST), markPrefix, term)) {
        return;
    }
    takeIntoWordField(term);
}

void CQuillarborDlg::OnRootDblClk() {
    const auto* rootList = GetDlgItemAs<CListBox>(IDC_ROOT_LIST);
    const int selected = rootList->GetCurSel();
    if (selected == LB_ERR) {
        return;
    }
    std::string root;
    rootList->GetText(selected, root);
    takeIntoWordField(root);
}

void CQuillarborDlg::pumpMessages() {
    ++pumping;
    DispatchPendingMessages();
    --pumping;
    // A word handed over inside the pass waits for the handler that is running now; the
    // message loop looks it up once that handler is done.
    if (pumping == 0 && lookUpPending) {
        PostMessage(WM_ENABLE, 1);
    }
}

void CQuillarborDlg::showWorking() {
    auto* synonymsList = GetDlgItemAs<CListBox>(IDC_SYNONYM_LIST);
    synonymsList->ResetContent();
    synonymsList->AddString(WORKING_LINE);
}

void CQuillarborDlg::showNoMatches() {
    auto* rootList = GetDlgItemAs<CListBox>(IDC_ROOT_LIST);
    rootList->ResetContent();
    rootList->AddString(NO_MATCHES_LINE);
    noMatchesShown = true;
}

void CQuillarborDlg::listShownRoots() {
    std::vector<const char*> roots(static_cast<std::size_t>(std::max(termData.shownCount, 0)));
    for (std::size_t i = 0; i < roots.size(); ++i) {
        roots[i] = termData.roots[termData.shownRoots[i]];
    }
    fillRootList(roots);
}

void CQuillarborDlg::listAllRoots() {
    std::vector<const char*> roots(static_cast<std::size_t>(termData.recordCount));
    for (std::size_t i = 0; i < roots.size(); ++i) {
        roots[i] = termData.roots[static_cast<std::int32_t>(i)];
    }
    fillRootList(roots);
}

void CQuillarborDlg::fillRootList(std::span<const char* const> roots) {
    // A hundred thousand entries or more: repainting the list after each, or telling the
    // backend of each apart, would cost most of the time.
    auto* rootList = GetDlgItemAs<CListBox>(IDC_ROOT_LIST);
    rootList->SetRedraw(false);
    rootList->ResetContent();
    rootList->AddStrings(roots);
    rootList->SetRedraw(true);
    noMatchesShown = false;
}

// A double click's text becomes the whole word field, selected, with the focus.
void CQuillarborDlg::takeIntoWordField(const std::string& text) {
    auto* word = GetDlgItemAs<CComboBox>(IDC_WORD);
    word->SetWindowText(text.c_str());
    finishAtWordField();
}

void CQuillarborDlg::finishAtWordField() {
    auto* word = GetDlgItemAs<CComboBox>(IDC_WORD);
    word->SetEditSel(0, -1);
    word->SetFocus();
}
