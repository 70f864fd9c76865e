// The classifier and the line records on their own, against a real reports database.

#include "tests/ovlogimp/LogFixture.h"

#include "ovlogimp/ReportsDatabase.h"
#include "ovlogimp/clsItemDateRange.h"
#include "ovlogimp/clsItemGoods.h"
#include "ovlogimp/clsItemLogFile.h"
#include "ovlogimp/clsItemSession.h"
#include "ovlogimp/clsItemShift.h"
#include "ovlogimp/clsLogAnalysis.h"
#include "ovlogimp/modMainLog.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMain.h"

#include <QTest>

using namespace ovlogimp;
using Kind = clsItemLogFile::LineKind;

// Registering LineKind as a metatype lets it serve as a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(clsItemLogFile::LineKind)

class TestLineParsing : public QObject
{
    Q_OBJECT

private:
    // A new environment per test gives each test its own directory, database and record of message
    // boxes.
    std::unique_ptr<testsupport::TestEnvironment> env;
    std::unique_ptr<clsLogAnalysis> import;
    QString database;

private slots:
    void init()
    {
        env = std::make_unique<testsupport::TestEnvironment>();
        database = env->path(QStringLiteral("ovrpt.mdb"));
        CreateNewReportsDatabase(database);
        // Normal is given User_ID 7 before the import starts, so a lookup that finds it can be
        // told apart from ids numbered from 1, and a new category must get 8.
        logfixture::exec(database, QStringLiteral("INSERT INTO User (User_ID,UserName) VALUES (7,'Normal')"));
        import = std::make_unique<clsLogAnalysis>();
        import->Initialize(database);
    }
    // The import is released first, since its database lives in the environment's directory.
    void cleanup()
    {
        import.reset();
        env.reset();
    }

