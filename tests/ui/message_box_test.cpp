// Message boxes: what they show, and whether the main window stays usable while one is up.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "dialog_fixture.h"
#include "message_host.h"
#include "quillarbor_app.h"
#include "toolkit/message_box.h"

using namespace ui_test;

namespace {

// Passed to whenAppears() as the thing to look for. Widgets that exist but are hidden do not
// count, so a null result means no box is on screen at the moment.
QWidget* visibleMessageBox() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMessageBox*>(w) != nullptr && w->isVisible()) {
            return w;
        }
    }
    return nullptr;
}

// Filled in while the box is up and compared once runModal() has returned. The defaults lean
// towards failure: if no box ever appears, owned stays true and the text stays empty.
struct Shown {
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    bool owned = true;
    bool mainUsable = false;
};

}  // namespace

// Qt Test runs init() and cleanup() around each data row, so every row has its own openDialog().
// That matters because shows() takes any entry in dialog_->clicks as proof that its own click
// arrived.
class MessageBoxTest : public QObject, DialogTestBase<RecordingDlg> {
    Q_OBJECT

  private slots:
    void init() { openDialog(); }
    void cleanup() { closeDialog(); }

    void shows_data() {
        QTest::addColumn<bool>("throughHost");
        QTest::addColumn<unsigned>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QMessageBox::Icon>("icon");
        QTest::addColumn<bool>("mainUsable");
        QTest::newRow("information, main window usable")
            << false << MB_ICONINFORMATION << "Line one\nline two" << QMessageBox::Information
            << true;
        QTest::newRow("error, main window usable")
            << false << MB_ICONERROR << "Help program 'hh.exe' cannot be run:\nNo such file."
            << QMessageBox::Critical << true;
        QTest::newRow("task-modal warning blocks the main window")
            << false << (MB_ICONWARNING | MB_TASKMODAL) << "Too many * (8 max)."
            << QMessageBox::Warning << false;
        QTest::newRow("markup is shown as typed")
            << false << MB_ICONINFORMATION << "<b>not bold</b> & more" << QMessageBox::Information
            << true;
        QTest::newRow("the term database's warning, task-modal")
            << true << (MB_ICONWARNING | MB_TASKMODAL) << "Too many * (8 max)."
            << QMessageBox::Warning << false;
        QTest::newRow("the term database's internal error, not task-modal")
            << true << MB_ICONERROR << "Internal error in addSynonyms: invalid argument."
            << QMessageBox::Critical << true;
    }
    void shows() {
        QFETCH(bool, throughHost);
        QFETCH(unsigned, type);
        QFETCH(QString, text);
        QFETCH(QMessageBox::Icon, icon);
        QFETCH(bool, mainUsable);
        Shown shown;
        runModal(*dialog_, [&] {
            QWidget* main = windowOf(*dialog_);
            // Has to be set up before the box opens, because the code further down does not go on
            // until the box is dismissed, and only this callback dismisses it.
            whenAppears(visibleMessageBox, [&](QWidget* widget) {
                // The cast holds because visibleMessageBox() returns only widgets that passed a
                // qobject_cast to QMessageBox.
                auto* box = static_cast<QMessageBox*>(widget);
                shown.text = box->text();
                shown.title = box->windowTitle();
                shown.icon = box->icon();
                for (QAbstractButton* button : box->buttons()) {
                    shown.buttons << button->text();
                }
                shown.owned = box->parentWidget() != nullptr;
                // Is the main window usable? Press its Help button.
                QWidget* help = widgetFor(*dialog_, IDC_HELP_BUTTON);
                // The click goes to the native window, not to the button widget. Qt drops input
                // for a window blocked by a modal one at window level; an event sent straight to
                // the widget would skip that check and arrive even under a task-modal box.
                QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {},
                                  help->mapTo(main, help->rect().center()));
                shown.mainUsable = !dialog_->clicks.empty();
                QTest::keyClick(box, Qt::Key_Return);
            });
            // Kept in a named variable because both branches pass on a bare pointer into it.
            const QByteArray bytes = text.toLatin1();
            if (throughHost) {
                MessageBoxHost host;
                termdb::setMessageHost(&host);
                // The mask keeps just the icon bits. With the Win32 values, MB_ICONWARNING |
                // MB_TASKMODAL is 0x2030, which masks to 0x30 and so is not MB_ICONERROR (0x10).
                const auto iconKind = (type & 0xF0) == MB_ICONERROR ? termdb::MessageIcon::Error
                                                                    : termdb::MessageIcon::Warning;
                termdb::showMessage(
                    {bytes.constData(), "Quillarbor", iconKind, (type & MB_TASKMODAL) != 0});
                // The host is a local object, so it is unregistered before it goes out of scope.
                termdb::setMessageHost(nullptr);
            } else {
                QCOMPARE(MessageBox(bytes.constData(), "Quillarbor", type), IDOK);
            }
        });
        QCOMPARE(shown.text, text);
        QCOMPARE(shown.title, QString("Quillarbor"));
        QCOMPARE(shown.icon, icon);
        QCOMPARE(shown.buttons, QStringList{"OK"});
        QVERIFY2(!shown.owned, "the box has no owner window");
        QCOMPARE(shown.mainUsable, mainUsable);
    }

  private:
};

QTEST_MAIN(MessageBoxTest)
#include "message_box_test.moc"
