/*
 * Tests creating a main database and the upgrade steps that add CalcNames and Hooks, drop a
 * retired table and restore the log viewer's program and option names. Each test takes a folder
 * from TestEnvironment, which also records message boxes, and checks the file afterwards through
 * dbpeek by path, apart from the connection under test. DatabaseFaults makes a chosen statement
 * fail, which lets the tests check that a failure is reported once, rolled back, and leaves no
 * transaction open. A report begins with the error number and a line break, then an optional step
 * marker before /modDBUpdate and the method name.
 */
#include "ovdblib/MainDatabase.h"
#include "ovdblib/modDBUpdates.h"

#include "platform/db/Connection.h"
#include "platform/vbrt/VbError.h"
#include "tests/support/DatabasePeek.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <memory>

using namespace ovdblib;
namespace en = vbrt::errnum;
namespace dbpeek = testsupport::dbpeek;

namespace {

// The update functions take a shared connection; this one stays open so the test can ask
// inTransaction afterwards.
std::shared_ptr<db::Connection> openConnection(const QString &path)
{
    auto connection = std::make_shared<db::Connection>();
    connection->Open(path);
    return connection;
}

// A main database whose log viewer still has its old names and its fourth right.
void makeOldLogViewer(const QString &path)
{
    // Puts a fresh file back into the older state: program 3 and its options 11 to 13 get their
    // former names, and an extra option row for program 3 is added for the upgrade to remove.
    dbpeek::exec(path,
        { QStringLiteral("UPDATE Program SET ProgramName='Log Viewer' WHERE Program_ID=3"),
            QStringLiteral("UPDATE ProgramOptions SET OptionName='Open &Log file...' WHERE Option_ID=11"),
            QStringLiteral("UPDATE ProgramOptions SET OptionName='Save As...' WHERE Option_ID=12"),
            QStringLiteral("UPDATE ProgramOptions SET OptionName='&Print' WHERE Option_ID=13"),
            QStringLiteral("INSERT INTO ProgramOptions VALUES (14, 3, 'Export', 4)") });
}

// Sorted by Internal_ID, so list comparisons do not depend on the order in which rows come back.
const QString kProgram3Options
    = QStringLiteral("SELECT Internal_ID, OptionName FROM ProgramOptions WHERE Program_ID=3 ORDER BY Internal_ID");

} // namespace

