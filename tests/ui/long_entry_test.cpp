// Terms far longer than a line can show, as a hostile or broken data file may hold: the lists
// show them cut, and lay out no more than they show, while Copy still takes the whole term and
// the word field as much as a single-line field holds.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include "dialog_fixture.h"
#include "quillarbor_dlg.h"
#include "resource_ids.h"
#include "toolkit/controls.h"
#include "toolkit/list_entry.h"

using namespace ui_test;

namespace {

// A megabyte: too long for any line, short enough for a quick test.
const std::string HUGE_TERM = "h" + std::string(1 << 20, 'u') + "ge";
// Three characters over the limit, so it is cut even without a mark in front, yet it stays short
// enough for the word field to take it whole.
const std::string LONG_SYNONYM = "w" + std::string(LIST_ENTRY_SHOWN_MAX, 'i') + "de";

// Gives two roots, the huge term in row 0 and "big" in row 1. The synonym list for row 0 shows the
// root itself, then "big", then the long synonym in row 2.
const std::vector<std::vector<std::string>>& records() {
    static const std::vector<std::vector<std::string>> list = {
        {HUGE_TERM, "big", LONG_SYNONYM},
        {"big", HUGE_TERM},
    };
    return list;
}

// The form expected in a list: the first LIST_ENTRY_SHOWN_MAX - 1 characters and an ellipsis. The
// prefix counts towards the limit: were it 10, "-> " would leave room for six characters of the
// term.
QString cutForm(const std::string& term, const QString& prefix = "") {
    const QString whole =
        prefix + QString::fromLatin1(term.data(), static_cast<qsizetype>(term.size()));
    return whole.left(static_cast<qsizetype>(LIST_ENTRY_SHOWN_MAX) - 1) + QChar(0x2026);
}

}  // namespace

class LongEntryTest : public QObject, DialogTestBase<CQuillarborDlg> {
    Q_OBJECT

  private slots:
    void init() { openDialog(records()); }
    void cleanup() { closeDialog(); }

    void listsShowLongEntriesCutAndKeepThemWhole() {
        runModal(*dialog_, [&] {
            QListView* roots = list(IDC_ROOT_LIST);
            QCOMPARE(entryCount(roots), 2);
            QCOMPARE(entryText(roots, 0), cutForm(HUGE_TERM));
            QCOMPARE(entryText(roots, 1), QString("big"));
            std::string text;
            const auto* rootList = dialog_->GetDlgItemAs<CListBox>(IDC_ROOT_LIST);
            // GetText returns the length of the stored entry, not of the shortened one on screen.
            QCOMPARE(rootList->GetText(0, text), static_cast<int>(HUGE_TERM.size()));
            QVERIFY2(text == HUGE_TERM, "GetText gives the whole entry");

            // The marks follow the field: "w*" marks the long synonym, and the mark is shown.
            type("w*");
            pick(IDC_ROOT_LIST, 0);
            QListView* synonyms = list(IDC_SYNONYM_LIST);
            QCOMPARE(entryCount(synonyms), 3);
            QCOMPARE(entryText(synonyms, 0), cutForm(HUGE_TERM));
            QCOMPARE(entryText(synonyms, 2), cutForm(LONG_SYNONYM, "-> "));
            const auto* synonymList = dialog_->GetDlgItemAs<CListBox>(IDC_SYNONYM_LIST);
            synonymList->GetText(2, text);
            QVERIFY2(text == "-> " + LONG_SYNONYM, "GetText gives the whole marked entry");
        });
    }

    // The boundary case: an entry of exactly the limit is not cut and gets no ellipsis.
    void anEntryThatFitsIsShownWhole() {
        const std::string fits(LIST_ENTRY_SHOWN_MAX, 'f');
        // init() has already opened a dialog. It is closed first, as openDialog() replaces the
        // data folder before the dialog and the old dialog would briefly outlive its data.
        closeDialog();
        openDialog({{fits, "other"}});
        runModal(*dialog_, [&] {
            QCOMPARE(entryText(list(IDC_ROOT_LIST), 0).size(),
                     static_cast<qsizetype>(LIST_ENTRY_SHOWN_MAX));
            QVERIFY(!entryText(list(IDC_ROOT_LIST), 0).endsWith(QChar(0x2026)));
        });
    }

    void copyTakesTheWholeTerm() {
        // A known text on the clipboard, so that a Copy that does nothing cannot pass on something
        // left there earlier.
        QGuiApplication::clipboard()->setText("before");
        runModal(*dialog_, [&] {
            type("w*");
            pick(IDC_ROOT_LIST, 0);
            pick(IDC_SYNONYM_LIST, 2);
            QTest::mouseClick(widgetFor(*dialog_, IDC_COPY_SYNONYM), Qt::LeftButton);
            // Row 2 is shown and stored with "-> " in front, but the copied term comes without the
            // mark.
            QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromStdString(LONG_SYNONYM));
            pick(IDC_SYNONYM_LIST, 0);
            QTest::mouseClick(widgetFor(*dialog_, IDC_COPY_SYNONYM), Qt::LeftButton);
            QVERIFY2(QGuiApplication::clipboard()->text() == QString::fromStdString(HUGE_TERM),
                     "the megabyte term is copied whole");
        });
    }

    // The field holds what a single-line field can show; a term up to that arrives whole.
    void doubleClickTakesWhatTheFieldHolds() {
        runModal(*dialog_, [&] {
            doubleClick(IDC_ROOT_LIST, 0);
            QCOMPARE(word()->lineEdit()->text(),
                     QString::fromStdString(HUGE_TERM.substr(0, FIELD_TEXT_MAX)));
            QCOMPARE(word()->lineEdit()->selectedText().size(),
                     static_cast<qsizetype>(FIELD_TEXT_MAX));
            // Row 2 is the long synonym only while the first root's synonyms are listed, so that
            // root is picked again.
            pick(IDC_ROOT_LIST, 0);
            doubleClick(IDC_SYNONYM_LIST, 2);
            QCOMPARE(word()->lineEdit()->text(), QString::fromStdString(LONG_SYNONYM));
        });
    }

  private:
    QListView* list(int id) const { return widgetFor<QListView>(*dialog_, id); }
    QComboBox* word() const { return widgetFor<QComboBox>(*dialog_, IDC_WORD); }

    // Selecting everything first makes the typed keys replace the old text instead of adding to
    // it.
    void type(const QString& text) {
        QLineEdit* edit = word()->lineEdit();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // Item views take mouse events on their viewport, and entryRect() is in viewport coordinates
    // as well.
    void pick(int id, int row) {
        QListView* widget = list(id);
        QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, entryRect(widget, row).center());
    }

    // The single click selects the row first; the double click then lands on a selected entry, as
    // with a real mouse.
    void doubleClick(int id, int row) {
        QListView* widget = list(id);
        const QPoint at = entryRect(widget, row).center();
        QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(widget->viewport(), Qt::LeftButton, {}, at);
    }
};

QTEST_MAIN(LongEntryTest)
#include "long_entry_test.moc"
