// The lists of the main dialog as list boxes, on the real Qt widgets: keys with Alt move
// nothing, and the focus cue is a frame around the caret's entry, never a fill.
#include <QApplication>
#include <QImage>
#include <QListView>
#include <QTest>

#include "dialog_fixture.h"
#include "quillarbor_dlg.h"
#include "resource_ids.h"
#include "toolkit/controls.h"

using namespace ui_test;

namespace {

// Whether a and b differ anywhere along the line from one point to the other.
bool differAlong(const QImage& a, const QImage& b, QPoint from, QPoint to) {
    const QPoint step((to.x() > from.x()) - (to.x() < from.x()),
                      (to.y() > from.y()) - (to.y() < from.y()));
    for (QPoint p = from;; p += step) {
        if (a.pixel(p) != b.pixel(p)) {
            return true;
        }
        if (p == to) {
            return false;
        }
    }
}

}  // namespace

class ListBoxTest : public QObject, DialogTestBase<RecordingDlg> {
    Q_OBJECT

  private slots:
    void init() { openDialog(); }
    void cleanup() { closeDialog(); }

    // Alt+Down is the combo box's key for its drop-down; in a list, Alt with a navigation key
    // selects nothing, moves no caret and notifies nothing.
    void altKeysMoveNothing_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("selected");  // before and after; -1: nothing selected
        QTest::newRow("Alt+Down") << int(Qt::Key_Down) << 2;
        QTest::newRow("Alt+Up") << int(Qt::Key_Up) << 2;
        QTest::newRow("Alt+PageDown") << int(Qt::Key_PageDown) << 2;
        QTest::newRow("Alt+Home") << int(Qt::Key_Home) << 2;
        QTest::newRow("Alt+End") << int(Qt::Key_End) << 2;
        QTest::newRow("Alt+Down with nothing selected") << int(Qt::Key_Down) << -1;
    }
    void altKeysMoveNothing() {
        QFETCH(int, key);
        QFETCH(int, selected);
        int selectedAfter = -99;
        int caretBefore = -99;
        int caretAfter = -99;
        runModal(*dialog_, [&] {
            auto* roots = dialog_->GetDlgItemAs<CListBox>(IDC_ROOT_LIST);
            auto* list = widgetFor<QListView>(*dialog_, IDC_ROOT_LIST);
            roots->SetCurSel(selected);
            list->setFocus();
            caretBefore = list->currentIndex().row();
            QTest::keyClick(list, static_cast<Qt::Key>(key), Qt::AltModifier);
            selectedAfter = roots->GetCurSel();
            caretAfter = list->currentIndex().row();
        });
        QCOMPARE(selectedAfter, selected);
        QCOMPARE(caretAfter, caretBefore);
        QCOMPARE(dialog_->listEvents, QStringList{});
    }

    // With the focus the caret's entry gets a dotted frame and nothing else: inside the frame,
    // and everywhere outside it, the list looks as it does without the focus.
    void caretFrame_data() {
        QTest::addColumn<int>("caret");  // -1: an empty list, framed on its first line
        QTest::addColumn<bool>("selected");
        QTest::newRow("the caret on an unselected entry") << 1 << false;
        QTest::newRow("the caret on the selected entry") << 1 << true;
        QTest::newRow("an empty list") << -1 << false;
    }
    void caretFrame() {
        QFETCH(int, caret);
        QFETCH(bool, selected);
        QImage withFocus;
        QImage without;
        QRect frame;
        QColor base;
        runModal(*dialog_, [&] {
            auto* box = dialog_->GetDlgItemAs<CListBox>(IDC_SYNONYM_LIST);
            auto* list = widgetFor<QListView>(*dialog_, IDC_SYNONYM_LIST);
            box->ResetContent();
            if (caret >= 0) {
                for (const char* entry : {"one", "two", "three"}) {
                    box->AddString(entry);
                }
            }
            list->setFocus();
            if (caret >= 0) {
                list->selectionModel()->setCurrentIndex(
                    list->model()->index(caret, 0),
                    selected ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Clear);
                frame = entryRect(list, caret);
            } else {
                frame = QRect(0, 0, list->viewport()->width(), list->fontMetrics().height() + 2);
            }
            base = list->palette().color(QPalette::Base);
            withFocus = list->viewport()->grab().toImage();
            widgetFor(*dialog_, IDC_WORD)->setFocus();
            without = list->viewport()->grab().toImage();
        });
        QVERIFY(!withFocus.isNull());
        QCOMPARE(withFocus.size(), without.size());
        QVERIFY2(differAlong(withFocus, without, frame.topLeft(), frame.topRight()), "top edge");
        QVERIFY2(differAlong(withFocus, without, frame.bottomLeft(), frame.bottomRight()),
                 "bottom edge");
        QVERIFY2(differAlong(withFocus, without, frame.topLeft(), frame.bottomLeft()), "left edge");
        QVERIFY2(differAlong(withFocus, without, frame.topRight(), frame.bottomRight()),
                 "right edge");
        const QRect inside = frame.adjusted(1, 1, -1, -1);
        for (int y = 0; y < withFocus.height(); ++y) {
            for (int x = 0; x < withFocus.width(); ++x) {
                const QPoint p(x, y);
                if (frame.contains(p) && !inside.contains(p)) {
                    continue;  // the frame itself
                }
                QVERIFY2(withFocus.pixel(p) == without.pixel(p),
                         qPrintable(QString("the focus changed the pixel at %1,%2 of the frame "
                                            "at %3,%4 %5x%6")
                                        .arg(x)
                                        .arg(y)
                                        .arg(frame.x())
                                        .arg(frame.y())
                                        .arg(frame.width())
                                        .arg(frame.height())));
            }
        }
        if (!selected) {
            // Past the entry's text the framed line shows the list's background.
            const QPoint past(inside.right() - 2, inside.center().y());
            QCOMPARE(QColor(withFocus.pixel(past)), base);
        }
    }
};

QTEST_MAIN(ListBoxTest)
#include "list_box_test.moc"
