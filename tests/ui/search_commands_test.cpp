// The searches and the lists of the main dialog, driven through the real widgets: what each
// command leaves behind, the button states, the word history, the marks, Copy, the double
// clicks, and what may happen inside the pending-message pass while "Working......" shows.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

#include "dialog_fixture.h"
#include "quillarbor_dlg.h"
#include "recording_host.h"
#include "resource_ids.h"

using namespace ui_test;

namespace {

// A term far longer than both fixed buffers of the commands (100 and 200 bytes).
const std::string LONG_TERM = "l" + std::string(298, 'o') + "ng";

const std::vector<std::vector<std::string>>& records() {
    static const std::vector<std::vector<std::string>> list = {
        {"big", "large", "huge", "great"},
        {"large", "big", "huge", "great"},
        {"great", "big", "grand", "large"},
        {"little", "small", "tiny"},
        {"small", "little", "tiny", "wee"},
        {"caf\xE9", "coffee house", "bistro"},  // é in Windows-1252
        {"\x9Cuvre", "work", "opus"},           // œ: a byte only Windows-1252 has
        {"zoo", "menagerie", "animal park", "aviary"},
        {"lengthy", LONG_TERM},
    };
    return list;
}

const QString LONG = QString::fromStdString(LONG_TERM);

// The roots in data order, as the lists show them.
QStringList allRoots() {
    return {"big",
            "large",
            "great",
            "little",
            "small",
            QString::fromUtf8("café"),
            QString::fromUtf8("œuvre"),
            "zoo",
            "lengthy"};
}

const QStringList HINT = {"Please type a word or phrase",    "at the upper left.",
                          "Wild cards (*?) are ok.",         "",
                          "OR select a root word or phrase", "at the left."};
const QString WORKING = "Working......";
const QString NO_MATCHES = "[no matches]";

// Runs an action just before (and, if given, just after) the widget gets one event of a
// kind, once. The event is delivered in between as it would have been.
class AroundEvent : public QObject {
  public:
    AroundEvent(QWidget* target, QEvent::Type type, std::function<void()> before,
                std::function<void()> after)
        : target_(target), type_(type), before_(std::move(before)), after_(std::move(after)) {
        target_->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != target_ || event->type() != type_ || done_) {
            return false;
        }
        done_ = true;
        target_->removeEventFilter(this);
        if (before_) {
            before_();
        }
        QCoreApplication::sendEvent(target_, event);
        if (after_) {
            after_();
        }
        return true;
    }

  private:
    QWidget* target_;
    QEvent::Type type_;
    std::function<void()> before_;
    std::function<void()> after_;
    bool done_ = false;
};

// Whenever the list's entries are painted, what they were at that moment.
class PaintLog : public QObject {
  public:
    explicit PaintLog(QListWidget* list) : list_(list) {
        list_->viewport()->installEventFilter(this);
    }
    ~PaintLog() override { list_->viewport()->removeEventFilter(this); }

