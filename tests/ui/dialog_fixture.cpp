/*
 * Lets a test act on a modal dialog while its DoModal call is blocking. runModal queues the test's
 * body to run inside the dialog's event loop, and the body sets up watchers that poll for the next
 * box or popup and then run an action on it. A watcher must be set up before the step that opens
 * its window, and runModal clears the waiting ones when the body ends.
 */
#include "dialog_fixture.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <cstdlib>

namespace ui_test {

const MessageMapOf<RecordingDlg> RecordingDlg::messageMap{
    &CQuillarborDlg::messageMap,
    {
        {WM_COMMAND, BN_CLICKED, IDC_FIND_ROOTS, &RecordingDlg::findRoots},
        {WM_COMMAND, BN_CLICKED, IDC_FIND_BY_SYNONYM, &RecordingDlg::findBySynonym},
        {WM_COMMAND, BN_CLICKED, IDC_HELP_BUTTON, &RecordingDlg::help},
        {WM_COMMAND, LBN_SELCHANGE, IDC_ROOT_LIST, &RecordingDlg::rootSelChange},
        {WM_COMMAND, LBN_DBLCLK, IDC_ROOT_LIST, &RecordingDlg::rootDblClk},
        {WM_COMMAND, LBN_SELCHANGE, IDC_SYNONYM_LIST, &RecordingDlg::synonymSelChange},
    }};

const std::vector<std::vector<std::string>>& sampleRecords() {
    static const std::vector<std::vector<std::string>> records = {
        {"big", "large", "huge"},
        {"Abaddon", "hell", "pit"},
        {"caf\xE9", "coffee house", "bistro"},  // é
        {"\x9Cuvre", "work", "opus"},           // œ
        {"a cappella", "unaccompanied"},
        {"large", "big"},
    };
    return records;
}

namespace {
void stopWatching();
}  // namespace

LRESULT runModal(CDialog& dialog, const std::function<void()>& body) {
    // Queued first because DoModal returns only when the dialog has ended.
    QTimer::singleShot(0, [&dialog, &body] {
        if (QWidget* window = widgetOf(dialog)) {
            (void)QTest::qWaitForWindowActive(window);
        }
        body();
        stopWatching();
        // Ends a dialog the body left open, since DoModal would otherwise not return.
        if (QWidget* window = widgetOf(dialog); window != nullptr && window->isVisible()) {
            dialog.EndDialog(-2);
        }
    });
    return dialog.DoModal();
}

namespace {

// The watchers still waiting; runModal stops them when its body is done, so that none
// outlives the test whose variables it refers to.
std::vector<QPointer<QTimer>>& watchers() {
    static std::vector<QPointer<QTimer>> list;
    return list;
}

void stopWatching() {
    for (const QPointer<QTimer>& timer : watchers()) {
        // A timer that has already deleted itself reads as null here, and deleting null does
        // nothing.
        delete timer.data();
    }
    watchers().clear();
}

}  // namespace

void whenAppears(QWidget* (*current)(), const std::function<void(QWidget*)>& action) {
    // A window already up is not taken for the new one.
    QWidget* const before = current();
    auto* timer = new QTimer(qApp);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, before, current, action] {
        QWidget* now = current();
        if (now != nullptr && now != before && now->isVisible()) {
            // Stopped before the action, which may process events: a running timer would fire
            // again and repeat it.
            timer->stop();
            timer->deleteLater();
            action(now);
        } else if (++*tries > 300) {
            timer->stop();
            timer->deleteLater();
        }
    });
    watchers().push_back(timer);
    timer->start(10);
}

void whenModalAppears(const std::function<void(QWidget*)>& action) {
    whenAppears([] { return QApplication::activeModalWidget(); }, action);
}

void whenPopupAppears(const std::function<void(QWidget*)>& action) {
    whenAppears([] { return QApplication::activePopupWidget(); }, action);
}

}  // namespace ui_test
