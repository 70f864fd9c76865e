/*
 * Checks the pure rule functions behind the one-window console: the guard, takings and PCs-in-use
 * panel texts, adding a payment to the takings string, when a transfer is enabled, the
 * resource-failure question, putting a saved window frame back on a screen, and the station
 * picture keys. Each data-driven check has a _data slot that declares columns and rows, and a
 * matching slot that fetches one row with QFETCH and compares a single call against it. The slots
 * share no state, so they can run in any order.
 */
#include "ovpro/window/OneWinRules.h"
#include "tests/support/TestMain.h"

#include <QRect>
#include <QTest>

#include <limits>

using namespace ovpro::onewin;

class TestOneWinRules : public QObject
{
    Q_OBJECT

private slots:
    void statusTexts_data()
    {
        QTest::addColumn<bool>("useWarden");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("canConnect");
        QTest::addColumn<QString>("expected");
        // The guard flag wins over everything: with it off, the panel reads Disabled even though
        // text and reachability are given. With it on, given text wins over reachability. Only
        // with empty text does reachability choose between the station address passed in
        // statusTexts and the not-used message.
        QTest::newRow("guard off, text ignored") << false << "pinging" << true << "Warden Status: Disabled";
        QTest::newRow("text given") << true << "pinging" << false << "Warden: pinging";
        QTest::newRow("selected station reachable") << true << "" << true << "Warden at: 10.0.0.7";
        QTest::newRow("selected station unconfigured") << true << "" << false << "Screen Warden not used.";
    }
    void statusTexts()
    {
        QFETCH(bool, useWarden);
        QFETCH(QString, text);
        QFETCH(bool, canConnect);
        QFETCH(QString, expected);
        QCOMPARE(WardenPanelText(useWarden, text, canConnect, QStringLiteral("10.0.0.7")), expected);
    }

    void takingsAndCountTexts_data()
    {
        QTest::addColumn<QString>("sign");
        QTest::addColumn<qint64>("units");
        QTest::addColumn<QString>("expected");
        // The units are ten-thousandths of the whole amount: 120000 gives 12 and 12345000 gives
        // 1234.5. Trailing zeros are dropped and there is no digit grouping. The largest qint64
        // keeps all four decimal places, so the conversion loses no digits at the top of the
        // range.
        QTest::newRow("whole pounds") << "£" << qint64(120000) << "Total:£12";
        QTest::newRow("no grouping, no fixed decimals") << "$" << qint64(12345000) << "Total:$1234.5";
        QTest::newRow("nothing taken") << "€" << qint64(0) << "Total:€0";
        QTest::newRow("the largest amount, every digit")
            << "£" << std::numeric_limits<qint64>::max() << "Total:£922337203685477.5807";
    }
    void takingsAndCountTexts()
    {
        QFETCH(QString, sign);
        QFETCH(qint64, units);
        QFETCH(QString, expected);
        QCOMPARE(TotalPanelText(sign, vbrt::Currency::fromUnits(units)), expected);
        // The PCs-in-use text does not depend on the row, so every row checks the same fixed case:
        // the count string is appended after the prefix.
        QCOMPARE(PCsInUsePanelText(QStringLiteral("3")), QStringLiteral("PC in Use: 3"));
    }