class TestDBUpdates : public QObject
{
    Q_OBJECT

private slots:
    void freshDatabase_hasEveryTableAndDefaultRow()
    {
        testsupport::TestEnvironment env;
        const QString path = env.path(QStringLiteral("ovdb21.mdb"));
        // A fresh file must hold exactly these ten tables, compared by name in alphabetical order.
        CreateNewMainDatabase(path);

        QCOMPARE(dbpeek::tables(path),
            QStringList({ "Account", "CalcNames", "Goods", "Hooks", "OptionAccess", "PCItems", "Program",
                "ProgramAccount", "ProgramOptions", "StringData" }));

        QList<QStringList> samples;
        // The CalcNames rows must match sampleCalcNames pair by pair, in its order.
        for (const SampleCategory &s : sampleCalcNames())
            samples.append({ QString::fromLatin1(s.CalcName), QString::fromLatin1(s.CalcData) });
        QCOMPARE(dbpeek::rows(path, QStringLiteral("SELECT CalcName, CalcData FROM CalcNames")), samples);
        QCOMPARE(samples.value(1).value(1).left(4), QStringLiteral("2,1="));

        const QList<QStringList> strings
            = dbpeek::rows(path, QStringLiteral("SELECT StringID, StringDesc FROM StringData ORDER BY StringID"));
        // StringData holds nine rows with ids 1 to 9 and no gaps; three of them are also checked
        // by value.
        QCOMPARE(strings.size(), 9);
        for (int id = 1; id <= 9; ++id)
            QCOMPARE(strings[id - 1].value(0), QString::number(id));
        QCOMPARE(strings[2].value(1), QStringLiteral("0")); // eCreateLogCopy must read as a number
        QCOMPARE(strings[7].value(1), QStringLiteral("\u00a3")); // eSign
        QCOMPARE(strings[8].value(1), QStringLiteral("10")); // eArrMax

        QList<QStringList> blankHooks;
        // Each of the ten hook points gets a blank row, for example id 3 with data 3,,0: the
        // point, an empty program path and no wait.
        for (int id = 1; id <= 10; ++id)
            blankHooks.append({ QString::number(id), QString::number(id) + QStringLiteral(",,0") });
        QCOMPARE(dbpeek::rows(path, QStringLiteral("SELECT HookID, HookData FROM Hooks ORDER BY HookID")), blankHooks);

        // There are four accounts, and each has an empty password.
        QCOMPARE(
            dbpeek::rows(path, QStringLiteral("SELECT Account_ID, Name, Password FROM Account ORDER BY Account_ID")),
            QList<QStringList>(
                { { "1", "Admin", "" }, { "2", "Manager", "" }, { "3", "Supervisor", "" }, { "4", "User", "" } }));
        // A fresh file already has the log viewer's current name and its three options, the same
        // state that PasswordProtectOVLogView produces.
        QCOMPARE(dbpeek::rows(path, QStringLiteral("SELECT Program_ID, ProgramName FROM Program WHERE Program_ID=3")),
            QList<QStringList>({ { "3", "OVLog View" } }));
        QCOMPARE(dbpeek::rows(path, kProgram3Options),
            QList<QStringList>({ { "1", "Open" }, { "2", "Save" }, { "3", "Print" } }));
        // Programs 1 and 2 carry Internal_IDs 1 to 7 and 1 to 3.
        QCOMPARE(dbpeek::column(path, QStringLiteral("SELECT Internal_ID FROM ProgramOptions WHERE Program_ID=1")),
            QStringList({ "1", "2", "3", "4", "5", "6", "7" }));
        QCOMPARE(dbpeek::column(path, QStringLiteral("SELECT Internal_ID FROM ProgramOptions WHERE Program_ID=2")),
            QStringList({ "1", "2", "3" }));

        // The other four tables start empty.
        for (const char *empty : { "Goods", "PCItems", "ProgramAccount", "OptionAccess" })
            QCOMPARE(dbpeek::column(path, QStringLiteral("SELECT count(*) FROM ") + QLatin1String(empty)),
                QStringList({ "0" }));

        // Names compare without case, as in an Access file.
        QCOMPARE(dbpeek::column(path, QStringLiteral("SELECT count(*) FROM CalcNames WHERE CalcName='EXAMPLE1'")),
            QStringList({ "1" }));
        QCOMPARE(dbpeek::column(path, QStringLiteral("SELECT count(*) FROM Account WHERE Name='admin'")),
            QStringList({ "1" }));
    }

    void createMainDatabase_overAnExistingDatabaseChangesNothing()
    {
        testsupport::TestEnvironment env;
        const QString path = env.path(QStringLiteral("ovdb21.mdb"));
        // A first create, then an added row, so the second call has data it must keep.
        CreateNewMainDatabase(path);
        dbpeek::exec(path, { QStringLiteral("INSERT INTO Goods VALUES (1, 'Coffee', 1.2)") });

        // Over an existing file the call returns false and neither adds nor resets rows: the Goods
        // row stays and Hooks still has ten.
        QVERIFY(!CreateNewMainDatabase(path));

        QCOMPARE(dbpeek::rows(path, QStringLiteral("SELECT * FROM Goods")),
            QList<QStringList>({ { "1", "Coffee", "1.2" } }));
        QCOMPARE(dbpeek::column(path, QStringLiteral("SELECT count(*) FROM Hooks")), QStringList({ "10" }));
    }

