// The main window's icon: where it goes when the minimised window paints itself, the drag
// icon, and the window icon.
#include <QImage>
#include <QTest>
#include <memory>

#include "dialog_fixture.h"
#include "minimised_icon.h"
#include "quillarbor_dlg.h"
#include "resource_ids.h"
#include "toolkit/qt/icon_image.h"

using namespace ui_test;

// paint() takes the place to look at from centredIconOrigin(), so its result means something only
// while the iconOrigin() rows pass.
class MinimisedPaintTest : public QObject {
    Q_OBJECT

  private slots:
    void iconOrigin_data() {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QPoint>("origin");
        // Icon 32 x 32 throughout.
        QTest::newRow("even client area") << QSize(100, 50) << QPoint(34, 9);
        // The rows follow (client - icon + 1) / 2 in integer division: (101 - 32 + 1) / 2 is 35,
        // and (51 - 32 + 1) / 2 is 10.
        QTest::newRow("odd client area rounds half up") << QSize(101, 51) << QPoint(35, 10);
        QTest::newRow("client as large as the icon") << QSize(32, 32) << QPoint(0, 0);
        QTest::newRow("client one smaller than the icon") << QSize(31, 31) << QPoint(0, 0);
        // Here (30 - 32 + 1) / 2 is -1 / 2, which C++ truncates to 0. Rounding down would give -1
        // here and -11 instead of -10 in the wide and flat row.
        QTest::newRow("client two smaller: truncates toward zero") << QSize(30, 30) << QPoint(0, 0);
        QTest::newRow("empty client: -31 / 2 is -15, not -16") << QSize(0, 0) << QPoint(-15, -15);
        QTest::newRow("wide and flat") << QSize(160, 10) << QPoint(64, -10);
    }
    void iconOrigin() {
        QFETCH(QSize, client);
        QFETCH(QPoint, origin);
        const IconOrigin got = centredIconOrigin(client.width(), client.height(), 32, 32);
        QCOMPARE(QPoint(got.x, got.y), origin);
    }

    void paint_data() {
        QTest::addColumn<bool>("minimised");
        QTest::newRow("minimised: the icon is drawn centred") << true;
        QTest::newRow("shown normally: no icon is drawn") << false;
    }
    void paint() {
        QFETCH(bool, minimised);
        // Locals are destroyed in reverse order, so the dialog goes first, then the application,
        // then the data folder.
        TermDataFolder folder(sampleRecords());
        TestApp app;
        auto owned = std::make_unique<CQuillarborDlg>();
        CQuillarborDlg& dialog = *owned;
        runModal(dialog, [&] {
            QWidget* window = windowOf(dialog);
            if (minimised) {
                window->showMinimized();
                QVERIFY(dialog.IsIconic());
            }
            // Only the window's own painting, without its controls.
            QImage image(window->size(), QImage::Format_ARGB32);
            // A new QImage has undefined contents, so without the fill any pixel the window leaves
            // unpainted would be random.
            image.fill(Qt::black);
            window->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);

            const IconOrigin at = centredIconOrigin(window->width(), window->height(), 32, 32);
            // Converted to the same format as the rendered image, so that pixel values can be
            // compared directly.
            QImage icon = iconPixmap(app.app.LoadIcon(IDR_MAINFRAME), 32)
                              .toImage()
                              .convertToFormat(QImage::Format_ARGB32);
            QImage drawn = image.copy(at.x, at.y, 32, 32);
            // Where the icon is opaque, the window shows exactly its pixels.
            int same = 0;
            int opaque = 0;
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 32; ++x) {
                    // Partly transparent pixels are blended with whatever lies behind them and
                    // would not match the icon's own values.
                    if (qAlpha(icon.pixel(x, y)) == 255) {
                        ++opaque;
                        same += drawn.pixel(x, y) == icon.pixel(x, y) ? 1 : 0;
                    }
                }
            }
            // Guards against an empty icon, for which the comparison of same with opaque would
            // pass as 0 == 0.
            QVERIFY(opaque > 100);
            if (minimised) {
                QCOMPARE(same, opaque);
            } else {
                // Some background pixels may happen to have the icon's colour, so a few matches
                // are allowed. With 400 opaque pixels, 199 matches pass and 200 fail.
                QVERIFY2(same < opaque / 2, qPrintable(QString("%1 of %2").arg(same).arg(opaque)));
            }
            if (minimised) {
                window->showNormal();
            }
        });
    }

    void dragAndWindowIcon() {
        TermDataFolder folder(sampleRecords());
        TestApp app;
        auto owned = std::make_unique<CQuillarborDlg>();
        CQuillarborDlg& dialog = *owned;
        runModal(dialog, [&] {
            const HICON appIcon = app.app.LoadIcon(IDR_MAINFRAME);
            // Without this, two null handles would compare equal in the next check.
            QVERIFY(appIcon != nullptr);
            QCOMPARE(reinterpret_cast<HICON>(dialog.SendMessage(WM_QUERYDRAGICON)), appIcon);
            const QIcon windowIcon = windowOf(dialog)->windowIcon();
            // The window icon must offer both sizes itself; a single image scaled on demand would
            // list only its own size.
            QVERIFY(windowIcon.availableSizes().contains(QSize(32, 32)));
            QVERIFY(windowIcon.availableSizes().contains(QSize(16, 16)));
        });
    }
};

QTEST_MAIN(MinimisedPaintTest)
#include "minimised_paint_test.moc"
