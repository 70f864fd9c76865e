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
    void fromDouble_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("units");
        QTest::newRow("cents exact, not 70499") << 7.05 << qint64(70500);
        QTest::newRow("negative cents") << -7.05 << qint64(-70500);
        QTest::newRow("tie rounds to even, down") << 1.00005 << qint64(10000);
        QTest::newRow("tie rounds to even, up") << 1.00015 << qint64(10002);
        QTest::newRow("float noise dropped") << 7008.00000000006 << qint64(70080000);
        QTest::newRow("a trillion") << 1e12 << qint64(10000000000000000);
    }
    void fromDouble()
    {
        QFETCH(double, value);
        QFETCH(qint64, units);
        QVERIFY(Currency::fits(value));
        QCOMPARE(Currency::fromDouble(value).units(), units);
    }

    // Every amount of whole cents, as a log or a database gives it, is its cents exactly, on
    // either side of zero and past the cents of a double's own rounding.
    void everyCentIsExact()
    {
        for (qint64 cents = -500000; cents <= 500000; ++cents) {
            const double amount = static_cast<double>(cents) / 100.0;
            if (Currency::fromDouble(amount).units() != cents * 100)
                QFAIL(qPrintable(QStringLiteral("%1 gave %2").arg(amount).arg(Currency::fromDouble(amount).units())));
        }
        QCOMPARE(Currency::fromDouble(123456789.12).units(), qint64(1234567891200));
        QCOMPARE(Currency::fromDouble(0.1 + 0.2).units(), qint64(3000));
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
        QVERIFY(plain != 7008.0);
        QCOMPARE(money.toDouble(), 7008.0);
        QCOMPARE((Currency::fromDouble(2.95) - Currency::fromDouble(10.0)).toDouble(), -7.05);
    }

    void overflowRaises()
    {
        const Currency top = Currency::fromUnits(std::numeric_limits<qint64>::max());
        Currency sum = top;
        QCOMPARE(errorOf([&] { sum += Currency::fromUnits(1); }), 6);
        QCOMPARE(sum, top);
        Currency bottom = Currency::fromUnits(std::numeric_limits<qint64>::min());
        QCOMPARE(errorOf([&] { bottom -= Currency::fromUnits(1); }), 6);
    }
};

ORVANE_TEST_GUILESS_MAIN(TestCurrency)
#include "tst_currency.moc"
