/*
 * Tests how an amount of money is read from text and written back as text. CleanUpMoney reads the
 * amount from a daily log line that may start with a currency sign, ValMoney reads the number at
 * the start of a text and raises Overflow when it does not fit, and CStr of a Currency writes the
 * text. Every amount is compared in units, where the data rows show 10000 units to one whole, so
 * 13.95 is 139500. moneyText checks that writing and then reading an amount gives back the same
 * units.
 */
#include "common/LoggedMoney.h"

#include "tests/support/Raised.h"
#include "tests/support/TestMain.h"

#include <QTest>

#include <limits>

namespace {

// The bounds of the unit count, which the data rows match to 922337203685477.5807 and
// -922337203685477.5808.
constexpr qint64 kLargest = std::numeric_limits<qint64>::max();
constexpr qint64 kSmallest = std::numeric_limits<qint64>::min();

} // namespace

// How the console's log report and the log import read the money of a daily log line.
class TestLoggedMoney : public QObject
{
    Q_OBJECT

private slots:
    void cleanUpMoney_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("units");
        // Traced: 13.95 × 10000 = 139500.
        QTest::newRow("three-letter sign and blank") << "EUR 13.95" << qint64(139500);
        QTest::newRow("three-letter sign, whole amount") << "EUR 3" << qint64(30000);
        QTest::newRow("dollar") << "$12.50" << qint64(125000);
        QTest::newRow("a refund after the pound sign") << QStringLiteral("£-5") << qint64(-50000);
        QTest::newRow("a refund without a sign") << "-5" << qint64(-50000);
        QTest::newRow("a refund after a three-letter sign") << "EUR-0.2" << qint64(-2000);
        // A minus set apart by a blank is taken with the sign, so the amount stays positive.
        QTest::newRow("a minus apart from the digits is the sign's") << "- 5" << qint64(50000);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("lone sign") << QStringLiteral("£") << qint64(0);
        QTest::newRow("letters only") << "abc" << qint64(0);
        // The comma ends the number after 1, which gives 10000.
        QTest::newRow("grouping stops the number") << "1,234.50" << qint64(10000);
        QTest::newRow("text after the number") << "2.5 paid" << qint64(25000);
        // Ends at .58, so 9223372036854775800, which is 7 units below kLargest.
        QTest::newRow("the largest total, to the cent")
            << QStringLiteral("£922337203685477.58") << qint64(9223372036854775800);
        QTest::newRow("the largest refund, to the cent")
            << QStringLiteral("£-922337203685477.58") << qint64(-9223372036854775800);
    }
    void cleanUpMoney()
    {
        QFETCH(QString, text);
        QFETCH(qint64, units);
        QCOMPARE(common::CleanUpMoney(text).units(), units);
    }

    // The number at the start of a text, as Val finds it, kept exactly.
    void valMoney_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("units");
        QTest::addColumn<bool>("overflow");
        QTest::newRow("leading blanks") << " 120.5" << qint64(1205000) << false;
        QTest::newRow("minus") << "-5" << qint64(-50000) << false;
        QTest::newRow("plus") << "+5" << qint64(50000) << false;
        // "1 234.5" reads as 1234.5, which is 12345000 units.
        QTest::newRow("blanks inside are dropped") << "1 234.5" << qint64(12345000) << false;
        QTest::newRow("a currency sign stops it at nothing") << "$4" << qint64(0) << false;
        QTest::newRow("exponent") << "1.5E+3" << qint64(15000000) << false;
        // 25e-1 is 2.5, which is 25000 units.
        QTest::newRow("negative exponent") << "25e-1" << qint64(25000) << false;
        QTest::newRow("incomplete exponent") << "1e" << qint64(10000) << false;
        // 0.00005 is half a unit and rounds to the even 0; 0.00015 is 1.5 units and rounds to 2.
        QTest::newRow("beyond the fourth place, tie to even down") << "0.00005" << qint64(0) << false;
        QTest::newRow("beyond the fourth place, tie to even up") << "0.00015" << qint64(2) << false;
        QTest::newRow("far below a ten-thousandth") << "1E-300" << qint64(0) << false;
        QTest::newRow("the largest amount") << "922337203685477.5807" << kLargest << false;
        QTest::newRow("the smallest amount") << "-922337203685477.5808" << kSmallest << false;
        // 9000000000000000100 is above 2^53, so a double could not hold it exactly, and the digits
        // must be kept exactly while reading.
        QTest::newRow("beyond 2^53 ten-thousandths, still exact")
            << "900000000000000.01" << qint64(9000000000000000100) << false;
        // One unit above kLargest raises Overflow.
        QTest::newRow("just beyond the largest") << "922337203685477.5808" << qint64(0) << true;
        QTest::newRow("far beyond") << "1e300" << qint64(0) << true;
    }
    void valMoney()
    {
        QFETCH(QString, text);
        QFETCH(qint64, units);
        QFETCH(bool, overflow);
        qint64 read = 0;
        // errorOf returns the number raised inside the lambda, or 0 if none, and on overflow
        // `read` keeps its 0 because the assignment never runs.
        QCOMPARE(testsupport::errorOf([&] { read = common::ValMoney(text).units(); }),
            overflow ? vbrt::errnum::Overflow : 0);
        QCOMPARE(read, units);
    }

    void moneyText_data()
    {
        QTest::addColumn<qint64>("units");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0";
        // 25000 units is 2.5, written without trailing zeros.
        QTest::newRow("no trailing zeros") << qint64(25000) << "2.5";
        QTest::newRow("a refund") << qint64(-50000) << "-5";
        QTest::newRow("ten-thousandths") << qint64(-1) << "-0.0001";
        QTest::newRow("the largest amount, every digit") << kLargest << "922337203685477.5807";
        QTest::newRow("the smallest amount") << kSmallest << "-922337203685477.5808";
    }
    void moneyText()
    {
        QFETCH(qint64, units);
        QFETCH(QString, text);
        QCOMPARE(vbrt::CStr(vbrt::Currency::fromUnits(units)), text);
        // Reading the written text back must give the same units, all the way to both ends of the
        // range.
        QCOMPARE(common::ValMoney(text).units(), units);
    }
};

ORVANE_TEST_GUILESS_MAIN(TestLoggedMoney)
#include "tst_loggedmoney.moc"
