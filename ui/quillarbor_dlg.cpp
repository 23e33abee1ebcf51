/*
 * Runs the main window from loading its thesaurus to releasing it. The constructor loads termData,
 * or ends the process if that fails, so the later handlers can rely on the data being there.
 * OnInitDialog then completes the window menu, lists the roots, starts the cache writer and runs
 * the start's look-up, in that order. After that the message map routes commands to the handlers.
 * The writer thread shares termData with the window, which is why the destructor waits for it
 * before releasing the data.
 */
#include "quillarbor_dlg.h"

#include <cstdlib>
#include <cstring>
#include <system_error>

#include "about_dlg.h"
#include "data_file_search.h"
#include "message_host.h"
#include "minimised_icon.h"
#include "program_name.h"
#include "resource_ids.h"
#include "toolkit/controls.h"
#include "toolkit/menu.h"
#include "toolkit/paint_dc.h"
#include "toolkit/resources.h"
#include "toolkit/win_app.h"

namespace {

constexpr int WORD_MAX_CHARS = 1000;

}  // namespace

// Entries that find no match here go on to CDialog's map. The Copy button and the synonyms list's
// copy key share one handler.
const MessageMapOf<CQuillarborDlg> CQuillarborDlg::messageMap{
    &CDialog::messageMap,
    {
        {WM_SYSCOMMAND, 0, 0, &CQuillarborDlg::OnSysCommand},
        {WM_PAINT, 0, 0, &CQuillarborDlg::OnPaint},
        {WM_QUERYDRAGICON, 0, 0, &CQuillarborDlg::OnQueryDragIcon},
        {WM_COMMAND, BN_CLICKED, IDC_FIND_ROOTS, &CQuillarborDlg::OnFindRoots},
        {WM_COMMAND, BN_CLICKED, IDC_ABOUT, &CQuillarborDlg::OnAboutButton},
        {WM_COMMAND, BN_CLICKED, IDC_HELP_BUTTON, &CQuillarborDlg::OnHelpButton},
        {WM_COMMAND, BN_CLICKED, IDC_COPY_SYNONYM, &CQuillarborDlg::OnCopySynonym},
        {WM_COMMAND, LBN_SELCHANGE, IDC_SYNONYM_LIST, &CQuillarborDlg::OnSynonymSelChange},
        {WM_COMMAND, LBN_SELCHANGE, IDC_ROOT_LIST, &CQuillarborDlg::OnRootSelChange},
        {WM_COMMAND, BN_CLICKED, IDC_SHOW_ALL, &CQuillarborDlg::OnShowAll},
        {WM_COMMAND, BN_CLICKED, IDC_FIND_BY_SYNONYM, &CQuillarborDlg::OnFindBySynonym},
        {WM_COMMAND, LBN_DBLCLK, IDC_SYNONYM_LIST, &CQuillarborDlg::OnSynonymDblClk},
        {WM_COMMAND, LBN_DBLCLK, IDC_ROOT_LIST, &CQuillarborDlg::OnRootDblClk},
        {WM_COMMAND, LBN_COPYKEY, IDC_SYNONYM_LIST, &CQuillarborDlg::OnCopySynonym},
        {WM_COMMAND, LBN_COPYKEY, IDC_ROOT_LIST, &CQuillarborDlg::OnCopyRoot},
        {WM_HANDED_OVER, 0, 0, &CQuillarborDlg::OnHandedOver},
        {WM_ENABLE, 0, 0, &CQuillarborDlg::OnEnable},
    }};

CQuillarborDlg::CQuillarborDlg(const char* dataFile) : CDialog(IDD_MAIN_DIALOG), wordText() {
    if (!loadAtStart(dataFile)) {
        // loadAtStart has already shown the failure. std::exit does not unwind the stack, so
        // neither this half-built dialog nor its caller's locals are destroyed.
        std::exit(1);
    }
    wordText = "";
    // Nothing after the load can fail, so the term data never needs releasing here.
    appIcon = GetApp() != nullptr ? GetApp()->LoadIcon(IDR_MAINFRAME) : nullptr;
}

// Makes up to two attempts. If the search picked the remembered thesaurus and it fails to load,
// the user is told and the search is repeated without it; a failure of any other file is final.
bool CQuillarborDlg::loadAtStart(const char* dataFile) {
    const std::string installed = termdb::installedDataFolder();
    const std::string remembered =
        GetApp() != nullptr ? GetApp()->GetProfileString(THESAURUS_SETTING) : std::string();
    termdb::DataFileSearch search = termdb::findDataFile(dataFile, installed, remembered);
    // While the file decodes, this thread readies the display for the window to come.
    bool loaded = termdb::loadTermDataWhole(termData, search.path.c_str(), &PrepareDisplay);
    // The failure text is drawn from termData, so it is composed before the data is released.
    if (!loaded && search.remembered) {
        // A remembered thesaurus that went bad must not keep the program from starting.
        const std::string failure = failureWhileRunning(termData, search.path);
        termdb::showMessage(
            {failure.c_str(), "Quillarbor Error", termdb::MessageIcon::Error, false, true});
        termdb::releaseTermData(termData);
        // Gives the second load a fresh object, with nothing left over from the failed one.
        termData = termdb::TermData();
        search = termdb::findDataFile(dataFile, installed, "");
        loaded = termdb::loadTermDataWhole(termData, search.path.c_str());
    }
    if (!loaded) {
        showLoadFailure(search);
        return false;
    }
    // After a fallback, search describes the second file, so the flags match what was really
    // opened.
    noteOpenThesaurus(search.path, !search.given && !search.remembered);
    return true;
}

