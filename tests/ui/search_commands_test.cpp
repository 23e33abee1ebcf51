// The searches and the lists of the main dialog, driven through the real Qt widgets: what
// only real input shows (the focus and selection a search leaves, the history's drop-down,
// the arrow keys, mouse double clicks), the clipboard's Unicode text, and the painting
// inside the pending-message pass. What each command leaves behind is tested on every
// backend in tests/dialog.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

#include "dialog_fixture.h"
#include "quillarbor_dlg.h"
#include "resource_ids.h"
#include "search_records.h"

using namespace ui_test;

namespace {

const QString LONG = QString::fromStdString(test_support::longTerm());

const QString WORKING = "Working......";

// Whenever the list's entries are painted, what they were at that moment.
class PaintLog : public QObject {
  public:
    explicit PaintLog(QListView* list) : list_(list) {
        list_->viewport()->installEventFilter(this);
    }
    ~PaintLog() override { list_->viewport()->removeEventFilter(this); }

    QList<QStringList> painted;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && entryCount(list_) > 0) {
            // Only a paint that reaches the first entry has drawn it.
            const QRect first = entryRect(list_, 0);
            if (static_cast<QPaintEvent*>(event)->region().intersects(first)) {
                painted << entryTexts(list_);
            }
        }
        return false;
    }

  private:
    QListView* list_;
};

// What the two lists show at one moment.
struct Lists {
    QStringList roots;
    QString selectedRoot;  // null: none
    QStringList synonyms;
};

}  // namespace

class SearchCommandsTest : public QObject, DialogTestBase<CQuillarborDlg> {
    Q_OBJECT

  private slots:
    void init() { openDialog(test_support::searchRecords()); }
    void cleanup() { closeDialog(); }

