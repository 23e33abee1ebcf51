// The main window: the word field, the root list, the synonyms list and the buttons, over
// the thesaurus loaded when the dialog is constructed, and the window menu's Thesaurus
// submenu that opens another one in its place.
//
// Always allocate it on the heap: the embedded term data makes it about 1.5 MB. Its
// construction loads the term data (termdb::loadTermDataWhole: the given file, else
// termData.lzma from the working directory, else the thesaurus chosen last (the
// application's profile setting "Thesaurus"), else the installed data folder's). A remembered
// thesaurus that fails to load gets its error box and the installed one is opened instead;
// when the load fails otherwise, the load failure is shown, with where the file was looked
// for, and the process ends with exit status 1 before any window exists.
#pragma once

#include <span>
#include <string>
#include <thread>
#include <vector>

#include "data_file_search.h"
#include "synonym_list.h"
#include "term_data.h"
#include "thesaurus_search.h"
#include "toolkit/dialog.h"
#include "toolkit/menu.h"

// The application's profile setting that keeps the thesaurus chosen last: its path.
inline constexpr const char* THESAURUS_SETTING = "Thesaurus";

class CQuillarborDlg : public CDialog {
  public:
    // dataFile: the file named on the command line, or null to look in the usual places.
    explicit CQuillarborDlg(const char* dataFile = nullptr);
    ~CQuillarborDlg() override;

    // Looks utf8Text up as the window opens, before it shows, as a later start's word is
    // (lookup_commands.cpp); an empty text looks nothing up. Call it before DoModal.
    void LookUpAtStart(std::string utf8Text) { startText = std::move(utf8Text); }

  protected:
    const MessageMap* GetMessageMap() const override { return &messageMap; }
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;

    void OnSysCommand(unsigned id, LPARAM lParam);
    void OnPaint();
    HICON OnQueryDragIcon();
    void OnAboutButton();

    void OnHelpButton();  // help_command.cpp: starts the help viewer

    // The Thesaurus submenu (thesaurus_menu.cpp). Each takes a system command; false when it
    // is none of the submenu's.
    bool OnThesaurusCommand(unsigned id);

    // The searches and the lists (search_commands.cpp). Each reads the word field's text
    // from the control when it needs it, never wordText.
    void OnFindRoots();
    void OnFindBySynonym();
    void OnShowAll();
    void OnRootSelChange();
    void OnSynonymSelChange();
    void OnCopySynonym();  // also Ctrl+C in the synonyms list
    void OnCopyRoot();     // Ctrl+C in the root list: the selected root, whole
    void OnSynonymDblClk();
    void OnRootDblClk();

    // Words from outside the window (lookup_commands.cpp): the start's own, then those that
    // later starts hand over; each is put into the word field and searched for as Enter does.
    static constexpr unsigned WM_HANDED_OVER = WM_APP + 0x51;
    void startLookUps();  // from OnInitDialog
    void OnHandedOver();
    void OnEnable(unsigned enabled, LPARAM);  // a modal box has closed

    static const MessageMapOf<CQuillarborDlg> messageMap;

  private:
    // The load at construction: true when termData holds the thesaurus to show.
    bool loadAtStart(const char* dataFile);
    // The load-failure box (information icon, title "Quillarbor"), with where the file was
    // looked for when it was found nowhere.
    void showLoadFailure(const termdb::DataFileSearch& search) const;
    std::string beginSearch(int searchButton);
    void showSynonymsOf(int record);
    bool rootShown(int record) const;  // record is the root list's selected root
    void fillSynonymList();
    void addToHistory(const std::string& text);  // the history keeps its own copy
    void pumpMessages();
    void showWorking();
    void showNoMatches();
    void listShownRoots();  // the roots of shownRoots, 0 to shownCount - 1
    void listAllRoots();    // every root, in data order
    void fillRootList(std::span<const char* const> roots);  // the root list, these in order
    void takeIntoWordField(const std::string& text);
    void copyToClipboard(const std::string& text);
    void finishAtWordField();

    // The Thesaurus submenu (thesaurus_menu.cpp).
    void addThesaurusMenu(CMenu& systemMenu);
    void fillThesaurusMenu();
    void openThesaurus(const std::string& path);
    // Takes path as the open thesaurus's; programsOwn: the working directory's or the
    // installed termData.lzma, as the search found it.
    void noteOpenThesaurus(const std::string& path, bool programsOwn);
    void startCacheWriter();  // writes the cache the load left to write, on a thread
    void keepSynonymsShown(std::vector<std::string>& shown) const;
    void showSynonymsAgain(const std::vector<std::string>& shown);
    std::string aboutThesaurusName() const;  // for CAboutDlg: empty for the default
    // The load failure of path for a box after which the program goes on: without the
    // closing note that formatLoadFailure ends with. UTF-8 on Windows, bytes elsewhere.
    static std::string failureWhileRunning(const termdb::TermData& failed, const std::string& path);

    std::string wordText;  // the word field's text as the data exchange last saw it
    HICON appIcon;
    termdb::TermData termData;
    // Writes the cache that the load left to write, beside the open window (joined before
    // the data is released).
    std::thread cacheWriter;
    char markPrefix[4];  // termdb::MATCH_MARK, put before the synonyms that match the word field
    termdb::SynonymList synonymList;  // the synonyms of the chosen root
    // True while the root list holds only "[no matches]", a line that stands for no record.
    bool noMatchesShown = false;
    std::string startText;    // UTF-8: the start's own word, until it is looked up
    std::string pendingText;  // UTF-8: a word handed over while a modal box was up
    bool lookUpPending = false;
    int pumping = 0;  // the depth of pumpMessages passes running now
    void lookUpPendingText();

    // The open thesaurus: its path as loaded, and whether it is the program's own (the
    // working directory's or the installed termData.lzma, not given and not remembered).
    std::string openPath;
    bool openIsDefault = true;
    // The Thesaurus submenu, which the window menu owns, and what its entries open, in order.
    CMenu thesaurusMenu;
    std::vector<termdb::Thesaurus> thesauri;
    bool openingThesaurus = false;  // a thesaurus loads: a second choice waits for none
};
