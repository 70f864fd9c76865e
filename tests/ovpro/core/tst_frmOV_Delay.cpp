/*
 * Checks the PC status legend form: IconLegend given eleven pictures fills nine caption rows, each
 * showing one chosen picture, sizes the form to fixed twips and returns true. Given ten pictures
 * it returns false after one critical message box. Pictures are matched by sampling the colour at
 * their centre.
 */
#include "ovpro/core/widgets/frmOV_Delay.h"

#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMain.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTest>

using namespace ovpro;

namespace {

// Pictures that tell themselves apart by colour: picture n is painted with hue n.
QList<QIcon> imageList(int count)
{
    QList<QIcon> icons;
    // Hue n * 30 mod 360 gives 30, 60, up to 330 for pictures 1 to 11, all distinct and fully
    // saturated, so any mix-up of pictures shows as a colour mismatch.
    for (int n = 1; n <= count; ++n) {
        QPixmap pixmap(16, 16);
        pixmap.fill(QColor::fromHsv(n * 30 % 360, 255, 255));
        icons << QIcon(pixmap);
    }
    return icons;
}

QRgb centre(const QPixmap &pixmap)
{
    // Samples the middle of a 16 x 16 picture; a flat fill makes one pixel enough.
    return pixmap.toImage().pixel(8, 8);
}

} // namespace

class TestLegend : public QObject
{
    Q_OBJECT

private slots:
    // Each row names a legend row, the 1-based number of the picture it must show, and its
    // caption.
    void rowsAndCaption_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("image");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << 1 << "PC is free to use. No Wardening";
        QTest::newRow("1") << 1 << 9 << "PC is free to use. Protected by Warden";
        QTest::newRow("2") << 2 << 3 << "PC is in use. Pay As You Go mode";
        QTest::newRow("3") << 3 << 4 << "PC is in use. Pre-paid mode";
        QTest::newRow("4") << 4 << 7 << "PC is unlocked by Admin password.";
        QTest::newRow("5") << 5 << 10 << "Ready to pay for Pay As Yo Go mode. PC is locked.";
        QTest::newRow("6") << 6 << 11 << "Ready to pay for Pre-Paid mode. PC is locked.";
        QTest::newRow("7") << 7 << 2 << "PC is shutdown or restarting.";
        QTest::newRow("8") << 8 << 6 << "Warden is not running.";
    }

    void rowsAndCaption()
    {
        QFETCH(int, row);
        QFETCH(int, image);
        QFETCH(QString, text);
        testsupport::TestEnvironment env;
        const QList<QIcon> icons = imageList(11);
        frmOV_Delay legend;

        QVERIFY(legend.IconLegend(icons));

        QCOMPARE(legend.windowTitle(), QStringLiteral("PC status legend"));
        QVERIFY(legend.fraLegend->isVisibleTo(&legend));
        auto *label = legend.findChild<QLabel *>(QStringLiteral("lblIconDesc%1").arg(row));
        QVERIFY(label);
        QCOMPARE(label->text(), text);
        auto *picture = legend.findChild<QLabel *>(QStringLiteral("imgIcon%1").arg(row));
        // The picture number is 1-based, hence image - 1; row 1 expects picture 9, that is
        // icons.at(8).
        QCOMPARE(centre(picture->pixmap()), centre(icons.at(image - 1).pixmap(16, 16)));
    }

    void sizeAndScreenshot()
    {
        testsupport::TestEnvironment env;
        frmOV_Delay legend;
        QVERIFY(legend.IconLegend(imageList(11)));
        // 3660 x 5010 twips at the screen's 15 twips to the pixel.
        const double perPixel = 1440.0 / legend.logicalDpiX();
        // Rounding to the nearest 15-twip step absorbs a pixel's rounding at other resolutions.
        QCOMPARE(qRound(legend.width() * perPixel / 15.0) * 15, 3660);
        QCOMPARE(qRound(legend.height() * perPixel / 15.0) * 15, 5010);
        legend.show();
        QVERIFY(QTest::qWaitForWindowExposed(&legend));
        legend.grab().save(QStringLiteral("/tmp/orvane_legend.png"));
    }

    void tooFewPicturesIsReportedAndNotShown()
    {
        testsupport::TestEnvironment env;
        // The OK answer is queued for the error box that IconLegend shows.
        env.messageBox.expect(platform::vb::ResultOK);
        frmOV_Delay legend;

        // Ten pictures are one short of the eleven the legend needs.
        QVERIFY(!legend.IconLegend(imageList(10)));

        QCOMPARE(env.messageBox.calls.size(), 1);
        QVERIFY(env.messageBox.last().text.contains(QStringLiteral("frmLegend:IconLegend")));
        QCOMPARE(env.messageBox.last().icon(), platform::vb::Critical);
    }
};

ORVANE_TEST_MAIN(TestLegend)
#include "tst_frmOV_Delay.moc"