    QList<QStringList> painted;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && list_->count() > 0) {
            // Only a paint that reaches the first entry has drawn it.
            const QRect first = list_->visualItemRect(list_->item(0));
            if (static_cast<QPaintEvent*>(event)->region().intersects(first)) {
                QStringList entries;
                for (int i = 0; i < list_->count(); ++i) {
                    entries << list_->item(i)->text();
                }
                painted << entries;
            }
        }
        return false;
    }

  private:
    QListWidget* list_;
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
    void init() {
        openDialog(records());
        host_ = std::make_unique<test_support::RecordingHost>();
    }
    void cleanup() {
        host_.reset();
        closeDialog();
    }

    // Steps: "type TEXT" (the field's text replaced by typing; "type" alone empties it),
    // "find", "reverse", "all" (the three buttons), "root TEXT" and "pick TEXT" (a click on
    // that entry of the root list or the synonyms list).
    void leavesBehind_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("roots");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("synonyms");
        QTest::addColumn<bool>("showAll");
        QTest::addColumn<bool>("copy");
        QTest::addColumn<int>("warnings");
        const QString none;
        const QStringList greatMarked = {"-> great", "big", "-> grand", "large"};

        QTest::newRow("root search, empty field: the hint, all else as at start")
            << QStringList{"find"} << allRoots() << none << HINT << false << false << 0;
        QTest::newRow("reverse search, empty field: the hint, all else as at start")
            << QStringList{"reverse"} << allRoots() << none << HINT << false << false << 0;
        QTest::newRow("root search, empty field after a search: found roots stay")
            << QStringList{"type g*", "find", "type", "find"} << QStringList{"great"} << "great"
            << HINT << true << false << 0;
        QTest::newRow("reverse search, empty field after a search: found roots stay")
            << QStringList{"type g*", "find", "type", "reverse"} << QStringList{"great"} << "great"
            << HINT << true << false << 0;
        QTest::newRow("root search finds roots: the first chosen, its matches marked")
            << QStringList{"type *l*", "find"} << QStringList{"large", "little", "small", "lengthy"}
            << "large" << QStringList{"-> large", "big", "huge", "great"} << true << false << 0;
        QTest::newRow("root search finds nothing")
            << QStringList{"type nothing*", "find"} << QStringList{NO_MATCHES} << none
            << QStringList{} << true << false << 0;
        QTest::newRow("root search stops at too many stars")
            << QStringList{"type *********", "find"} << QStringList{NO_MATCHES} << none
            << QStringList{} << true << false << 1;
        QTest::newRow("a word of spaces is searched, not hinted")
            << QStringList{"type    ", "find"} << QStringList{NO_MATCHES} << none << QStringList{}
            << true << false << 0;
        QTest::newRow("Windows-1252 letters match themselves")
            << QStringList{"type \u0153*", "find"} << QStringList{QString::fromUtf8("œuvre")}
            << QString::fromUtf8("œuvre")
            << QStringList{QString::fromUtf8("-> œuvre"), "work", "opus"} << true << false << 0;
        QTest::newRow("reverse search finds roots: none chosen, no synonyms")
            << QStringList{"type tiny", "reverse"} << QStringList{"little", "small"} << none
            << QStringList{} << true << false << 0;
        QTest::newRow("reverse search finds nothing, from the full list")
            << QStringList{"type nothing", "reverse"} << QStringList{NO_MATCHES} << none
            << QStringList{} << true << false << 0;
        QTest::newRow("reverse search finds nothing, after roots were found")
            << QStringList{"type g*", "find", "type nothing", "reverse"} << QStringList{NO_MATCHES}
            << none << QStringList{} << true << false << 0;
        QTest::newRow("reverse search stops at too many stars")
            << QStringList{"type *********", "reverse"} << QStringList{NO_MATCHES} << none
            << QStringList{} << true << false << 1;
        QTest::newRow("a root chosen after a reverse search: marks follow the field now")
            << QStringList{"type big", "reverse", "type gr*", "root great"}
            << QStringList{"big", "large", "great"} << "great" << greatMarked << true << false << 0;
        QTest::newRow("a root chosen in the full list")
            << QStringList{"type zoo", "root caf\u00e9"} << allRoots() << QString::fromUtf8("café")
            << QStringList{QString::fromUtf8("café"), "coffee house", "bistro"} << false << false
            << 0;
        QTest::newRow("[no matches] chosen shows nothing")
            << QStringList{"type nothing*", "find", "root [no matches]"} << QStringList{NO_MATCHES}
            << NO_MATCHES << QStringList{} << true << false << 0;
        QTest::newRow("a marked term longer than 96 characters is shown whole")
            << QStringList{"type l*", "find", "root lengthy"}
            << QStringList{"large", "little", "lengthy"} << "lengthy"
            << QStringList{"-> lengthy", "-> " + LONG} << true << false << 0;
        QTest::newRow("Show All with a found root chosen: chosen again, synonyms kept")
            << QStringList{"type *l*", "find", "root small", "all"} << allRoots() << "small"
            << QStringList{"-> small", "-> little", "tiny", "wee"} << false << false << 0;
        QTest::newRow("Show All with no root chosen chooses none")
            << QStringList{"type tiny", "reverse", "all"} << allRoots() << none << QStringList{}
            << false << false << 0;
        QTest::newRow("Show All with [no matches] chosen chooses none")
            << QStringList{"type nothing*", "find", "root [no matches]", "all"} << allRoots()
            << none << QStringList{} << false << false << 0;
        QTest::newRow("Show All leaves Copy as it was")
            << QStringList{"type g*", "find", "pick -> grand", "all"} << allRoots() << "great"
            << greatMarked << false << true << 0;
        QTest::newRow("Show All stays disabled after a search with an empty field")
            << QStringList{"type g*", "find", "all", "type", "find"} << allRoots() << "great"
            << HINT << false << false << 0;
        QTest::newRow("Show All enabled again by a search with a word")
            << QStringList{"type g*", "find", "all", "type big", "find"} << QStringList{"big"}
            << "big" << QStringList{"-> big", "large", "huge", "great"} << true << false << 0;
        QTest::newRow("a synonym chosen enables Copy")
            << QStringList{"type g*", "find", "pick big"} << QStringList{"great"} << "great"
            << greatMarked << true << true << 0;
        QTest::newRow("a hint line chosen enables Copy")
            << QStringList{"find", "pick at the left."} << allRoots() << none << HINT << false
            << true << 0;
        QTest::newRow("a root chosen disables Copy again")
            << QStringList{"type *l*", "find", "pick big", "root little"}
            << QStringList{"large", "little", "small", "lengthy"} << "little"
            << QStringList{"-> little", "-> small", "tiny"} << true << false << 0;
    }
    void leavesBehind() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, roots);
        QFETCH(QString, selected);
        QFETCH(QStringList, synonyms);
        QFETCH(bool, showAll);
        QFETCH(bool, copy);
        QFETCH(int, warnings);
        runModal(*dialog_, [&] {
            run(steps);
            const Lists got = lists();
            QCOMPARE(got.roots, roots);
            QCOMPARE(got.selectedRoot, selected);
            QCOMPARE(got.synonyms, synonyms);
            QCOMPARE(enabled(IDC_SHOW_ALL), showAll);
            QCOMPARE(enabled(IDC_COPY_SYNONYM), copy);
            // No handler is running any more.
            QVERIFY(enabled(IDC_FIND_ROOTS));
            QVERIFY(enabled(IDC_FIND_BY_SYNONYM));
        });
        QCOMPARE(int(host_->messages.size()), warnings);
    }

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

    void history_data() {
        QTest::addColumn<QStringList>("words");  // each searched in turn; "<" marks a reverse
        QTest::addColumn<QStringList>("history");
        QStringList many;
        QStringList last20;
        for (int i = 1; i <= 21; ++i) {
            many << QString("word%1").arg(i, 2, 10, QChar('0'));
        }
        for (int i = 21; i >= 2; --i) {
            last20 << QString("word%1").arg(i, 2, 10, QChar('0'));
        }
        QTest::newRow("newest first")
            << QStringList{"big", "<tiny", "g*"} << QStringList{"g*", "tiny", "big"};
        QTest::newRow("the same word in mixed case: one entry")
            << QStringList{"BIG", "big", "<Big"} << QStringList{"big"};
        QTest::newRow("a word searched again moves to the top")
            << QStringList{"big", "small", "zoo", "Small"} << QStringList{"small", "zoo", "big"};
        QTest::newRow("an empty field adds nothing")
            << QStringList{"big", "", "<"} << QStringList{"big"};
        QTest::newRow("spaces are a word") << QStringList{"  "} << QStringList{"  "};
        QTest::newRow("20 entries at most: the 21st word pushes the oldest out") << many << last20;
    }
    void history() {
        QFETCH(QStringList, words);
        QFETCH(QStringList, history);
        runModal(*dialog_, [&] {
            for (const QString& w : words) {
                const bool reverse = w.startsWith('<');
                type(reverse ? w.mid(1) : w);
                click(reverse ? IDC_FIND_BY_SYNONYM : IDC_FIND_ROOTS);
            }
            QStringList got;
            for (int i = 0; i < word()->count(); ++i) {
                got << word()->itemText(i);
            }
            QCOMPARE(got, history);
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

    void tooManyStarsInSynonyms_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("synonyms");
        QTest::addColumn<int>("warnings");
        QTest::newRow("a synonym gets to the ninth star: the list ends before it")
            << "a*********" << QStringList{"zoo", "menagerie"} << 1;
        QTest::newRow("none gets that far: all of them, unmarked, no warning")
            << "q*********" << QStringList{"zoo", "menagerie", "animal park", "aviary"} << 0;
    }
    void tooManyStarsInSynonyms() {
        QFETCH(QString, pattern);
        QFETCH(QStringList, synonyms);
        QFETCH(int, warnings);
        runModal(*dialog_, [&] {
            run({"type " + pattern, "root zoo"});
            QCOMPARE(lists().synonyms, synonyms);
            QVERIFY2(enabled(IDC_FIND_ROOTS), "Find In Root enabled again after the stop");
        });
        QCOMPARE(int(host_->messages.size()), warnings);
        for (const auto& message : host_->messages) {
            QCOMPARE(message.text, std::string("Too many * (8 max)."));
            QCOMPARE(message.title, std::string("Quillarbor"));
            QVERIFY(message.icon == termdb::MessageIcon::Warning);
            QVERIFY(message.taskModal);
        }
    }

    void arrowKeysRebuildSynonyms() {
        runModal(*dialog_, [&] {
            run({"type *a*", "find"});  // large (chosen), great, small, café
            QListWidget* roots = list(IDC_ROOT_LIST);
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

    void copy_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("copied");
        QTest::newRow("a marked entry: the term without the mark")
            << QStringList{"type g*", "find", "pick -> grand"} << "grand";
        QTest::newRow("an unmarked entry: the whole entry")
            << QStringList{"type g*", "find", "pick big"} << "big";
        QTest::newRow("a hint line: the line itself")
            << QStringList{"find", "pick Wild cards (*?) are ok."} << "Wild cards (*?) are ok.";
        QTest::newRow("Windows-1252 text arrives as Unicode")
            << QStringList{"root \u0153uvre", "pick \u0153uvre"} << QString::fromUtf8("œuvre");
        QTest::newRow("an entry longer than 199 characters: copied whole")
            << QStringList{"type lengthy", "find", "pick " + LONG} << LONG;
        QTest::newRow("a marked long entry: whole, without the mark")
            << QStringList{"type l*", "find", "root lengthy", "pick -> " + LONG} << LONG;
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

    void copyWithoutSelectionCopiesNothing() {
        QGuiApplication::clipboard()->setText("before");
        runModal(*dialog_, [&] {
            run({"type g*", "find", "pick big"});
            // A Ctrl+click takes the selection away; Copy stays enabled.
            QListWidget* synonyms = list(IDC_SYNONYM_LIST);
            QTest::mouseClick(synonyms->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              synonyms->visualItemRect(synonyms->item(1)).center());
            QVERIFY(synonyms->selectedItems().isEmpty());
            QVERIFY(enabled(IDC_COPY_SYNONYM));
            click(IDC_COPY_SYNONYM);
            QCOMPARE(QGuiApplication::clipboard()->text(), QString("before"));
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
            QListWidget* widget = this->list(list);
            const QList<QListWidgetItem*> items = widget->findItems(entry, Qt::MatchExactly);
            QVERIFY2(!items.isEmpty(), qPrintable(entry));
            QTest::mouseDClick(widget->viewport(), Qt::LeftButton, {},
                               widget->visualItemRect(items.first()).center());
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
    // it, and the buttons that guard the pass are disabled.
    void duringThePass_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<bool>("findRoots");
        QTest::addColumn<bool>("findBySynonym");
        // Each starts with a synonym chosen, so that Copy is enabled.
        const QStringList searched = {"type big", "find", "pick large"};
        QTest::newRow("root search") << searched << "find" << false << true;
        QTest::newRow("reverse search") << searched << "reverse" << true << false;
        QTest::newRow("a root chosen: Find In Root disabled only after the pass")
            << QStringList{"type big", "reverse", "root big", "pick large"} << "root great" << true
            << true;
    }
    void duringThePass() {
        QFETCH(QStringList, steps);
        QFETCH(QString, trigger);
        QFETCH(bool, findRoots);
        QFETCH(bool, findBySynonym);
        runModal(*dialog_, [&] {
            run(steps);
            QVERIFY(enabled(IDC_COPY_SYNONYM));
            PaintLog log(list(IDC_SYNONYM_LIST));
            QStringList inPass;
            bool passRan = false;
            bool copyInPass = true;
            bool findRootsInPass = !findRoots;
            bool findBySynonymInPass = !findBySynonym;
            QMetaObject::invokeMethod(
                qApp,
                [&] {
                    passRan = true;
                    inPass = lists().synonyms;
                    copyInPass = enabled(IDC_COPY_SYNONYM);
                    findRootsInPass = enabled(IDC_FIND_ROOTS);
                    findBySynonymInPass = enabled(IDC_FIND_BY_SYNONYM);
                },
                Qt::QueuedConnection);
            run({trigger});
            QVERIFY2(passRan, "the handler dispatched the pending messages");
            QCOMPARE(inPass, QStringList{WORKING});
            QVERIFY2(!copyInPass, "Copy disabled during the pass");
            QCOMPARE(findRootsInPass, findRoots);
            QCOMPARE(findBySynonymInPass, findBySynonym);
            QVERIFY2(log.painted.contains(QStringList{WORKING}),
                     "\"Working......\" was painted as the only line");
            QVERIFY(!lists().synonyms.contains(WORKING));
        });
    }

    // Inside the pass another handler can run to completion; the interrupted one then goes
    // on with the word or record it took before the pass and rewrites the lists.
    void clickDuringThePass_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("queued");  // the click that arrives during the pass
        QTest::addColumn<bool>("queuedRan");
        QTest::addColumn<QStringList>("rootsBetween");  // once the queued click is handled
        QTest::addColumn<QStringList>("synonymsBetween");
        QTest::addColumn<QStringList>("roots");  // at the end
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("synonyms");
        const QStringList bigMarked = {"-> big", "large", "huge", "great"};
        const QStringList holdingBig = {"big", "large", "great"};
        QTest::newRow("reverse search clicked during a root search")
            << QStringList{"type big"} << "find"
            << "reverse" << true << holdingBig << QStringList{} << QStringList{"big"} << "big"
            << bigMarked;
        QTest::newRow("root search clicked during a reverse search")
            << QStringList{"type big"} << "reverse"
            << "find" << true << QStringList{"big"} << bigMarked << holdingBig << QString()
            << QStringList{};
        QTest::newRow("the running search's own button is disabled")
            << QStringList{"type big"} << "find"
            << "find" << false << allRoots() << QStringList{WORKING} << QStringList{"big"} << "big"
            << bigMarked;
        QTest::newRow("another root chosen while synonyms are gathered")
            << QStringList{"type *l*", "find"} << "root little"
            << "root small" << true << QStringList{"large", "little", "small", "lengthy"}
            << QStringList{"-> small", "-> little", "tiny", "wee"}
            << QStringList{"large", "little", "small", "lengthy"} << "small"
            << QStringList{"-> little", "-> small", "tiny"};
        QTest::newRow("Show All clicked during a root search")
            << QStringList{"type g*", "find", "type big"} << "find"
            << "all" << true << allRoots() << QStringList{WORKING} << QStringList{"big"} << "big"
            << bigMarked;
    }
    void clickDuringThePass() {
        QFETCH(QStringList, steps);
        QFETCH(QString, trigger);
        QFETCH(QString, queued);
        QFETCH(bool, queuedRan);
        QFETCH(QStringList, rootsBetween);
        QFETCH(QStringList, synonymsBetween);
        QFETCH(QStringList, roots);
        QFETCH(QString, selected);
        QFETCH(QStringList, synonyms);
        runModal(*dialog_, [&] {
            run(steps);
            const auto [target, at] = clickTarget(queued);
            QVERIFY(target != nullptr);
            bool shownAtClick = false;
            bool clicked = false;
            Lists between;
            // The press picks a list entry, the release presses a button. Watched from the
            // start of the pass on, so that the click which starts the handler is not seen.
            const bool onList = qobject_cast<QPushButton*>(target) == nullptr;
            std::optional<AroundEvent> around;
            QMetaObject::invokeMethod(
                qApp,
                [&, target = target] {
                    around.emplace(
                        target, onList ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease,
                        [&] { shownAtClick = lists().synonyms == QStringList{WORKING}; },
                        [&] {
                            clicked = true;
                            between = lists();
                        });
                },
                Qt::QueuedConnection);
            postClick(target, at);
            run({trigger});
            QVERIFY2(clicked, "the queued click arrived during the pass");
            QVERIFY2(shownAtClick, "\"Working......\" was shown when the click arrived");
            if (queuedRan) {
                QCOMPARE(between.roots, rootsBetween);
                QCOMPARE(between.synonyms, synonymsBetween);
            } else {
                QCOMPARE(between.synonyms, QStringList{WORKING});
            }
            const Lists after = lists();
            QCOMPARE(after.roots, roots);
            QCOMPARE(after.selectedRoot, selected);
            QCOMPARE(after.synonyms, synonyms);
            QVERIFY(enabled(IDC_FIND_ROOTS));
            QVERIFY(enabled(IDC_FIND_BY_SYNONYM));
            QVERIFY(!enabled(IDC_COPY_SYNONYM));
        });
    }

  private:
    QComboBox* word() const { return widgetFor<QComboBox>(*dialog_, IDC_WORD); }
    QListWidget* list(int id) const { return widgetFor<QListWidget>(*dialog_, id); }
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
        QListWidget* roots = list(IDC_ROOT_LIST);
        for (int i = 0; i < roots->count(); ++i) {
            now.roots << roots->item(i)->text();
        }
        const QList<QListWidgetItem*> chosen = roots->selectedItems();
        if (!chosen.isEmpty()) {
            now.selectedRoot = chosen.first()->text();
        }
        QListWidget* synonyms = list(IDC_SYNONYM_LIST);
        for (int i = 0; i < synonyms->count(); ++i) {
            now.synonyms << synonyms->item(i)->text();
        }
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
        QListWidget* widget = list(verb == "root" ? IDC_ROOT_LIST : IDC_SYNONYM_LIST);
        const QList<QListWidgetItem*> items = widget->findItems(arg, Qt::MatchExactly);
        if (items.isEmpty()) {
            return {nullptr, {}};
        }
        widget->scrollToItem(items.first());
        return {widget->viewport(), widget->visualItemRect(items.first()).center()};
    }

    void run(const QStringList& steps) {
        for (const QString& step : steps) {
            if (step == "type" || step.startsWith("type ")) {
                type(step.mid(5));
                continue;
            }
            const auto [target, at] = clickTarget(step);
            QVERIFY2(target != nullptr, qPrintable("no entry for step: " + step));
            QTest::mouseClick(target, Qt::LeftButton, {}, at);
        }
    }

    // Queues a click, as input that arrives while a handler runs.
    static void postClick(QWidget* target, QPoint at) {
        const QPointF local(at);
        const QPointF global(target->mapToGlobal(at));
        QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, local, global,
                                                            Qt::LeftButton, Qt::LeftButton, {}));
        QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonRelease, local,
                                                            global, Qt::LeftButton, {}, {}));
    }

    std::unique_ptr<test_support::RecordingHost> host_;
};

QTEST_MAIN(SearchCommandsTest)
#include "search_commands_test.moc"
