// The reports database file, its connection object and the identifier procedures.

#include "tests/ovlogimp/LogFixture.h"

#include "ovlogimp/ReportsDatabase.h"
#include "ovlogimp/clsConnection.h"
#include "ovlogimp/modMainLog.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMain.h"

#include <QFile>
#include <QTest>

using namespace ovlogimp;

// Tests creating the reports database file, signing a clsConnection on to it, and the
// next-identifier and existing-identifier lookups. Each test gets a fresh TestEnvironment from
// init and drops it in cleanup, so paths, the library folder and the recorded message boxes and
// pointer belong to that test alone. Tests build the file with CreateNewReportsDatabase and then
// either check it directly through the logfixture helpers or go through clsConnection, GetNextID
// and GetExistingID.
class TestReportsDb : public QObject
{
    Q_OBJECT

private:
    // Built anew before every test and released after it, so message box counts checked below
    // start from that test's own calls.
    std::unique_ptr<testsupport::TestEnvironment> env;

    static QStringList columns(const QString &path, const QString &table)
    {
        QStringList names;
        for (const QStringList &row :
            logfixture::rows(path, QStringLiteral("SELECT name FROM pragma_table_info(?)"), { table }))
            names << row.value(0);
        return names;
    }

private slots:
    void init() { env = std::make_unique<testsupport::TestEnvironment>(); }
    void cleanup() { env.reset(); }

    // Column order matters, since QCOMPARE on lists checks positions; Goods starts with Date_ID
    // and Session_ID and then has one column per number from 1 to DeliveredGoodsColumns, named by
    // goodsColumnName.
    void newFileHasTheFiveTables()
    {
        const QString path = env->path(QStringLiteral("ovrpt.mdb"));
        CreateNewReportsDatabase(path);
        QCOMPARE(columns(path, QStringLiteral("DateRange")),
            (QStringList { "Date_ID", "LogDate", "DateTotal", "DateImported" }));
        QCOMPARE(columns(path, QStringLiteral("Session")),
            (QStringList { "Session_ID", "Date_ID", "LineNo", "PC_No", "StartTime", "EndTime", "TotalTime",
                "TotalGoods", "User_ID", "UserCharge", "Total", "MemberID" }));
        QCOMPARE(columns(path, QStringLiteral("User")), (QStringList { "User_ID", "UserName" }));
        QCOMPARE(columns(path, QStringLiteral("Shift")),
            (QStringList { "Shift_ID", "Date_ID", "LineNo", "SignOn", "SignOff", "SignDateTime" }));
        QStringList goods { "Date_ID", "Session_ID" };
        for (int n = 1; n <= DeliveredGoodsColumns; ++n)
            goods << goodsColumnName(n);
        QCOMPARE(columns(path, QStringLiteral("Goods")), goods);
        // Category names compare without regard to case.
        logfixture::exec(path, QStringLiteral("INSERT INTO User (User_ID,UserName) VALUES (1,'Normal')"));
        QCOMPARE(logfixture::count(path, QStringLiteral("User WHERE UserName='NORMAL'")), 1);
    }

    // A second create on the same path must return false and keep the file and its one inserted
    // User row, rather than replacing it with an empty database.
    void creatingOverAnExistingFileLeavesItAsItWas()
    {
        const QString path = env->path(QStringLiteral("ovrpt.mdb"));
        CreateNewReportsDatabase(path);
        logfixture::exec(path, QStringLiteral("INSERT INTO User (User_ID,UserName) VALUES (1,'Normal')"));
        QVERIFY(!CreateNewReportsDatabase(path));
        QVERIFY(QFile::exists(path));
        QCOMPARE(logfixture::count(path, QStringLiteral("User")), 1);
    }

