/*
 * Tests the conversion helpers in vbrt: Val, IsNumeric, CDbl, CBool, CStr, CInt, CLng, checked
 * narrowing, toWhole and fitsWhole, Round, field, CDate and IsDate, DateDiff and DateAdd. Most
 * slots are table-driven, with a _data function adding rows of input and the expected result or
 * error number. Errors are caught as VB error numbers by errorOf, where 0 means none. Two random
 * loops check that CStr text reads back to the same text, and that the readers give only VB errors
 * on arbitrary text and agree with IsNumeric and IsDate. A German default locale is set for the
 * whole class.
 */
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/VbError.h"
#include "tests/support/Raised.h"
#include "tests/support/TestMain.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <functional>
#include <limits>

using testsupport::errorOf;

namespace {

// Doubles compared bit for bit: 0.30000000000000004 is not 0.3 here.
QString exact(double value)
{
    // With 17 significant digits, every distinct double prints distinctly, so equal strings mean
    // equal values.
    return QString::number(value, 'g', 17);
}

// Omitted time parts default to midnight.
QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// toWhole's answer as a number, or nothing when it refuses (with 6, and fitsWhole agreeing).
template <typename Int> QVariant whole(double value)
{
    // toWhole runs inside errorOf, so a refusal comes back as its error number instead of leaving
    // the test.
    const int error = errorOf([&] { vbrt::toWhole<Int>(value); });
    // Refusal must be error 6 with fitsWhole false, and success must have fitsWhole true. Any
    // mismatch returns the marker string, which equals no row's expectation.
    if (error != 0 || !vbrt::fitsWhole<Int>(value))
        return error == 6 && !vbrt::fitsWhole<Int>(value) ? QVariant() : QVariant(QStringLiteral("inconsistent"));
    // Widened to qint64 so the int32 and byte answers compare with the same qint64 QVariant rows,
    // e.g. 255.99 as uint8_t gives 255.
    return QVariant(qint64(vbrt::toWhole<Int>(value)));
}

QDateTime timeOnly(int h, int mi, int s = 0)
{
    // A null date with a valid time, the form the rows expect for time-only text.
    return QDateTime(QDate(), QTime(h, mi, s));
}

} // namespace