    void searchEndsAtTheWordField_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("root search") << QStringList{"type *l*", "find"};
        QTest::newRow("root search with an empty field") << QStringList{"find"};
        QTest::newRow("reverse search") << QStringList{"type tiny", "reverse"};
        QTest::newRow("Show All") << QStringList{"type g*", "find", "root great", "all"};
    }
    void searchEndsAtTheWordField() {
        QFETCH(QStringList, steps);
        runModal(*dialog_, [&] {
            run(steps);
            QLineEdit* field = word()->lineEdit();
            QCOMPARE(QApplication::focusWidget(), word());
            QCOMPARE(field->selectedText(), field->text());
        });
    }

    // Typing, or taking an entry from the history, only changes the field.
    void choosingFromHistoryRunsNoSearch() {
        runModal(*dialog_, [&] {
            run({"type big", "find", "type *l*", "find", "pick big"});
            const Lists before = lists();
            QTest::keyClicks(word()->lineEdit(), "zo");
            word()->showPopup();
            QAbstractItemView* popup = word()->view();
            QTRY_VERIFY(popup->isVisible());
            const QModelIndex older = popup->model()->index(1, 0);
            QTest::mouseClick(popup->viewport(), Qt::LeftButton, {},
                              popup->visualRect(older).center());
            QTRY_VERIFY(!popup->isVisible());
            QCOMPARE(word()->currentText(), QString("big"));
            const Lists after = lists();
            QCOMPARE(after.roots, before.roots);
            QCOMPARE(after.selectedRoot, before.selectedRoot);
            QCOMPARE(after.synonyms, before.synonyms);
            QVERIFY2(enabled(IDC_COPY_SYNONYM), "Copy as it was");
            QCOMPARE(word()->itemText(0), QString("*l*"));  // the history did not move
        });
    }

    // In the open history the field follows the highlighted entry; the chosen entry is
    // selected whole, so that typing replaces it; still no search runs.
    void historyDropDownKeys() {
        runModal(*dialog_, [&] {
            run({"type big", "find", "type zoo", "find", "type *l*", "find"});
            const Lists before = lists();
            QTest::keyClick(word(), Qt::Key_Down, Qt::AltModifier);
            QAbstractItemView* popup = word()->view();
            QTRY_VERIFY(popup->isVisible());
            QTest::keyClick(popup, Qt::Key_Down);
            QCOMPARE(word()->lineEdit()->text(), QString("zoo"));
            QTest::keyClick(popup, Qt::Key_Down);
            QCOMPARE(word()->lineEdit()->text(), QString("big"));
            QTest::keyClick(popup, Qt::Key_Return);
            QTRY_VERIFY(!popup->isVisible());
            QCOMPARE(word()->lineEdit()->text(), QString("big"));
            QCOMPARE(word()->lineEdit()->selectedText(), QString("big"));
            QTest::keyClicks(word(), "wee");
            QCOMPARE(word()->lineEdit()->text(), QString("wee"));
            QCOMPARE(lists().roots, before.roots);
            QCOMPARE(lists().synonyms, before.synonyms);
        });
    }

    // With no history yet, Alt+Down and F4 still drop down a list, an empty one.
    void emptyHistoryDropsDown_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("alt");
        QTest::newRow("Alt+Down") << int(Qt::Key_Down) << true;
        QTest::newRow("F4") << int(Qt::Key_F4) << false;
    }
    void emptyHistoryDropsDown() {
        QFETCH(int, key);
        QFETCH(bool, alt);
        runModal(*dialog_, [&] {
            QCOMPARE(word()->count(), 0);
            QTest::keyClick(word(), static_cast<Qt::Key>(key),
                            alt ? Qt::AltModifier : Qt::NoModifier);
            QWidget* popup = QApplication::activePopupWidget();
            QVERIFY2(popup != nullptr, "a list dropped down");
            QVERIFY(popup->isVisible());
            QTest::keyClick(popup, Qt::Key_Escape);
            QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
            QCOMPARE(word()->count(), 0);
        });
    }

    void arrowKeysRebuildSynonyms() {
        runModal(*dialog_, [&] {
            run({"type *a*", "find"});  // large (chosen), great, small, café
            QListView* roots = list(IDC_ROOT_LIST);
            roots->setFocus();
            const struct {
                Qt::Key key;
                QString root;
                QStringList synonyms;
            } moves[] = {
                {Qt::Key_Down, "great", {"-> great", "big", "-> grand", "-> large"}},
                {Qt::Key_Down, "small", {"-> small", "little", "tiny", "wee"}},
                {Qt::Key_Down,
                 QString::fromUtf8("café"),
                 {QString::fromUtf8("-> café"), "coffee house", "bistro"}},
                {Qt::Key_Up, "small", {"-> small", "little", "tiny", "wee"}},
            };
            for (const auto& move : moves) {
                QTest::keyClick(roots, move.key);
                QCOMPARE(lists().selectedRoot, move.root);
                QCOMPARE(lists().synonyms, move.synonyms);
            }
        });
    }

    // A list notifies every click on an entry and every navigation key, so that choosing
    // the selected root again rebuilds its synonyms, and the first key in a list with a
    // caret but no selection takes the caret's entry.
    void listsAnswerEveryChoice_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("selectedRoot");
        QTest::addColumn<QStringList>("synonyms");
        QTest::addColumn<bool>("copyEnabled");
        QTest::newRow("the selected root clicked again takes the new marks")
            << QStringList{"type g*", "find", "type big", "root great"} << "great"
            << QStringList{"great", "-> big", "grand", "large"} << false;
        QTest::newRow("the selected root clicked again after the typing hint")
            << QStringList{"type g*", "find", "type", "find", "root great"} << "great"
            << QStringList{"great", "big", "grand", "large"} << false;
        QTest::newRow("Tab, Down after a reverse search: the first root")
            << QStringList{"type big", "reverse", "key Tab", "key Down"} << "big"
            << QStringList{"-> big", "large", "huge", "great"} << false;
        QTest::newRow("Tab, Tab, Home after a search: the first synonym")
            << QStringList{"type big", "find", "key Tab", "key Tab", "key Home"} << "big"
            << QStringList{"-> big", "large", "huge", "great"} << true;
    }
    void listsAnswerEveryChoice() {
        QFETCH(QStringList, steps);
        QFETCH(QString, selectedRoot);
        QFETCH(QStringList, synonyms);
        QFETCH(bool, copyEnabled);
        runModal(*dialog_, [&] {
            run(steps);
            QCOMPARE(lists().selectedRoot, selectedRoot);
            QCOMPARE(lists().synonyms, synonyms);
            QCOMPARE(enabled(IDC_COPY_SYNONYM), copyEnabled);
        });
    }

    // What Copy copies is tested on every backend (tests/dialog); here, that Qt's clipboard
    // receives the Windows-1252 text as Unicode.
    void copy_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("copied");
        QTest::newRow("Windows-1252 text arrives as Unicode")
            << QStringList{"root \u0153uvre", "pick \u0153uvre"} << QString::fromUtf8("œuvre");
    }
    void copy() {
        QFETCH(QStringList, steps);
        QFETCH(QString, copied);
        QGuiApplication::clipboard()->setText("before");
        runModal(*dialog_, [&] {
            run(steps);
            QVERIFY(enabled(IDC_COPY_SYNONYM));
            click(IDC_COPY_SYNONYM);
            QCOMPARE(QGuiApplication::clipboard()->text(), copied);
            QVERIFY2(enabled(IDC_COPY_SYNONYM), "Copy stays enabled");
        });
    }

    // The keys a user of the lists reaches for: Ctrl+C copies as Copy does (a root whole),
    // Ctrl+Enter and F2 do what a double click does.
    void listKeys_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("copied");  // null: the clipboard keeps its text
        QTest::addColumn<QString>("field");   // the word field's text, all of it selected
        QTest::newRow("Ctrl+C on a marked synonym: the term without the mark")
            << QStringList{"type g*", "find", "pick -> grand", "key Ctrl+C"} << "grand"
            << "g*";
        QTest::newRow("Ctrl+C on an unmarked synonym: the whole entry")
            << QStringList{"type g*", "find", "pick large", "key Ctrl+C"} << "large"
            << "g*";
        QTest::newRow("Ctrl+C in the root list: the root")
            << QStringList{"type *l*", "find", "root small", "key Ctrl+C"} << "small"
            << "*l*";
        QTest::newRow("Ctrl+C with no root selected copies nothing")
            << QStringList{"type big", "reverse", "key Tab", "key Ctrl+C"} << QString() << "big";
        QTest::newRow("Ctrl+Enter on a marked synonym takes the term")
            << QStringList{"type g*", "find", "pick -> grand", "key Ctrl+Return"} << QString()
            << "grand";
        QTest::newRow("F2 on a root takes the root")
            << QStringList{"type *l*", "find", "root small", "key F2"} << QString() << "small";
    }
    void listKeys() {
        QFETCH(QStringList, steps);
        QFETCH(QString, copied);
        QFETCH(QString, field);
        QGuiApplication::clipboard()->setText("before");
        runModal(*dialog_, [&] {
            run(steps);
            QCOMPARE(QGuiApplication::clipboard()->text(),
                     copied.isNull() ? QString("before") : copied);
            QCOMPARE(word()->lineEdit()->text(), field);
            if (steps.last() != "key Ctrl+Return" && steps.last() != "key F2") {
                return;  // copying moves no focus
            }
            QCOMPARE(word()->lineEdit()->selectedText(), field);
            QCOMPARE(QApplication::focusWidget(), word());
        });
    }

    // A screen reader hears a marked synonym as the term and that it matches.
    void accessibleNames() {
        runModal(*dialog_, [&] {
            run({"type g*", "find"});
            QAccessibleInterface* synonyms =
                QAccessible::queryAccessibleInterface(list(IDC_SYNONYM_LIST));
            QVERIFY(synonyms != nullptr);
            QStringList names;
            for (int i = 0; i < synonyms->childCount(); ++i) {
                names << synonyms->child(i)->text(QAccessible::Name);
            }
            QCOMPARE(names, (QStringList{"great, matches", "big", "grand, matches", "large"}));
        });
    }

    void doubleClick_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("field");
        QTest::newRow("a marked synonym: the term without the mark")
            << QStringList{"type g*", "find"} << IDC_SYNONYM_LIST << "-> grand"
            << "grand";
        QTest::newRow("an unmarked synonym: the whole entry")
            << QStringList{"type g*", "find"} << IDC_SYNONYM_LIST << "large"
            << "large";
        QTest::newRow("a long marked synonym: whole, without the mark")
            << QStringList{"type l*", "find", "root lengthy"} << IDC_SYNONYM_LIST << "-> " + LONG
            << LONG;
        QTest::newRow("a root: the whole entry")
            << QStringList{"type *l*", "find"} << IDC_ROOT_LIST << "small"
            << "small";
        QTest::newRow("a root in the full list replaces the typed text")
            << QStringList{"type zoo"} << IDC_ROOT_LIST << "little"
            << "little";
    }
    void doubleClick() {
        QFETCH(QStringList, steps);
        QFETCH(int, list);
        QFETCH(QString, entry);
        QFETCH(QString, field);
        runModal(*dialog_, [&] {
            run(steps);
            const QStringList history = historyEntries();
            QListView* widget = this->list(list);
            const int row = entryRow(widget, entry);
            QVERIFY2(row >= 0, qPrintable(entry));
            QTest::mouseDClick(widget->viewport(), Qt::LeftButton, {},
                               entryRect(widget, row).center());
            const Lists after = lists();
            QLineEdit* edit = word()->lineEdit();
            QCOMPARE(edit->text(), field);
            QCOMPARE(edit->selectedText(), field);
            QCOMPARE(QApplication::focusWidget(), word());
            // No search ran: the history and the root list are as they were.
            QCOMPARE(historyEntries(), history);
            if (list == IDC_ROOT_LIST) {
                // The first click chose the root, which showed its synonyms.
                QCOMPARE(after.selectedRoot, field);
                QVERIFY(!after.synonyms.isEmpty());
                QCOMPARE(QString(after.synonyms.first()).remove("-> "), field);
            }
        });
    }

    // While "Working......" is the synonyms list's only line, the pending-message pass paints
    // it (what else holds during the pass is tested on every backend, in tests/dialog).
    void duringThePass_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("trigger");
        const QStringList searched = {"type big", "find", "pick large"};
        QTest::newRow("root search") << searched << "find";
        QTest::newRow("reverse search") << searched << "reverse";
        QTest::newRow("a root chosen")
            << QStringList{"type big", "reverse", "root big", "pick large"} << "root great";
    }
    void duringThePass() {
        QFETCH(QStringList, steps);
        QFETCH(QString, trigger);
        runModal(*dialog_, [&] {
            run(steps);
            PaintLog log(list(IDC_SYNONYM_LIST));
            run({trigger});
            QVERIFY2(log.painted.contains(QStringList{WORKING}),
                     "\"Working......\" was painted as the only line");
            QVERIFY(!lists().synonyms.contains(WORKING));
        });
    }

  private:
    QComboBox* word() const { return widgetFor<QComboBox>(*dialog_, IDC_WORD); }
    QListView* list(int id) const { return widgetFor<QListView>(*dialog_, id); }
    bool enabled(int id) const { return dialog_->GetDlgItem(id)->IsWindowEnabled(); }

    QStringList historyEntries() const {
        QStringList entries;
        for (int i = 0; i < word()->count(); ++i) {
            entries << word()->itemText(i);
        }
        return entries;
    }

    Lists lists() const {
        Lists now;
        QListView* roots = list(IDC_ROOT_LIST);
        now.roots = entryTexts(roots);
        const QModelIndexList chosen = roots->selectionModel()->selectedIndexes();
        if (!chosen.isEmpty()) {
            now.selectedRoot = entryText(roots, chosen.first().row());
        }
        now.synonyms = entryTexts(list(IDC_SYNONYM_LIST));
        return now;
    }

    void type(const QString& text) {
        QLineEdit* edit = word()->lineEdit();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        // One key per character, as a keyboard layout delivers it, letters beyond ASCII too.
        for (const QChar c : text) {
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    void click(int id) { QTest::mouseClick(widgetFor(*dialog_, id), Qt::LeftButton); }

    // The widget and point that a click step ("find", "root TEXT", ...) goes to.
    std::pair<QWidget*, QPoint> clickTarget(const QString& step) const {
        const QString verb = step.section(' ', 0, 0);
        const QString arg = step.mid(verb.size() + 1);
        if (verb == "find" || verb == "reverse" || verb == "all") {
            const int id = verb == "find"      ? IDC_FIND_ROOTS
                           : verb == "reverse" ? IDC_FIND_BY_SYNONYM
                                               : IDC_SHOW_ALL;
            QWidget* button = widgetFor(*dialog_, id);
            return {button, button->rect().center()};
        }
        QListView* widget = list(verb == "root" ? IDC_ROOT_LIST : IDC_SYNONYM_LIST);
        const int row = entryRow(widget, arg);
        if (row < 0) {
            return {nullptr, {}};
        }
        widget->scrollTo(widget->model()->index(row, 0));
        return {widget->viewport(), entryRect(widget, row).center()};
    }

    void run(const QStringList& steps) {
        for (const QString& step : steps) {
            if (step == "type" || step.startsWith("type ")) {
                type(step.mid(5));
                continue;
            }
            if (step.startsWith("key ")) {
                const QKeySequence key(step.mid(4));
                QTest::keyClick(QApplication::focusWidget(), key[0].key(),
                                key[0].keyboardModifiers());
                continue;
            }
            const auto [target, at] = clickTarget(step);
            QVERIFY2(target != nullptr, qPrintable("no entry for step: " + step));
            QTest::mouseClick(target, Qt::LeftButton, {}, at);
        }
    }
};

QTEST_MAIN(SearchCommandsTest)
#include "search_commands_test.moc"