    void createMainDatabase_failingHalfWayLeavesNoFile()
    {
        testsupport::TestEnvironment env;
        const QString path = env.path(QStringLiteral("ovdb21.mdb"));
        testsupport::DatabaseFaults faults;
        faults.failStatement(QStringLiteral("INSERT INTO Account"), 1, en::E_FAIL);

        // The failure reaches the caller as a VbError, and neither the database file nor any file
        // whose name begins with it may remain in the folder.
        QVERIFY_THROWS_EXCEPTION(vbrt::VbError, CreateNewMainDatabase(path));
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList({ QStringLiteral("ovdb21.mdb*") }, QDir::Files),
            QStringList());
    }

    // An older file may lack CalcNames (it had "Users") or Hooks; one that has them keeps
    // them and their rows.
    void createTable_data()
    {
        // Each row names the table and whether it exists when the update runs.
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("present");

        QTest::newRow("CalcNames missing, Users present: created, Users dropped") << "CalcNames" << false;
        QTest::newRow("CalcNames present: kept with its rows, Users stays") << "CalcNames" << true;
        QTest::newRow("Hooks missing: created") << "Hooks" << false;
        QTest::newRow("Hooks present: kept with its rows") << "Hooks" << true;
    }

    void createTable()
    {
        QFETCH(QString, table);
        QFETCH(bool, present);

        testsupport::TestEnvironment env;
        const QString path = env.path(QStringLiteral("ovdb21.mdb"));
        CreateNewMainDatabase(path);
        // A Users table exists in every case, so the rows can show when the CalcNames update drops
        // it.
        dbpeek::exec(path, { QStringLiteral("CREATE TABLE Users (UserName TEXT, UserData TEXT)") });
        if (!present)
            dbpeek::exec(path, { QStringLiteral("DROP TABLE ") + table });
        // A missing table must come back empty, and a present one must keep its row count.
        const QStringList rowsBefore
            = present ? dbpeek::column(path, QStringLiteral("SELECT count(*) FROM ") + table) : QStringList({ "0" });

        const auto connection = openConnection(path);
        const bool created
            = table == QLatin1String("CalcNames") ? CreateCalcNamesTable(connection) : CreateHooksTable(connection);

        // The update returns true whether it created the table or found it, shows no box and
        // leaves its transaction closed.
        QVERIFY(created);
        QVERIFY(env.messageBox.calls.isEmpty());
        QVERIFY(!connection->inTransaction());
        QVERIFY(dbpeek::tables(path).contains(table));
        QCOMPARE(dbpeek::column(path, QStringLiteral("SELECT count(*) FROM ") + table), rowsBefore);
        const bool usersDropped = table == QLatin1String("CalcNames") && !present;
        // Users is dropped only when CalcNames had to be created.
        QCOMPARE(dbpeek::tables(path).contains(QStringLiteral("Users")), !usersDropped);
    }

    void createTable_otherFailureIsReportedAndRolledBack_data()
    {
        QTest::addColumn<QString>("table");
        // The place each update writes into its report, with step marker 00 first.
        QTest::addColumn<QString>("place");
        QTest::newRow("CalcNames") << "CalcNames"
                                   << "00/modDBUpdate:CreateCalcNamesTable";
        QTest::newRow("Hooks") << "Hooks"
                               << "00/modDBUpdate:CreateHooksTable";
    }

    void createTable_otherFailureIsReportedAndRolledBack()
    {
        QFETCH(QString, table);
        QFETCH(QString, place);

        testsupport::TestEnvironment env;
        const QString path = env.path(QStringLiteral("ovdb21.mdb"));
        CreateNewMainDatabase(path);
        dbpeek::exec(path, { QStringLiteral("DROP TABLE ") + table });
        const auto connection = openConnection(path);
        testsupport::DatabaseFaults faults;
        // A CREATE TABLE statement is made to fail with E_FAIL and the text disk I/O error.
        faults.failStatement(QStringLiteral("CREATE TABLE"), 1, en::E_FAIL, QStringLiteral("disk I/O error"));

        const bool created
            = table == QLatin1String("CalcNames") ? CreateCalcNamesTable(connection) : CreateHooksTable(connection);

        // The failure returns false, shows one Critical box titled OV DB Server.dll that names the
        // place, ends the transaction and leaves the table absent.
        QVERIFY(!created);
        QCOMPARE(env.messageBox.calls.size(), 1);
        QCOMPARE(env.messageBox.last().title, QStringLiteral("OV DB Server.dll"));
        QCOMPARE(env.messageBox.last().icon(), platform::vb::Critical);
        QVERIFY2(env.messageBox.last().text.contains(place), qPrintable(env.messageBox.last().text));
        QVERIFY(!connection->inTransaction());
        QVERIFY(!dbpeek::tables(path).contains(table));
    }

    // A table that is not there must not leave a transaction open behind the ignored error:
    // the next writer's BeginTrans would fail.
    void dropTable_ofAMissingTableLeavesNoTransactionOpen()
    {
        testsupport::TestEnvironment env;
        const QString path = env.path(QStringLiteral("ovdb21.mdb"));
        CreateNewMainDatabase(path);
        const auto connection = openConnection(path);

        // A fresh file has no Users table; the error from dropping it must pass without a box.
        DropTable(connection, QStringLiteral("Users"));

        QVERIFY(!connection->inTransaction());
        QVERIFY(env.messageBox.calls.isEmpty());
        connection->BeginTrans();
        connection->RollbackTrans();
    }

    // The name is built into the statement: only the retired table may be named, so no other
    // table can be dropped through it.
    void dropTable_dropsOnlyARetiredTable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("gone");

        QTest::newRow("Users, the former name of CalcNames") << "Users" << QStringList({ "Users" });
        // Goods is in use, so asking to drop it must leave every table in place.
        QTest::newRow("a table in use") << "Goods" << QStringList();
    }

    void dropTable_dropsOnlyARetiredTable()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, gone);

        testsupport::TestEnvironment env;
        const QString path = env.path(QStringLiteral("ovdb21.mdb"));
        CreateNewMainDatabase(path);
        dbpeek::exec(path,
            { QStringLiteral("CREATE TABLE Users (UserName TEXT, UserData TEXT)"),
                QStringLiteral("INSERT INTO Goods VALUES (1, 'Coffee', 1.2)") });
        // The expected list is the current table list minus the row's gone names.
        QStringList expected = dbpeek::tables(path);
        for (const QString &table : gone)
            expected.removeAll(table);
        const auto connection = openConnection(path);

        DropTable(connection, name);

        QCOMPARE(dbpeek::tables(path), expected);
        // Goods keeps its row in both cases.
        QCOMPARE(dbpeek::column(path, QStringLiteral("SELECT count(*) FROM Goods")), QStringList({ "1" }));
        QVERIFY(!connection->inTransaction());
        QVERIFY(env.messageBox.calls.isEmpty());
    }

    void passwordProtectOVLogView_namesTheLogViewerAndItsRights()
    {
        testsupport::TestEnvironment env;
        const QString path = env.path(QStringLiteral("ovdb21.mdb"));
        CreateNewMainDatabase(path);
        // The file is first put in the older state, so the upgrade has names to change and a row
        // to remove.
        makeOldLogViewer(path);
        const auto connection = openConnection(path);

        QVERIFY(PasswordProtectOVLogView(connection));

        QVERIFY(!connection->inTransaction());
        QCOMPARE(dbpeek::column(path, QStringLiteral("SELECT ProgramName FROM Program WHERE Program_ID=3")),
            QStringList({ "OVLog View" }));
        // Program 3 ends with exactly options 1 to 3 under their current names, and the added row
        // is gone.
        QCOMPARE(dbpeek::rows(path, kProgram3Options),
            QList<QStringList>({ { "1", "Open" }, { "2", "Save" }, { "3", "Print" } }));
        // The console's right 4 ("Logons") is another program's and stays.
        QCOMPARE(dbpeek::column(path,
                     QStringLiteral("SELECT OptionName FROM ProgramOptions WHERE Program_ID=1 AND "
                                    "Internal_ID=4")),
            QStringList({ "Logons" }));
    }

    void passwordProtectOVLogView_failingStatementRollsBackEverything()
    {
        testsupport::TestEnvironment env;
        const QString path = env.path(QStringLiteral("ovdb21.mdb"));
        CreateNewMainDatabase(path);
        makeOldLogViewer(path);
        const QList<QStringList> before = dbpeek::rows(path, kProgram3Options);
        const auto connection = openConnection(path);
        testsupport::DatabaseFaults faults;
        faults.failStatement(QStringLiteral("DELETE FROM ProgramOptions"), 1, en::E_FAIL);

        // The upgrade returns false, and every change it made before the failing delete is rolled
        // back: program 3 keeps its old name and its options match the snapshot.
        QVERIFY(!PasswordProtectOVLogView(connection));

        QCOMPARE(env.messageBox.calls.size(), 1);
        // No step marker in this report.
        QVERIFY2(env.messageBox.last().text.startsWith(
                     QString::number(en::E_FAIL) + QStringLiteral("\r\n/modDBUpdate:PasswordProtectOVLogView\r\n")),
            qPrintable(env.messageBox.last().text));
        QVERIFY(!connection->inTransaction());
        QCOMPARE(dbpeek::column(path, QStringLiteral("SELECT ProgramName FROM Program WHERE Program_ID=3")),
            QStringList({ "Log Viewer" }));
        QCOMPARE(dbpeek::rows(path, kProgram3Options), before);
    }

    // Without a database the upgrade reports its failure, and the failing rollback reaches
    // the caller (the data service reports it as its own).
    void passwordProtectOVLogView_withoutConnectionRaisesTheRollbackFailure()
    {
        testsupport::TestEnvironment env;
        // With a null connection the call throws a VbError, and one report naming the upgrade is
        // shown before the throw.
        QVERIFY_THROWS_EXCEPTION(vbrt::VbError, PasswordProtectOVLogView(nullptr));
        QCOMPARE(env.messageBox.calls.size(), 1);
        QVERIFY(env.messageBox.last().text.contains(QStringLiteral("/modDBUpdate:PasswordProtectOVLogView")));
    }
};

ORVANE_TEST_GUILESS_MAIN(TestDBUpdates)
#include "tst_dbupdates.moc"
