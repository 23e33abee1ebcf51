// The About box: every way it opens from the main window, every way it closes, and what it
// shows while it is up.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "dialog_fixture.h"
#include "quillarbor_dlg.h"
#include "resource_ids.h"
#include "toolkit/qt/dialog_font.h"

using namespace ui_test;

namespace {

// Only SystemCommand uses the command column of opens_data; the other ways carry 0 there.
enum class Opening { AboutButton, AboutMnemonic, WindowMenu, SystemCommand };
enum class Closing { OkButton, Enter, Escape, Space, CloseBox };

// What the test saw of the box while it was up.
struct Seen {
    // Stays false when no box came up, and then the fields below keep their starting values.
    bool opened = false;
    QString title;
    QStringList texts;
    QSize picture;
    // Starts as true, the failing value, so that the check for a disabled main window cannot pass
    // unless the watcher really looked.
    bool ownerEnabled = true;
    bool centred = false;
    // Caption of the push button that has the focus; empty when the focus is on something else or
    // nowhere.
    QString focus;
    bool clickOnOwnerIgnored = false;
};

}  // namespace

// Lets QTest::addColumn and QFETCH carry the enum in a data table. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Opening)
Q_DECLARE_METATYPE(Closing)

class AboutBoxTest : public QObject, DialogTestBase<CQuillarborDlg> {
    Q_OBJECT

  private slots:
    // QtTest runs init and cleanup around each data row, so no row inherits a dialog that an
    // earlier one has changed.
    void init() { openDialog(); }
    void cleanup() { closeDialog(); }

    // When the blocked main window is activated (a click on it, or the window manager), the
    // box it is waiting for takes the activation back, so that Escape and Enter reach it.
    void activatingOwnerHandsBackToBox_data() {
        QTest::addColumn<bool>("lengthWarning");
        QTest::newRow("the About box") << false;
        QTest::newRow("the length warning") << true;
    }
    void activatingOwnerHandsBackToBox() {
        QFETCH(bool, lengthWarning);
        bool up = false;
        bool handedBack = false;
        bool closedByKey = false;
        runModal(*dialog_, [&] {
            QWidget* main = windowOf(*dialog_);
            // The watcher has to be waiting before the click that opens the box, because the
            // checks run from its timer while the box is up.
            whenModalAppears([&](QWidget* box) {
                up = true;
                (void)QTest::qWaitForWindowActive(box);
                main->activateWindow();
                QTest::qWait(50);  // the platform's activation has been delivered
                // The activation may come back some time after it was taken away, so this polls
                // for up to 2 s instead of looking once.
                handedBack =
                    QTest::qWaitFor([&] { return QApplication::activeWindow() == box; }, 2000);
                // Escape goes where a user's key press would go. If the box did not take the
                // activation back, the key misses it and closedByKey stays false.
                QWidget* focus = QApplication::focusWidget();
                QTest::keyClick(focus != nullptr ? focus : QApplication::activeWindow(),
                                Qt::Key_Escape);
                closedByKey = !box->isVisible();
                // A box that ignored Escape is closed here, so that the row ends in a failed check
                // rather than a box left open.
                if (box->isVisible()) {
                    box->close();
                }
            });
            if (lengthWarning) {
                // With 1001 characters in the word field, pressing IDOK has to bring up a modal
                // box.
                dialog_->GetDlgItem(IDC_WORD)->SetWindowText(std::string(1001, 'a').c_str());
                QTest::mouseClick(widgetFor(*dialog_, IDOK), Qt::LeftButton);
            } else {
                QTest::mouseClick(widgetFor(*dialog_, IDC_ABOUT), Qt::LeftButton);
            }
        });
        // The checks wait until runModal is back because QVERIFY leaves only the function it
        // stands in; inside the lambda it would not end the test. up comes first, since without a
        // box the other two are false as well.
        QVERIFY(up);
        QVERIFY(handedBack);
        QVERIFY2(closedByKey, "Escape closed the box");
    }

