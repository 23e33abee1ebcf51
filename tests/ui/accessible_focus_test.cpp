// What a screen reader hears of the keyboard focus in the main dialog, on the real Qt widgets:
// the accessibility focus events Qt sends, caught by an update handler of the test's own, and
// the focused state the lists' entries expose. A list announces its caret's entry only while
// it has the focus, and a mnemonic whose button disables itself moves the focus once to the
// button and once to where the command puts it, with nothing in between; the keys still work
// while the disabled button has the focus.
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
// Qt sends accessibility events only while its platform says a screen reader listens; the
// platform's switch is not public API.
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include "dialog_fixture.h"
#include "quillarbor_dlg.h"
#include "resource_ids.h"
#include "search_records.h"

using namespace ui_test;

namespace {

// The focus events Qt sends while one is alive, each named as a screen reader would say what
// got the focus: a button's caption, "word field", or a list's entry as "roots: great".
class FocusLog {
  public:
    explicit FocusLog(const CDialog& dialog) : dialog_(dialog) {
        current() = this;
        QAccessible::installUpdateHandler(&FocusLog::record);
    }
    ~FocusLog() {
        QAccessible::installUpdateHandler(nullptr);
        current() = nullptr;
    }
    FocusLog(const FocusLog&) = delete;
    FocusLog& operator=(const FocusLog&) = delete;

    QStringList events;

  private:
    static FocusLog*& current() {
        static FocusLog* log = nullptr;
        return log;
    }

    static void record(QAccessibleEvent* event) {
        if (current() != nullptr && event->type() == QAccessible::Focus) {
            current()->events << current()->nameOf(event->object(), event->child());
        }
    }

    QString nameOf(QObject* object, int child) const {
        for (const auto& [id, name] :
             {std::pair{IDC_ROOT_LIST, "roots"}, std::pair{IDC_SYNONYM_LIST, "synonyms"}}) {
            auto* list = widgetFor<QListView>(dialog_, id);
            if (object == list || (list != nullptr && object == list->viewport())) {
                return child < 0 ? QString(name)
                                 : QString("%1: %2").arg(name, entryText(list, child));
            }
        }
        auto* word = widgetFor<QComboBox>(dialog_, IDC_WORD);
        if (object == word || (word != nullptr && object == word->lineEdit())) {
            return "word field";
        }
        if (auto* button = qobject_cast<QPushButton*>(object)) {
            return button->text().remove('&');
        }
        return object != nullptr ? QString(object->metaObject()->className()) : "nothing";
    }

    const CDialog& dialog_;
};

void listenAsScreenReader() {
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
}

// The entries of list whose accessible state says focused.
QStringList focusedEntries(QListView* list) {
    QStringList focused;
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(list);
    for (int i = 0; view != nullptr && i < view->childCount(); ++i) {
        if (view->child(i)->state().focused) {
            focused << view->child(i)->text(QAccessible::Name);
        }
    }
    return focused;
}

}  // namespace

class AccessibleFocusTest : public QObject, DialogTestBase<CQuillarborDlg> {
    Q_OBJECT

  private slots:
    void initTestCase() {
        listenAsScreenReader();
        QVERIFY2(QAccessible::isActive(), "accessibility events are sent");
    }
    void init() { openDialog(test_support::searchRecords()); }
    void cleanup() { closeDialog(); }