    // Two rows: a null QString and a string of three blanks.
    void emptyOrBlankPathOpensTheLibraryFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << QStringLiteral("   ");
    }
    // The file is first created at defaultPath, which lies in the library folder as ovrpt.mdb, so
    // that signing on with either blank path can find it; the pointer must be back to the default
    // afterwards.
    void emptyOrBlankPathOpensTheLibraryFile()
    {
        QFETCH(QString, path);
        CreateNewReportsDatabase(clsConnection::defaultPath());
        QCOMPARE(clsConnection::defaultPath(), env->dllFolder() + QStringLiteral("/ovrpt.mdb"));
        clsConnection connection;
        QVERIFY(connection.SignOn(path));
        QVERIFY(connection.IsConnected());
        QCOMPARE(connection.DBConnection()->ConnectionString(), clsConnection::defaultPath());
        QCOMPARE(env->pointer.screen(), platform::PointerDefault);
    }

    // A path with a leading blank is not trimmed, so it names a missing file; sign-on then fails
    // with exactly one DbGate message whose text is not the connection-opening error text.
    void pathIsPassedAsGiven()
    {
        const QString path = env->path(QStringLiteral("ovrpt.mdb"));
        CreateNewReportsDatabase(path);
        clsConnection connection;
        QVERIFY(!connection.IsConnected());
        QVERIFY(!connection.DBConnection());
        // With a blank in front the name is another file, which is not there.
        QVERIFY(!connection.SignOn(QLatin1Char(' ') + path));
        QVERIFY(!connection.IsConnected());
        QCOMPARE(env->messageBox.calls.size(), 1);
        QCOMPARE(env->messageBox.last().title, QStringLiteral("DbGate"));
        QVERIFY(!env->messageBox.last().text.contains(QStringLiteral("Error openning Conetion")));
    }

    // Signing on again replaces the first connection, as the connection string shows.
    void secondSignOnMovesToTheSecondFile()
    {
        const QString first = env->path(QStringLiteral("one.mdb"));
        const QString second = env->path(QStringLiteral("two.mdb"));
        CreateNewReportsDatabase(first);
        CreateNewReportsDatabase(second);
        clsConnection connection;
        QVERIFY(connection.SignOn(first));
        QVERIFY(connection.SignOn(second));
        QCOMPARE(connection.DBConnection()->ConnectionString(), second);
    }

    // Without sign-on both lookups return -1. On empty tables GetNextID gives 1. With Session_IDs
    // 41 and 7 it gives 42, the highest plus one, not the row count plus one, which would be 3.
    // GetExistingID with 3 and 2 finds the row with LineNo 3 and Date_ID 2, which is 41; with
    // Date_ID 1 nothing matches and it returns 0.
    void nextIdentifier()
    {
        const QString path = env->path(QStringLiteral("ovrpt.mdb"));
        CreateNewReportsDatabase(path);
        clsConnection connection;
        QCOMPARE(GetNextID(connection, rtSession), -1);
        QCOMPARE(GetExistingID(connection, rtSession, 3, 1), -1);
        QVERIFY(connection.SignOn(path));
        for (int table : { rtDateRange, rtShift, rtSession, rtUser })
            QCOMPARE(GetNextID(connection, table), 1);
        logfixture::exec(path, QStringLiteral("INSERT INTO Session (Session_ID,Date_ID,LineNo) VALUES (41,2,3)"));
        logfixture::exec(path, QStringLiteral("INSERT INTO Session (Session_ID,Date_ID,LineNo) VALUES (7,2,4)"));
        QCOMPARE(GetNextID(connection, rtSession), 42);
        QCOMPARE(GetExistingID(connection, rtSession, 3, 2), 41);
        QCOMPARE(GetExistingID(connection, rtSession, 3, 1), 0);
    }

    // Dropping Shift makes the lookup query fail; GetNextID returns 0 and shows one message whose
    // text ends with the table and field names.
    void failingIdentifierQueryIsReported()
    {
        const QString path = env->path(QStringLiteral("ovrpt.mdb"));
        CreateNewReportsDatabase(path);
        clsConnection connection;
        QVERIFY(connection.SignOn(path));
        connection.DBConnection()->Execute(QStringLiteral("DROP TABLE Shift"));
        QCOMPARE(GetNextID(connection, rtShift), 0);
        QCOMPARE(env->messageBox.calls.size(), 1);
        QVERIFY(env->messageBox.last().text.endsWith(QStringLiteral("\r\n\r\nError getting ID for Shift.Shift_ID")));
        QCOMPARE(env->messageBox.last().title, QStringLiteral("OV Log Process"));
    }
};

// Runs the test class without a GUI application.
ORVANE_TEST_GUILESS_MAIN(TestReportsDb)
#include "tst_reportsdb.moc"
