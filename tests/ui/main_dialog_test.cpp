// The main dialog as it opens and closes, on the real Qt widgets: the window's focus, frame
// and place, the template's layout, the keyboard, the mouse on the lists, the length check
// on Exit, and the window menu. The lists and controls as they open are tested on every
// backend, in tests/dialog.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "dialog_fixture.h"
#include "quillarbor_dlg.h"
#include "resource_ids.h"
#include "toolkit/controls.h"
#include "toolkit/pending_messages.h"
#include "toolkit/qt/dialog_font.h"

using namespace ui_test;

namespace {

// Gives enterPressesDefaultButton() a caption to compare, so that a mismatch prints which button
// was pressed instead of a bare number. The three captions differ from each other and any other id
// keeps its own number, so two different ids never compare equal.
QString nameOf(int id) {
    switch (id) {
        case IDC_FIND_ROOTS:
            return "Find In Root Words and Phrases";
        case IDC_FIND_BY_SYNONYM:
            return "Find Roots With This Synonym";
        case IDC_HELP_BUTTON:
            return "Help";
        default:
            return QString::number(id);
    }
}

// The ways in which closing() ends the dialog. Escape and ExitMnemonic are keys sent to the
// focused widget, ExitClick is a mouse click, CloseBox closes the Qt window, and WindowMenuClose
// sends the command message without opening a menu.
enum class Closing { Escape, ExitClick, ExitMnemonic, CloseBox, WindowMenuClose };

// The first two values act through CListBox calls and expect silence; the others act through key
// and mouse events on the Qt widget, as a user would. ClickBelowEntries is the one user action
// that must report nothing.
enum class ListAction {
    SelectByProgram,
    FillByProgram,
    ArrowKeys,
    Click,
    ClickTwice,
    DoubleClick,
    ClickBelowEntries,
};

}  // namespace

// Qt Test keeps the values of a data column by their meta-type, so an enum needs this before
// addColumn and QFETCH can use it. The macro specialises a Qt template and therefore has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Closing)
Q_DECLARE_METATYPE(ListAction)

class MainDialogTest : public QObject, DialogTestBase<RecordingDlg> {
    Q_OBJECT

  private slots:
    // Qt Test calls this before each data row, not just once per test function, so every row
    // begins with a new dialog and with empty clicks and listEvents.
    void init() { openDialog(); }
    // Runs after a failed row as well, so a dialog never lives on into the next one.
    void cleanup() { closeDialog(); }

    // The checks run inside the modal loop because focus and frame mean something only while the
    // window is up and active. A failing QCOMPARE or QVERIFY in such a body returns from the
    // lambda alone; the failure is recorded and runModal then ends the dialog.
    void firstViewFocusAndWindow() {
        runModal(*dialog_, [this] {
            QWidget* window = windowOf(*dialog_);
            auto* word = widgetFor<QComboBox>(*dialog_, IDC_WORD);
            // The combo box itself is expected here, not the line edit inside it: an editable
            // QComboBox is the focus proxy of its line edit.
            QCOMPARE(QApplication::focusWidget(), word);
            QCOMPARE(window->windowTitle(), QString("Quillarbor"));
            // Equal minimum and maximum sizes are what keeps the user from resizing the window.
            QCOMPARE(window->minimumSize(), window->maximumSize());
            const Qt::WindowFlags flags = window->windowFlags();
            QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
            QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
            QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
            QVERIFY2(!window->windowIcon().isNull(), "the window carries the program's icon");
            // Centred in the screen's work area, give or take the frame, which is not known
            // before the window is first shown.
            const QRect work = window->screen()->availableGeometry();
            // The permitted offset is what the frame adds to the client area, plus one pixel
            // because the centres are whole numbers. A frame that adds 2 by 30 pixels allows the
            // window to be off by 3 across and 31 down.
            const QPoint off = window->frameGeometry().center() - work.center();
            const QSize frame = window->frameGeometry().size() - window->size();
            QVERIFY2(
                std::abs(off.x()) <= frame.width() + 1 && std::abs(off.y()) <= frame.height() + 1,
                qPrintable(QString("off centre by %1,%2").arg(off.x()).arg(off.y())));
        });
    }