    // After a search the chosen root is announced neither at once nor as focused while the
    // word field has the keyboard; Tab into the list announces the caret's entry, focused,
    // and Shift+Tab out of it takes the focused state away again.
    void listAnnouncesOnlyWithFocus_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("caretEntry");
        QTest::newRow("a root search by Enter") << QStringList{"type g*", "key Return"} << "great";
        QTest::newRow("Show All after a search")
            << QStringList{"type g*", "key Return", "key Alt+R"} << "great";
        QTest::newRow("a reverse search, no root chosen")
            << QStringList{"type tiny", "key Alt+S"} << "little";
    }
    void listAnnouncesOnlyWithFocus() {
        QFETCH(QStringList, steps);
        QFETCH(QString, caretEntry);
        runModal(*dialog_, [&] {
            QListView* roots = list(IDC_ROOT_LIST);
            FocusLog log(*dialog_);
            run(steps);
            QCOMPARE(QApplication::focusWidget(), word());
            for (const QString& event : log.events) {
                QVERIFY2(!event.contains(": "), qPrintable("announced: " + event));
            }
            QCOMPARE(focusedEntries(roots), QStringList{});
            QCOMPARE(focusedEntries(list(IDC_SYNONYM_LIST)), QStringList{});

            log.events.clear();
            QTest::keyClick(word(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), roots);
            // The entry is announced once the list's own announcement is out.
            QTRY_VERIFY(!log.events.isEmpty() && log.events.last() == "roots: " + caretEntry);
            QCOMPARE(log.events.count("roots: " + caretEntry), 1);
            QCOMPARE(focusedEntries(roots), QStringList{caretEntry});

            QTest::keyClick(roots, Qt::Key_Backtab);
            QCOMPARE(QApplication::focusWidget(), word());
            QCOMPARE(focusedEntries(roots), QStringList{});
        });
    }

    // Alt with a button's letter moves the focus to the button; a command that disables its
    // own button leaves the focus there, unannounced, until it puts it into the word field.
    void mnemonicMovesFocusOnce_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("focusEvents");
        const QString word = "word field";
        QTest::newRow("Alt+F: a root search")
            << QStringList{"type g*"} << int(Qt::Key_F)
            << QStringList{"Find In Root Words and Phrases", word};
        QTest::newRow("Alt+F with an empty field: the typing hint")
            << QStringList{} << int(Qt::Key_F)
            << QStringList{"Find In Root Words and Phrases", word};
        QTest::newRow("Alt+S: a reverse search")
            << QStringList{"type tiny"} << int(Qt::Key_S)
            << QStringList{"Find Roots With This Synonym", word};
        QTest::newRow("Alt+R: Show All") << QStringList{"type g*", "key Return"} << int(Qt::Key_R)
                                         << QStringList{"Show All Root Words and Phrases", word};
        QTest::newRow("Alt+C: Copy stays enabled and keeps the focus")
            << QStringList{"type g*", "key Return", "pick big"} << int(Qt::Key_C)
            << QStringList{"Copy Selected Synonym"};
    }
    void mnemonicMovesFocusOnce() {
        QFETCH(QStringList, steps);
        QFETCH(int, key);
        QFETCH(QStringList, focusEvents);
        runModal(*dialog_, [&] {
            run(steps);
            FocusLog log(*dialog_);
            QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key),
                            Qt::AltModifier);
            QCOMPARE(log.events, focusEvents);
        });
    }

    // The disabled control keeps the focus without taking keys: they go on to the dialog.
    void keysPassADisabledFocusControl_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("focusAfter");  // 0: the dialog has closed
        QTest::newRow("Tab moves on to the next control") << int(Qt::Key_Tab) << IDOK;
        QTest::newRow("Escape closes the dialog") << int(Qt::Key_Escape) << 0;
    }
    void keysPassADisabledFocusControl() {
        QFETCH(int, key);
        QFETCH(int, focusAfter);
        bool focusMoved = false;
        bool open = true;
        const LRESULT result = runModal(*dialog_, [&] {
            CWnd* about = dialog_->GetDlgItem(IDC_ABOUT);
            about->SetFocus();
            FocusLog log(*dialog_);
            about->EnableWindow(false);
            QCOMPARE(log.events, QStringList{});
            QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
            open = windowOf(*dialog_)->isVisible();
            focusMoved = open && QApplication::focusWidget() == widgetFor(*dialog_, focusAfter);
        });
        if (focusAfter == 0) {
            QVERIFY(!open);
            QCOMPARE(result, LRESULT{IDCANCEL});
        } else {
            QVERIFY(open);
            QVERIFY2(focusMoved, "the focus went on to the next control");
        }
    }

  private:
    QComboBox* word() const { return widgetFor<QComboBox>(*dialog_, IDC_WORD); }
    QListView* list(int id) const { return widgetFor<QListView>(*dialog_, id); }

    // Steps: "type TEXT" into the word field, "key SEQUENCE" to the focus, "pick ENTRY" a
    // click on a synonym.
    void run(const QStringList& steps) {
        for (const QString& step : steps) {
            if (step.startsWith("type ")) {
                QLineEdit* edit = word()->lineEdit();
                edit->selectAll();
                QTest::keyClicks(edit, step.mid(5));
            } else if (step.startsWith("key ")) {
                const QKeySequence key(step.mid(4));
                QTest::keyClick(QApplication::focusWidget(), key[0].key(),
                                key[0].keyboardModifiers());
            } else if (step.startsWith("pick ")) {
                QListView* synonyms = list(IDC_SYNONYM_LIST);
                const int row = entryRow(synonyms, step.mid(5));
                QVERIFY2(row >= 0, qPrintable(step));
                QTest::mouseClick(synonyms->viewport(), Qt::LeftButton, {},
                                  entryRect(synonyms, row).center());
            }
        }
    }
};

QTEST_MAIN(AccessibleFocusTest)
#include "accessible_focus_test.moc"
