/*
 * Tests vbrt::Currency, a fixed-point amount counted in ten-thousandths in a qint64. The tests
 * cover conversion from doubles (ties go to even), text output with trailing zeros dropped, and
 * the range check fits. They also check that out-of-range values and overflowing sums raise error
 * 6, and that repeated sums stay exact where plain doubles drift. Each _data slot feeds rows to
 * the slot of the same name, which QFETCHes the columns and compares them with the expected units
 * or text.
 */
#include "platform/vbrt/Currency.h"
#include "tests/support/Raised.h"
#include "tests/support/TestMain.h"

#include <QTest>

#include <cmath>
#include <limits>

using testsupport::errorOf;
using vbrt::Currency;

class TestCurrency : public QObject
{
    Q_OBJECT

private slots:
    // The value column is a double; units is the exact count of ten-thousandths it must give, so
    // 7.05 must give 70500.
    void fromDouble_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("units");
        // The binary nearest to 7.05 lies a hair below it, and a plain truncation of its product
        // could land on the 70499 the row name warns against.
        QTest::newRow("cents exact, not 70499") << 7.05 << qint64(70500);
        QTest::newRow("negative cents") << -7.05 << qint64(-70500);
        // Both rows expect decimal ties to go to the even neighbour: 10000.5 units becomes 10000,
        // and 10001.5 becomes 10002.
        QTest::newRow("tie rounds to even, down") << 1.00005 << qint64(10000);
        QTest::newRow("tie rounds to even, up") << 1.00015 << qint64(10002);
        // Digits below the fourth place are dropped. This amount is also the total that
        // sumStaysExact expects, 70080000 units.
        QTest::newRow("float noise dropped") << 7008.00000000006 << qint64(70080000);
        QTest::newRow("a trillion") << 1e12 << qint64(10000000000000000);
        // Beyond 2^53 ten-thousandths the product in doubles is no longer the amount: 9e14 + 5
        // gave 900000000000005.0176.
        QTest::newRow("beyond 2^53 units, whole") << 900000000000005.0 << qint64(9000000000000050000);
        // 123456789012.34 gives 1234567890123400 units, with the .34 kept exactly even though the
        // count is past 2^53.
        QTest::newRow("beyond 2^53 units, a fraction") << 123456789012.34 << qint64(1234567890123400);
        // 922337203685477.5 times 10000 is 9223372036854775000, just under the qint64 maximum of
        // 9223372036854775807. The 922337203685478.0 in outOfRange is past it.
        QTest::newRow("the largest double the range holds") << 922337203685477.5 << qint64(9223372036854775000);
    }
    void fromDouble()
    {
        QFETCH(double, value);
        QFETCH(qint64, units);
        // fits must accept every value that fromDouble converts, so the check and the conversion
        // agree on the range.
        QVERIFY(Currency::fits(value));
        QCOMPARE(Currency::fromDouble(value).units(), units);
    }

    // Every amount of whole cents, as a log or a database gives it, is its cents exactly, on
    // either side of zero and past the cents of a double's own rounding.
    void everyCentIsExact()
    {
        // A million steps of one cent, from -5000.00 to 5000.00. Dividing by 100.0 gives the
        // double a log or database would hold, and each must give exactly cents * 100 units.
        for (qint64 cents = -500000; cents <= 500000; ++cents) {
            const double amount = static_cast<double>(cents) / 100.0;
            if (Currency::fromDouble(amount).units() != cents * 100)
                QFAIL(qPrintable(QStringLiteral("%1 gave %2").arg(amount).arg(Currency::fromDouble(amount).units())));
        }
        QCOMPARE(Currency::fromDouble(123456789.12).units(), qint64(1234567891200));
        // In doubles, 0.1 + 0.2 is 0.30000000000000004, yet it must give exactly 3000 units.
        QCOMPARE(Currency::fromDouble(0.1 + 0.2).units(), qint64(3000));
    }

    void plainText_data()
    {
        QTest::addColumn<qint64>("units");
        QTest::addColumn<QString>("text");
        // Text drops the point when no fraction is left, so 30000 units reads 3. For 12345000
        // units, only the zeros after the 5 go, giving 1234.5.
        QTest::newRow("whole") << qint64(30000) << "3";
        QTest::newRow("trailing zeros dropped") << qint64(12345000) << "1234.5";
        QTest::newRow("every place") << qint64(1) << "0.0001";
        QTest::newRow("a refund") << qint64(-50000) << "-5";
        // The limits print with all four decimal places. The minimum is one unit further from zero
        // than the maximum.
        QTest::newRow("the largest") << std::numeric_limits<qint64>::max() << "922337203685477.5807";
        QTest::newRow("the smallest") << std::numeric_limits<qint64>::min() << "-922337203685477.5808";
    }
    void plainText()
    {
        QFETCH(qint64, units);
        QFETCH(QString, text);
        QCOMPARE(vbrt::CStr(Currency::fromUnits(units)), text);
    }

    void outOfRange_data()
    {
        QTest::addColumn<double>("value");
        QTest::newRow("1e300") << 1e300;
        QTest::newRow("minus 1e300") << -1e300;
        QTest::newRow("just past the range") << 922337203685478.0;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
    }
    void outOfRange()
    {
        QFETCH(double, value);
        // Every value here is either not finite or has units past qint64. fits rejects it, and
        // fromDouble raises error 6, which errorOf returns from the lambda.
        QVERIFY(!Currency::fits(value));
        QCOMPARE(errorOf([&] { Currency::fromDouble(value); }), 6);
    }

    // The figures of a busy month: doubles summed one by one drift, Currency does not.
    void sumStaysExact()
    {
        double plain = 0.0;
        Currency money;
        for (int i = 0; i < 3000; ++i) {
            plain += 2.336;
            money += Currency::fromDouble(2.336);
        }
        // 3000 additions of 2.336 in doubles miss 7008 by rounding, while 3000 times 23360 units
        // is exactly 70080000.
        QVERIFY(plain != 7008.0);
        QCOMPARE(money.toDouble(), 7008.0);
        // In units this is 29500 - 100000 = -70500, which reads back as -7.05.
        QCOMPARE((Currency::fromDouble(2.95) - Currency::fromDouble(10.0)).toDouble(), -7.05);
    }

    void overflowRaises()
    {
        const Currency top = Currency::fromUnits(std::numeric_limits<qint64>::max());
        Currency sum = top;
        // Adding one unit to the maximum raises error 6, and the next check shows that sum keeps
        // its old value instead of wrapping.
        QCOMPARE(errorOf([&] { sum += Currency::fromUnits(1); }), 6);
        QCOMPARE(sum, top);
        Currency bottom = Currency::fromUnits(std::numeric_limits<qint64>::min());
        // The same rule holds below zero: subtracting one unit from the minimum raises error 6.
        QCOMPARE(errorOf([&] { bottom -= Currency::fromUnits(1); }), 6);
    }
};

// The moc include after this line is needed because TestCurrency, a Q_OBJECT class, is declared in
// this .cpp.
ORVANE_TEST_GUILESS_MAIN(TestCurrency)
#include "tst_currency.moc"