    void windowMenu_data() {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("right click on the background") << false;
        QTest::newRow("Alt+Space") << true;
    }
    // Opens the window menu in one of two ways and notes its entries from inside the popup. If no
    // popup comes, or the body stops early, the lists stay empty and the size check after the
    // modal run fails.
    void windowMenu() {
        QFETCH(bool, byKey);
        QStringList entries;
        QStringList disabled;
        runModal(*dialog_, [&] {
            QWidget* window = windowOf(*dialog_);
            // Has to be set up before the key or click below, since it acts on the next popup to
            // appear.
            whenPopupAppears([&](QWidget* popup) {
                for (QAction* action : static_cast<QMenu*>(popup)->actions()) {
                    // A separator is noted as a dash, so the comparison below also checks that one
                    // stands directly before the program's own two entries.
                    entries << (action->isSeparator() ? "-" : action->text());
                    if (!action->isEnabled()) {
                        disabled << action->text();
                    }
                }
                // Escape dismisses the menu without choosing an entry, so no command runs.
                QTest::keyClick(popup, Qt::Key_Escape);
            });
            if (byKey) {
                // Nothing has moved the focus yet, so this key arrives at the word field, and the
                // menu must open from there too.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space, Qt::AltModifier);
            } else {
                const QPoint background = backgroundPoint();
                // A control under this point would turn the row into a right click inside a
                // control, which rightClickInsideControls() expects to open nothing.
                QVERIFY(window->childAt(background) == nullptr);
                // Through the window, as the platform delivers it, so that Qt makes the
                // context-menu event of it.
                QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, background);
            }
        });
        // Must come before the comparison below, which counts three back from the end; a shorter
        // list would give a negative start. With nine entries, mid(6) yields the last three.
        QVERIFY2(entries.size() >= 3, qPrintable(entries.join(", ")));
        QCOMPARE(entries.mid(entries.size() - 3),
                 (QStringList{"-", "&Thesaurus", "&About Quillarbor..."}));
        // The window is of fixed size and has no maximize button, so its menu must not offer
        // Maximize as a usable entry.
        QVERIFY2(disabled.contains("Ma&ximize"), qPrintable(disabled.join(", ")));
        QVERIFY(!disabled.contains("&About Quillarbor..."));
    }

    // Inside the lists and on the buttons a right click opens nothing and chooses nothing;
    // the Menu key in a list still opens the window menu.
    void rightClickInsideControls_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("menuKey");
        QTest::addColumn<bool>("menuOpens");
        QTest::newRow("right click on a root") << IDC_ROOT_LIST << false << false;
        QTest::newRow("right click on a button") << IDC_HELP_BUTTON << false << false;
        QTest::newRow("the Menu key in the root list") << IDC_ROOT_LIST << true << true;
    }
    // Tries one right click or one Menu key and then checks four things: whether a popup came,
    // that the selection is still where the program put it, that no list reported anything and
    // that no button was pressed.
    void rightClickInsideControls() {
        QFETCH(int, id);
        QFETCH(bool, menuKey);
        QFETCH(bool, menuOpens);
        bool opened = false;
        // -99 is neither a row nor the -1 that stands for no selection, so a body that returns
        // early cannot pass for a real result. The other tests start their selection variables the
        // same way.
        int selected = -99;
        runModal(*dialog_, [&] {
            QWidget* window = windowOf(*dialog_);
            auto* roots = widgetFor<QListView>(*dialog_, IDC_ROOT_LIST);
            // Row 1 is selected while the right click goes to row 3, so a click that wrongly
            // selects would show as 3. Selecting by program reports nothing, which keeps
            // listEvents empty for the check at the end.
            dialog_->GetDlgItemAs<CListBox>(IDC_ROOT_LIST)->SetCurSel(1);
            whenPopupAppears([&](QWidget* popup) {
                opened = true;
                QTest::keyClick(popup, Qt::Key_Escape);
            });
            QWidget* control = widgetFor(*dialog_, id);
            if (menuKey) {
                // What Qt makes of the Menu key for the widget with the focus.
                control->setFocus();
                // The Keyboard reason tells the receiver that no mouse was involved. sendEvent
                // delivers at once and does not take ownership, so the event can live on the
                // stack.
                QContextMenuEvent menu(QContextMenuEvent::Keyboard, control->rect().center(),
                                       control->mapToGlobal(control->rect().center()));
                QApplication::sendEvent(control, &menu);
            } else {
                QPoint at = control->mapTo(window, control->rect().center());
                // entryRect gives viewport coordinates, so the point for a list entry is mapped
                // from the viewport, not from the list widget, whose own border would shift it.
                if (control == roots) {
                    at = roots->viewport()->mapTo(window, entryRect(roots, 3).center());
                }
                QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, at);
            }
            QTest::qWait(200);  // a popup that would open has had its chance
            selected = dialog_->GetDlgItemAs<CListBox>(IDC_ROOT_LIST)->GetCurSel();
        });
        QCOMPARE(opened, menuOpens);
        QCOMPARE(selected, 1);
        QCOMPARE(dialog_->listEvents, QStringList{});
        // In the Help row this shows that the right button does not press a button.
        QVERIFY(dialog_->clicks.empty());
    }

    // A focused list shows where its caret is, also when it holds nothing and when nothing
    // is selected: its picture with the focus differs from the one without.
    void focusCue_data() {
        QTest::addColumn<bool>("empty");
        QTest::newRow("the caret on an unselected entry") << false;
        QTest::newRow("an empty list") << true;
    }
    // Takes two pictures of the same list, one with the focus and one after the focus went to the
    // word field. Nothing else changes between them, so any difference is the focus cue.
    void focusCue() {
        QFETCH(bool, empty);
        QImage withFocus;
        QImage without;
        runModal(*dialog_, [&] {
            auto* list = widgetFor<QListView>(*dialog_, IDC_SYNONYM_LIST);
            auto* box = dialog_->GetDlgItemAs<CListBox>(IDC_SYNONYM_LIST);
            if (!empty) {
                box->AddString("one");
                box->AddString("two");
            }
            list->setFocus();
            // NoUpdate moves the caret and leaves the selection alone. For the empty list, row -1
            // makes an invalid index, which means no current entry.
            list->selectionModel()->setCurrentIndex(list->model()->index(empty ? -1 : 0, 0),
                                                    QItemSelectionModel::NoUpdate);
            // Only the viewport is grabbed, so a focus effect on the list's outer border would not
            // count as a cue.
            withFocus = list->viewport()->grab().toImage();
            widgetFor(*dialog_, IDC_WORD)->setFocus();
            without = list->viewport()->grab().toImage();
        });
        // Checked first because a missing picture would also differ from a real one and let the
        // next check pass.
        QVERIFY(!withFocus.isNull());
        QVERIFY2(withFocus != without, "the focus changes the list's picture");
    }

    void templateLayout_data() {
        QTest::addColumn<int>("id");
        // Each rectangle is left, top, width and height in dialog units, not pixels. A height of 0
        // means that the height is not compared.
        QTest::addColumn<QRect>("dialogUnits");
        QTest::newRow("word field (height is the field's own)") << IDC_WORD << QRect(6, 18, 122, 0);
        QTest::newRow("root list") << IDC_ROOT_LIST << QRect(6, 68, 118, 91);
        QTest::newRow("synonyms list") << IDC_SYNONYM_LIST << QRect(132, 68, 189, 91);
        QTest::newRow("Find In Root") << IDC_FIND_ROOTS << QRect(135, 8, 118, 14);
        QTest::newRow("Show All") << IDC_SHOW_ALL << QRect(5, 163, 119, 16);
        QTest::newRow("Exit") << IDOK << QRect(281, 163, 40, 16);
        QTest::newRow("roots label") << IDC_ROOTS_LABEL << QRect(20, 56, 91, 9);
    }
    // Converts the template's numbers to pixels with the font the window really uses, so the
    // expected geometry follows the font of the machine the test runs on.
    void templateLayout() {
        QFETCH(int, id);
        QFETCH(QRect, dialogUnits);
        runModal(*dialog_, [&] {
            QWidget* window = windowOf(*dialog_);
            // Dialog units: a quarter of the font's average character width, an eighth of
            // its height.
            const DialogBaseUnits units = measureBaseUnits(window->font());
            // With base units of 8 by 16, a width of 118 units becomes 236 pixels and a height of
            // 14 becomes 28.
            const auto px = [&](int du) { return mulDiv(du, units.x, 4); };
            const auto py = [&](int du) { return mulDiv(du, units.y, 8); };
            QCOMPARE(window->size(), QSize(px(327), py(185)));
            const QRect got = widgetFor(*dialog_, id)->geometry();
            const QRect& du = dialogUnits;
            QCOMPARE(got.topLeft(), QPoint(px(du.x()), py(du.y())));
            // The width is the distance between the converted edges, not the converted width. With
            // a base unit of 7, the root list's edges at 6 and 124 units fall on 10.5 and 217
            // pixels while its width of 118 is 206.5; bringing the edges to whole pixels first can
            // differ by one pixel from doing so with the width.
            QCOMPARE(got.width(), px(du.x() + du.width()) - px(du.x()));
            if (du.height() > 0) {
                QCOMPARE(got.height(), py(du.y() + du.height()) - py(du.y()));
            }
        });
    }

    // An edit field or a list has no caption of its own, so a screen reader depends on the
    // accessible name to say what it is for.
    void accessibleNames_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::newRow("word field") << IDC_WORD << "Type/select a word or phrase (*? Ok)";
        QTest::newRow("root list") << IDC_ROOT_LIST << "Root Words and Phrases";
        QTest::newRow("synonyms list")
            << IDC_SYNONYM_LIST << "Synonyms for Selected Root Word or Phrase";
    }
    void accessibleNames() {
        QFETCH(int, id);
        QFETCH(QString, name);
        runModal(*dialog_, [&] { QCOMPARE(widgetFor(*dialog_, id)->accessibleName(), name); });
    }

    // The walk starts at the word field, which has the focus when the dialog opens. Eight Tabs
    // must therefore name the other seven enabled controls and end at the word field again, which
    // shows that the order closes on itself.
    void tabOrder() {
        // Template order, the disabled Copy and Show All left out, round to the start.
        const QList<int> expected = {
            IDC_ROOT_LIST,   IDC_SYNONYM_LIST, IDC_FIND_ROOTS, IDC_FIND_BY_SYNONYM,
            IDC_HELP_BUTTON, IDC_ABOUT,        IDOK,           IDC_WORD};
        QList<int> visited;
        runModal(*dialog_, [&] {
            for (int step = 0; step < expected.size(); ++step) {
                // The key goes to whatever has the focus at that moment, so each step starts where
                // the one before it ended.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                // A control that idOf() does not know appears in the list as 0.
                visited << idOf(QApplication::focusWidget());
            }
        });
        QCOMPARE(visited, expected);
    }

    // A mnemonic presses an enabled button before the key event returns, and the button
    // takes the focus; any other Alt+letter does nothing, and none is typed into the field.
    void mnemonics_data() {
        QTest::addColumn<int>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("alt");
        // The recorded presses in order; an empty list means that no button may have been pressed.
        QTest::addColumn<QList<int>>("pressed");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("focusAfter");
        QTest::newRow("Alt+F presses Find at once")
            << IDC_WORD << int(Qt::Key_F) << true << QList<int>{IDC_FIND_ROOTS} << "happy"
            << IDC_FIND_ROOTS;
        QTest::newRow("Alt+S presses Find Roots With at once")
            << IDC_WORD << int(Qt::Key_S) << true << QList<int>{IDC_FIND_BY_SYNONYM} << "happy"
            << IDC_FIND_BY_SYNONYM;
        QTest::newRow("Alt+H from a list presses Help")
            << IDC_ROOT_LIST << int(Qt::Key_H) << true << QList<int>{IDC_HELP_BUTTON} << "happy"
            << IDC_HELP_BUTTON;
        QTest::newRow("Alt+C while Copy is disabled does nothing")
            << IDC_WORD << int(Qt::Key_C) << true << QList<int>{} << "happy" << IDC_WORD;
        QTest::newRow("Alt+R while Show All is disabled does nothing")
            << IDC_WORD << int(Qt::Key_R) << true << QList<int>{} << "happy" << IDC_WORD;
        QTest::newRow("Alt+Q belongs to nothing and does nothing")
            << IDC_WORD << int(Qt::Key_Q) << true << QList<int>{} << "happy" << IDC_WORD;
        // A button takes no typed characters, so a letter alone works as a mnemonic there. The
        // next row is the opposite case: the word field does take characters, so the letter
        // becomes text.
        QTest::newRow("a plain letter on a button presses its mnemonic")
            << IDC_HELP_BUTTON << int(Qt::Key_S) << false << QList<int>{IDC_FIND_BY_SYNONYM}
            << "happy" << IDC_FIND_BY_SYNONYM;
        QTest::newRow("a plain letter in the word field is typed")
            << IDC_WORD << int(Qt::Key_F) << false << QList<int>{} << "happyf" << IDC_WORD;
    }
    void mnemonics() {
        QFETCH(int, focus);
        QFETCH(int, key);
        QFETCH(bool, alt);
        QFETCH(QList<int>, pressed);
        QFETCH(QString, field);
        QFETCH(int, focusAfter);
        QList<int> pressedAtReturn;
        QString fieldAfter;
        int focusedAfter = -1;
        runModal(*dialog_, [&] {
            CWnd* word = dialog_->GetDlgItem(IDC_WORD);
            word->SetWindowText("happy");
            // Puts the cursor behind the last letter without selecting anything, so a typed f
            // gives "happyf" and neither replaces the word nor lands in front of it.
            widgetFor<QComboBox>(*dialog_, IDC_WORD)->lineEdit()->end(false);
            dialog_->GetDlgItem(focus)->SetFocus();
            QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key),
                            alt ? Qt::AltModifier : Qt::NoModifier);
            // No waiting: the command has run when the key event returns.
            pressedAtReturn = QList<int>(dialog_->clicks.begin(), dialog_->clicks.end());
            fieldAfter = QString::fromStdString(word->GetWindowText());
            focusedAfter = idOf(QApplication::focusWidget());
        });
        // The recorded ids were copied into a QList so that both sides have the type of the data
        // column, as QCOMPARE requires.
        QCOMPARE(pressedAtReturn, pressed);
        QCOMPARE(fieldAfter, field);
        QCOMPARE(focusedAfter, focusAfter);
    }

    // With the focus on a field or a list, Enter goes to the default button, Find In Root Words
    // and Phrases; a button that has the focus takes Enter itself.
    void enterPressesDefaultButton_data() {
        QTest::addColumn<int>("focus");
        QTest::addColumn<int>("pressed");
        QTest::newRow("Enter in the word field") << IDC_WORD << IDC_FIND_ROOTS;
        QTest::newRow("Enter in the root list") << IDC_ROOT_LIST << IDC_FIND_ROOTS;
        QTest::newRow("Enter on a focused Help button") << IDC_HELP_BUTTON << IDC_HELP_BUTTON;
        QTest::newRow("Enter on a focused Find Roots With")
            << IDC_FIND_BY_SYNONYM << IDC_FIND_BY_SYNONYM;
    }
    void enterPressesDefaultButton() {
        QFETCH(int, focus);
        QFETCH(int, pressed);
        const LRESULT result = runModal(*dialog_, [&] {
            dialog_->GetDlgItem(focus)->SetFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QCOMPARE(result, LRESULT{-2});  // still open afterwards
        // Exactly one press is required, and this check must precede front(), which is undefined
        // for an empty vector.
        QCOMPARE(dialog_->clicks.size(), std::size_t{1});
        QCOMPARE(nameOf(dialog_->clicks.front()), nameOf(pressed));
    }

    void listNotifications_data() {
        QTest::addColumn<ListAction>("action");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<int>("selected");
        QTest::newRow("selecting by program says nothing")
            << ListAction::SelectByProgram << QStringList{} << 3;
        QTest::newRow("refilling by program says nothing")
            << ListAction::FillByProgram << QStringList{} << -1;
        // The first Down selects row 0, where the caret already is, and the second moves on to row
        // 1. That makes two reports and a final selection of 1.
        QTest::newRow("each arrow key is reported, the first selects the caret's entry")
            << ListAction::ArrowKeys
            << QStringList{"roots: selection changed", "roots: selection changed"} << 1;
        QTest::newRow("a click on an entry is reported")
            << ListAction::Click << QStringList{"roots: selection changed"} << 2;
        QTest::newRow("a click on the selected entry is reported again")
            << ListAction::ClickTwice
            << QStringList{"roots: selection changed", "roots: selection changed"} << 2;
        QTest::newRow("a double click reports the selection, then the double click")
            << ListAction::DoubleClick
            << QStringList{"roots: selection changed", "roots: double click"} << 2;
        QTest::newRow("a click below the entries changes nothing")
            << ListAction::ClickBelowEntries << QStringList{} << 1;
    }
    // Performs one action and compares what the dialog was told with what the list holds
    // afterwards. The events are read after the modal run has ended, so a report that comes late
    // still counts.
    void listNotifications() {
        QFETCH(ListAction, action);
        QFETCH(QStringList, events);
        QFETCH(int, selected);
        int gotSelected = -99;
        runModal(*dialog_, [&] {
            auto* roots = dialog_->GetDlgItemAs<CListBox>(IDC_ROOT_LIST);
            auto* list = widgetFor<QListView>(*dialog_, IDC_ROOT_LIST);
            // These points are in viewport coordinates, which is why the clicks below go to the
            // viewport and not to the list widget.
            const auto entryCentre = [list](int row) { return entryRect(list, row).center(); };
            switch (action) {
                case ListAction::SelectByProgram:
                    QCOMPARE(roots->SetCurSel(3), 3);
                    break;
                case ListAction::FillByProgram:
                    // Something is selected before the list is emptied, so losing a selection
                    // through ResetContent must also stay silent. The new entries do not bring it
                    // back, hence the expected -1.
                    roots->SetCurSel(1);
                    roots->ResetContent();
                    for (const char* root : {"one", "two", "three"}) {
                        roots->AddString(root);
                    }
                    // Inserting at 0 pushes the three entries down, and the call returns the row
                    // that the new entry got.
                    QCOMPARE(roots->InsertString(0, "zero"), 0);
                    QCOMPARE(roots->GetCount(), 4);
                    break;
                case ListAction::ArrowKeys:
                    // The focus puts the caret on the first entry, unselected; the first
                    // arrow key selects it, the next moves the selection one on.
                    list->setFocus();
                    QTest::keyClick(list, Qt::Key_Down);
                    QTest::keyClick(list, Qt::Key_Down);
                    break;
                case ListAction::Click:
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entryCentre(2));
                    break;
                case ListAction::ClickTwice:
                    // The second click leaves the selection as it is but must be reported all the
                    // same, so a notification that follows only real changes would fail this row.
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entryCentre(2));
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entryCentre(2));
                    break;
                case ListAction::DoubleClick:
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entryCentre(2));
                    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, entryCentre(2));
                    break;
                case ListAction::ClickBelowEntries:
                    roots->SetCurSel(1);
                    // The point is three pixels above the viewport's lower edge. The sample roots
                    // must leave room there; records that filled the list would put an entry under
                    // the click.
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                      QPoint(5, list->viewport()->height() - 3));
                    break;
            }
            gotSelected = roots->GetCurSel();
        });
        QCOMPARE(dialog_->listEvents, events);
        QCOMPARE(gotSelected, selected);
    }

    // A list filled with its redraw off takes in its entries together, yet every operation in
    // between sees them all, in order: an insertion before the end, a selection, the count.
    void fillWithRedrawOff() {
        QStringList shown;
        int selected = -99;
        runModal(*dialog_, [&] {
            auto* roots = dialog_->GetDlgItemAs<CListBox>(IDC_ROOT_LIST);
            auto* list = widgetFor<QListView>(*dialog_, IDC_ROOT_LIST);
            // From here to SetRedraw(true) the list may hold its additions back, so each call in
            // between checks that they are visible to it.
            roots->SetRedraw(false);
            roots->ResetContent();
            for (const char* root : {"one", "two", "three"}) {
                roots->AddString(root);
            }
            // Row 1 is right only if the three additions before it already count. The order is
            // then one, between, two, three.
            QCOMPARE(roots->InsertString(1, "between"), 1);
            roots->AddString("four");
            // With "four" added, row 3 is "three" and not the last row, so a selection that
            // ignored the insertion would land on the wrong entry.
            QCOMPARE(roots->SetCurSel(3), 3);
            // Reads through the Qt widget, not the CListBox, so the entry must be in the widget's
            // model while redraw is still off. With nothing selected, value(0) is an invalid index
            // with row -1, and the comparison fails on an empty text.
            QCOMPARE(entryText(list, list->selectionModel()->selectedIndexes().value(0).row()),
                     QString("three"));
            // Added after the selection was made, to show that taking in a later entry leaves row
            // 3 selected.
            roots->AddString("five");
            roots->SetRedraw(true);
            selected = roots->GetCurSel();
            shown = entryTexts(list);
        });
        QCOMPARE(shown, (QStringList{"one", "between", "two", "three", "four", "five"}));
        QCOMPARE(selected, 3);
    }

    // With the caret on an entry and nothing selected (the lists after a search or a root
    // choice), the first navigation key selects, and reports, a real entry.
    void firstKeyWithoutSelection_data() {
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("selected");
        QTest::newRow("Down selects the caret's entry") << 0 << int(Qt::Key_Down) << 0;
        // The result is 3 and not 4: the first key selects the caret's entry where it stands and
        // does not move on from it.
        QTest::newRow("Down from a caret further on") << 3 << int(Qt::Key_Down) << 3;
        QTest::newRow("PageDown selects the caret's entry") << 0 << int(Qt::Key_PageDown) << 0;
        QTest::newRow("Home selects the first entry") << 3 << int(Qt::Key_Home) << 0;
        QTest::newRow("Up selects the first entry") << 0 << int(Qt::Key_Up) << 0;
        QTest::newRow("PageUp selects the first entry") << 0 << int(Qt::Key_PageUp) << 0;
        // The sample records give six roots, so the last row is 5. Changing those records changes
        // this number.
        QTest::newRow("End selects the last entry") << 0 << int(Qt::Key_End) << 5;
    }
    void firstKeyWithoutSelection() {
        QFETCH(int, caret);
        QFETCH(int, key);
        QFETCH(int, selected);
        int gotSelected = -99;
        runModal(*dialog_, [&] {
            auto* list = widgetFor<QListView>(*dialog_, IDC_ROOT_LIST);
            list->setFocus();
            // Comes after setFocus(), which puts the caret on the first entry. NoUpdate then moves
            // the caret to the wanted row and still selects nothing.
            list->selectionModel()->setCurrentIndex(list->model()->index(caret, 0),
                                                    QItemSelectionModel::NoUpdate);
            // Drops whatever the preparation may have caused, so the single event expected below
            // belongs to the key.
            dialog_->listEvents.clear();
            QTest::keyClick(list, static_cast<Qt::Key>(key));
            gotSelected = dialog_->GetDlgItemAs<CListBox>(IDC_ROOT_LIST)->GetCurSel();
        });
        QCOMPARE(gotSelected, selected);
        QCOMPARE(dialog_->listEvents, QStringList{"roots: selection changed"});
    }

    // One DispatchPendingMessages() call has to run queued timers and deliver typing, while
    // Escape, Enter and Tab must not act on the dialog.
    void pendingPass_data() {
        QTest::addColumn<int>("key");  // 0: a queued timer instead of a key
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("stillOpen");
        QTest::addColumn<QString>("wordField");
        QTest::newRow("a queued timer fires") << 0 << "" << true << "timer";
        QTest::newRow("typing still reaches the word field")
            << int(Qt::Key_A) << "a" << true << "a";
        QTest::newRow("Escape does not close the dialog")
            << int(Qt::Key_Escape) << "" << true << "";
        QTest::newRow("Enter presses no button") << int(Qt::Key_Return) << "" << true << "";
        QTest::newRow("Tab leaves the focus in place") << int(Qt::Key_Tab) << "" << true << "";
    }
    void pendingPass() {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(bool, stillOpen);
        QFETCH(QString, wordField);
        bool open = false;
        bool focusKept = false;
        QString field;
        runModal(*dialog_, [&] {
            CWnd* word = dialog_->GetDlgItem(IDC_WORD);
            QWidget* focus = QApplication::focusWidget();
            if (key == 0) {
                // The timer fires only when events are next processed, which is in the dispatch
                // call below. The pointer is captured by value because the lambda runs after this
                // block has ended.
                QTimer::singleShot(0, [word] { word->SetWindowText("timer"); });
            } else {
                // Posted, not sent with QTest::keyClick, which would deliver the key at once and
                // leave nothing pending. The event queue owns posted events and deletes them, so
                // they are allocated with new.
                QCoreApplication::postEvent(
                    focus, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
                QCoreApplication::postEvent(
                    focus, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
            }
            // The state is read directly after this call, before control returns to the modal
            // loop, so what is measured is the effect of this one pass.
            DispatchPendingMessages();
            open = windowOf(*dialog_)->isVisible();
            focusKept = QApplication::focusWidget() == focus;
            field = QString::fromStdString(word->GetWindowText());
        });
        QCOMPARE(open, stillOpen);
        QVERIFY(focusKept);
        QCOMPARE(field, wordField);
        // Outside such a pass, Enter in the word field presses the default button, which would be
        // recorded here.
        QVERIFY(dialog_->clicks.empty());
    }

    void closing_data() {
        QTest::addColumn<Closing>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("Escape cancels") << Closing::Escape << IDCANCEL;
        QTest::newRow("Exit button ends with OK") << Closing::ExitClick << IDOK;
        QTest::newRow("Alt+X presses Exit") << Closing::ExitMnemonic << IDOK;
        QTest::newRow("close box cancels") << Closing::CloseBox << IDCANCEL;
        QTest::newRow("Close in the window menu cancels") << Closing::WindowMenuClose << IDCANCEL;
    }
    // Closes the dialog in one way and compares what DoModal returned. Had the action left the
    // dialog open, runModal would have ended it with -2, which matches neither IDOK nor IDCANCEL.
    void closing() {
        QFETCH(Closing, how);
        QFETCH(int, result);
        const LRESULT got = runModal(*dialog_, [&] {
            QWidget* focus = QApplication::focusWidget();
            switch (how) {
                case Closing::Escape:
                    QTest::keyClick(focus, Qt::Key_Escape);
                    break;
                case Closing::ExitClick:
                    QTest::mouseClick(widgetFor(*dialog_, IDOK), Qt::LeftButton);
                    break;
                case Closing::ExitMnemonic:
                    QTest::keyClick(focus, Qt::Key_X, Qt::AltModifier);
                    // The window must be gone when the key event returns, so the mnemonic has to
                    // press Exit at once and not through a message handled later.
                    QVERIFY(!windowOf(*dialog_)->isVisible());
                    break;
                case Closing::CloseBox:
                    windowOf(*dialog_)->close();
                    break;
                case Closing::WindowMenuClose:
                    // This is the command that Close in the window menu stands for, sent without
                    // going through the popup.
                    dialog_->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
                    break;
            }
        });
        QCOMPARE(got, LRESULT{result});
        // Closing must not run a search or Help on the way, for instance by pressing the default
        // button.
        QVERIFY(dialog_->clicks.empty());
    }

    void exitChecksLength_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("warns");
        // The limit is inclusive: 1000 characters still pass, and 1001 is the first length that
        // warns.
        QTest::newRow("1000 characters end the dialog") << 1000 << false;
        QTest::newRow("1001 characters warn and stay open") << 1001 << true;
    }
    // Presses Exit with a text just at or just over the limit. The box is answered from within its
    // own modal state, and what remains of the dialog is examined while its loop still runs.
    void exitChecksLength() {
        QFETCH(int, length);
        QFETCH(bool, warns);
        QString warning;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        bool stayedOpen = false;
        bool focusBack = false;
        const LRESULT result = runModal(*dialog_, [&] {
            // Only the program can put more than 1000 characters there.
            dialog_->GetDlgItem(IDC_WORD)->SetWindowText(std::string(length, 'w').c_str());
            // The focus starts away from the word field, so finding it there after the warning
            // proves that it was moved.
            dialog_->GetDlgItem(IDC_ABOUT)->SetFocus();
            // Must be in place before the click that raises the box. For 1000 characters no box
            // comes and the warning text stays empty, which is what that row expects.
            whenModalAppears([&](QWidget* modal) {
                if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                    warning = box->text();
                    icon = box->icon();
                }
                // Return is sent to whatever modal window came up, message box or not, so an
                // unexpected one does not keep the test waiting; its missing text then fails the
                // comparison.
                QTest::keyClick(modal, Qt::Key_Return);
            });
            QTest::mouseClick(widgetFor(*dialog_, IDOK), Qt::LeftButton);
            QWidget* window = windowOf(*dialog_);
            // After a successful Exit the dialog may have no window left, so the pointer is tested
            // before it is used.
            stayedOpen = window != nullptr && window->isVisible();
            auto* word = widgetFor<QComboBox>(*dialog_, IDC_WORD);
            // The focus comes back once the window is active again.
            focusBack = stayedOpen && word != nullptr &&
                        QTest::qWaitFor([&] { return QApplication::focusWidget() == word; }) &&
                        word->lineEdit()->selectedText().size() == length;
        });
        // focusBack counts only in this branch. It needs a dialog that stayed open and a selection
        // as long as the text, here 1001 characters, so a partly selected word would fail.
        if (warns) {
            QCOMPARE(warning, QString("Enter no more than 1000 characters."));
            QCOMPARE(icon, QMessageBox::Warning);
            QVERIFY2(stayedOpen, "the dialog stays open");
            QVERIFY2(focusBack, "the word field has the focus, its text selected");
            // The -2 comes from runModal closing a dialog that was still open, which confirms that
            // Exit did not end it.
            QCOMPARE(result, LRESULT{-2});
        } else {
            QCOMPARE(warning, QString());
            QCOMPARE(result, LRESULT{IDOK});
        }
    }

  private:
    QPoint backgroundPoint() const {
        // Between the second search button and the list labels, where no control is.
        const DialogBaseUnits units = measureBaseUnits(windowOf(*dialog_)->font());
        // In dialog units, so the point moves with the font like the controls do. With base units
        // of 8 by 16 it is 400, 92, above the roots label, whose top is at 56 units or 112 pixels.
        return {mulDiv(200, units.x, 4), mulDiv(46, units.y, 8)};
    }

    // Finds the control that a widget belongs to, or 0 if it is none of those listed. A new
    // control that can take the focus has to be added here, or tabOrder() will see it as 0.
    int idOf(QWidget* widget) const {
        for (int id : {IDC_WORD, IDC_ROOT_LIST, IDC_SYNONYM_LIST, IDC_COPY_SYNONYM, IDC_FIND_ROOTS,
                       IDC_FIND_BY_SYNONYM, IDC_SHOW_ALL, IDC_HELP_BUTTON, IDC_ABOUT, IDOK}) {
            QWidget* control = widgetFor(*dialog_, id);
            // The focus can sit on a widget inside a control, such as the line edit of the combo
            // box, so descendants count as the control too.
            if (control != nullptr && (control == widget || control->isAncestorOf(widget))) {
                return id;
            }
        }
        return 0;
    }
};

// Creates the QApplication and runs the private slots as tests, apart from init(), cleanup() and
// the _data functions. backgroundPoint() and idOf() are not slots and so are not run. The class is
// defined in a source file, which is why its moc output has to be included below.
QTEST_MAIN(MainDialogTest)
#include "main_dialog_test.moc"
