/*
 * Tests for vbrt::Format on numbers, date-times and dates, for vbrt::GeneralDate, and for reading
 * a general date back through vbrt::CDate. Each *_data slot fills a table of named rows, and the
 * slot of the same name fetches its columns and compares one result per row. The whole case runs
 * under a German default locale. The expected strings use "," grouping and English month names, so
 * they check that the output does not follow that default.
 */
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Format.h"
#include "tests/support/TestMain.h"

#include <QLocale>
#include <QTest>

class TestFormat : public QObject
{
    Q_OBJECT

private slots:
    // Output must not follow the machine: a German default would give "1.234,50" and "Dez".
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // Puts the C locale back so that whatever runs later in the process sees no German default.
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void number_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        // Each pattern is checked at four fixed values, 0, 1, 1234.5 and 0.005, one expected
        // string per value. For example, "#,###.##" at 0 gives "." because a # shows no digit for
        // a zero, while the decimal point is still written.
        const struct
        {
            const char *pattern;
            const char *at0;
            const char *at1;
            const char *at1234_5;
            const char *at0_005;
        } rows[] = {
            { "#,##0.00", "0.00", "1.00", "1,234.50", "0.01" },
            { "#,###.##", ".", "1.", "1,234.5", ".01" },
            { "####.##", ".", "1.", "1234.5", ".01" },
            { "#####0.00", "0.00", "1.00", "1234.50", "0.01" },
            { "####0.00", "0.00", "1.00", "1234.50", "0.01" },
            { "0", "0", "1", "1235", "0" },
            { "0.00", "0.00", "1.00", "1234.50", "0.01" },
        };
        // Each struct row becomes four test rows named "<pattern> at <value>", so a failure names
        // both the pattern and the value.
        for (const auto &r : rows) {
            const QString p = QString::fromLatin1(r.pattern);
            QTest::addRow("%s at 0", r.pattern) << p << 0.0 << QString::fromLatin1(r.at0);
            QTest::addRow("%s at 1", r.pattern) << p << 1.0 << QString::fromLatin1(r.at1);
            QTest::addRow("%s at 1234.5", r.pattern) << p << 1234.5 << QString::fromLatin1(r.at1234_5);
            // With two decimal places, 0.005 rounds half away from zero to 0.01; under "0" it
            // gives 0.
            QTest::addRow("%s at 0.005", r.pattern) << p << 0.005 << QString::fromLatin1(r.at0_005);
        }
        // The decimal digits decide, half away from zero: 2.675 is stored as 2.67499999...
        QTest::newRow("2.675 shows 2.68") << "0.00" << 2.675 << "2.68";
        // 1.005 is also stored just below its decimal value, yet it must still show 1.01.
        QTest::newRow("1.005 shows 1.01") << "#,##0.00" << 1.005 << "1.01";
        QTest::newRow("2.5 shows 3, not even") << "0" << 2.5 << "3";
        QTest::newRow("-2.5 shows -3") << "0" << -2.5 << "-3";
        // 999.995 rounds up to 1000.00, and the carry adds a digit that needs a group separator of
        // its own.
        QTest::newRow("carry into a new group") << "#,##0.00" << 999.995 << "1,000.00";
        QTest::newRow("negative money") << "#,##0.00" << -1234.5 << "-1,234.50";
        QTest::newRow("minus one") << "#,##0.00" << -1.0 << "-1.00";
        // The # before the point drops the zero, so only the sign and the fraction are left.
        QTest::newRow("negative fraction only") << "#,###.##" << -0.5 << "-.5";
        // The sign follows the rounded value: -0.001 becomes 0.00, so no minus is written.
        QTest::newRow("rounds to zero shows no sign") << "0.00" << -0.001 << "0.00";
        QTest::newRow("millions") << "#,##0.00" << 1234567.891 << "1,234,567.89";
        QTest::newRow("digits past the placeholders") << "0.00" << 123456.0 << "123456.00";
        // 1e18 has 19 digits, more than a double holds exactly in decimal, yet every digit and
        // group is expected.
        QTest::newRow("beyond 15 digits") << "#,##0" << 1e18 << "1,000,000,000,000,000,000";
        QTest::newRow("leading zeros") << "000" << 7.0 << "007";
        QTest::newRow("literal text around") << "\"Total: \"0.00\" GBP\"" << 2.5 << "Total: 2.50 GBP";
        // An empty pattern falls back to plain number text, here with no grouping and no padding
        // of the fraction.
        QTest::newRow("no pattern is CStr") << "" << 1234.5 << "1234.5";
    }

    void number()
    {
        QFETCH(QString, pattern);
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(vbrt::Format(value, pattern), expected);
    }

    void dateTime_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<QString>("expected");
        // The weekday of this date is what the "dddd" and "ddd" rows expect.
        const QDateTime evening(QDate(2006, 2, 20), QTime(21, 10, 5)); // a Monday
        const QDateTime morning(QDate(2005, 3, 5), QTime(9, 5, 7));
        QTest::newRow("log file name") << "DD-MM-YYYY" << evening << "20-02-2006";
        QTest::newRow("dd/mm/yyyy") << "dd/mm/yyyy" << evening << "20/02/2006";
        QTest::newRow("dd/mm/yy") << "dd/mm/yy" << morning << "05/03/05";
        QTest::newRow("mm/dd/yyyy") << "mm/dd/yyyy" << evening << "02/20/2006";
        // Here "mm" means minutes because it follows "hh", while in "dd/mm/yyyy" it means the
        // month.
        QTest::newRow("mm after hh is minutes") << "dd/mm/yyyy hh:mm:ss" << evening << "20/02/2006 21:10:05";
        QTest::newRow("dd-mmm-yyyy") << "dd-mmm-yyyy" << QDateTime(QDate(2026, 12, 13), QTime(8, 0)) << "13-Dec-2026";
        QTest::newRow("dd/mmm/yyyy") << "dd/mmm/yyyy" << morning << "05/Mar/2005";
        QTest::newRow("dd/mmm/yy") << "dd/mmm/yy" << morning << "05/Mar/05";
        // "MM" is read as the month and "nn" as minutes.
        QTest::newRow("database date") << "MM/dd/yyyy hh:nn:ss" << evening << "02/20/2006 21:10:05";
        QTest::newRow("hh:nn:ss") << "hh:nn:ss" << morning << "09:05:07";
        QTest::newRow("hh:mm") << "hh:mm" << evening << "21:10";
        QTest::newRow("HH:mm is 24-hour") << "HH:mm" << evening << "21:10";
        QTest::newRow("mm before ss is minutes") << "mm:ss" << evening << "10:05";
        QTest::newRow("single letters") << "d/m/yy h:n:s" << morning << "5/3/05 9:5:7";
        QTest::newRow("names") << "dddd d mmmm yyyy" << evening << "Monday 20 February 2006";
        QTest::newRow("short day name") << "ddd" << evening << "Mon";
        // AM/PM switches to a 12-hour clock, so 21:10 shows as 09:10 PM.
        QTest::newRow("AM/PM makes 12-hour") << "hh:nn AM/PM" << evening << "09:10 PM";
        QTest::newRow("am/pm keeps its case") << "h:nn am/pm" << morning << "9:05 am";
        // Hour 0 on a 12-hour clock shows as 12, and A/P writes a single letter.
        QTest::newRow("half past midnight") << "hh:nn A/P" << QDateTime(QDate(2005, 1, 1), QTime(0, 30)) << "12:30 A";
        QTest::newRow("quoted and escaped text") << "\"at\" hh:nn \\d" << evening << "at 21:10 d";
        // With an invalid date, a date pattern shows 30/12/1899, the date that a value with no
        // date part maps to.
        QTest::newRow("time only under a date pattern")
            << "dd/mm/yyyy" << QDateTime(QDate(), QTime(10, 0)) << "30/12/1899";
        QTest::newRow("no pattern is general date") << "" << evening << "20/02/2006 21:10:05";
    }

    void dateTime()
    {
        QFETCH(QString, pattern);
        QFETCH(QDateTime, value);
        QFETCH(QString, expected);
        QCOMPARE(vbrt::Format(value, pattern), expected);
    }

    void dateOnly()
    {
        QCOMPARE(vbrt::Format(QDate(2026, 12, 13), QStringLiteral("dd-mmm-yyyy")), QStringLiteral("13-Dec-2026"));
        // A bare date formatted with a time pattern shows midnight.
        QCOMPARE(vbrt::Format(QDate(2026, 12, 13), QStringLiteral("hh:nn")), QStringLiteral("00:00"));
    }

    void generalDate_data()
    {
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("date and time") << QDateTime(QDate(2006, 2, 20), QTime(21, 10, 5)) << "20/02/2006 21:10:05";
        // A time of exactly midnight drops the time part, but one second past it keeps the time,
        // as the next row shows.
        QTest::newRow("midnight shows the date only") << QDateTime(QDate(2006, 2, 20), QTime(0, 0)) << "20/02/2006";
        QTest::newRow("one second past midnight")
            << QDateTime(QDate(2006, 2, 20), QTime(0, 0, 1)) << "20/02/2006 00:00:01";
        // With no valid date only the time is written, and a null date-time gives midnight.
        QTest::newRow("no date shows the time only") << QDateTime(QDate(), QTime(9, 5)) << "09:05:00";
        QTest::newRow("nothing at all is midnight") << QDateTime() << "00:00:00";
    }

    void generalDate()
    {
        QFETCH(QDateTime, value);
        QFETCH(QString, expected);
        QCOMPARE(vbrt::GeneralDate(value), expected);
    }

    // What the suite writes as a general date it reads back unchanged.
    void generalDateReadsBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("staff line") << "26/10/2005 18:38:40";
        QTest::newRow("date only") << "01/03/2005";
        QTest::newRow("time only") << "21:10:05";
        QTest::newRow("day 13 and after") << "13/01/2005 00:00:01";
    }

    void generalDateReadsBack()
    {
        QFETCH(QString, text);
        // Each text is parsed with CDate and written back with GeneralDate. "13/01/2005" can only
        // be read day first, so that row checks that dd/mm order holds both ways.
        QCOMPARE(vbrt::GeneralDate(vbrt::CDate(text)), text);
    }
};

ORVANE_TEST_GUILESS_MAIN(TestFormat)
#include "tst_format.moc"
