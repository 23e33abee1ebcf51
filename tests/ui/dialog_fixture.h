// What the widget tests share: term data in a scratch folder, the real main dialog run
// modally with a test body inside its loop, the Qt widgets behind its controls, and
// environment variables set for the length of a test.
#pragma once

#include <QListView>
#include <QStringList>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "quillarbor_dlg.h"
#include "resource_ids.h"
#include "scoped_env.h"
#include "scratch_dir.h"
#include "term_data_folder.h"
#include "toolkit/dialog.h"
#include "toolkit/qt/qt_window.h"
#include "toolkit/win_app.h"

namespace ui_test {

using test_support::TermDataFolder;

// The records most tests use: ASCII, a Latin-1 letter and a byte only Windows-1252 has.
const std::vector<std::vector<std::string>>& sampleRecords();

// Runs dialog modally; body runs inside its modal loop once the window is active. If the
// body leaves the dialog open, it is ended with -2. Returns what DoModal returned.
LRESULT runModal(CDialog& dialog, const std::function<void()>& body);

// When the next modal window (other than the one up now) appears within a few seconds, runs
// action on it; otherwise does nothing.
void whenModalAppears(const std::function<void(QWidget*)>& action);
// The same for the next popup menu.
void whenPopupAppears(const std::function<void(QWidget*)>& action);
// The same for whatever find returns next (nullptr: nothing yet).
void whenAppears(QWidget* (*find)(), const std::function<void(QWidget*)>& action);

// The widget behind control id of dialog, cast to W; nullptr if it is not one.
template <class W = QWidget>
W* widgetFor(const CDialog& dialog, int id) {
    CWnd* control = dialog.GetDlgItem(id);
    return control == nullptr ? nullptr : qobject_cast<W*>(widgetOf(*control));
}

// A list box's entries as its widget (a QListView) shows them.
inline int entryCount(const QListView* list) {
    return list->model()->rowCount();
}
inline QString entryText(const QListView* list, int row) {
    return list->model()->index(row, 0).data().toString();
}
inline QRect entryRect(const QListView* list, int row) {
    return list->visualRect(list->model()->index(row, 0));
}
// The first row showing exactly text; -1 when none does.
inline int entryRow(const QListView* list, const QString& text) {
    for (int row = 0; row < entryCount(list); ++row) {
        if (entryText(list, row) == text) {
            return row;
        }
    }
    return -1;
}
inline QStringList entryTexts(const QListView* list) {
    QStringList texts;
    for (int row = 0; row < entryCount(list); ++row) {
        texts << entryText(list, row);
    }
    return texts;
}

inline QWidget* windowOf(const CDialog& dialog) {
    return widgetOf(dialog);
}

// The main dialog with recording entries ahead of its own table, so that a test of the
// keyboard and the notifications sees which button or list spoke without running the
// command behind it (the commands themselves are tested in search_commands_test.cpp).
class RecordingDlg : public CQuillarborDlg {
  public:
    std::vector<int> clicks;
    QStringList listEvents;

  protected:
    const MessageMap* GetMessageMap() const override { return &messageMap; }

  private:
    void findRoots() { clicks.push_back(IDC_FIND_ROOTS); }
    void findBySynonym() { clicks.push_back(IDC_FIND_BY_SYNONYM); }
    void help() { clicks.push_back(IDC_HELP_BUTTON); }
    void rootSelChange() { listEvents << "roots: selection changed"; }
    void rootDblClk() { listEvents << "roots: double click"; }
    void synonymSelChange() { listEvents << "synonyms: selection changed"; }

    static const MessageMapOf<RecordingDlg> messageMap;
};

// An application object for the dialogs to find (the main window, the icon).
struct TestApp {
    CWinApp app;
};

// Whether a test's dialog runs with an application object that names it the main window.
enum class WithApp { Yes, No };

// The dialog a widget test drives, over term data in a scratch folder. A test class derives
// from this as well as from QObject, and calls openDialog() from its init() slot and
// closeDialog() from its cleanup() slot.
template <class Dlg>
class DialogTestBase {
  protected:
    explicit DialogTestBase(WithApp withApp = WithApp::Yes) {
        if (withApp == WithApp::Yes) {
            app_.emplace();
        }
    }

    void openDialog(const std::vector<std::vector<std::string>>& records = sampleRecords()) {
        folder_ = std::make_unique<TermDataFolder>(records);
        dialog_ = std::make_unique<Dlg>();
        if (app_) {
            app_->app.m_pMainWnd = dialog_.get();
        }
    }
    void closeDialog() {
        if (app_) {
            app_->app.m_pMainWnd = nullptr;
        }
        dialog_.reset();
        folder_.reset();
    }

    std::unique_ptr<TermDataFolder> folder_;
    std::unique_ptr<Dlg> dialog_;

  private:
    std::optional<TestApp> app_;
};

using test_support::ScopedEnv;

}  // namespace ui_test