    void classify_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<Kind>("kind");
        QTest::newRow("date record") << "#2005-10-26 18:38:40#" << Kind::lkDate;
        QTest::newRow("midnight date record") << "#2005-10-26#" << Kind::lkDate;
        // A # record is a date line only when it holds a date: a word or a bare time gives lkNone.
        QTest::newRow("# without a date") << "#tomorrow#" << Kind::lkNone;
        QTest::newRow("a time without a date") << "#00:30#" << Kind::lkNone;
        // End Total is matched in any case, as the next two rows show.
        QTest::newRow("end total") << "End Total 50" << Kind::lkEndTotal;
        QTest::newRow("END TOTAL") << "END TOTAL 50" << Kind::lkEndTotal;
        QTest::newRow("End total") << "End total 50" << Kind::lkEndTotal;
        QTest::newRow("session") << "PC 3, 10:00,11:00,1:00|0|Normal:$1, $1," << Kind::lkSession;
        // A session line must begin with an upper-case PC at its very first character; a blank
        // before it or a lower-case pc gives lkNone.
        QTest::newRow("leading blank") << " PC 3, 10:00,11:00,1:00|0|Normal:$1, $1," << Kind::lkNone;
        QTest::newRow("lower-case pc") << "pc 3, 10:00,11:00,1:00|0|Normal:$1, $1," << Kind::lkNone;
        QTest::newRow("sign-off") << "<< 26.10.2005 22:01:05 Sign Off: Ann <<" << Kind::lkSignOff;
        QTest::newRow("sign-on") << ">> 26/10/2005 18:38:40 Sign On: Ann, Bob >>" << Kind::lkSignOn;
        // A log-copy line that opens with asterisks is no session, though a session follows its
        // colon.
        QTest::newRow("comment of the copy") << "****** 11:00 PC 3 was started: PC 3, 11:00" << Kind::lkNone;
        QTest::newRow("empty") << "" << Kind::lkNone;
    }
    void classify()
    {
        QFETCH(QString, line);
        QFETCH(Kind, kind);
        // meIdentifyTable is static, so a line is classified without a file object or a database.
        QCOMPARE(clsItemLogFile::meIdentifyTable(line), kind);
    }

    void uncategorisedLineIsKeptAsBadLine()
    {
        // ProcessLine refuses a line of no kind and keeps it as BadLine; the next line it takes
        // clears BadLine, so BadLine holds only the latest refusal.
        clsItemLogFile file(*import);
        QVERIFY(!file.ProcessLine(QStringLiteral(" PC 3, x"), 1));
        QCOMPARE(file.BadLine(), QStringLiteral(" PC 3, x"));
        QVERIFY(file.ProcessLine(QStringLiteral("End Total 5"), 2));
        QCOMPARE(file.BadLine(), QString());
    }

    void session_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("texts"); // PC_No, StartTime, EndTime, TotalTime, MemberID, category
        QTest::addColumn<QList<double>>("numbers"); // TotalGoods, UserCharge, Total

        // Current layout: after PC, start, end and time used, the goods follow the first bar and
        // add up (1.5 + 0 = 1.5), the category comes before the colon, then the charge, the total
        // and the member.
        QTest::newRow("current line") << "PC 4, 14:05,15:35,1:30|1.5,0|Normal:$2.25, $3.75,M17" << true
                                      << QStringList { "PC 4", "14:05", "15:35", "1:30", "M17", "Normal" }
                                      << QList<double> { 1.5, 2.25, 3.75 };
        // With no member field the MemberID is a single blank, not an empty string.
        QTest::newRow("no member field") << "PC 4, 14:05,15:35,1:30|1.5,0|Normal:$2.25, $3.75" << true
                                         << QStringList { "PC 4", "14:05", "15:35", "1:30", " ", "Normal" }
                                         << QList<double> { 1.5, 2.25, 3.75 };
        // The %10 discount stays part of the category name and changes no amount.
        QTest::newRow("discount kept in the category")
            << "PC 1, 10:00,11:00,1:00|0|Normal%10:$2.00, $2.00," << true
            << QStringList { "PC 1", "10:00", "11:00", "1:00", " ", "Normal%10" } << QList<double> { 0, 2, 2 };
        // A time used that does not read as h:mm, with a leading blank here or written as 1h30
        // below, is stored as 0:00 while the line is still taken.
        QTest::newRow("time used with a blank")
            << "PC 1, 10:00,11:30, 1:30|0|Normal:$2, $2," << true
            << QStringList { "PC 1", "10:00", "11:30", "0:00", " ", "Normal" } << QList<double> { 0, 2, 2 };
        QTest::newRow("time used 1h30") << "PC 1, 10:00,11:30,1h30|0|Normal:$2, $2," << true
                                        << QStringList { "PC 1", "10:00", "11:30", "0:00", " ", "Normal" }
                                        << QList<double> { 0, 2, 2 };
        // Two-digit hours are kept as written.
        QTest::newRow("time used 12:07") << "PC 1, 00:00,12:07,12:07|0|Normal:$2, $2," << true
                                         << QStringList { "PC 1", "00:00", "12:07", "12:07", " ", "Normal" }
                                         << QList<double> { 0, 2, 2 };
        // The older layout has no bars: nine goods fields follow the time used (1 + 0 × 7 + 2 =
        // 3), then the category with its charge, then the total.
        QTest::newRow("older line, 15 fields")
            << "PC 2, 10:00,10:45,0:45,1,0,0,0,0,0,0,0,2,Student:$1.00,$4.00" << true
            << QStringList { "PC 2", "10:00", "10:45", "0:45", " ", "Student" } << QList<double> { 3, 1, 4 };
        // A sixteenth field is the member, and a currency sign in a goods field still reads as its
        // number: $1 + 0 × 7 + 2 = 3.
        QTest::newRow("older line, 16 fields")
            << "PC 2, 10:00,10:45,0:45,$1,0,0,0,0,0,0,0,2,Student:$1.00,$4.00,M5" << true
            << QStringList { "PC 2", "10:00", "10:45", "0:45", "M5", "Student" } << QList<double> { 3, 1, 4 };
        // Money written as EUR and a blank before the number reads as 13.95.
        QTest::newRow("money in euro") << "PC 1, 10:00,11:00,1:00|0|Normal:EUR 13.95, EUR 13.95," << true
                                       << QStringList { "PC 1", "10:00", "11:00", "1:00", " ", "Normal" }
                                       << QList<double> { 0, 13.95, 13.95 };
        // Each refused row lacks a part the layout needs: the colon, the total, the end and time
        // fields, or enough older-layout fields.
        QTest::newRow("category without colon")
            << "PC 1, 10:00,11:00,1:00|0|Normal $2, $2," << false << QStringList() << QList<double>();
        QTest::newRow("missing total") << "PC 1, 10:00,11:00,1:00|0|Normal:$2" << false << QStringList()
                                       << QList<double>();
        QTest::newRow("missing times") << "PC 1, 10:00|0|Normal:$2, $2," << false << QStringList() << QList<double>();
        QTest::newRow("older line too short")
            << "PC 2, 10:00,10:45,0:45,1,0,0" << false << QStringList() << QList<double>();
    }
    void session()
    {
        QFETCH(QString, line);
        QFETCH(bool, ok);
        QFETCH(QStringList, texts);
        QFETCH(QList<double>, numbers);
        // Every box is answered OK so a refusal that reports cannot stop the test; an accepted
        // line must raise none.
        env->messageBox.answerAllWith(platform::vb::ResultOK);
        clsItemLogFile file(*import);
        clsItemSession record;
        QCOMPARE(record.SetUp(line, file), ok);
        if (!ok)
            return;
        QCOMPARE(env->messageBox.calls.size(), 0);
        QCOMPARE(record.PC_No(), texts.at(0));
        QCOMPARE(record.StartTime(), texts.at(1));
        QCOMPARE(record.EndTime(), texts.at(2));
        QCOMPARE(record.TotalTime(), texts.at(3));
        QCOMPARE(record.MemberID(), texts.at(4));
        // The category is resolved through the file, so the id is compared with the file's own
        // lookup of the name.
        QCOMPARE(record.User_ID(), file.GetUserID(texts.at(5)));
        QCOMPARE(record.TotalGoods().toDouble(), numbers.at(0));
        QCOMPARE(record.UserCharge().toDouble(), numbers.at(1));
        QCOMPARE(record.Total().toDouble(), numbers.at(2));
    }

    void categoriesMatchWithoutRegardToCase()
    {
        clsItemLogFile file(*import);
        // NORMAL finds the Normal row that init stored as 7.
        QCOMPARE(file.GetUserID(QStringLiteral("NORMAL")), 7);
        clsItemSession record;
        QVERIFY(record.SetUp(QStringLiteral("PC 1, 10:00,11:00,1:00|0|normal:$2, $2,"), file));
        QCOMPARE(record.User_ID(), 7);
        // A new name gets the largest User_ID plus 1 and is stored at once.
        QCOMPARE(file.GetUserID(QStringLiteral("Gold")), 0);
        // 7 is the largest id present, so Gold becomes 8.
        QCOMPARE(file.CreateUser(QStringLiteral("Gold")), 8);
        QCOMPARE(logfixture::rows(database, QStringLiteral("SELECT UserName FROM User WHERE User_ID=8")),
            (QList<QStringList> { { "Gold" } }));
        // An empty name gives 0.
        QCOMPARE(file.CreateUser(QString()), 0);
    }

    void shift_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("field");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("signOn");
        QTest::addColumn<QString>("signOff");
        // Sign-on rows pass field 3 and sign-off rows pass 4; the names land in SignOn or SignOff,
        // and the other is left empty.
        QTest::newRow("sign-on") << ">> 26/10/2005 18:38:40 Sign On: Ann, Bob >>" << 3 << true
                                 << QDateTime(QDate(2005, 10, 26), QTime(18, 38, 40)) << "Ann, Bob"
                                 << "";
        // Dots separate the date as well as slashes.
        QTest::newRow("sign-off with dots") << "<< 26.10.2005 22:01:05 Sign Off: Ann <<" << 4 << true
                                            << QDateTime(QDate(2005, 10, 26), QTime(22, 1, 5)) << ""
                                            << "Ann";
        // The marker matches in any case, and a quote inside a name is kept.
        QTest::newRow("marker in any case") << ">> 26/10/2005 18:38:40 SIGN ON: O'Brien >>" << 3 << true
                                            << QDateTime(QDate(2005, 10, 26), QTime(18, 38, 40)) << "O'Brien"
                                            << "";
        // A line with no marker or no readable date is refused.
        QTest::newRow("no marker") << ">> 26/10/2005 18:38:40 Ann >>" << 3 << false << QDateTime() << ""
                                   << "";
        QTest::newRow("no date") << "<< someday Sign Off: Ann <<" << 4 << false << QDateTime() << ""
                                 << "";
    }
    void shift()
    {
        QFETCH(QString, line);
        QFETCH(int, field);
        QFETCH(bool, ok);
        env->messageBox.answerAllWith(platform::vb::ResultOK);
        clsItemShift record;
        QCOMPARE(record.SetUp(line, field), ok);
        // A refused shift line reports through exactly one box; an accepted one through none.
        QCOMPARE(env->messageBox.calls.size(), ok ? 0 : 1);
        if (!ok)
            return;
        // QTEST compares with the data column of that name.
        QTEST(record.Time(), "time");
        QTEST(record.SignOn(), "signOn");
        QTEST(record.SignOff(), "signOff");
    }

    void dateLines()
    {
        clsItemDateRange record;
        // In a new database the first date row is Date_ID 1; an insert passes an empty matched
        // date.
        QVERIFY(record.SetUp(*import->DBConnection(), QStringLiteral("#2005-10-26 18:38:40#"), 1, enuInsert, {}));
        QCOMPARE(record.LogDate(), QDate(2005, 10, 26));
        QCOMPARE(record.Date_ID(), 1);
        // Only the first date line sets the date.
        QVERIFY(record.SetUp(*import->DBConnection(), QStringLiteral("#2005-10-27 01:00:00#"), 1, enuInsert, {}));
        QCOMPARE(record.LogDate(), QDate(2005, 10, 26));
        // End totals add up, in any case, a currency sign stopping the number.
        for (const char *line : { "End Total 120", "End Total 35.5", "end total 10", "End Total $4" })
            QVERIFY(record.SetUp(*import->DBConnection(), QLatin1String(line), 2, enuInsert, {}));
        // 120 + 35.5 + 10 + 0 = 165.5, and fromUnits counts ten-thousandths, so 1655000 units; the
        // $4 line adds nothing.
        QCOMPARE(record.DateTotal(), vbrt::Currency::fromUnits(1655000));
    }

    void dateRowOfTheDayIsFoundWhateverItsTime()
    {
        // The stored row of the day has a time of 13:00, unlike the date line's.
        logfixture::exec(database,
            QStringLiteral("INSERT INTO DateRange (Date_ID,LogDate,DateTotal,DateImported) VALUES (41,'2005-10-26 "
                           "13:00:00',0,'2005-10-27 09:00:00')"));
        clsItemDateRange found;
        QVERIFY(found.SetUp(*import->DBConnection(), QStringLiteral("#2005-10-26 18:38:40#"), 1, enuInsert, {}));
        // The day's date line finds row 41 though its time differs, so rows are matched by date
        // alone.
        QCOMPARE(found.Date_ID(), 41);
        clsItemDateRange fresh;
        QVERIFY(fresh.SetUp(*import->DBConnection(), QStringLiteral("#2005-10-27 08:00:00#"), 1, enuInsert, {}));
        // A day with no row takes the next id after 41.
        QCOMPARE(fresh.Date_ID(), 42);
        // A re-import takes the matched date, whatever its date lines say.
        clsItemDateRange again;
        QVERIFY(again.SetUp(
            *import->DBConnection(), QStringLiteral("#2005-10-30 08:00:00#"), 1, enuUpdate, QDate(2005, 10, 26)));
        // enuUpdate with a matched date takes that date's row and date, not the date line's.
        QCOMPARE(again.Date_ID(), 41);
        QCOMPARE(again.LogDate(), QDate(2005, 10, 26));
    }

    void goods_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<double>("total");
        QTest::addColumn<QList<double>>("amounts");
        // Text in a position counts as 0 but keeps its place: 2 + 0 + 1.5 = 3.5 over three
        // positions.
        QTest::newRow("text counts 0") << "2,abc,1.5" << 3.5 << QList<double> { 2, 0, 1.5 };
        QTest::newRow("empty part is one position") << "" << 0.0 << QList<double> { 0 };
        // Blanks around a number are allowed: 1.25 + 2 = 3.25.
        QTest::newRow("blanks") << " 1.25, 2" << 3.25 << QList<double> { 1.25, 2 };
    }
    void goods()
    {
        QFETCH(QString, part);
        QFETCH(double, total);
        QFETCH(QList<double>, amounts);
        clsItemLogFile file(*import);
        clsItemGoods record;
        // The goods columns come from the file object over the real database.
        QVERIFY(record.SetUp(part, file.goodsColumns()));
        QCOMPARE(record.TotalGoods().toDouble(), total);
        QList<double> stored;
        for (const vbrt::Currency amount : record.Amounts())
            stored << amount.toDouble();
        QCOMPARE(stored, amounts);
        // Checked is true once SetUp has read the part.
        QVERIFY(record.Checked());
    }
};

ORVANE_TEST_GUILESS_MAIN(TestLineParsing)
#include "tst_lineparsing.moc"