void CQuillarborDlg::showLoadFailure(const termdb::DataFileSearch& search) const {
    char fixed[500];
    termdb::formatLoadFailure(termData, search.path.c_str(), fixed);
    // Appended outside the fixed buffer, so the list of searched places is not bound by its 500
    // bytes.
    const std::string message = fixed + termdb::describeFailedSearch(search, PROGRAM_NAME);
    termdb::showMessage(
        {message.c_str(), "Quillarbor", termdb::MessageIcon::Information, false, true});
}

CQuillarborDlg::~CQuillarborDlg() {
    // Not joinable when there was no cache to write or when it was written without a thread.
    // Destroying a std::thread that is still joinable would terminate the program.
    if (cacheWriter.joinable()) {
        cacheWriter.join();
    }
    termdb::releaseTermData(termData);
}

void CQuillarborDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_CBString(pDX, IDC_WORD, wordText);
    // Checks the text that the exchange above has just handled, so it must come after it.
    DDV_MaxChars(pDX, wordText, WORD_MAX_CHARS);
}

bool CQuillarborDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    if (CMenu* systemMenu = GetSystemMenu()) {
        std::string aboutMenu;
        systemMenu->AppendMenu(MF_SEPARATOR);
        addThesaurusMenu(*systemMenu);
        if (LoadString(IDS_ABOUTBOX, aboutMenu) && !aboutMenu.empty()) {
            systemMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, aboutMenu.c_str());
        }
        systemMenu->EnableMenuItem(SC_MAXIMIZE, MF_BYCOMMAND | MF_DISABLED);
    }

    SetIcon(appIcon, true);
    SetIcon(appIcon, false);

    // markPrefix has 4 bytes, so the mark must be three bytes and its NUL; a mark of another size
    // stops the build instead of being cut.
    static_assert(sizeof markPrefix == sizeof termdb::MATCH_MARK, "the mark and its NUL");
    std::strncpy(markPrefix, termdb::MATCH_MARK, sizeof markPrefix);
    markPrefix[sizeof markPrefix - 1] = '\0';

    listAllRoots();

    // A new data file's cache is written while the window opens and is used, not before it.
    startCacheWriter();

    GetDlgItem(IDC_WORD)->SetFocus();
    // Comes last because it may search at once, which needs the filled lists and markPrefix.
    startLookUps();
    // The focus was set above; false keeps the dialog from moving it to its first control.
    return false;
}

// Does nothing when the load left no cache. The thread reaches termData through this, so the data
// must not be released before the join.
void CQuillarborDlg::startCacheWriter() {
    if (termData.storage.leftCache != nullptr) {
        try {
            cacheWriter = std::thread([this] { termdb::writeLeftCache(termData); });
        } catch (const std::system_error&) {
            // No thread could be started: the cache is written here instead, and the window waits
            // for it.
            termdb::writeLeftCache(termData);
        }
    }
}

void CQuillarborDlg::OnSysCommand(unsigned id, LPARAM lParam) {
    // Windows uses the low four bits of a system command itself, so they are masked off before
    // comparing: 0xF012 becomes 0xF010. An entry's own id must therefore have those bits clear.
    // The default handler gets the id unmasked.
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about(aboutThesaurusName());
        about.DoModal();
    } else if (OnThesaurusCommand(id & 0xFFF0)) {
        return;
    } else {
        CDialog::OnSysCommand(id, lParam);
    }
}

void CQuillarborDlg::OnPaint() {
    if (IsIconic()) {
        CPaintDC dc(this);
        // Paints the background first, so that the icon is drawn over it.
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
        const int cxIcon = GetSystemMetrics(SM_CXICON);
        const int cyIcon = GetSystemMetrics(SM_CYICON);
        CRect rect;
        GetClientRect(rect);
        // With a client area 40 wide and an icon 32 wide, x is (40 - 32 + 1) / 2 = 4.
        const IconOrigin origin = centredIconOrigin(rect.Width(), rect.Height(), cxIcon, cyIcon);
        dc.DrawIcon(origin.x, origin.y, appIcon);
    } else {
        CDialog::OnPaint();
    }
}

HICON CQuillarborDlg::OnQueryDragIcon() {
    return appIcon;
}

void CQuillarborDlg::OnAboutButton() {
    CAboutDlg about(aboutThesaurusName());
    about.DoModal();
}
