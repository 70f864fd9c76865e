// A day's log through the entry object into a real reports database, checked table by table.

#include "tests/ovlogimp/LogFixture.h"

#include "ovlogimp/ReportsDatabase.h"
#include "ovlogimp/clsLogAnalysis.h"
#include "platform/files/FileAttributes.h"
#include "platform/vbrt/VbError.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMain.h"

#include <QTest>

using namespace logfixture;
using ovlogimp::clsLogAnalysis;
namespace vb = platform::vb;

namespace {

// UncategorisedLines puts CR LF before each line it keeps, as the expected value below shows.
const QString kCrLf = QStringLiteral("\r\n");
// A line of the log copy: it holds a session after its colon but must be listed as uncategorised,
// not imported.
const QString kComment = QStringLiteral("****** 11:00 PC 3 was started: PC 3, 11:00,,0:00|0|Normal:$0.00, $0.00,");
// A member id holding a quote and SQL text must be stored exactly as written, with the Session
// table still there to hold it.
const QString kSqlMember = QStringLiteral("x'); DROP TABLE Session;--");

// A worked day: sign-ons and a sign-off, sessions of both line forms with goods and members, a
// line of the log copy, end totals, a second date line and a line of no kind.
QStringList workedDay()
{
    // The empty record is a blank line and takes no record number, so the sessions land on records
    // 3, 4, 6 and 11 and the shifts on 2, 7 and 8.
    return {
        date(QDateTime(QDate(2005, 10, 26), QTime(9, 0, 5))),
        text(QStringLiteral(">> 26/10/2005 09:00:10 Sign On: Ann >>")),
        text(session(1, QStringLiteral("09:05"), QStringLiteral("10:35"), QStringLiteral("1:30"),
            QStringLiteral("1.5,0"), QStringLiteral("Normal"), QStringLiteral("$2.25"), QStringLiteral("$3.75"),
            QStringLiteral("M17"))),
        QString(),
        text(QStringLiteral("PC 2, 10:00,10:45,0:45,1,0,0,0,0,0,0,0,2,Student:$1.00,$4.00")),
        text(kComment),
        text(session(3, QStringLiteral("11:00"), QStringLiteral("12:00"), QStringLiteral("1:00"), QStringLiteral("0"),
            QStringLiteral("O'Brien%5"), QStringLiteral("$1.90"), QStringLiteral("$1.90"), kSqlMember)),
        text(QStringLiteral("<< 26/10/2005 12:30:00 Sign Off: Ann <<")),
        text(QStringLiteral(">> 26.10.2005 12:30:05 Sign On: Bob, Cy >>")),
        text(QStringLiteral("End Total 9.65")),
        date(QDateTime(QDate(2005, 10, 26), QTime(18, 0, 0))),
        text(session(4, QStringLiteral("13:00"), QStringLiteral("13:30"), QStringLiteral("0:30"), QStringLiteral("2"),
            QStringLiteral("normal"), QStringLiteral("$1.00"), QStringLiteral("$3.00"))),
        text(QStringLiteral("End Total 3")),
        text(QStringLiteral("garbage line")),
    };
}

// One session, one sign-on and an End Total of 2 after a date line; the sign-on line's own date
// stays the same whatever day is passed.
QStringList oneSessionDay(const QDate &day, const QString &member)
{
    return {
        date(QDateTime(day, QTime(8, 0, 0))),
        text(session(5, QStringLiteral("08:10"), QStringLiteral("09:10"), QStringLiteral("1:00"), QStringLiteral("1"),
            QStringLiteral("Normal"), QStringLiteral("$1.00"), QStringLiteral("$2.00"), member)),
        text(QStringLiteral(">> 27/10/2005 08:00:10 Sign On: Dee >>")),
        text(QStringLiteral("End Total 2")),
    };
}

} // namespace

class TestLogImport : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TestEnvironment> env;
    QString database;

    QString logPath(const QString &name) const { return env->path(name); }

    // Imports the log of 27 October 2005 made of these lines after its date line.
    bool importDayOf(const QStringList &lines) const
    {
        const QString path = logPath(QStringLiteral("27-10-2005.txt"));
        writeLog(path, QStringList { date(QDateTime(QDate(2005, 10, 27), QTime(8, 0, 0))) } + lines);
        // A new clsLogAnalysis per call, so nothing carries over from an earlier import object.
        clsLogAnalysis import;
        import.Initialize(database);
        return import.ProcessLogFile(path);
    }

    // Every Session column except the goods, in insertion order, for whole-row comparisons.
    QList<QStringList> sessions() const
    {
        return rows(database,
            QStringLiteral("SELECT Session_ID,Date_ID,LineNo,PC_No,StartTime,EndTime,TotalTime,TotalGoods,User_ID,"
                           "UserCharge,Total,MemberID FROM Session ORDER BY Session_ID"));
    }

    // All tables' rows joined into one list, so a comparison catches any added, removed or changed
    // row.
    QList<QStringList> everyRow() const
    {
        QList<QStringList> all;
        for (const char *table : { "DateRange", "Session", "Goods", "User", "Shift" })
            all += rows(database, QStringLiteral("SELECT * FROM ") + QLatin1String(table));
        return all;
    }

