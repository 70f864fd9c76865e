/*
 * Tests `TypedMoney::read`, which turns typed text into a fixed-point amount for one of three
 * field forms: unsigned amount, signed amount, or whole digits. It reports an outcome of taken,
 * empty, not an amount, or beyond range. The first table checks the outcome and the units for each
 * input. The second checks the refusal message built from the outcome, the field name and the
 * exact typed text.
 */
#include "platform/vbrt/TypedMoney.h"
#include "tests/support/TestMain.h"

#include <QTest>

using vbrt::MoneyForm;
using vbrt::TypedMoney;

// These declarations let the form and outcome enums be stored in `QTest` data columns and fetched
// with `QFETCH`.
Q_DECLARE_METATYPE(vbrt::MoneyForm)
Q_DECLARE_METATYPE(vbrt::TypedMoney::Outcome)

class TestTypedMoney : public QObject
{
    Q_OBJECT

private slots:
    void read_data()
    {
        using Outcome = TypedMoney::Outcome;
        QTest::addColumn<QString>("typed");
        QTest::addColumn<MoneyForm>("form");
        QTest::addColumn<Outcome>("outcome");
        // Units are ten-thousandths of the amount: "2" is 20000 and "2.50" is 25000.
        QTest::addColumn<qint64>("units");

        const MoneyForm amount = MoneyForm::Amount;
        const MoneyForm signedAmount = MoneyForm::SignedAmount;
        const MoneyForm digits = MoneyForm::Digits;
        // Every refused or empty read is expected to report 0 units.
        const qint64 none = 0;

        QTest::newRow("whole") << "2" << amount << Outcome::Taken << qint64(20000);
        QTest::newRow("cents") << "2.50" << amount << Outcome::Taken << qint64(25000);
        // Digits after a leading point are decimals: ".5" is 0.5, so 5000 units, not 50.
        QTest::newRow("leading point is half, not fifty") << ".5" << amount << Outcome::Taken << qint64(5000);
        QTest::newRow("leading point, quarter") << ".25" << amount << Outcome::Taken << qint64(2500);
        QTest::newRow("trailing point") << "5." << amount << Outcome::Taken << qint64(50000);
        QTest::newRow("leading zeros") << "007.50" << amount << Outcome::Taken << qint64(75000);
        // A comma is taken only as a thousands separator. The first group has at most three digits
        // and each later group exactly three, so "1,234.50" is 1234.50, or 12345000 units.
        QTest::newRow("groups of three") << "1,234.50" << amount << Outcome::Taken << qint64(12345000);
        QTest::newRow("several groups") << "12,345,678" << amount << Outcome::Taken << qint64(123456780000);
        QTest::newRow("blanks around") << " 5 " << amount << Outcome::Taken << qint64(50000);
        QTest::newRow("four places") << "20.005" << amount << Outcome::Taken << qint64(200050);
        // A fifth decimal rounds half to even. "1.00005" is 10000.5 units and goes to 10000;
        // "1.00015" is 10001.5 and goes to 10002; "1.000051" is above half and goes to 10001.
        QTest::newRow("fifth place, tie to even down") << "1.00005" << amount << Outcome::Taken << qint64(10000);
        QTest::newRow("fifth place, tie to even up") << "1.00015" << amount << Outcome::Taken << qint64(10002);
        QTest::newRow("fifth place above the tie") << "1.000051" << amount << Outcome::Taken << qint64(10001);
        QTest::newRow("zero") << "0" << amount << Outcome::Taken << qint64(0);
        // The largest `qint64`, 9223372036854775807 units, is 922337203685477.5807.
        QTest::newRow("the largest amount, exactly")
            << "922337203685477.5807" << amount << Outcome::Taken << std::numeric_limits<qint64>::max();
        QTest::newRow("the largest amount, grouped")
            << "922,337,203,685,477.5807" << amount << Outcome::Taken << std::numeric_limits<qint64>::max();
        // 900000000000005 × 10000 = 9000000000000050000 units, above 2^53, where a `double` no
        // longer holds every integer. The result must still be exact.
        QTest::newRow("beyond 2^53 units, still exact")
            << "900000000000005" << amount << Outcome::Taken << qint64(9000000000000050000);

        // Empty or all-blank text is its own outcome, not a malformed amount.
        QTest::newRow("nothing") << "" << amount << Outcome::Empty << none;
        QTest::newRow("blanks only") << "   " << amount << Outcome::Empty << none;

        // With one or two digits after it, a comma cannot be a thousands separator, so "2,5" and
        // "1,50" are refused rather than read as decimals.
        QTest::newRow("comma as decimal point") << "2,5" << amount << Outcome::NotAnAmount << none;
        QTest::newRow("comma, two digits") << "1,50" << amount << Outcome::NotAnAmount << none;
        QTest::newRow("group of four") << "1,2345" << amount << Outcome::NotAnAmount << none;
        QTest::newRow("first group of four") << "1234,567" << amount << Outcome::NotAnAmount << none;
        QTest::newRow("leading comma") << ",500" << amount << Outcome::NotAnAmount << none;
        QTest::newRow("comma in the decimals") << "1.234,5" << amount << Outcome::NotAnAmount << none;
        QTest::newRow("exponent") << "1e3" << amount << Outcome::NotAnAmount << none;
        QTest::newRow("exponent, huge") << "1e300" << amount << Outcome::NotAnAmount << none;
        QTest::newRow("letters") << "abc" << amount << Outcome::NotAnAmount << none;
        QTest::newRow("two points") << "1.2.3" << amount << Outcome::NotAnAmount << none;
        QTest::newRow("point alone") << "." << amount << Outcome::NotAnAmount << none;
        QTest::newRow("blank inside") << "1 000" << amount << Outcome::NotAnAmount << none;
        QTest::newRow("currency sign") << "£5" << amount << Outcome::NotAnAmount << none;
        // The plain amount form refuses any sign, even a plus.
        QTest::newRow("sign where none is taken") << "-3" << amount << Outcome::NotAnAmount << none;
        QTest::newRow("plus where none is taken") << "+3" << amount << Outcome::NotAnAmount << none;
        // One unit past the largest is beyond range. "…477.58075" is 5807.5 units past the point,
        // which rounds half to even up to 5808 and is also beyond.
        QTest::newRow("beyond the largest by one unit")
            << "922337203685477.5808" << amount << Outcome::BeyondRange << none;
        QTest::newRow("rounded up beyond the largest")
            << "922337203685477.58075" << amount << Outcome::BeyondRange << none;
        // Too many digits is reported as beyond range, not as malformed text.
        QTest::newRow("far beyond") << "99999999999999999999999999999999" << amount << Outcome::BeyondRange << none;

        QTest::newRow("refund") << "-2.5" << signedAmount << Outcome::Taken << qint64(-25000);
        QTest::newRow("refund, leading point") << "-.5" << signedAmount << Outcome::Taken << qint64(-5000);
        QTest::newRow("plus sign") << "+3" << signedAmount << Outcome::Taken << qint64(30000);
        // The signed form reaches `qint64`'s minimum, one unit further from zero than the largest
        // positive amount.
        QTest::newRow("the smallest amount")
            << "-922337203685477.5808" << signedAmount << Outcome::Taken << std::numeric_limits<qint64>::min();
        QTest::newRow("below the smallest") << "-922337203685477.5809" << signedAmount << Outcome::BeyondRange << none;
        QTest::newRow("sign alone") << "-" << signedAmount << Outcome::NotAnAmount << none;
        QTest::newRow("two signs") << "--3" << signedAmount << Outcome::NotAnAmount << none;
        QTest::newRow("sign after the digits") << "3-" << signedAmount << Outcome::NotAnAmount << none;

        // The digits form takes a whole number only, still scaled to units: "250" is 2500000.
        QTest::newRow("digits") << "250" << digits << Outcome::Taken << qint64(2500000);
        QTest::newRow("digits, leading zero") << "05" << digits << Outcome::Taken << qint64(50000);
        QTest::newRow("digits refuse a decimal point") << "2.5" << digits << Outcome::NotAnAmount << none;
        QTest::newRow("digits refuse a comma") << "2,50" << digits << Outcome::NotAnAmount << none;
        QTest::newRow("digits refuse grouping") << "1,000" << digits << Outcome::NotAnAmount << none;
        QTest::newRow("digits refuse a sign") << "-1" << digits << Outcome::NotAnAmount << none;
        QTest::newRow("digits refuse an exponent") << "1e3" << digits << Outcome::NotAnAmount << none;
    }
    void read()
    {
        QFETCH(QString, typed);
        QFETCH(MoneyForm, form);
        QFETCH(TypedMoney::Outcome, outcome);
        QFETCH(qint64, units);
        const TypedMoney money = TypedMoney::read(typed, form);
        QCOMPARE(money.outcome(), outcome);
        QCOMPARE(money.amount().units(), units);
        // A refusal text is produced exactly when the read was not taken.
        QCOMPARE(money.refusal(QStringLiteral("Amount")).isEmpty(), outcome == TypedMoney::Outcome::Taken);
    }