class TestConvert : public QObject
{
    Q_OBJECT

private slots:
    // Number and date text must not follow the machine: a German default reads "2,5" as 2.5.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // Puts back the C locale so the German default does not outlive this class.
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    // The rows expect Val to read a leading number and stop at the first character that cannot
    // continue it. Blanks, tabs and line feeds are skipped anywhere, even after the sign, but a
    // carriage return ends the number. A comma neither groups nor marks a decimal, and an exponent
    // with no digits is ignored. For example " -3.5e2x" skips the blank, reads -3.5 times 10^2 and
    // stops at x, giving -350.
    void val_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("no number") << "abc" << 0.0;
        QTest::newRow("trailing text") << "12x" << 12.0;
        QTest::newRow("blanks inside are dropped") << "1 2" << 12.0;
        QTest::newRow("tab and line feed dropped") << "\t4\n5" << 45.0;
        QTest::newRow("comma is not grouping") << "1,234.50" << 1.0;
        QTest::newRow("comma is not a decimal point") << "2,5" << 2.0;
        QTest::newRow("sign, exponent, trailing text") << " -3.5e2x" << -350.0;
        QTest::newRow("blank after sign") << "- 3" << -3.0;
        QTest::newRow("plus sign") << "+7" << 7.0;
        QTest::newRow("two signs") << "--5" << 0.0;
        QTest::newRow("fraction only") << ".5" << 0.5;
        QTest::newRow("negative fraction only") << "-.25" << -0.25;
        QTest::newRow("second point stops") << "1.2.3" << 1.2;
        QTest::newRow("bare exponent letter") << "1e" << 1.0;
        QTest::newRow("exponent without digits") << "1e+" << 1.0;
        QTest::newRow("negative exponent") << "25E-1" << 2.5;
        QTest::newRow("carriage return stops") << "12\r3" << 12.0;
        QTest::newRow("point alone") << "." << 0.0;
        QTest::newRow("underflow is zero") << "1e-400" << 0.0;
        QTest::newRow("plan text decimal") << "2.5I1I60" << 2.5;
    }

    void val()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        // Compared through exact, so "25E-1" must give exactly the double 2.5.
        QCOMPARE(exact(vbrt::Val(text)), exact(expected));
    }

    void valOverflowRaises6()
    {
        // Beyond the double range Val raises 6, while the underflow row quietly gives 0.
        QCOMPARE(errorOf([] { vbrt::Val(QStringLiteral("1e400")); }), 6);
        QCOMPARE(errorOf([] { vbrt::Val(QStringLiteral("-9e99999999999")); }), 6);
    }

    // Unlike Val, IsNumeric and CDbl need the whole text to be a number. Surrounding blanks are
    // allowed, and a comma before the point is grouping. Trailing letters, a second point, a comma
    // after the point, a leading comma or an exponent letter with no digits make it non-numeric.
    // value is read only when numeric is true.
    void numericText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<double>("value");
        QTest::newRow("grouped") << "1,234.5" << true << 1234.5;
        QTest::newRow("blanks and sign") << "  -12  " << true << -12.0;
        QTest::newRow("exponent form of CStr") << "1E+15" << true << 1e15;
        QTest::newRow("small exponent form") << "1E-05" << true << 1e-5;
        QTest::newRow("fraction only") << ".5" << true << 0.5;
        QTest::newRow("trailing point") << "5." << true << 5.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blanks only") << "   " << false << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        QTest::newRow("trailing letters") << "12x" << false << 0.0;
        QTest::newRow("two points") << "1.2.3" << false << 0.0;
        QTest::newRow("point alone") << "." << false << 0.0;
        QTest::newRow("sign alone") << "-" << false << 0.0;
        QTest::newRow("leading comma") << ",5" << false << 0.0;
        QTest::newRow("comma after point") << "1.2,3" << false << 0.0;
        QTest::newRow("unfinished exponent") << "1e" << false << 0.0;
        QTest::newRow("currency sign") << "£5" << false << 0.0;
    }

    void numericText()
    {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QFETCH(double, value);
        QCOMPARE(vbrt::IsNumeric(text), numeric);
        double got = 0.0;
        const int error = errorOf([&] { got = vbrt::CDbl(text); });
        // CDbl must raise 13 exactly when IsNumeric says no, so the two never disagree on these
        // rows.
        QCOMPARE(error, numeric ? 0 : 13);
        if (numeric)
            QCOMPARE(exact(got), exact(value));
    }

    void cdblOverflowRaises6()
    {
        QCOMPARE(errorOf([] { vbrt::CDbl(QStringLiteral("1e400")); }), 6);
    }

    void cbool_data()
    {
        // CBool takes True and False in any case, or any numeric text, where nonzero is true, so
        // -1 and 0.5 are true. Other words, empty text and "Truex" raise 13.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected"); // 1 true, 0 false, -13 raises 13
        QTest::newRow("True") << "True" << 1;
        QTest::newRow("FALSE") << "FALSE" << 0;
        QTest::newRow("true lower") << "true" << 1;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("minus one") << "-1" << 1;
        QTest::newRow("fraction") << "0.5" << 1;
        QTest::newRow("blank zero") << " 0 " << 0;
        QTest::newRow("yes") << "yes" << -13;
        QTest::newRow("empty") << "" << -13;
        QTest::newRow("True with tail") << "Truex" << -13;
    }

    void cbool()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        bool got = false;
        const int error = errorOf([&] { got = vbrt::CBool(text); });
        if (expected < 0) {
            QCOMPARE(error, -expected);
        } else {
            QCOMPARE(error, 0);
            QCOMPARE(got, expected == 1);
        }
    }

    void cstrBool()
    {
        QCOMPARE(vbrt::CStr(true), QStringLiteral("True"));
        QCOMPARE(vbrt::CStr(false), QStringLiteral("False"));
        // CStr's "True" reads back through CBool as true, so a boolean survives a trip through
        // text.
        QCOMPARE(vbrt::CBool(vbrt::CStr(true)), true);
    }

    void cint_data()
    {
        // The rows expect halves rounded to the even neighbour before the 16-bit range check. So
        // 32767.5 becomes 32768 and raises 6, while -32768.5 becomes -32768 and fits. Infinity and
        // NaN also raise 6. expected is read only when error is 0.
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("error");
        QTest::newRow("2.5 to even 2") << 2.5 << 2 << 0;
        QTest::newRow("3.5 to even 4") << 3.5 << 4 << 0;
        QTest::newRow("0.5 to even 0") << 0.5 << 0 << 0;
        QTest::newRow("-2.5 to even -2") << -2.5 << -2 << 0;
        QTest::newRow("near half rounds down") << 2.4999 << 2 << 0;
        QTest::newRow("near half rounds up") << 2.5001 << 3 << 0;
        QTest::newRow("32767") << 32767.0 << 32767 << 0;
        QTest::newRow("32767.4") << 32767.4 << 32767 << 0;
        QTest::newRow("-32768.5 to even") << -32768.5 << -32768 << 0;
        QTest::newRow("32767.5 rounds out") << 32767.5 << 0 << 6;
        QTest::newRow("32768") << 32768.0 << 0 << 6;
        QTest::newRow("40000") << 40000.0 << 0 << 6;
        QTest::newRow("-32769") << -32769.0 << 0 << 6;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 0 << 6;
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 0 << 6;
    }

    void cint()
    {
        QFETCH(double, value);
        QFETCH(int, expected);
        QFETCH(int, error);
        // got starts at -1 so a call that raised before assigning cannot pass as 0.
        int got = -1;
        QCOMPARE(errorOf([&] { got = vbrt::CInt(value); }), error);
        if (!error)
            QCOMPARE(got, expected);
    }

    void cintText_data()
    {
        // Text is read as CDbl reads it, then rounded: "1,234" gives 1234, "40000" raises 6, and
        // non-numeric or empty text raises 13.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("error");
        QTest::newRow("half to even") << "2.5" << 2 << 0;
        QTest::newRow("grouped") << "1,234" << 1234 << 0;
        QTest::newRow("too big") << "40000" << 0 << 6;
        QTest::newRow("not a number") << "abc" << 0 << 13;
        QTest::newRow("empty") << "" << 0 << 13;
    }

    void cintText()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QFETCH(int, error);
        int got = -1;
        QCOMPARE(errorOf([&] { got = vbrt::CInt(text); }), error);
        if (!error)
            QCOMPARE(got, expected);
    }

    void clng_data()
    {
        // The 32-bit edges. -2147483648.5 rounds to the even -2147483648 and fits, while
        // 2147483648 and -2147483649 raise 6.
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("expected");
        QTest::addColumn<int>("error");
        QTest::newRow("largest") << 2147483647.0 << qint64(2147483647) << 0;
        QTest::newRow("largest + 1") << 2147483648.0 << qint64(0) << 6;
        QTest::newRow("smallest") << -2147483648.0 << qint64(-2147483648LL) << 0;
        QTest::newRow("smallest - 0.5 to even") << -2147483648.5 << qint64(-2147483648LL) << 0;
        QTest::newRow("smallest - 1") << -2147483649.0 << qint64(0) << 6;
        QTest::newRow("1.5 to even 2") << 1.5 << qint64(2) << 0;
        QTest::newRow("-1.5 to even -2") << -1.5 << qint64(-2) << 0;
    }

    void clng()
    {
        QFETCH(double, value);
        QFETCH(qint64, expected);
        QFETCH(int, error);
        qint64 got = -1;
        QCOMPARE(errorOf([&] { got = vbrt::CLng(value); }), error);
        if (!error)
            QCOMPARE(got, expected);
        // Checked on every row: non-numeric text given to the text overload raises 13.
        QCOMPARE(errorOf([&] { vbrt::CLng(QStringLiteral("x1")); }), 13);
    }

    void checkedNarrowing()
    {
        // Each end of the int16 and int32 ranges passes unchanged, and one past each end raises 6.
        QCOMPARE(vbrt::toInt16(-32768), int16_t(-32768));
        QCOMPARE(vbrt::toInt16(32767), int16_t(32767));
        QCOMPARE(errorOf([] { vbrt::toInt16(32768); }), 6);
        QCOMPARE(errorOf([] { vbrt::toInt16(-32769); }), 6);
        QCOMPARE(vbrt::toInt32(2147483647LL), int32_t(2147483647));
        QCOMPARE(errorOf([] { vbrt::toInt32(2147483648LL); }), 6);
        QCOMPARE(errorOf([] { vbrt::toInt32(-2147483649LL); }), 6);
    }

    // A double from a file made a whole number: the fraction dropped, and every value the type
    // cannot hold refused with 6 where a bare cast is undefined (the edges are powers of two,
    // which a double holds exactly). An empty expectation means refused.
    void wholeNumbersFromDoubles_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QVariant>("asInt64");
        QTest::addColumn<QVariant>("asInt32");
        QTest::addColumn<QVariant>("asByte");
        // no, an invalid QVariant, stands for a refusal. n wraps the qint64 answer that whole()
        // returns.
        const QVariant no;
        const auto n = [](qint64 v) { return QVariant(v); };
        QTest::newRow("a fraction is dropped towards zero") << 2.9 << n(2) << n(2) << n(2);
        // -2 fits qint64 and int32 but not an unsigned byte, so only the byte column refuses.
        QTest::newRow("a negative fraction too") << -2.9 << n(-2) << n(-2) << no;
        QTest::newRow("a byte's largest, with a fraction") << 255.99 << n(255) << n(255) << n(255);
        QTest::newRow("one past a byte") << 256.0 << n(256) << n(256) << no;
        QTest::newRow("the largest 32-bit number") << 2147483647.0 << n(2147483647) << n(2147483647) << no;
        QTest::newRow("one past it") << 2147483648.0 << n(2147483648LL) << no << no;
        QTest::newRow("the smallest 32-bit number, with a fraction")
            << -2147483648.75 << n(-2147483648LL) << n(-2147483648LL) << no;
        // -2^63 is exactly the qint64 minimum and fits. 2^63, the next row, is one past the
        // maximum and is refused by every type.
        QTest::newRow("-2^63, the 64-bit minimum")
            << -9223372036854775808.0 << n(std::numeric_limits<qint64>::min()) << no << no;
        QTest::newRow("2^63, one past the 64-bit range") << 9223372036854775808.0 << no << no << no;
        QTest::newRow("1e300") << 1e300 << no << no << no;
        QTest::newRow("-1e300") << -1e300 << no << no << no;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << no << no << no;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << no << no << no;
    }
    void wholeNumbersFromDoubles()
    {
        QFETCH(double, value);
        QFETCH(QVariant, asInt64);
        QFETCH(QVariant, asInt32);
        QFETCH(QVariant, asByte);
        // The same value goes through whole() for three target types, so one row checks three
        // ranges.
        QCOMPARE(whole<qint64>(value), asInt64);
        QCOMPARE(whole<int32_t>(value), asInt32);
        QCOMPARE(whole<uint8_t>(value), asByte);
    }

    void cstrNumber_data()
    {
        // The rows expect CStr to write up to 15 significant digits without grouping, so 0.1+0.2
        // gives "0.3" and 1/3 gives fifteen 3s. Negative zero prints as 0. Values from 1E+15
        // upward, and below 0.0001, switch to exponent form with a signed exponent of at least two
        // digits, e.g. 0.00001 gives "1E-05" and 1e100 gives "1E+100". 999999999999999.9 rounds at
        // 15 digits to 10^15 and so is written "1E+15".
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("2.5") << 2.5 << "2.5";
        QTest::newRow("whole") << 3.0 << "3";
        QTest::newRow("no grouping") << 1234.5 << "1234.5";
        QTest::newRow("1.8 - 2") << (1.8 - 2) << "-0.2";
        QTest::newRow("0.1 + 0.2") << (0.1 + 0.2) << "0.3";
        QTest::newRow("one third") << (1.0 / 3) << "0.333333333333333";
        QTest::newRow("two thirds rounds") << (2.0 / 3) << "0.666666666666667";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("fifteen digits") << 999999999999999.0 << "999999999999999";
        QTest::newRow("1E+15") << 1e15 << "1E+15";
        QTest::newRow("-1E+15") << -1e15 << "-1E+15";
        QTest::newRow("rounds up into exponent form") << 999999999999999.9 << "1E+15";
        QTest::newRow("long mantissa") << 123456789012345678.0 << "1.23456789012346E+17";
        QTest::newRow("0.0001 plain") << 0.0001 << "0.0001";
        QTest::newRow("1E-05") << 0.00001 << "1E-05";
        QTest::newRow("1.5E-07") << 1.5e-7 << "1.5E-07";
        QTest::newRow("three-digit exponent") << 1e100 << "1E+100";
    }

    void cstrNumber()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(vbrt::CStr(value), expected);
    }

    // Number text written by CStr reads back through Val and CDbl to the same 15 digits,
    // whatever the value.
    void cstrReadsBack()
    {
        // A fixed seed makes the run repeatable. The mantissa lies in [-1,1), and scaling by 2^-80
        // to 2^79 reaches both plain and exponent forms of CStr.
        QRandomGenerator rng(20240611);
        for (int i = 0; i < 20000; ++i) {
            const double mantissa = rng.generateDouble() * 2 - 1;
            const double value = std::ldexp(mantissa, rng.bounded(-80, 80));
            const QString text = vbrt::CStr(value);
            // The text is compared rather than the double, so the reread value may differ beyond
            // 15 digits but must print the same.
            QCOMPARE(vbrt::CStr(vbrt::Val(text)), text);
            QCOMPARE(vbrt::CStr(vbrt::CDbl(text)), text);
        }
    }

    // Whatever arrives in a log line or a datagram, the readers answer or raise a VB error;
    // IsNumeric and CDbl agree, and so do IsDate and CDate.
    void readersTakeAnyText()
    {
        // Digits, signs, separators, blanks, a tab, month letters and stray symbols. Random
        // strings built from them often come close to numbers and dates. Lengths run from 0 to 15.
        const QString alphabet = QStringLiteral("0123456789+-.,eE :/ \tJanMarDec#x");
        QRandomGenerator rng(7);
        for (int i = 0; i < 20000; ++i) {
            QString text;
            const int length = rng.bounded(0, 16);
            for (int k = 0; k < length; ++k)
                text += alphabet[rng.bounded(alphabet.size())];
            const int valError = errorOf([&] { vbrt::Val(text); });
            // Val never raises 13: any text gives a number or, on overflow, 6.
            QVERIFY2(valError == 0 || valError == 6, qPrintable(text));
            const int cdblError = errorOf([&] { vbrt::CDbl(text); });
            // Numeric text may still overflow with 6, but non-numeric text must raise 13.
            QVERIFY2(vbrt::IsNumeric(text) ? (cdblError == 0 || cdblError == 6) : cdblError == 13, qPrintable(text));
            // CDate raises 13 exactly when IsDate is false.
            QCOMPARE(errorOf([&] { vbrt::CDate(text); }), vbrt::IsDate(text) ? 0 : 13);
        }
    }

    void round_data()
    {
        // The rows expect Round to treat the value's decimal digits as exact and send halves to
        // the even digit on either sign. So 1.005 goes to 1.00 and 1.15 to 1.2, while a value a
        // little off the half goes to the nearer side. Carries run through nines (9.995 gives 10).
        // Asking for more digits than a double holds leaves the value as it was.
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("digits");
        QTest::addColumn<double>("expected");
        QTest::newRow("1.125 to even 1.12") << 1.125 << 2 << 1.12;
        QTest::newRow("1.375 to even 1.38") << 1.375 << 2 << 1.38;
        QTest::newRow("2.5 to even 2") << 2.5 << 0 << 2.0;
        QTest::newRow("3.5 to even 4") << 3.5 << 0 << 4.0;
        QTest::newRow("-2.5 to even -2") << -2.5 << 0 << -2.0;
        QTest::newRow("-1.125 symmetric") << -1.125 << 2 << -1.12;
        QTest::newRow("-1.375 symmetric") << -1.375 << 2 << -1.38;
        // Stored just below the half, but its decimal digits are an exact half.
        QTest::newRow("2.675 is a decimal half") << 2.675 << 2 << 2.68;
        QTest::newRow("1.005 to even 1") << 1.005 << 2 << 1.0;
        QTest::newRow("1.15 to even 1.2") << 1.15 << 1 << 1.2;
        QTest::newRow("just above half") << 1.12500001 << 2 << 1.13;
        QTest::newRow("just below half") << 1.12499999 << 2 << 1.12;
        QTest::newRow("carry through nines") << 9.995 << 2 << 10.0;
        QTest::newRow("below the first digit") << 0.004 << 2 << 0.0;
        QTest::newRow("half of the last place to even 0") << 0.005 << 2 << 0.0;
        QTest::newRow("0.015 to even 0.02") << 0.015 << 2 << 0.02;
        QTest::newRow("rate to 4 places") << (1.0 / 3) << 4 << 0.3333;
        QTest::newRow("money to 3 places") << 0.0444 << 3 << 0.044;
        QTest::newRow("sum of tenths") << (0.1 + 0.2) << 2 << 0.3;
        QTest::newRow("large half to even") << 12345678901234.5 << 0 << 12345678901234.0;
        QTest::newRow("whole stays") << 7.0 << 0 << 7.0;
        QTest::newRow("beyond 15 digits unchanged") << (0.1 + 0.2) << 20 << (0.1 + 0.2);
    }

    void round()
    {
        QFETCH(double, value);
        QFETCH(int, digits);
        QFETCH(double, expected);
        QCOMPARE(exact(vbrt::Round(value, digits)), exact(expected));
    }

    void roundEdges()
    {
        // A small negative rounded to zero must give +0, not -0, so CStr prints "0".
        QVERIFY(!std::signbit(vbrt::Round(-0.4)));
        QCOMPARE(vbrt::CStr(vbrt::Round(-0.001, 2)), QStringLiteral("0"));
        // A negative digit count raises 5.
        QCOMPARE(errorOf([] { vbrt::Round(1.5, -1); }), 5);
    }

    void field()
    {
        const QStringList parts = QStringLiteral("a,b").split(QLatin1Char(','));
        // field takes a 0-based index into the split parts. An index past the last part, or below
        // zero, raises 9.
        QCOMPARE(vbrt::field(parts, 1), QStringLiteral("b"));
        QCOMPARE(errorOf([&] { vbrt::field(parts, 2); }), 9);
        QCOMPARE(errorOf([&] { vbrt::field(parts, -1); }), 9);
    }

    void cdate_data()
    {
        // The rows expect CDate to read the day first, swapping day and month only when the month
        // would exceed 12. "/", "-" and "." separate the parts, and month names or abbreviations
        // match in any case and may come first. A four-digit first part is read as year-month-day.
        // Two-digit years 00 to 29 go to 20xx and 30 to 99 to 19xx. Time-only text gives a null
        // date with that time.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("day first") << "26/10/2005" << at(2005, 10, 26);
        QTest::newRow("not swapped when day-first fits") << "03/04/2005" << at(2005, 4, 3);
        QTest::newRow("dashes") << "26-10-2005" << at(2005, 10, 26);
        QTest::newRow("points with time") << "26.10.2005 22:01:05" << at(2005, 10, 26, 22, 1, 5);
        QTest::newRow("staff line time") << "26/10/2005 18:38:40" << at(2005, 10, 26, 18, 38, 40);
        QTest::newRow("swapped when month > 12") << "10/26/2005" << at(2005, 10, 26);
        QTest::newRow("month abbreviation") << "01/Mar/2005" << at(2005, 3, 1);
        QTest::newRow("log date") << "13-Dec-2026" << at(2026, 12, 13);
        QTest::newRow("full month name any case") << "1/MARCH/2005" << at(2005, 3, 1);
        QTest::newRow("month name first") << "Mar-01-2005" << at(2005, 3, 1);
        QTest::newRow("ISO date") << "2006-02-20" << at(2006, 2, 20);
        QTest::newRow("ISO date and time") << "2006-02-20 21:10:05" << at(2006, 2, 20, 21, 10, 5);
        QTest::newRow("single digits") << "5/3/2024" << at(2024, 3, 5);
        QTest::newRow("two-digit year 24") << "05/03/24" << at(2024, 3, 5);
        QTest::newRow("two-digit year 29") << "05/03/29" << at(2029, 3, 5);
        QTest::newRow("two-digit year 30") << "05/03/30" << at(1930, 3, 5);
        QTest::newRow("two-digit year 99") << "05/03/99" << at(1999, 3, 5);
        QTest::newRow("two-digit year 00") << "29/02/00" << at(2000, 2, 29);
        QTest::newRow("blanks and minutes only") << "  20/02/2006   21:10 " << at(2006, 2, 20, 21, 10);
        QTest::newRow("time only") << "21:10:05" << timeOnly(21, 10, 5);
        QTest::newRow("short time only") << "9:05" << timeOnly(9, 5);
    }

    void cdate()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        QVERIFY(vbrt::IsDate(text));
        const QDateTime got = vbrt::CDate(text);
        // Date and time are compared separately, so a time-only row checks a null date plus the
        // time.
        QCOMPARE(got.date(), expected.date());
        QCOMPARE(got.time(), expected.time());
    }

    void notADate_data()
    {
        // IsDate needs exactly three date parts with real calendar values, at most three time
        // parts with hour and minute in range, and nothing after. Each row breaks one of these
        // rules.
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   ";
        QTest::newRow("word") << "abc";
        QTest::newRow("number") << "2005";
        QTest::newRow("two parts") << "26/10";
        QTest::newRow("four parts") << "1/2/3/4";
        QTest::newRow("30 February") << "30/02/2005";
        QTest::newRow("no month fits") << "13/13/2005";
        QTest::newRow("29 February in a common year") << "29/02/2005";
        QTest::newRow("unknown month") << "26/Foo/2005";
        QTest::newRow("five-digit year") << "26/10/20051";
        QTest::newRow("empty piece") << "26//2005";
        QTest::newRow("hour 25") << "26/10/2005 25:00";
        QTest::newRow("minute 60") << "26/10/2005 12:60";
        QTest::newRow("four time parts") << "12:30:45:10";
        QTest::newRow("trailing text") << "26/10/2005 x";
        QTest::newRow("signed piece") << "+1/10/2005";
    }

    void notADate()
    {
        QFETCH(QString, text);
        QVERIFY(!vbrt::IsDate(text));
        // Every row that IsDate refuses makes CDate raise 13.
        QCOMPARE(errorOf([&] { vbrt::CDate(text); }), 13);
    }

    void dateDiff_data()
    {
        // The rows expect DateDiff to count unit boundaries crossed, not elapsed whole units. So
        // one second before midnight to midnight is 1 day, and the last day of one month to the
        // first of the next is 1 month. Going backwards gives a negative count, and "y" counts
        // days like "d". "ww" counts Sundays crossed, so Saturday to Sunday is 1 and Sunday to the
        // next Saturday is 0, while "w" counts whole seven-day spans, so 13 days give 1. Interval
        // letters match in any case.
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("d: one second crosses midnight")
            << "d" << at(2005, 10, 26, 23, 59, 59) << at(2005, 10, 27) << qint64(1);
        QTest::newRow("d: same day") << "d" << at(2005, 10, 26) << at(2005, 10, 26, 23, 59, 59) << qint64(0);
        QTest::newRow("d: backwards") << "d" << at(2005, 10, 27) << at(2005, 10, 26, 12) << qint64(-1);
        QTest::newRow("y counts days") << "y" << at(2005, 12, 31) << at(2006, 1, 2) << qint64(2);
        QTest::newRow("h: one second crosses the hour")
            << "h" << at(2005, 1, 1, 10, 59, 59) << at(2005, 1, 1, 11) << qint64(1);
        QTest::newRow("h: 59 minutes inside the hour")
            << "h" << at(2005, 1, 1, 10) << at(2005, 1, 1, 10, 59, 59) << qint64(0);
        QTest::newRow("H upper case") << "H" << at(2005, 1, 1, 10) << at(2005, 1, 1, 13) << qint64(3);
        // Clocks in London go forward at 01:00 that night: three wall-clock hours, two real ones.
        QTest::newRow("h: wall clock across summer time")
            << "h" << at(2005, 3, 27, 0, 30) << at(2005, 3, 27, 3, 30) << qint64(3);
        QTest::newRow("n: one second crosses the minute")
            << "n" << at(2005, 1, 1, 10, 0, 59) << at(2005, 1, 1, 10, 1) << qint64(1);
        QTest::newRow("n: over midnight") << "n" << at(2005, 1, 1, 23, 50) << at(2005, 1, 2, 0, 10) << qint64(20);
        // Time-only values subtract too: 10:00 to 11:30 is 90 minutes.
        QTest::newRow("n: times without dates") << "n" << timeOnly(10, 0) << timeOnly(11, 30) << qint64(90);
        QTest::newRow("s") << "s" << at(2005, 1, 1, 23, 59, 30) << at(2005, 1, 2, 0, 0, 15) << qint64(45);
        QTest::newRow("m: one day crosses the month") << "m" << at(2005, 1, 31) << at(2005, 2, 1) << qint64(1);
        QTest::newRow("m: over a year") << "m" << at(2004, 11, 15) << at(2006, 2, 1) << qint64(15);
        QTest::newRow("yyyy: one day crosses the year") << "yyyy" << at(2005, 12, 31) << at(2006, 1, 1) << qint64(1);
        QTest::newRow("q") << "q" << at(2005, 3, 31) << at(2005, 4, 1) << qint64(1);
        QTest::newRow("ww: Saturday to Sunday") << "ww" << at(2005, 10, 29) << at(2005, 10, 30) << qint64(1);
        QTest::newRow("ww: Sunday to Saturday") << "ww" << at(2005, 10, 30) << at(2005, 11, 5) << qint64(0);
        QTest::newRow("w: whole weeks") << "w" << at(2005, 10, 29) << at(2005, 11, 11) << qint64(1);
    }

    void dateDiff()
    {
        QFETCH(QString, interval);
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(qint64, expected);
        QCOMPARE(vbrt::DateDiff(interval, from, to), expected);
    }

    void dateAdd_data()
    {
        // Adding months, quarters or years keeps the day when it exists, otherwise taking the
        // month's last day, and carries the time of day along. So 31 January plus one month is 28
        // February. A time-only value stays time-only while the sum stays within the day. 10:00
        // plus 15 hours passes midnight and comes back as a full date-time.
        QTest::addColumn<QString>("interval");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("m: 31 January + 1 month") << "m" << qint64(1) << at(2005, 1, 31, 9) << at(2005, 2, 28, 9);
        QTest::newRow("yyyy: from 29 February") << "yyyy" << qint64(1) << at(2004, 2, 29) << at(2005, 2, 28);
        QTest::newRow("q") << "q" << qint64(1) << at(2005, 11, 30) << at(2006, 2, 28);
        QTest::newRow("d over the year end") << "d" << qint64(1) << at(2005, 12, 31, 23) << at(2006, 1, 1, 23);
        QTest::newRow("ww") << "ww" << qint64(-1) << at(2005, 1, 3) << at(2004, 12, 27);
        QTest::newRow("n over midnight") << "n" << qint64(20) << at(2005, 1, 1, 23, 50) << at(2005, 1, 2, 0, 10);
        QTest::newRow("h back over midnight") << "h" << qint64(-1) << at(2005, 1, 1, 0, 30) << at(2004, 12, 31, 23, 30);
        QTest::newRow("s") << "s" << qint64(3661) << at(2005, 1, 1) << at(2005, 1, 1, 1, 1, 1);
        QTest::newRow("time stays a time") << "n" << qint64(30) << timeOnly(10, 0) << timeOnly(10, 30);
        QTest::newRow("time past midnight gains a date") << "h" << qint64(15) << timeOnly(10, 0) << at(1899, 12, 31, 1);
    }

    void dateAdd()
    {
        QFETCH(QString, interval);
        QFETCH(qint64, number);
        QFETCH(QDateTime, date);
        QFETCH(QDateTime, expected);
        const QDateTime got = vbrt::DateAdd(interval, number, date);
        // Compared in parts so time-only results are checked as a null date plus the time.
        QCOMPARE(got.date(), expected.date());
        QCOMPARE(got.time(), expected.time());
    }

    void dateArithmeticErrors()
    {
        const QDateTime d = at(2005, 1, 1);
        // An unknown or empty interval raises 5.
        QCOMPARE(errorOf([&] { vbrt::DateDiff(QStringLiteral("x"), d, d); }), 5);
        QCOMPARE(errorOf([&] { vbrt::DateDiff(QString(), d, d); }), 5);
        QCOMPARE(errorOf([&] { vbrt::DateAdd(QStringLiteral("dd"), 1, d); }), 5);
        // Additions too large for the result also raise 5: 8000 years, or the largest qint64 count
        // of seconds.
        QCOMPARE(errorOf([&] { vbrt::DateAdd(QStringLiteral("yyyy"), 8000, d); }), 5);
        QCOMPARE(errorOf([&] { vbrt::DateAdd(QStringLiteral("s"), std::numeric_limits<qint64>::max(), d); }), 5);
    }
};

// Entry point from the shared test support header, with the moc include supplying the Q_OBJECT
// code for this .cpp class.
ORVANE_TEST_GUILESS_MAIN(TestConvert)
#include "tst_convert.moc"
#include "tests/support/Raised.h"

using testsupport::errorOf;