    void opens_data() {
        QTest::addColumn<Opening>("how");
        QTest::addColumn<unsigned>("command");
        QTest::addColumn<bool>("opens");
        QTest::newRow("the About button") << Opening::AboutButton << 0u << true;
        QTest::newRow("Alt+A") << Opening::AboutMnemonic << 0u << true;
        QTest::newRow("the window menu's About entry") << Opening::WindowMenu << 0u << true;
        // The four system command rows pin both ends of the accepted range. With the lowest four
        // bits cleared, 16 and 31 both give 16, while 15 gives 0 and 32 stays 32.
        QTest::newRow("system command 16") << Opening::SystemCommand << 16u << true;
        QTest::newRow("system command 31 (low bits ignored)")
            << Opening::SystemCommand << 31u << true;
        QTest::newRow("system command 15 does not") << Opening::SystemCommand << 15u << false;
        QTest::newRow("system command 32 does not") << Opening::SystemCommand << 32u << false;
    }
    void opens() {
        QFETCH(Opening, how);
        QFETCH(unsigned, command);
        QFETCH(bool, opens);
        Seen seen;
        bool mainUsableAfter = false;
        runModal(*dialog_, [&] {
            QWidget* main = windowOf(*dialog_);
            // Escape closes the box after it has been recorded, so the steps below can go on. In
            // the rows where nothing opens, the watcher finds no box and runModal removes it at
            // the end.
            watchAbout(seen, main, Qt::Key_Escape);
            switch (how) {
                case Opening::AboutButton:
                    QTest::mouseClick(widgetFor(*dialog_, IDC_ABOUT), Qt::LeftButton);
                    break;
                case Opening::AboutMnemonic:
                    // The box may come up only after the key press has been handled. The wait
                    // processes events until then, or gives up after 2 s with opened still false.
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
                    (void)QTest::qWaitFor([&] { return seen.opened; }, 2000);
                    break;
                case Opening::WindowMenu:
                    // Set up before Alt+Space, which brings up the menu. The handler relies on
                    // About being the menu's last entry: a new entry after it would be triggered
                    // instead.
                    whenPopupAppears([](QWidget* popup) {
                        auto* menu = qobject_cast<QMenu*>(popup);
                        const QList<QAction*> actions = menu->actions();
                        menu->setActiveAction(actions.last());
                        QTest::keyClick(menu, Qt::Key_Return);
                    });
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space, Qt::AltModifier);
                    break;
                case Opening::SystemCommand:
                    dialog_->SendMessage(WM_SYSCOMMAND, command);
                    break;
            }
            // Read inside the body, because runModal ends the main dialog as soon as the body
            // returns.
            mainUsableAfter = dialog_->IsWindowEnabled() && main->isVisible();
        });
        QCOMPARE(seen.opened, opens);
        QVERIFY2(mainUsableAfter, "the main window is usable again");
        // For a command that must not open the box, the rest of Seen was never filled in.
        if (!opens) {
            return;
        }
        QCOMPARE(seen.title, QString("About Quillarbor"));
        QVERIFY2(!seen.ownerEnabled, "the main window is disabled while the box is up");
        QVERIFY2(seen.clickOnOwnerIgnored, "a click on Exit does nothing while the box is up");
        QVERIFY2(seen.centred, "the box is centred over the main window");
    }

    void contents() {
        Seen seen;
        runModal(*dialog_, [&] {
            watchAbout(seen, windowOf(*dialog_), Qt::Key_Escape);
            QTest::mouseClick(widgetFor(*dialog_, IDC_ABOUT), Qt::LeftButton);
        });
        QVERIFY(seen.opened);
        // value(0) gives an empty string when there is no text at all, so the comparison fails
        // cleanly where at(0) would assert.
        QCOMPARE(seen.texts.value(0), QString("Quillarbor Version 3.2.1"));
        QCOMPARE(seen.texts.size(), 4);  // version and the three maker lines
        QCOMPARE(seen.picture, QSize(32, 32));
        QCOMPARE(seen.focus, QString("OK"));  // only OK takes the focus
    }

    void closes_data() {
        QTest::addColumn<Closing>("how");
        QTest::newRow("OK button") << Closing::OkButton;
        QTest::newRow("Enter") << Closing::Enter;
        QTest::newRow("Escape") << Closing::Escape;
        QTest::newRow("Space on the focused OK") << Closing::Space;
        QTest::newRow("close box") << Closing::CloseBox;
    }
    void closes() {
        QFETCH(Closing, how);
        bool closed = false;
        bool mainEnabledAfter = false;
        runModal(*dialog_, [&] {
            // closed is set by this watcher while the click below is still opening and running the
            // box, so the click has to come last.
            whenModalAppears([&](QWidget* box) {
                // A key goes where the focus is: wait until the box has it, or a slow run
                // sends the key to the main window behind it.
                const bool focused = QTest::qWaitFor(
                    [box] {
                        QWidget* focus = QApplication::focusWidget();
                        return focus != nullptr && box->isAncestorOf(focus);
                    },
                    5000);
                if (!focused) {
                    // The key is still sent, so that the box's closing is what fails.
                    qWarning("the About box did not get the focus within 5 s");
                }
                switch (how) {
                    case Closing::OkButton:
                        // Takes the first push button found in the box, which must be OK for this
                        // row to mean what it says.
                        QTest::mouseClick(box->findChild<QPushButton*>(), Qt::LeftButton);
                        break;
                    case Closing::Enter:
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                        break;
                    case Closing::Escape:
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                        break;
                    case Closing::Space:
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
                        break;
                    case Closing::CloseBox:
                        box->close();
                        break;
                }
                closed = QTest::qWaitFor([box] { return !box->isVisible(); }, 1000);
                // Without this, a box that ignores the input would stay up. closed remains false,
                // so the row is still reported as failed.
                if (!closed) {  // shut by force, so that the test goes on
                    static_cast<QDialog*>(box)->done(-3);
                }
            });
            QTest::mouseClick(widgetFor(*dialog_, IDC_ABOUT), Qt::LeftButton);
            // Read directly after the click, before runModal ends the main dialog.
            mainEnabledAfter = dialog_->IsWindowEnabled();
        });
        QVERIFY2(closed, "the box closed");
        QVERIFY2(mainEnabledAfter, "the main window is enabled again");
    }

  private:
    // Records what the About box shows when it comes up, then presses key in it.
    void watchAbout(Seen& seen, QWidget* main, Qt::Key key) {
        // seen is held by reference and must live until runModal returns, which stops watchers
        // still waiting. Call this before the action that opens the box.
        whenModalAppears([this, &seen, main, key](QWidget* box) {
            seen.opened = true;
            seen.title = box->windowTitle();
            // A label with a picture gives its size, in device-independent pixels so that screen
            // scaling does not change it. The others add their text in child order, and contents()
            // relies on the version coming first.
            for (QLabel* label : box->findChildren<QLabel*>()) {
                if (label->pixmap().isNull()) {
                    seen.texts << label->text();
                } else {
                    seen.picture = label->pixmap().deviceIndependentSize().toSize();
                }
            }
            seen.ownerEnabled = dialog_->IsWindowEnabled();
            const QPoint off = box->frameGeometry().center() - main->frameGeometry().center();
            // The allowance is for the horizontal and vertical offsets added together: 2 and 2
            // still pass, 3 and 2 do not.
            seen.centred = off.manhattanLength() <= 4;
            // The box takes the focus once it is active, which a loaded machine may delay.
            (void)QTest::qWaitFor([box] {
                QWidget* focus = QApplication::focusWidget();
                return focus != nullptr && box->isAncestorOf(focus);
            });
            if (auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget())) {
                seen.focus = button->text();
            }
            // Input for the main window is blocked while the box is up.
            QWidget* exit = widgetFor(*dialog_, IDOK);
            // Sent to the window rather than to the button widget, so that it takes the path of
            // real input, where Qt holds back events for a blocked window. The button's centre is
            // therefore mapped into main window coordinates.
            QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {},
                              exit->mapTo(main, exit->rect().center()));
            seen.clickOnOwnerIgnored = main->isVisible() && box->isVisible();
            // Comes last, because the key closes the box and everything above has to be read while
            // it is up.
            QTest::keyClick(QApplication::focusWidget(), key);
        });
    }
};

// Supplies main() with a QApplication and runs the private slots. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(AboutBoxTest)
#include "about_box_test.moc"