    // A refusal names the field and quotes exactly what was typed, blanks included, never a
    // text the box made of it.
    void refusalQuotesTheTypedText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<MoneyForm>("form");
        QTest::addColumn<QString>("message");
        // Each form explains itself differently. The amount form's examples carry no sign, the
        // signed form's include -2.50, and the digits form asks for a whole number. The typed text
        // is quoted unchanged, including the leading blank in " 2.5".
        QTest::newRow("not an amount") << "1 234" << MoneyForm::Amount
                                       << "Amount: \"1 234\" is not an amount. Type digits with \".\" before the "
                                          "decimals, as in 1,234.50 or .5, without a sign.";
        QTest::newRow("signed field") << "2,5" << MoneyForm::SignedAmount
                                      << "Amount: \"2,5\" is not an amount. Type digits with \".\" before the "
                                         "decimals, as in 1,234.50, .5 or -2.50.";
        QTest::newRow("digits") << " 2.5" << MoneyForm::Digits
                                << "Amount: \" 2.5\" is not a whole number. Type digits only.";
        // "1000000000000000" is 10^15, above 922337203685477.5807, so the message gives the
        // largest amount with grouping. "Either way" covers the signed form's negative limit.
        QTest::newRow("beyond the range") << "1000000000000000" << MoneyForm::Amount
                                          << "Amount: \"1000000000000000\" is beyond the largest amount, "
                                             "922,337,203,685,477.5807 either way.";
        QTest::newRow("empty") << "" << MoneyForm::Amount << "Amount: an amount is needed.";
    }
    void refusalQuotesTheTypedText()
    {
        QFETCH(QString, typed);
        QFETCH(MoneyForm, form);
        QFETCH(QString, message);
        QCOMPARE(TypedMoney::read(typed, form).refusal(QStringLiteral("Amount")), message);
    }
};

ORVANE_TEST_GUILESS_MAIN(TestTypedMoney)
#include "tst_typedmoney.moc"