private slots:
    // Each test gets a new environment, so a new directory, database and record of message boxes.
    void init()
    {
        env = std::make_unique<testsupport::TestEnvironment>();
        database = env->path(QStringLiteral("ovrpt.mdb"));
        ovlogimp::CreateNewReportsDatabase(database);
    }
    void cleanup() { env.reset(); }

    void workedDayGivesItsRowsTableByTable()
    {
        const QString path = logPath(QStringLiteral("26-10-2005.txt"));
        writeLog(path, workedDay());
        clsLogAnalysis import;
        import.Initialize(database);

        // The worked day goes into an empty database, so every id below starts at 1.
        QVERIFY(import.ProcessLogFile(path));
        // A date not yet in the database is inserted.
        QCOMPARE(import.WhatDBAction(), ovlogimp::enuInsert);
        // No box is raised; below, the day's DateRange total is 9.65 + 3 = 12.65, and its import
        // time comes from the environment's clock.
        QCOMPARE(env->messageBox.calls.size(), 0);
        // Only the log-copy line and the garbage line are listed; the blank record is not.
        QCOMPARE(import.UncategorisedLines(), kCrLf + kComment + kCrLf + QStringLiteral("garbage line"));

        // The day's total is the end totals added up; the second date line changes nothing.
        QCOMPARE(rows(database, QStringLiteral("SELECT * FROM DateRange")),
            (QList<QStringList> { { "1", "2005-10-26", "12.65", "2026-12-14 10:00:00" } }));
        // Categories are numbered in order of first use; normal on the last session matches Normal
        // and adds no row.
        QCOMPARE(rows(database, QStringLiteral("SELECT User_ID,UserName FROM User ORDER BY User_ID")),
            (QList<QStringList> { { "1", "Normal" }, { "2", "Student" }, { "3", "O'Brien%5" } }));
        // Line numbers count non-blank records; an older all-comma line has nine goods and no member.
        QCOMPARE(sessions(),
            (QList<QStringList> {
                { "1", "1", "3", "PC 1", "09:05", "10:35", "1:30", "1.5", "1", "2.25", "3.75", "M17" },
                { "2", "1", "4", "PC 2", "10:00", "10:45", "0:45", "3", "2", "1", "4", " " },
                { "3", "1", "6", "PC 3", "11:00", "12:00", "1:00", "0", "3", "1.9", "1.9", kSqlMember },
                { "4", "1", "11", "PC 4", "13:00", "13:30", "0:30", "2", "1", "1", "3", " " },
            }));
        // Goods_1 to Goods_9 hold one position each, NULL past a session's last: 1.5,0 fills two,
        // the older line nine, 0 and 2 one each.
        QCOMPARE(rows(database, QStringLiteral("SELECT * FROM Goods ORDER BY Session_ID")),
            (QList<QStringList> {
                { "1", "1", "1.5", "0", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>" },
                { "1", "2", "1", "0", "0", "0", "0", "0", "0", "0", "2" },
                { "1", "3", "0", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>" },
                { "1", "4", "2", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>" },
            }));
        // Sign-on names go to SignOn and sign-off names to SignOff, the other column an empty
        // string, each row at its record number.
        QCOMPARE(rows(database, QStringLiteral("SELECT * FROM Shift ORDER BY Shift_ID")),
            (QList<QStringList> {
                { "1", "1", "2", "Ann", "", "2005-10-26 09:00:10" },
                { "2", "1", "7", "", "Ann", "2005-10-26 12:30:00" },
                { "3", "1", "8", "Bob, Cy", "", "2005-10-26 12:30:05" },
            }));

        // The history now knows the date.
        QCOMPARE(import.HistoryLogDates().count(), 1);
        // The history holds the date written with slashes.
        QVERIFY(import.HistoryLogDates().contains(QStringLiteral("26/10/2005")));
    }

    void dayWithoutEndTotalTakesTheSessionTotals()
    {
        const QString path = logPath(QStringLiteral("27-10-2005.txt"));
        // No member and, once the End Total is removed, no end total at all; the added session has
        // an empty goods part.
        QStringList day = oneSessionDay(QDate(2005, 10, 27), QString());
        day.removeLast();
        day << text(session(6, QStringLiteral("10:00"), QStringLiteral("10:30"), QStringLiteral("0:30"), QString(),
            QStringLiteral("Normal"), QStringLiteral("$0.50"), QStringLiteral("$0.50")));
        writeLog(path, day);
        clsLogAnalysis import;
        import.Initialize(database);
        QVERIFY(import.ProcessLogFile(path));
        // Without an end total the day's total is the sessions' totals: 2.00 + 0.50 = 2.5.
        QCOMPARE(
            rows(database, QStringLiteral("SELECT DateTotal FROM DateRange")).value(0).value(0), QStringLiteral("2.5"));
        // An empty goods part is one position of 0.
        QCOMPARE(rows(database, QStringLiteral("SELECT Goods_1 FROM Goods WHERE Session_ID=2")).value(0).value(0),
            QStringLiteral("0"));
    }

    // The money the import adds up, a session's goods and a day's total, is added to the cent:
    // 0.1 and 0.2 are stored as 0.3, not 0.30000000000000004.
    void amountsAreAddedToTheCent_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("goods");
        QTest::addColumn<QString>("dayTotal");
        // The first session's goods 0.1 and 0.2 add to 0.3; it is record 2, after the date line
        // importDayOf adds.
        const QString first = session(1, QStringLiteral("08:00"), QStringLiteral("09:00"), QStringLiteral("1:00"),
            QStringLiteral("0.1,0.2"), QStringLiteral("Normal"), QStringLiteral("$0.10"), QStringLiteral("$0.40"));
        const QString second = session(2, QStringLiteral("09:00"), QStringLiteral("10:00"), QStringLiteral("1:00"),
            QStringLiteral("0"), QStringLiteral("Normal"), QStringLiteral("$0.20"), QStringLiteral("$0.20"));
        // No end total, so the sessions' totals 0.40 + 0.20 give 0.6.
        QTest::newRow("the sessions' totals of a day without an end total")
            << QStringList { text(first), text(second) } << "0.3"
            << "0.6";
        // Two end totals give 0.1 + 0.2 = 0.3, taken instead of the session total of 0.40.
        QTest::newRow("two end totals") << QStringList { text(first), text(QStringLiteral("End Total 0.1")),
            text(QStringLiteral("End Total 0.2")) }
                                        << "0.3"
                                        << "0.3";
    }
    void amountsAreAddedToTheCent()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, goods);
        QFETCH(QString, dayTotal);
        QVERIFY(importDayOf(lines));
        QCOMPARE(
            rows(database, QStringLiteral("SELECT TotalGoods FROM Session WHERE LineNo=2")).value(0).value(0), goods);
        QCOMPARE(rows(database, QStringLiteral("SELECT DateTotal FROM DateRange")).value(0).value(0), dayTotal);
    }

    // A goods item of a negative price sold alone is a refund: the console logs its charge and
    // total with the sign after the currency sign, and the day's total is negative.
    void refundsAreImportedAsRefunds_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<QStringList>>("sessions");
        QTest::addColumn<QString>("dayTotal");
        // Goods of -5, a charge of 0 and a total of -5, the sign written after the pound sign.
        const QString refund = QStringLiteral("PC 1, 10:00,10:05,0:05|-5|Example1:£0, £-5,");
        QTest::newRow("a refund alone") << QStringList { text(refund), text(QStringLiteral("End Total -5")) }
                                        << QList<QStringList> { { "-5", "0", "-5", "-5" } } << "-5";
        // In the older layout the goods field £-5 is followed by eight empty ones, so the goods
        // still add to -5.
        QTest::newRow("a refund in the older layout")
            << QStringList { text(QStringLiteral("PC 1, 10:00,10:05,0:05,£-5,,,,,,,,,Example1:£0, £-5")),
                   text(QStringLiteral("End Total -5")) }
            << QList<QStringList> { { "-5", "0", "-5", "-5" } } << "-5";
        // No end total here, so the day's total is 9 + -5 = 4.
        QTest::newRow("a sale and a refund, the day's total from the sessions")
            << QStringList { text(QStringLiteral("PC 2, 09:00,10:00,1:00|7|Example1:£2, £9,")), text(refund) }
            << QList<QStringList> { { "7", "2", "9", "7" }, { "-5", "0", "-5", "-5" } } << "4";
    }
    void refundsAreImportedAsRefunds()
    {
        QFETCH(QStringList, lines);
        QFETCH(QList<QStringList>, sessions);
        QFETCH(QString, dayTotal);
        QVERIFY(importDayOf(lines));
        QCOMPARE(env->messageBox.calls.size(), 0);
        // Each session is joined to its Goods row, ordered by record.
        QCOMPARE(rows(database,
                     QStringLiteral("SELECT Session.TotalGoods,Session.UserCharge,Session.Total,Goods.Goods_1 FROM "
                                    "Session JOIN Goods ON Goods.Session_ID=Session.Session_ID ORDER BY LineNo")),
            sessions);
        QCOMPARE(rows(database, QStringLiteral("SELECT DateTotal FROM DateRange")).value(0).value(0), dayTotal);
    }

    // A line a power cut broke off in the middle, after which the console went on on a line of
    // its own: the broken line counts what the log's reader reads in it (a total of "£", so
    // nothing) as the console counts it, and the lines after it are read as written, the day's
    // "End Total" line among them.
    void aLineCutShortTakesNothingOfTheLinesAfterIt()
    {
        // The cut record is written as it stands, not through text(), opening with a quote that
        // never closes; a date line of the same day follows it before the console goes on.
        QVERIFY(importDayOf({ text(QStringLiteral("PC 1, 09:00,09:30,00:30|,,|Example1:£7.5, £7.5,")),
            QStringLiteral("\"PC 3, 10:00,10:30,00:30|,,|Example1:£5, £"),
            date(QDateTime(QDate(2005, 10, 27), QTime(11, 0, 0))),
            text(QStringLiteral("PC 2, 11:00,11:20,00:20|,,|Example1:£2, £2,")),
            text(QStringLiteral("End Total 9.5")) }));
        QCOMPARE(env->messageBox.calls.size(), 0);
        // The cut line is still a session, PC 3 with a total of 0, and the lines around it import
        // as written.
        QCOMPARE(rows(database, QStringLiteral("SELECT PC_No,Total FROM Session ORDER BY LineNo")),
            (QList<QStringList> { { "PC 1", "7.5" }, { "PC 3", "0" }, { "PC 2", "2" } }));
        // 9.5 comes from the End Total line after the cut line.
        QCOMPARE(
            rows(database, QStringLiteral("SELECT DateTotal FROM DateRange")).value(0).value(0), QStringLiteral("9.5"));
    }

    // The console names 922,337,203,685,477.58 as the largest total it writes. The day's total
    // is held exactly; its column holds doubles, which near the limit are an eighth apart, so it
    // keeps the nearest one that still lies within the currency's range.
    void endTotalAtTheLimit_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("dayTotal");
        // .58 lies between the doubles .5 and .625; .625 is nearer but past the currency's largest
        // value, so .5 is stored.
        QTest::newRow("the largest total")
            << QStringList { text(QStringLiteral("End Total 922337203685477.58")) } << "922337203685477.5";
        // 922337203685477 + 0.58 is added exactly before it is stored, so the result matches the
        // single total.
        QTest::newRow("two totals adding up to the largest")
            << QStringList { text(QStringLiteral("End Total 922337203685477")), text(QStringLiteral("End Total 0.58")) }
            << "922337203685477.5";
    }
    void endTotalAtTheLimit()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, dayTotal);
        QVERIFY(importDayOf(lines));
        QCOMPARE(env->messageBox.calls.size(), 0);
        QCOMPARE(rows(database, QStringLiteral("SELECT DateTotal FROM DateRange")).value(0).value(0), dayTotal);
    }

    void failedSessionLineLeavesAGapAndTheFileImports()
    {
        const QString path = logPath(QStringLiteral("27-10-2005.txt"));
        writeLog(path,
            { date(QDateTime(QDate(2005, 10, 27), QTime(8, 0, 0))),
                text(QStringLiteral("PC 1, 08:00,09:00,1:00|0|Normal $1.00, $1.00,")),
                text(session(2, QStringLiteral("09:00"), QStringLiteral("10:00"), QStringLiteral("1:00"),
                    QStringLiteral("0"), QStringLiteral("Normal"), QStringLiteral("$1.00"),
                    QStringLiteral("$1.00"))) });
        // A session of another date already holds Session_ID 100.
        logfixture::exec(database, QStringLiteral("INSERT INTO Session (Session_ID,Date_ID) VALUES (100,99)"));
        clsLogAnalysis import;
        import.Initialize(database);
        QVERIFY(import.ProcessLogFile(path));
        // The stored session is 102: the refused line, with no colon before its charge, left 101
        // unused, and the good line keeps its record number 3.
        QCOMPARE(rows(database, QStringLiteral("SELECT Session_ID,LineNo FROM Session WHERE Date_ID=1")),
            (QList<QStringList> { { "102", "3" } }));
    }

    // The console opens every log with a date line; lines before it still belong to that date,
    // and a file with none at all has no date to store its rows under.
    void linesBeforeTheFirstDateLineJoinTheDate()
    {
        const QString path = logPath(QStringLiteral("27-10-2005.txt"));
        writeLog(path,
            { text(QStringLiteral("End Total 5")), text(QStringLiteral(">> 27/10/2005 07:59:00 Sign On: Ann >>")),
                text(session(1, QStringLiteral("07:00"), QStringLiteral("08:00"), QStringLiteral("1:00"),
                    QStringLiteral("0"), QStringLiteral("Normal"), QStringLiteral("$1"), QStringLiteral("$1"))),
                date(QDateTime(QDate(2005, 10, 27), QTime(8, 0, 0))) });
        // Date_ID 4 belongs to another day, so the new day gets 5.
        logfixture::exec(database,
            QStringLiteral("INSERT INTO DateRange (Date_ID,LogDate,DateTotal,DateImported) VALUES "
                           "(4,'2005-10-20',0,'2005-10-21 09:00:00')"));
        clsLogAnalysis import;
        import.Initialize(database);
        QVERIFY(import.ProcessLogFile(path));
        // The End Total before the date line gives the day's total of 5.
        QCOMPARE(rows(database, QStringLiteral("SELECT Date_ID,DateTotal FROM DateRange WHERE LogDate='2005-10-27'")),
            (QList<QStringList> { { "5", "5" } }));
        // The session, its goods row and the sign-on all come before the date line and still join
        // Date_ID 5.
        QCOMPARE(rows(database,
                     QStringLiteral("SELECT Date_ID FROM Session UNION ALL SELECT Date_ID FROM Shift "
                                    "UNION ALL SELECT Date_ID FROM Goods")),
            (QList<QStringList> { { "5" }, { "5" }, { "5" } }));

        const QString undated = logPath(QStringLiteral("28-10-2005.txt"));
        writeLog(undated, { text(QStringLiteral("End Total 5")) });
        // A file with no date line fails, says so in one box and adds no DateRange row: only 4 and
        // 5 remain.
        QVERIFY(!import.ProcessLogFile(undated));
        QCOMPARE(env->messageBox.calls.size(), 1);
        QVERIFY(env->messageBox.last().text.endsWith(QStringLiteral("The log file holds no date line.")));
        QCOMPARE(count(database, QStringLiteral("DateRange")), 2);
    }

    // A date record that holds a time alone is no date line: it joins the uncategorised lines,
    // the day takes its date from the real date line, and the history and a re-import work.
    void aTimeWithoutADateIsNoDateLine()
    {
        const QString path = logPath(QStringLiteral("27-10-2005.txt"));
        QStringList day = oneSessionDay(QDate(2005, 10, 27), QStringLiteral("M1"));
        // The bare time is written as it stands, before the day's date line.
        day.prepend(QStringLiteral("#00:30#"));
        writeLog(path, day);
        clsLogAnalysis import;
        import.Initialize(database);

        QVERIFY(import.ProcessLogFile(path));
        QCOMPARE(import.UncategorisedLines(), kCrLf + QStringLiteral("#00:30#"));
        QCOMPARE(
            rows(database, QStringLiteral("SELECT LogDate FROM DateRange")), (QList<QStringList> { { "2005-10-27" } }));
        import.GetHistoryDates();
        // Reloading the history still lists the one day.
        QCOMPARE(import.HistoryLogDates().count(), 1);
        // Yes answers the already-imported question; it is the only box, and the re-import leaves
        // one session.
        env->messageBox.expect(vb::ResultYes);
        QVERIFY(import.ProcessLogFile(path));
        QCOMPARE(env->messageBox.calls.size(), 1);
        QCOMPARE(count(database, QStringLiteral("Session")), 1);
    }

    // Thousands of lines that cannot be read: each is left out and listed with the uncategorised
    // lines, the rest of the day imports, and the errors are one report at the end that counts
    // them and names the first.
    void badLinesAreReportedOnceAtTheEnd()
    {
        const QString path = logPath(QStringLiteral("27-10-2005.txt"));
        QStringList day = oneSessionDay(QDate(2005, 10, 27), QStringLiteral("M1"));
        // Each new record is inserted at index 2, ahead of the one before, so the last, number
        // 29999, becomes record 3; each begins with PC, so it is read as a session and refused.
        for (int n = 0; n < 30000; ++n)
            day.insert(2, text(QStringLiteral("PC garbage %1").arg(n)));
        writeLog(path, day);
        clsLogAnalysis import;
        import.Initialize(database);

        QVERIFY(import.ProcessLogFile(path));

        QCOMPARE(env->messageBox.calls.size(), 1);
        const QString report = env->messageBox.last().text;
        // The report opens with its number and place, then the count of refused lines.
        QVERIFY2(report.startsWith(QStringLiteral("9\r\n04/clsLogAnalysis:ProcessLogFile\r\n30000 line(s)")),
            qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("Line 3: PC garbage 29999")), qPrintable(report));
        // Only five lines are quoted, though all 30000 are counted.
        QCOMPARE(report.count(QStringLiteral("\r\nLine ")), 5);
        QCOMPARE(import.UncategorisedLines().count(QStringLiteral("PC garbage")), 30000);
        // The real session and the sign-on are still imported.
        QCOMPARE(rows(database, QStringLiteral("SELECT PC_No, MemberID FROM Session")),
            (QList<QStringList> { { "PC 5", "M1" } }));
        QCOMPARE(count(database, QStringLiteral("Shift")), 1);
    }

    void secondImportStartsWithNoUncategorisedLines()
    {
        const QString first = logPath(QStringLiteral("26-10-2005.txt"));
        const QString second = logPath(QStringLiteral("27-10-2005.txt"));
        writeLog(first, workedDay());
        writeLog(second, oneSessionDay(QDate(2005, 10, 27), QStringLiteral("M1")));
        clsLogAnalysis import;
        import.Initialize(database);
        QVERIFY(import.ProcessLogFile(first));
        // The first log leaves uncategorised lines; the second has none and must not show the
        // first's.
        QVERIFY(!import.UncategorisedLines().isEmpty());
        QVERIFY(import.ProcessLogFile(second));
        QCOMPARE(import.UncategorisedLines(), QString());
        QCOMPARE(count(database, QStringLiteral("DateRange")), 2);
    }

    void alreadyImportedAsksAndNoChangesNothing()
    {
        const QString path = logPath(QStringLiteral("26-10-2005.txt"));
        writeLog(path, workedDay());
        clsLogAnalysis import;
        import.Initialize(database);
        QVERIFY(import.ProcessLogFile(path));
        const QList<QStringList> before = everyRow();

        // No declines the update: the import returns false, records no action and marks the update
        // as declined.
        env->messageBox.expect(vb::ResultNo);
        QVERIFY(!import.ProcessLogFile(path));
        QCOMPARE(env->messageBox.calls.size(), 1);
        // The question's text, buttons and title are fixed.
        QCOMPARE(
            env->messageBox.last().text, QStringLiteral("Records are already imported.\r\nDo you wish to update?"));
        QCOMPARE(env->messageBox.last().style, vb::YesNo | vb::Question);
        QCOMPARE(env->messageBox.last().title, QStringLiteral("OV Log Process"));
        QCOMPARE(import.WhatDBAction(), ovlogimp::enuUnspecified);
        QVERIFY(import.UpdateDeclined());
        // Declining leaves every table as it was.
        QCOMPARE(everyRow(), before);
    }

    // A re-import replaces the day: lines added since are stored, nothing is merged with or
    // written over the old rows, and the date keeps its Date_ID.
    void yesReplacesTheDay()
    {
        const QString path = logPath(QStringLiteral("27-10-2005.txt"));
        writeLog(path, oneSessionDay(QDate(2005, 10, 27), QStringLiteral("M1")));
        clsLogAnalysis import;
        import.Initialize(database);
        QVERIFY(import.ProcessLogFile(path));
        // Another date's rows must survive the replacement.
        const QString other = logPath(QStringLiteral("28-10-2005.txt"));
        writeLog(other, oneSessionDay(QDate(2005, 10, 28), QStringLiteral("M9")));
        QVERIFY(import.ProcessLogFile(other));

        QStringList grown = oneSessionDay(QDate(2005, 10, 27), QStringLiteral("M1"));
        // A sign-on after the date line moves each old record down by one.
        grown.insert(1, text(QStringLiteral(">> 27/10/2005 08:00:01 Sign On: Eve >>")));
        grown << text(session(7, QStringLiteral("20:00"), QStringLiteral("21:00"), QStringLiteral("1:00"),
            QStringLiteral("4,5,6"), QStringLiteral("Normal"), QStringLiteral("$1.00"), QStringLiteral("$16.00")));
        writeLog(path, grown);
        // The clock moves 90 minutes, so the replaced day's import time shows the re-import.
        env->clock.advanceMinutes(90);
        env->messageBox.expect(vb::ResultYes);
        QVERIFY(import.ProcessLogFile(path));
        QCOMPARE(import.WhatDBAction(), ovlogimp::enuUpdate);

        // Date 1 keeps its id and takes the later import time; its total is the End Total of 2,
        // not the sessions' 2 + 16 = 18; date 2 is untouched.
        QCOMPARE(rows(database, QStringLiteral("SELECT * FROM DateRange ORDER BY Date_ID")),
            (QList<QStringList> { { "1", "2005-10-27", "2", "2026-12-14 11:30:00" },
                { "2", "2005-10-28", "2", "2026-12-14 10:00:00" } }));
        // Records now run date, Eve, old session, Dee, End Total, new session, so the sessions are
        // records 3 and 6 and the sign-ons 2 and 4.
        QCOMPARE(
            rows(database, QStringLiteral("SELECT LineNo,PC_No,MemberID FROM Session WHERE Date_ID=1 ORDER BY LineNo")),
            (QList<QStringList> { { "3", "PC 5", "M1" }, { "6", "PC 7", " " } }));
        QCOMPARE(rows(database, QStringLiteral("SELECT LineNo,SignOn FROM Shift WHERE Date_ID=1 ORDER BY LineNo")),
            (QList<QStringList> { { "2", "Eve" }, { "4", "Dee" } }));
        // Goods 1 gives one position and 4,5,6 three, so Goods_3 is NULL for the first session and
        // 6 for the second.
        QCOMPARE(rows(database,
                     QStringLiteral("SELECT Goods.Goods_1,Goods.Goods_3 FROM Goods JOIN Session ON "
                                    "Goods.Session_ID=Session.Session_ID WHERE Session.Date_ID=1 ORDER BY LineNo")),
            (QList<QStringList> { { "1", "<null>" }, { "4", "6" } }));
        // Only the two new goods rows exist for date 1, none left from the first import.
        QCOMPARE(rows(database, QStringLiteral("SELECT COUNT(*) FROM Goods WHERE Date_ID=1")).value(0).value(0),
            QStringLiteral("2"));
        QCOMPARE(rows(database, QStringLiteral("SELECT MemberID FROM Session WHERE Date_ID=2")),
            (QList<QStringList> { { "M9" } }));
        // Two shifts for date 1 and one for date 2.
        QCOMPARE(count(database, QStringLiteral("Shift")), 3);
    }

    void notConnectedSaysSo()
    {
        clsLogAnalysis import;
        import.Initialize(env->path(QStringLiteral("missing.mdb")));
        // Initialize on a missing file leaves the import unconnected.
        QVERIFY(!import.IsConnected());
        // Boxes raised by Initialize are cleared so only the import's own is counted.
        env->messageBox.calls.clear();
        const QString path = logPath(QStringLiteral("26-10-2005.txt"));
        writeLog(path, workedDay());
        QVERIFY(!import.ProcessLogFile(path));
        QCOMPARE(env->messageBox.calls.size(), 1);
        QCOMPARE(env->messageBox.last().text, QStringLiteral("Not connected"));
        QCOMPARE(env->messageBox.last().style, vb::Critical | vb::OKOnly);
        QCOMPARE(env->messageBox.last().title, QStringLiteral("OV Log Process"));
    }

    void missingFileOrEmptyPathGivesFalseWithoutABox_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("empty path") << QString();
        QTest::newRow("blank path") << QStringLiteral("   ");
        QTest::newRow("missing file") << QStringLiteral("missing/26-10-2005.txt");
        QTest::newRow("a folder") << QStringLiteral(".");
    }
    void missingFileOrEmptyPathGivesFalseWithoutABox()
    {
        QFETCH(QString, path);
        clsLogAnalysis import;
        import.Initialize(database);
        // Empty and blank paths are passed as they are; the others are resolved in the
        // environment's directory, where . names the directory itself.
        const QString full = path.trimmed().isEmpty() ? path : env->path(path);
        QVERIFY(!import.ProcessLogFile(full));
        // No case reaches the update question, so UpdateDeclined stays false.
        QVERIFY(!import.UpdateDeclined());
        QCOMPARE(env->messageBox.calls.size(), 0);
        // No date row is written.
        QCOMPARE(count(database, QStringLiteral("DateRange")), 0);
    }

    void hiddenReadOnlyLogImports()
    {
        const QString path = logPath(QStringLiteral("26-10-2005.txt"));
        writeLog(path, workedDay());
        // The file is made read-only and hidden before it is read.
        platform::SetAttr(path, platform::vb::ReadOnly | platform::vb::Hidden);
        clsLogAnalysis import;
        import.Initialize(database);
        QVERIFY(import.ProcessLogFile(path));
        // All four sessions of the worked day are stored.
        QCOMPARE(count(database, QStringLiteral("Session")), 4);
        platform::SetAttr(path, platform::vb::Normal);
    }

    // The update fails half-way: a first import leaves nothing of the day, not even its date
    // row; a failed re-import leaves the day as it was imported before.
    void failedUpdateRollsBack_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("occurrence");
        // Each row fails one statement at its occurrence: the second Goods insert, the first Shift
        // insert, or the fourth and last Session insert of the worked day.
        QTest::newRow("second goods row") << QStringLiteral("INSERT INTO Goods") << 2;
        QTest::newRow("first staff row") << QStringLiteral("INSERT INTO Shift") << 1;
        QTest::newRow("last session row") << QStringLiteral("INSERT INTO Session") << 4;
    }
    void failedUpdateRollsBack()
    {
        QFETCH(QString, statement);
        QFETCH(int, occurrence);
        const QString path = logPath(QStringLiteral("26-10-2005.txt"));
        writeLog(path, workedDay());
        {
            // The failure is set up only inside these braces, so the import after them runs
            // normally.
            testsupport::DatabaseFaults faults;
            faults.failStatement(statement, occurrence, vbrt::errnum::E_FAIL);
            clsLogAnalysis import;
            import.Initialize(database);
            QVERIFY(!import.ProcessLogFile(path));
            QCOMPARE(import.WhatDBAction(), ovlogimp::enuUnspecified);
            // A failed import adds nothing to the history.
            QCOMPARE(import.HistoryLogDates().count(), 0);
        }
        QCOMPARE(env->messageBox.calls.size(), 1);
        // The single box is critical.
        QCOMPARE(env->messageBox.last().icon(), vb::Critical);
        // Not even the date row is left.
        for (const char *table : { "DateRange", "Session", "Goods", "Shift" })
            QCOMPARE(count(database, QLatin1String(table)), 0);

        // The day imported whole, then a re-import of a grown log that fails.
        clsLogAnalysis import;
        import.Initialize(database);
        QVERIFY(import.ProcessLogFile(path));
        const QList<QStringList> before = everyRow();
        QStringList grown = workedDay();
        grown << text(session(9, QStringLiteral("20:00"), QStringLiteral("21:00"), QStringLiteral("1:00"),
            QStringLiteral("1"), QStringLiteral("Normal"), QStringLiteral("$1.00"), QStringLiteral("$2.00")));
        writeLog(path, grown);
        // Advancing the clock makes a rewritten DateRange row differ in its import time, so the
        // equality below shows the old row was kept.
        env->clock.advanceMinutes(5);
        env->messageBox.calls.clear();
        {
            testsupport::DatabaseFaults faults;
            faults.failStatement(statement, occurrence, vbrt::errnum::E_FAIL);
            // Yes answers the update question so the re-import reaches the failing statement.
            env->messageBox.expect(vb::ResultYes);
            QVERIFY(!import.ProcessLogFile(path));
        }
        QCOMPARE(everyRow(), before);
        // The history still lists the day once.
        QCOMPARE(import.HistoryLogDates().count(), 1);
    }

    void datesNameTheSameDay_data()
    {
        QTest::addColumn<QString>("name");
        // Dots, slashes and dashes all name the same day.
        QTest::newRow("dots") << QStringLiteral("26.10.2005");
        QTest::newRow("slashes") << QStringLiteral("26/10/2005");
        QTest::newRow("file name") << QStringLiteral("26-10-2005");
    }
    void datesNameTheSameDay()
    {
        QFETCH(QString, name);
        const QString path = logPath(QStringLiteral("26-10-2005.txt"));
        writeLog(path, workedDay());
        const QString other = logPath(QStringLiteral("27-10-2005.txt"));
        writeLog(other, oneSessionDay(QDate(2005, 10, 27), QString()));
        clsLogAnalysis import;
        import.Initialize(database);
        QVERIFY(import.ProcessLogFile(path));
        // A second day is stored so the checks below must pick out the first.
        QVERIFY(import.ProcessLogFile(other));

        QString when;
        // IsAlreadyImported fills when with the day's import time, day first.
        QVERIFY(import.IsAlreadyImported(name, &when));
        QCOMPARE(when, QStringLiteral("14/12/2026 10:00:00"));
        // The lookup also records which stored date matched.
        QCOMPARE(import.matchedLogDate(), QDate(2005, 10, 26));
        // A day never imported is not found.
        QVERIFY(!import.IsAlreadyImported(QStringLiteral("25-10-2005")));

        // Deleting the day removes its rows from every table without a box, leaving only date 2's.
        QVERIFY(import.DeleteLogDate(name));
        QCOMPARE(env->messageBox.calls.size(), 0);
        QCOMPARE(
            rows(database, QStringLiteral("SELECT LogDate FROM DateRange")), (QList<QStringList> { { "2005-10-27" } }));
        for (const char *table : { "Session", "Goods", "Shift" }) {
            QCOMPARE(rows(database, QStringLiteral("SELECT DISTINCT Date_ID FROM ") + QLatin1String(table)),
                (QList<QStringList> { { "2" } }));
        }
    }

    void deletingADateNotInTheHistoryFailsAndDeletesNothing()
    {
        const QString path = logPath(QStringLiteral("27-10-2005.txt"));
        writeLog(path, oneSessionDay(QDate(2005, 10, 27), QString()));
        clsLogAnalysis import;
        import.Initialize(database);
        QVERIFY(import.ProcessLogFile(path));
        // A day not in the database cannot be deleted: one box, and the stored day keeps its
        // session.
        QVERIFY(!import.DeleteLogDate(QStringLiteral("26.10.2005")));
        QCOMPARE(env->messageBox.calls.size(), 1);
        QCOMPARE(count(database, QStringLiteral("Session")), 1);
    }

    // A removal that fails half-way leaves the date whole.
    void failedDeletionRemovesNothing()
    {
        const QString path = logPath(QStringLiteral("26-10-2005.txt"));
        writeLog(path, workedDay());
        clsLogAnalysis import;
        import.Initialize(database);
        QVERIFY(import.ProcessLogFile(path));
        const QList<QStringList> before = everyRow();
        testsupport::DatabaseFaults faults;
        // Only the DateRange delete fails; the everyRow comparison shows the day's rows in the
        // other tables are kept as well.
        faults.failStatement(QStringLiteral("DELETE FROM DateRange"), 1, vbrt::errnum::E_FAIL);
        QVERIFY(!import.DeleteLogDate(QStringLiteral("26/10/2005")));
        QCOMPARE(env->messageBox.calls.size(), 1);
        QCOMPARE(everyRow(), before);
    }

    void goodsColumnsAreAddedInOrder()
    {
        // A file whose Goods table has three goods columns.
        logfixture::exec(database, QStringLiteral("DROP TABLE Goods"));
        // The Goods table is rebuilt with only three goods columns.
        logfixture::exec(database,
            QStringLiteral("CREATE TABLE Goods (Date_ID INTEGER, Session_ID INTEGER, Goods_1 REAL, Goods_2 REAL, "
                           "Goods_3 REAL)"));
        const QString path = logPath(QStringLiteral("27-10-2005.txt"));
        writeLog(path,
            { date(QDateTime(QDate(2005, 10, 27), QTime(8, 0, 0))),
                text(session(1, QStringLiteral("08:00"), QStringLiteral("09:00"), QStringLiteral("1:00"),
                    QStringLiteral("1,2,3,4,5"), QStringLiteral("Normal"), QStringLiteral("$1"),
                    QStringLiteral("$16"))),
                text(session(2, QStringLiteral("09:00"), QStringLiteral("10:00"), QStringLiteral("1:00"),
                    QStringLiteral("7,8"), QStringLiteral("Normal"), QStringLiteral("$1"), QStringLiteral("$16"))) });
        clsLogAnalysis import;
        import.Initialize(database);
        QVERIFY(import.ProcessLogFile(path));
        // A session of five goods adds Goods_4 and Goods_5 after the existing columns, in order.
        QCOMPARE(rows(database, QStringLiteral("SELECT name FROM pragma_table_info('Goods')")),
            (QList<QStringList> { { "Date_ID" }, { "Session_ID" }, { "Goods_1" }, { "Goods_2" }, { "Goods_3" },
                { "Goods_4" }, { "Goods_5" } }));
        // The second session's two goods leave its later columns NULL.
        QCOMPARE(rows(database, QStringLiteral("SELECT * FROM Goods ORDER BY Session_ID")),
            (QList<QStringList> {
                { "1", "1", "1", "2", "3", "4", "5" }, { "1", "2", "7", "8", "<null>", "<null>", "<null>" } }));
    }

    // A reports database that cannot take the day, a table gone: its error ends the import, the
    // day is not imported (not even its date row), and what is said is that error, once, not
    // that lines of the log could not be read.
    void aDatabaseErrorEndsTheImport_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("error");
        QTest::newRow("the Session table missing") << "ovrpt-no-session.mdb"
                                                   << "no such table: Session";
        QTest::newRow("the User table missing") << "ovrpt-no-user.mdb"
                                                << "no such table: User";
    }
    void aDatabaseErrorEndsTheImport()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, error);
        QVERIFY(QFile::remove(database));
        // Copies of resource files are read-only, so the owner is given write permission before
        // the import opens it.
        QVERIFY(QFile::copy(QStringLiteral(":/fixtures/") + fixture, database));
        QVERIFY(QFile::setPermissions(database, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        const QString path = logPath(QStringLiteral("26-10-2005.txt"));
        QStringList day = workedDay();
        // 200 more sessions give the import many lines after the error, none of which may be
        // reported as unreadable.
        for (int n = 0; n < 200; ++n) {
            day << text(session(n % 9 + 1, QStringLiteral("14:00"), QStringLiteral("15:00"), QStringLiteral("1:00"),
                QStringLiteral("0"), QStringLiteral("Normal"), QStringLiteral("$1.00"), QStringLiteral("$1.00")));
        }
        writeLog(path, day);
        clsLogAnalysis import;
        import.Initialize(database);

        // The missing table ends the import with a false result.
        QVERIFY(!import.ProcessLogFile(path));

        QCOMPARE(import.WhatDBAction(), ovlogimp::enuUnspecified);
        QCOMPARE(import.HistoryLogDates().count(), 0);
        QCOMPARE(env->messageBox.calls.size(), 1);
        const auto &box = env->messageBox.last();
        // The one box is critical and quotes the database's error.
        QCOMPARE(box.icon(), vb::Critical);
        QVERIFY2(box.text.contains(error), qPrintable(box.text));
        QVERIFY2(!box.text.contains(QStringLiteral("could not be read")), qPrintable(box.text));
        // The fixture's four tables remain, none created or dropped by the import.
        QCOMPARE(
            rows(database, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name")).size(),
            4);
        // Only the tables present in both fixtures are counted, and none holds a row.
        for (const char *table : { "DateRange", "Goods", "Shift" })
            QCOMPARE(count(database, QLatin1String(table)), 0);
    }

    // A category whose row cannot be written is a database error like any other: it ends the
    // import rather than leave a session pointing at a User_ID no row holds.
    void failedCategoryInsertEndsTheImport()
    {
        const QString path = logPath(QStringLiteral("27-10-2005.txt"));
        // Gold is not yet a category, so its first session must insert a User row.
        writeLog(path,
            { date(QDateTime(QDate(2005, 10, 27), QTime(8, 0, 0))),
                text(session(1, QStringLiteral("08:00"), QStringLiteral("09:00"), QStringLiteral("1:00"),
                    QStringLiteral("0"), QStringLiteral("Gold"), QStringLiteral("$1"), QStringLiteral("$1"))),
                text(session(2, QStringLiteral("09:00"), QStringLiteral("10:00"), QStringLiteral("1:00"),
                    QStringLiteral("0"), QStringLiteral("Gold"), QStringLiteral("$2"), QStringLiteral("$2"))) });
        testsupport::DatabaseFaults faults;
        // The first User insert fails.
        faults.failStatement(QStringLiteral("INSERT INTO User"), 1, vbrt::errnum::E_FAIL);
        clsLogAnalysis import;
        import.Initialize(database);
        QVERIFY(!import.ProcessLogFile(path));
        QCOMPARE(env->messageBox.calls.size(), 1);
        // The box names the category insert that failed.
        QVERIFY2(env->messageBox.last().text.contains(QStringLiteral("clsItemUser:Insert")),
            qPrintable(env->messageBox.last().text));
        // No date, session or category row is left.
        for (const char *table : { "DateRange", "Session", "User" })
            QCOMPARE(count(database, QLatin1String(table)), 0);
    }

    // Records are counted in 32 bits: a log of more than 32,767 records imports, and its lines
    // keep their numbers.
    void aLogOfMoreThan32767RecordsImports()
    {
        const QString path = logPath(QStringLiteral("27-10-2005.txt"));
        QStringList records { date(QDateTime(QDate(2005, 10, 27), QTime(8, 0, 0))) };
        // 32767 end-total records after the date line put the session at record 32769 and the
        // sign-on at 32770, both past the largest 16-bit signed value.
        for (int i = 1; i <= 32767; ++i)
            records << text(QStringLiteral("End Total 0"));
        records << text(session(4, QStringLiteral("08:10"), QStringLiteral("09:10"), QStringLiteral("1:00"),
            QStringLiteral("1"), QStringLiteral("Normal"), QStringLiteral("$1.00"), QStringLiteral("$2.00")));
        records << text(QStringLiteral(">> 27/10/2005 20:00:00 Sign On: Dee >>"));
        writeLog(path, records);
        clsLogAnalysis import;
        import.Initialize(database);
        QVERIFY(import.ProcessLogFile(path));
        QCOMPARE(env->messageBox.calls.size(), 0);
        QCOMPARE(rows(database, QStringLiteral("SELECT LineNo, PC_No FROM Session")),
            (QList<QStringList> { { "32769", "PC 4" } }));
        QCOMPARE(rows(database, QStringLiteral("SELECT LineNo, SignOn FROM Shift")),
            (QList<QStringList> { { "32770", "Dee" } }));
        QCOMPARE(import.HistoryLogDates().count(), 1);
    }
};

ORVANE_TEST_GUILESS_MAIN(TestLogImport)
#include "tst_logimport.moc"