    // The takings text is read the way Val reads it and written back as a plain number.
    void addingToTheTakings_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("expected");
        // An empty total counts as zero. "0.1" plus 0.2 must come back as "0.3" and not a binary
        // floating-point tail. Text after the leading number is ignored, so "7.5 pounds" plus 0.5
        // gives "8". A refund that cancels the total prints as "0".
        QTest::newRow("10 + 2.5") << "10" << 2.5 << "12.5";
        QTest::newRow("nothing yet") << "" << 3.0 << "3";
        QTest::newRow("cents that add up") << "0.1" << 0.2 << "0.3";
        QTest::newRow("leading number only") << "7.5 pounds" << 0.5 << "8";
        QTest::newRow("a refund") << "4" << -4.0 << "0";
    }
    void addingToTheTakings()
    {
        QFETCH(QString, total);
        QFETCH(double, amount);
        QFETCH(QString, expected);
        QCOMPARE(AddToTotal(total, amount), expected);
    }

    void transferRules_data()
    {
        QTest::addColumn<bool>("prePaid");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("inUse");
        QTest::addColumn<bool>("enabled");
        // Post-paid transfer is enabled only while the station is in use and the first box is
        // empty: a filled end time ("10:30") or a free station disables it. Pre-paid transfer
        // needs the station in use and time in either box: "0" with "45" enables it, while "0"
        // with "00", two empty boxes, or a free station do not.
        QTest::newRow("post-paid running") << false << ""
                                           << "" << true << true;
        QTest::newRow("post-paid ended") << false << "10:30"
                                         << "" << true << false;
        QTest::newRow("post-paid free") << false << ""
                                        << "" << false << false;
        QTest::newRow("pre-paid with time") << true << "0"
                                            << "45" << true << true;
        QTest::newRow("pre-paid, 0 and 00") << true << "0"
                                            << "00" << true << false;
        QTest::newRow("pre-paid, empty boxes") << true << ""
                                               << "" << true << false;
        QTest::newRow("pre-paid free") << true << "1"
                                       << "00" << false << false;
    }
    void transferRules()
    {
        QFETCH(bool, prePaid);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, inUse);
        QFETCH(bool, enabled);
        // The prePaid flag chooses which rule is checked. The post-paid rule looks only at the
        // first box and the in-use flag.
        QCOMPARE(
            prePaid ? PrePaidTransferEnabled(first, second, inUse) : PostPaidTransferEnabled(first, inUse), enabled);
    }

    void resourceQuestion()
    {
        // The error text comes first, and the three lines are joined with CRLF. The two numbers
        // are each shown one off: 12 appears as '13' and 7 is offered as '6'.
        QCOMPARE(ControlsFailedQuestion(QStringLiteral("Out of memory"), 12, 7),
            QStringLiteral("Out of memory\r\nCould not load '13' PC Screens.\r\nWould you like to use '6' instead?"));
    }

    // Two screens side by side, the second to the right of the first.
    void windowBackOnAScreen_data()
    {
        QTest::addColumn<QRect>("saved");
        QTest::addColumn<QRect>("placed");
        // The first screen is 1280x900 at the origin and the second is 1920x1080 to its right. A
        // frame whose title bar is still on some screen is kept as saved, even half off to the
        // left. A top above every screen is raised to 0 and x is kept. A frame on no screen is
        // clamped into the first screen: x into 0..580 (1280-700) and y into 0..400 (900-500). So
        // -9000,-6000 becomes 0,0 and 3500,900 becomes 580,400.
        QTest::newRow("on the first screen: stays") << QRect(100, 50, 700, 500) << QRect(100, 50, 700, 500);
        QTest::newRow("on the second screen: stays") << QRect(1400, 80, 700, 500) << QRect(1400, 80, 700, 500);
        QTest::newRow("half off to the left, title bar still on: stays")
            << QRect(-400, 50, 700, 500) << QRect(-400, 50, 700, 500);
        QTest::newRow("title bar above every screen") << QRect(100, -300, 700, 500) << QRect(100, 0, 700, 500);
        QTest::newRow("far off: onto the first screen") << QRect(-9000, -6000, 700, 500) << QRect(0, 0, 700, 500);
        QTest::newRow("a screen taken away: onto the first screen, inside it")
            << QRect(3500, 900, 700, 500) << QRect(580, 400, 700, 500);
    }
    void windowBackOnAScreen()
    {
        QFETCH(QRect, saved);
        QFETCH(QRect, placed);
        const QList<QRect> screens = { QRect(0, 0, 1280, 900), QRect(1280, 0, 1920, 1080) };
        QCOMPARE(OnScreenFrame(saved, screens), placed);
    }

    void everyPictureHasItsOwnKey()
    {
        QStringList keys;
        // Picture numbers run from 1 to StationPictureCount inclusive, and the key of each is
        // collected.
        for (int16_t n = 1; n <= StationPictureCount; ++n)
            keys << StationPictureKey(n);
        // If the list is larger than the set built from it, at least two pictures share a key.
        QCOMPARE(keys.size(), QSet<QString>(keys.cbegin(), keys.cend()).size());
        QVERIFY(!keys.contains(QString()));
        // picUnchanged maps to the empty key, which the check above shows no real picture uses.
        QCOMPARE(StationPictureKey(picUnchanged), QString());
    }
};

// The test main is the GUI-less variant. The moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
ORVANE_TEST_GUILESS_MAIN(TestOneWinRules)
#include "tst_OneWinRules.moc"
