/*
 * Exercises the db layer (Connection, Recordset, createNewDatabase) on SQLite files in temporary
 * folders, along with the Null and Empty rules of vbrt::Variant. Most tests open their own
 * numbered database through freshDatabase or openFresh, seeded from kSchema, so none sees
 * another's writes. Failures are caught with raised, which gives the VbError thrown in the lambda,
 * and are checked by number and description. openFile takes the place of the C library's open in
 * this process so that one test can make O_TMPFILE opens fail. Other tests watch a folder with
 * inotify or lock files with flock to see what the layer does on disk.
 */
#include "platform/db/Connection.h"
#include "platform/db/CreateDatabase.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlSupport.h"
#include "platform/vbrt/Variant.h"
#include "platform/vbrt/VbError.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/DatabasePeek.h"
#include "tests/support/Raised.h"
#include "tests/support/TestMain.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

#include <cerrno>
#include <cstdarg>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <unistd.h>

using testsupport::raised;
using vbrt::VbError;
namespace en = vbrt::errnum;

namespace {

// Each new database holds one Account (Admin, with a Null password), two Programs (IDs 1 and 3)
// and one link from program 3 to account 1. Tests rely on these counts, such as 2 Program rows and
// one join row for account 1. NOCASE makes Name, Password and ProgramName compare without case.
const QStringList kSchema = {
    QStringLiteral("CREATE TABLE Account (Account_ID INTEGER PRIMARY KEY, Name TEXT COLLATE NOCASE, "
                   "Password TEXT COLLATE NOCASE)"),
    QStringLiteral("CREATE TABLE Program (Program_ID INTEGER PRIMARY KEY, ProgramName TEXT COLLATE NOCASE)"),
    QStringLiteral("CREATE TABLE ProgramAccount (Program_ID INTEGER, Account_ID INTEGER)"),
    QStringLiteral("INSERT INTO Account VALUES (1, 'Admin', NULL)"),
    QStringLiteral("INSERT INTO Program VALUES (1, 'OV Pro')"),
    QStringLiteral("INSERT INTO Program VALUES (3, 'OVLog View')"),
    QStringLiteral("INSERT INTO ProgramAccount VALUES (3, 1)"),
};

// While set, the file system makes no file without a name (O_TMPFILE), as many do not: an open
// asking for one fails as theirs does.
bool g_noUnnamedFiles = false;

} // namespace

// The system's own open, seen where the database layer calls it; named by its symbol, as the C
// library's headers may give a program's open another name.
extern "C" int openFile(const char *path, int flags, ...) __asm__("open");

// open is variadic, and its mode argument may be read only when the flags say it was passed. That
// means O_CREAT, or O_TMPFILE tested as a whole mask, because O_TMPFILE includes the O_DIRECTORY
// bit and a plain directory open would otherwise match.
int openFile(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode
        = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
    va_end(arguments);
    // Only unnamed-file opens are refused, and only while the flag is set. Every other open goes
    // on unchanged.
    if (g_noUnnamedFiles && (flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    // The next definition of open in lookup order is the C library's, looked up once. mode is
    // always passed on, and open ignores it when it creates no file.
    static const auto next = reinterpret_cast<int (*)(const char *, int, ...)>(dlsym(RTLD_NEXT, "open"));
    return next(path, flags, mode);
}

class TestDatabase : public QObject
{
    Q_OBJECT

private:
    // One folder for the whole run. m_files numbers the databases made in it, so successive calls
    // give db1.mdb, db2.mdb and so on, never reusing a file.
    QTemporaryDir m_dir;
    int m_files = 0;

    QString freshDatabase()
    {
        const QString path = m_dir.filePath(QStringLiteral("db%1.mdb").arg(++m_files));
        db::createNewDatabase(path, kSchema);
        return path;
    }

    // Returns an open Connection, with the default provider, on a newly made database.
    std::shared_ptr<db::Connection> openFresh()
    {
        auto connection = std::make_shared<db::Connection>();
        connection->Open(freshDatabase());
        return connection;
    }

    // Reads field 0 of the single COUNT(*) row. table is pasted into the SQL, so callers pass only
    // fixed table names.
    static int countRows(db::Connection &connection, const QString &table)
    {
        db::Recordset rs = connection.query(QStringLiteral("SELECT COUNT(*) AS n FROM ") + table);
        return rs.Fields(0).Value().toLong();
    }

private slots:
    // Each row gives how to make the path, the provider set before Open, and the number expected.
    // Paths that are no database raise E_FAIL, and a provider outside the known set raises
    // ProviderNotFound even on a good file.
    void openFailures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("provider");
        QTest::addColumn<int>("number");
        QTest::newRow("missing file") << "missing" << db::ProviderJet351 << en::E_FAIL;
        QTest::newRow("text file, not a database") << "text" << db::ProviderJet351 << en::E_FAIL;
        QTest::newRow("a folder") << "folder" << db::ProviderJet351 << en::E_FAIL;
        QTest::newRow("empty path") << "empty" << db::ProviderJet351 << en::E_FAIL;
        QTest::newRow("provider not in the table") << "good"
                                                   << "Microsoft.Jet.OLEDB.9.9" << en::ProviderNotFound;
        QTest::newRow("ODBC provider") << "good"
                                       << "MSDASQL" << en::ProviderNotFound;
    }

    void openFailures()
    {
        QFETCH(QString, kind);
        QFETCH(QString, provider);
        QFETCH(int, number);

        // The "empty" kind matches no branch below, so it opens with an empty QString path.
        QString path;
        if (kind == QLatin1String("missing")) {
            path = m_dir.filePath(QStringLiteral("nowhere.mdb"));
        } else if (kind == QLatin1String("text")) {
            path = m_dir.filePath(QStringLiteral("notes.mdb"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The text starts like a Jet header but not like an SQLite one, and is long enough to
            // be read as a header rather than taken as a short file.
            file.write("Standard Jet DB\nthis is not what SQLite writes, and long enough to be read as a header\n");
        } else if (kind == QLatin1String("folder")) {
            path = m_dir.path();
        } else if (kind == QLatin1String("good")) {
            path = freshDatabase();
        }

        db::Connection connection;
        connection.setProvider(provider);
        const VbError e = raised([&] { connection.Open(path); });
        QCOMPARE(e.number(), number);
        // A failed Open always leaves the connection Closed, whatever the cause.
        QCOMPARE(connection.State(), db::adStateClosed);
        // Open must not create the file where none existed.
        if (kind == QLatin1String("missing"))
            QVERIFY2(!QFile::exists(path), "a missing file must never be created");
    }

    void providersOfTheTableOpenAndCaseDoesNotMatter_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::newRow("3.51") << db::ProviderJet351;
        QTest::newRow("3.50") << db::ProviderJet350;
        // Provider names match the known ones without regard to case.
        QTest::newRow("4.0 in other case") << "microsoft.jet.oledb.4.0";
    }

    void providersOfTheTableOpenAndCaseDoesNotMatter()
    {
        QFETCH(QString, provider);
        db::Connection connection;
        connection.setProvider(provider);
        connection.Open(freshDatabase(), QString(), QString(), -1);
        QCOMPARE(connection.State(), db::adStateOpen);
        // Program has 2 seed rows, so this shows the file was really opened and read.
        QCOMPARE(countRows(connection, QStringLiteral("Program")), 2);
        connection.Close();
        QCOMPARE(connection.State(), db::adStateClosed);
    }

    // Some rows carry a password-like value, a name or a misspelt keyword. The test checks that
    // none of them reaches the error description. mentions is a fragment of SQLite's own message.
    void statementFailures_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("mentions");
        QTest::newRow("missing table") << "SELECT * FROM CalcNames" << QVariantList() << en::TableNotFound
                                       << "no such table";
        QTest::newRow("table exists") << "CREATE TABLE Program (X TEXT)" << QVariantList() << en::TableExists
                                      << "already exists";
        QTest::newRow("duplicate key") << "INSERT INTO Account (Account_ID, Name, Password) VALUES (?, ?, ?)"
                                       << QVariantList { 1, QStringLiteral("Mallory"), QStringLiteral("s3cret'pw") }
                                       << en::E_FAIL << "UNIQUE constraint failed";
        QTest::newRow("syntax error") << "UPDATE Account SET Name=? WHER Password='s3cret'"
                                      << QVariantList { QStringLiteral("Mallory") } << en::E_FAIL << "syntax error";
        QTest::newRow("unterminated text")
            << "SELECT * FROM Account WHERE Name='s3cret" << QVariantList() << en::E_FAIL << "unrecognized token";
        // One value for two placeholders must raise E_FAIL. The empty mentions matches any
        // description, so only the number is checked here.
        QTest::newRow("missing value") << "INSERT INTO Program VALUES (?, ?)" << QVariantList { 7 } << en::E_FAIL << "";
    }

    // The description is the engine's own text, and neither the statement nor a value (a
    // password passes through these statements) gets into it.
    void statementFailures()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        QFETCH(int, number);
        QFETCH(QString, mentions);

        auto connection = openFresh();
        // Each statement runs through both Execute and query, and both must fail with the same
        // number and a description that is just as free of the bound values.
        for (const bool asQuery : { false, true }) {
            const VbError e = raised([&] {
                if (asQuery)
                    connection->query(sql, params);
                else
                    connection->Execute(sql, params);
            });
            QCOMPARE(e.number(), number);
            QVERIFY2(e.description().contains(mentions), qPrintable(e.description()));
            QVERIFY2(!e.description().contains(QLatin1String("s3cret")), qPrintable(e.description()));
            QVERIFY2(!e.description().contains(QLatin1String("Mallory")), qPrintable(e.description()));
            QVERIFY2(!e.description().contains(QLatin1String("WHER")), qPrintable(e.description()));
        }
    }

    void operationsOnClosedObjects_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("number");
        QTest::newRow("execute") << "execute" << db::errnum::ConnectionNotOpen;
        QTest::newRow("recordset on it") << "recordset" << db::errnum::ConnectionNotOpen;
        QTest::newRow("begin") << "begin" << db::errnum::ConnectionNotOpen;
        // Closing a closed connection raises ObjectClosed, while the other operations on it raise
        // ConnectionNotOpen.
        QTest::newRow("close twice") << "close" << db::errnum::ObjectClosed;
    }

    void operationsOnClosedObjects()
    {
        QFETCH(QString, operation);
        QFETCH(int, number);
        auto connection = openFresh();
        connection->Close();
        const VbError e = raised([&] {
            if (operation == QLatin1String("execute"))
                connection->Execute(QStringLiteral("DELETE FROM Program"));
            else if (operation == QLatin1String("recordset"))
                db::Recordset().Open(QStringLiteral("SELECT * FROM Program"), *connection);
            else if (operation == QLatin1String("begin"))
                connection->BeginTrans();
            else
                connection->Close();
        });
        QCOMPARE(e.number(), number);
    }

    void openTwiceAndProviderOnOpenConnectionRaise3705()
    {
        auto connection = openFresh();
        // Neither a second Open, even with the connection's own string, nor a provider change is
        // allowed while the connection is open. Both raise ObjectOpen.
        QCOMPARE(raised([&] { connection->Open(connection->ConnectionString()); }).number(), db::errnum::ObjectOpen);
        QCOMPARE(raised([&] { connection->setProvider(db::ProviderJet40); }).number(), db::errnum::ObjectOpen);
    }

    void nullThroughEveryGetter_data()
    {
        QTest::addColumn<int>("getter");
        // Each row is named from the array by index, and the same index picks the getter in the
        // switch below: 0 is text and 4 is truth value.
        for (int i = 0; i < 5; ++i)
            QTest::newRow(std::array { "text", "double", "integer", "long", "truth value" }[i]) << i;
    }

    void nullThroughEveryGetter()
    {
        QFETCH(int, getter);
        auto connection = openFresh();
        db::Recordset rs = connection->query(QStringLiteral("SELECT Password FROM Account WHERE Account_ID=1"));
        const vbrt::Variant value = rs.Fields(QStringLiteral("Password")).Value();
        QVERIFY(vbrt::IsNull(value));
        // A Null read from the database is Null but not Empty. Empty converts without raising, as
        // variantKeepsEmptyNullAndValueApart shows, while every typed getter on Null raises
        // InvalidUseOfNull.
        QVERIFY(!value.isEmpty());
        const VbError e = raised([&] {
            switch (getter) {
            case 0:
                value.toString();
                break;
            case 1:
                value.toDouble();
                break;
            case 2:
                value.toInt();
                break;
            case 3:
                value.toLong();
                break;
            default:
                value.toBool();
                break;
            }
        });
        QCOMPARE(e.number(), en::InvalidUseOfNull);
    }

    // An aggregate over no rows is Null, which numbering code ("MAX + 1") has to see.
    void aggregateOfEmptyTableIsNull()
    {
        auto connection = openFresh();
        connection->Execute(QStringLiteral("DELETE FROM Program"));
        db::Recordset rs = connection->query(QStringLiteral("SELECT MAX(Program_ID) AS MaxID FROM Program"));
        // An aggregate without GROUP BY always yields one row, so Eof is false even on an empty
        // table. The value in that row is Null.
        QVERIFY(!rs.Eof());
        QVERIFY(rs.Fields(QStringLiteral("MaxID")).Value().isNull());
    }

    // bound goes into Password, a TEXT column. asText is what toString gives back, and isNull
    // marks the one row that must read back as Null.
    void boundValuesRoundTrip_data()
    {
        QTest::addColumn<QVariant>("bound");
        QTest::addColumn<QString>("asText");
        QTest::addColumn<bool>("isNull");
        QTest::newRow("quote") << QVariant(QStringLiteral("O'Brien")) << "O'Brien" << false;
        QTest::newRow("quotes, comma, semicolon") << QVariant(QStringLiteral("a'; DROP TABLE Program; --,\"x\""))
                                                  << "a'; DROP TABLE Program; --,\"x\"" << false;
        QTest::newRow("non-ASCII") << QVariant(QStringLiteral("Zoë £3 Łódź")) << "Zoë £3 Łódź" << false;
        // An empty QString binds as empty text, not Null. Only the invalid QVariant on the next
        // row reads back as Null.
        QTest::newRow("default-constructed text stays empty text") << QVariant(QString()) << "" << false;
        QTest::newRow("invalid QVariant is Null") << QVariant() << "" << true;
        // Dates and times read back as ISO text, with a space between the date and the time.
        QTest::newRow("date") << QVariant(QDate(2026, 3, 5)) << "2026-03-05" << false;
        QTest::newRow("date and time") << QVariant(QDateTime(QDate(2026, 12, 14), QTime(21, 10, 5)))
                                       << "2026-12-14 21:10:05" << false;
        QTest::newRow("time") << QVariant(QTime(7, 5, 0)) << "07:05:00" << false;
        // true is stored and read back as 1.
        QTest::newRow("truth value") << QVariant(true) << "1" << false;
        QTest::newRow("decimal number") << QVariant(12.5) << "12.5" << false;
    }

    void boundValuesRoundTrip()
    {
        QFETCH(QVariant, bound);
        QFETCH(QString, asText);
        QFETCH(bool, isNull);

        auto connection = openFresh();
        connection->Execute(QStringLiteral("INSERT INTO Account (Account_ID, Name, Password) VALUES (?, ?, ?)"),
            { 2, QStringLiteral("Guest"), bound });
        db::Recordset rs;
        // The column is fetched as "password" although the SELECT names Password, so field lookup
        // by name ignores case.
        rs.Open(QStringLiteral("SELECT Password FROM Account WHERE Account_ID=?"), { 2 }, *connection);
        const vbrt::Variant value = rs.Fields(QStringLiteral("password")).Value();
        QCOMPARE(value.isNull(), isNull);
        if (!isNull)
            QCOMPARE(value.toString(), asText);
        // The value with quotes and DROP TABLE is bound as data, so Program still has its 2 rows.
        QCOMPARE(countRows(*connection, QStringLiteral("Program")), 2);
    }

    void numbersComeBackAsNumbers()
    {
        auto connection = openFresh();
        connection->Execute(QStringLiteral("CREATE TABLE Goods (Goods_ID INTEGER, Goods_Rate REAL)"));
        connection->Execute(QStringLiteral("INSERT INTO Goods VALUES (?, ?)"), { 3, 12.499 });
        db::Recordset rs = connection->query(QStringLiteral("SELECT * FROM Goods"));
        // REAL comes back as the double 12.499. The INTEGER column converts to int16_t 3, to the
        // text "3", and to true because it is nonzero.
        QCOMPARE(rs.Fields(QStringLiteral("Goods_Rate")).Value().toDouble(), 12.499);
        QCOMPARE(rs.Fields(QStringLiteral("Goods_ID")).Value().toInt(), int16_t(3));
        QCOMPARE(rs.Fields(QStringLiteral("Goods_ID")).Value().toString(), QStringLiteral("3"));
        QVERIFY(rs.Fields(QStringLiteral("Goods_ID")).Value().toBool());
    }

    void noCaseColumnsCompareWithoutCase_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("lower case") << "o'brien";
        QTest::newRow("upper case") << "O'BRIEN";
        QTest::newRow("as stored") << "O'Brien";
    }

    void noCaseColumnsCompareWithoutCase()
    {
        QFETCH(QString, typed);
        auto connection = openFresh();
        connection->Execute(QStringLiteral("INSERT INTO Account VALUES (?, ?, ?)"),
            { 5, QStringLiteral("O'Brien"), QStringLiteral("") });
        // Name has COLLATE NOCASE, so = finds O'Brien in any case. The quote in typed is bound as
        // a value, not written into the SQL.
        db::Recordset rs = connection->query(QStringLiteral("SELECT Account_ID FROM Account WHERE Name=?"), { typed });
        QVERIFY(!rs.Eof());
        QCOMPARE(rs.Fields(0).Value().toLong(), 5);
    }

    void recordsetWalksRowsAndNamesFieldsUnqualified()
    {
        auto connection = openFresh();
        db::Recordset rs;
        // The join gives exactly one row for account 1: program 3, OVLog View.
        rs.Open(QStringLiteral("SELECT Program.Program_ID, Program.ProgramName, Account.Account_ID "
                               "FROM Program INNER JOIN (Account INNER JOIN ProgramAccount ON Account.Account_ID = "
                               "ProgramAccount.Account_ID) ON Program.Program_ID = ProgramAccount.Program_ID "
                               "WHERE (((Account.Account_ID)=?));"),
            { 1 }, *connection, db::adOpenForwardOnly, db::adLockReadOnly);
        QCOMPARE(rs.Fields().Count(), 3);
        // Field names come back without the Program. or Account. prefix that the SELECT used.
        QCOMPARE(rs.Fields(0).Name(), QStringLiteral("Program_ID"));
        QCOMPARE(rs.Fields(2).Name(), QStringLiteral("Account_ID"));
        QVERIFY(!rs.Bof());
        rs.MoveFirst();
        QCOMPARE(rs.Fields(QStringLiteral("PROGRAMNAME")).Value().toString(), QStringLiteral("OVLog View"));
        rs.MoveNext();
        QVERIFY(rs.Eof());
        // At Eof, field names still read, but values and MoveNext raise NoCurrentRecord.
        QCOMPARE(rs.Fields(1).Name(), QStringLiteral("ProgramName"));
        QCOMPARE(raised([&] { rs.Fields(1).Value(); }).number(), db::errnum::NoCurrentRecord);
        QCOMPARE(raised([&] { rs.MoveNext(); }).number(), db::errnum::NoCurrentRecord);
        QCOMPARE(raised([&] { rs.Fields(QStringLiteral("Nope")); }).number(), db::errnum::ItemNotFound);
        // There are 3 fields, so index 3 is one past the last and raises ItemNotFound, as an
        // unknown name does.
        QCOMPARE(raised([&] { rs.Fields(3); }).number(), db::errnum::ItemNotFound);
        rs.Close();
        // After Close, even Eof raises ObjectClosed.
        QCOMPARE(raised([&] { rs.Eof(); }).number(), db::errnum::ObjectClosed);
    }

    // Callers keep what a field gives by reference: rs.Fields(i).Value() and .Name() on a field
    // made for the moment must stay readable after the statement that read them.
    void whatATemporaryFieldGivesOutlivesIt()
    {
        auto connection = openFresh();
        db::Recordset rs
            = connection->query(QStringLiteral("SELECT ProgramName, Program_ID FROM Program ORDER BY Program_ID"));
        // Binding a const reference to a returned temporary keeps that temporary alive as long as
        // the reference. This works only because Value and Name return by value, which the last
        // two checks ensure.
        const vbrt::Variant &name = rs.Fields(0).Value();
        const QString &column = rs.Fields(1).Name();
        const vbrt::Variant &id = rs.Fields(QStringLiteral("program_id")).Value();
        const vbrt::Variant &viaList = rs.Fields().Item(0).Value();
        QCOMPARE(name.toString(), QStringLiteral("OV Pro"));
        QCOMPARE(column, QStringLiteral("Program_ID"));
        QCOMPARE(id.toLong(), 1);
        QCOMPARE(viaList.toString(), QStringLiteral("OV Pro"));
        // A reference into the field itself would dangle in every line above.
        QVERIFY(!std::is_reference_v<decltype(rs.Fields(0).Value())>);
        QVERIFY(!std::is_reference_v<decltype(rs.Fields(0).Name())>);
    }

    void emptyResultIsBothEofAndBof()
    {
        auto connection = openFresh();
        // A dynamic cursor with optimistic locking must report an empty result the same way as the
        // default forward-only one.
        db::Recordset rs = connection->query(QStringLiteral("SELECT * FROM Program WHERE Program_ID=?"), { 99 },
            db::adOpenDynamic, db::adLockOptimistic);
        QVERIFY(rs.Eof());
        QVERIFY(rs.Bof());
        // MoveFirst on an empty result does not raise and stays at Eof. The field list still
        // describes both Program columns.
        rs.MoveFirst();
        QVERIFY(rs.Eof());
        QCOMPARE(rs.Fields().Count(), 2);
    }

    void rollbackUndoesEveryStatementSinceBegin()
    {
        auto connection = openFresh();
        connection->BeginTrans();
        // inTransaction stays true from BeginTrans until CommitTrans or RollbackTrans.
        QVERIFY(connection->inTransaction());
        connection->Execute(QStringLiteral("DELETE FROM Program"));
        connection->Execute(QStringLiteral("INSERT INTO Program VALUES (?, ?)"), { 9, QStringLiteral("New") });
        connection->RollbackTrans();
        QVERIFY(!connection->inTransaction());
        db::Recordset rs = connection->query(QStringLiteral("SELECT ProgramName FROM Program ORDER BY Program_ID"));
        // Rollback undoes both the delete and the insert of 9: OV Pro is first again, and the
        // count is back to 2.
        QCOMPARE(rs.Fields(0).Value().toString(), QStringLiteral("OV Pro"));
        QCOMPARE(countRows(*connection, QStringLiteral("Program")), 2);

        connection->BeginTrans();
        connection->Execute(QStringLiteral("DELETE FROM Program WHERE Program_ID=?"), { 1 });
        connection->CommitTrans();
        // Commit keeps the delete of program 1, leaving 1 of the 2 rows.
        QCOMPARE(countRows(*connection, QStringLiteral("Program")), 1);
    }

    void transactionsDoNotNest_data()
    {
        QTest::addColumn<QString>("misuse");
        QTest::newRow("begin inside a transaction") << "begin";
        QTest::newRow("commit without one") << "commit";
        QTest::newRow("rollback without one") << "rollback";
    }

    void transactionsDoNotNest()
    {
        QFETCH(QString, misuse);
        auto connection = openFresh();
        // For the begin row, a transaction is opened first, so the BeginTrans inside raised is the
        // nested one.
        if (misuse == QLatin1String("begin"))
            connection->BeginTrans();
        const VbError e = raised([&] {
            if (misuse == QLatin1String("begin"))
                connection->BeginTrans();
            else if (misuse == QLatin1String("commit"))
                connection->CommitTrans();
            else
                connection->RollbackTrans();
        });
        // Every misuse raises E_FAIL. The outer transaction survives a refused nested Begin, and a
        // refused Commit or Rollback leaves none.
        QCOMPARE(e.number(), en::E_FAIL);
        QCOMPARE(connection->inTransaction(), misuse == QLatin1String("begin"));
    }

    void closingWithOpenTransactionRollsBack()
    {
        const QString path = freshDatabase();
        {
            db::Connection connection;
            connection.Open(path);
            connection.BeginTrans();
            connection.Execute(QStringLiteral("DELETE FROM Program"));
            // Close with the transaction still open must roll the delete back. A second connection
            // on the same file then still sees both rows.
            connection.Close();
        }
        db::Connection again;
        again.Open(path);
        QCOMPARE(countRows(again, QStringLiteral("Program")), 2);
    }

    // A chosen statement failing half-way (the test seam) and the holder rolling back leaves
    // the table as it was.
    void failedStatementInsideTransactionLeavesTableAsItWas()
    {
        auto connection = openFresh();
        testsupport::DatabaseFaults faults;
        // faults makes an INSERT INTO Program fail with E_FAIL during the loop, after the DELETE
        // has already run inside the transaction.
        faults.failStatement(QStringLiteral("INSERT INTO Program"), 2, en::E_FAIL);
        connection->BeginTrans();
        const VbError e = raised([&] {
            connection->Execute(QStringLiteral("DELETE FROM Program"));
            for (int id = 10; id < 13; ++id)
                connection->Execute(QStringLiteral("INSERT INTO Program VALUES (?, ?)"), { id, QStringLiteral("P") });
        });
        QCOMPARE(e.number(), en::E_FAIL);
        // Rolling back after the failure restores both seed rows, undoing the DELETE as well.
        connection->RollbackTrans();
        QCOMPARE(countRows(*connection, QStringLiteral("Program")), 2);
    }

    // Whether another program holds a database is SQLite's own answer to a read of its schema
    // (busy past the wait), whatever its words: a file that is missing, no database or a folder
    // is no held database, and a reader does not hold it.
    void heldByAnotherIsTheDatabasesAnswer_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("held");
        QTest::newRow("a database in the middle of another connection's write") << "writing" << true;
        QTest::newRow("a database another connection reads") << "reading" << false;
        QTest::newRow("a database nobody holds") << "free" << false;
        QTest::newRow("a missing file") << "missing" << false;
        QTest::newRow("a file that is no database") << "text" << false;
        QTest::newRow("a folder") << "folder" << false;
    }
    void heldByAnotherIsTheDatabasesAnswer()
    {
        QFETCH(QString, file);
        QFETCH(bool, held);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("held.mdb"));
        // 4096 bytes of 'x' is long enough to be read as a header, yet is no database.
        if (file == QLatin1String("text")) {
            QFile text(path);
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write(QByteArray(4096, 'x'));
        } else if (file == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(path));
        } else if (file != QLatin1String("missing")) {
            db::createNewDatabase(path, kSchema);
        }
        // The writer holds the file past any wait: the answer need not sit out the full one.
        std::optional<testsupport::dbpeek::ShortLockWaits> shortWaits;
        if (file == QLatin1String("writing"))
            shortWaits.emplace();
        std::unique_ptr<testsupport::dbpeek::OtherProgram> other;
        if (file == QLatin1String("writing") || file == QLatin1String("reading")) {
            other = std::make_unique<testsupport::dbpeek::OtherProgram>(path);
            // The other program must actually hold the file before the question is asked, or the
            // row tests nothing.
            QVERIFY(file == QLatin1String("writing") ? other->lockForWriting() : other->holdForReading());
        }
        QCOMPARE(db::Connection::HeldByAnother(path), held);
        if (other)
            other->letGo();
        // Once the other program lets go, every kind of file answers that it is not held.
        QCOMPARE(db::Connection::HeldByAnother(path), false);
    }

    // Why a journal could not be made is learned without a file at the journal's name: another
    // program (the members program beginning its write) may make its journal there at any moment,
    // and one that is removed takes SQLite's way back from a torn write with it. The folder sees
    // no file of that name made or removed by the probe, and a journal another connection holds
    // there stays as it is; on a file system that makes no file without a name, the probe's own
    // file is gone again.
    void learningTheSystemsReasonLeavesTheJournalsNameAlone_data()
    {
        QTest::addColumn<bool>("held");
        QTest::addColumn<bool>("unnamed");
        for (const bool unnamed : { true, false }) {
            const char *files = unnamed ? "" : ", no files without a name";
            QTest::addRow("no journal at the name%s", files) << false << unnamed;
            QTest::addRow("another connection's journal at the name%s", files) << true << unnamed;
        }
    }
    void learningTheSystemsReasonLeavesTheJournalsNameAlone()
    {
        QFETCH(bool, held);
        QFETCH(bool, unnamed);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("members.mdb"));
        db::createNewDatabase(path, kSchema);
        // SQLite keeps its rollback journal at the database path plus -journal. The probe must
        // neither make nor remove that name.
        const QString journal = path + QStringLiteral("-journal");
        db::Connection connection;
        connection.Open(path);
        std::optional<db::Connection> other;
        QByteArray journalBytes;
        // Another connection's open write transaction makes a real journal at that name. Its bytes
        // are kept to compare at the end.
        if (held) {
            other.emplace();
            other->Open(path);
            other->BeginTrans();
            other->Execute(QStringLiteral("INSERT INTO Program VALUES (?, ?)"), { 9, QStringLiteral("other") });
            QFile made(journal);
            QVERIFY(made.open(QIODevice::ReadOnly));
            journalBytes = made.readAll();
            QVERIFY(!journalBytes.isEmpty());
        }
        // A file the engine could not open leaves the system's last word "No such file or
        // directory", as a journal it could not make does.
        const QString missing
            = QStringLiteral("file:") + folder.filePath(QStringLiteral("missing.mdb")) + QStringLiteral("?mode=rw");
        // mode=rw in the URI opens only a file that exists, so the ATTACH of a missing file fails
        // with E_FAIL.
        QCOMPARE(
            raised([&] { connection.Execute(QStringLiteral("ATTACH ? AS other"), { missing }); }).number(), en::E_FAIL);
        // Passing false stops database() from opening the connection. engineOf takes the sqlite3
        // handle from the Qt driver behind this connection's name.
        sqlite3 *engine = db::detail::engineOf(QSqlDatabase::database(connection.connectionName(), false).driver());
        QVERIFY(engine);

        // Non-blocking, so the read loop below ends once queued events run out instead of waiting
        // for more.
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        // Creations, deletions and renames in the folder are all recorded while systemReason runs.
        QVERIFY(::inotify_add_watch(watch, QFile::encodeName(folder.path()).constData(),
                    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO)
            >= 0);
        // For the rows without unnamed files, openFile refuses O_TMPFILE during the probe. The
        // flag is cleared straight after, so no later open is affected.
        g_noUnnamedFiles = !unnamed;
        const int reason = db::detail::systemReason(engine, QStringLiteral("unable to open database file"));
        g_noUnnamedFiles = false;
        // Whichever way the probe goes, it must report the ENOENT that the failed ATTACH left.
        QCOMPARE(reason, ENOENT);
        QStringList touched;
        alignas(inotify_event) char events[4096];
        // Each read returns whole inotify_event records, each followed by len bytes of name, and
        // at steps over both. Events with len 0 concern the watched folder itself and name no
        // file.
        for (ssize_t size; (size = ::read(watch, events, sizeof events)) > 0;) {
            for (ssize_t at = 0; at < size;) {
                const auto *event = reinterpret_cast<const inotify_event *>(events + at);
                if (event->len > 0)
                    touched << QFile::decodeName(event->name);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        ::close(watch);
        // No event may name the journal. On failure, every name touched is printed.
        QVERIFY2(!touched.contains(QFileInfo(journal).fileName()), qPrintable(touched.join(QLatin1Char(' '))));
        QCOMPARE(QFileInfo::exists(journal), held);
        QStringList left { QFileInfo(path).fileName() };
        if (held)
            left << QFileInfo(journal).fileName();
        // Only the database, plus the other connection's journal when held, may remain, so no file
        // made by the probe survives.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files, QDir::Name), left);
        if (held) {
            QFile stays(journal);
            QVERIFY(stays.open(QIODevice::ReadOnly));
            // The held journal's contents must be byte for byte as they were before the probe.
            QCOMPARE(stays.readAll(), journalBytes);
        }
    }

    void twoConnectionsShareOneFile()
    {
        const QString path = freshDatabase();
        db::Connection writer;
        db::Connection reader;
        writer.Open(path);
        reader.Open(path);
        // Each Connection takes its own Qt connection name, so two can be open on one file. The
        // reader sees the writer's insert: 2 seed rows plus 1.
        QVERIFY(writer.connectionName() != reader.connectionName());
        writer.Execute(QStringLiteral("INSERT INTO Program VALUES (?, ?)"), { 2, QStringLiteral("OV Reports") });
        QCOMPARE(countRows(reader, QStringLiteral("Program")), 3);
    }

    void creationScriptRunsInOneTransaction()
    {
        const QString path = m_dir.filePath(QStringLiteral("broken.mdb"));
        QStringList script = kSchema;
        script.append(QStringLiteral("INSERT INTO Nowhere VALUES (1)"));
        // The script's last statement fails, so creation raises TableNotFound. Neither the
        // database nor any file starting with broken.mdb may be left.
        QCOMPARE(raised([&] { db::createNewDatabase(path, script); }).number(), en::TableNotFound);
        QVERIFY2(!QFile::exists(path), "a failed creation leaves no half-made file");
        QCOMPARE(QDir(m_dir.path()).entryList({ QStringLiteral("broken.mdb*") }, QDir::Files), QStringList());

        const QString existing = freshDatabase();
        // On a path that already holds a database it returns false. Extra is absent afterwards
        // even though it comes before the failing CREATE TABLE Program, and the seed Account row
        // is intact.
        QVERIFY(!db::createNewDatabase(existing,
            { QStringLiteral("CREATE TABLE Extra (X TEXT)"), QStringLiteral("CREATE TABLE Program (X TEXT)") }));
        QVERIFY(QFile::exists(existing));
        db::Connection connection;
        connection.Open(existing);
        QCOMPARE(raised([&] { connection.query(QStringLiteral("SELECT * FROM Extra")); }).number(), en::TableNotFound);
        QCOMPARE(countRows(connection, QStringLiteral("Account")), 1);
    }

    // A program killed while it made a database leaves the file it made it in beside the path (the
    // path's name, ".~" and five letters or digits), perhaps with its journal, or as a second name
    // of the database it had put in place already. The next making of that database removes such a
    // file no program holds locked, whether or not the database is at its path by then; one another
    // program holds (it is making it now), and any other file, stays as it is.
    void whatAKilledMakingLeftBesideGoesAndNothingElse_data()
    {
        QTest::addColumn<QString>("beside");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("databaseThere");
        QTest::addColumn<bool>("goes");
        for (const bool there : { false, true }) {
            const char *path = there ? ", the database made since" : "";
            QTest::addRow("a file left half made, with its journal%s", path) << "db.mdb.~a0b1c"
                                                                             << "journal" << there << true;
            QTest::addRow("a file left empty%s", path) << "db.mdb.~zzzzz"
                                                       << "empty" << there << true;
            QTest::addRow("a file another program is making%s", path) << "db.mdb.~a0b1c"
                                                                      << "held" << there << false;
            QTest::addRow("a copy named after the database%s", path) << "db.mdb.backup"
                                                                     << "empty" << there << false;
            // Names are kept unless they are exactly this database's name, .~ and five letters or
            // digits. A longer tail or another database's name stays.
            QTest::addRow("a copy of a made one kept under a longer name%s", path) << "db.mdb.~a0b1c.old"
                                                                                   << "empty" << there << false;
            QTest::addRow("another database's file%s", path) << "other.mdb.~a0b1c"
                                                             << "empty" << there << false;
        }
        QTest::newRow("a second name of the database put in place") << "db.mdb.~a0b1c"
                                                                    << "link" << true << true;
    }
    void whatAKilledMakingLeftBesideGoesAndNothingElse()
    {
        QFETCH(QString, beside);
        QFETCH(QString, kind);
        QFETCH(bool, databaseThere);
        QFETCH(bool, goes);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("db.mdb"));
        const QString left = folder.filePath(beside);
        // With databaseThere, a real database with a third Program row is made first, so a final
        // count of 3 shows it was kept.
        if (databaseThere) {
            QVERIFY(db::createNewDatabase(path, kSchema));
            testsupport::dbpeek::exec(
                path, QStringLiteral("INSERT INTO Program VALUES (?, ?)"), { 9, QStringLiteral("kept") });
        }
        if (kind == QLatin1String("link")) {
            // The link gives the database a second directory entry, as a killed making can leave
            // after putting the database in place.
            QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(left).constData()), 0);
        } else {
            QFile file(left);
            QVERIFY(file.open(QIODevice::WriteOnly));
            if (kind == QLatin1String("journal")) {
                // The half-made file gets 512 bytes and a journal beside it, and both must go
                // together.
                file.write(QByteArray(512, 'x'));
                QFile journal(left + QStringLiteral("-journal"));
                QVERIFY(journal.open(QIODevice::WriteOnly));
                journal.write(QByteArray(512, 'j'));
            }
        }
        // Another program making the database holds its file locked as long as it makes it; a
        // lock of a file opened anew is another holder's, in this program too.
        int held = -1;
        if (kind == QLatin1String("held")) {
            held = ::open(QFile::encodeName(left).constData(), O_RDONLY | O_CLOEXEC);
            QVERIFY(held >= 0);
            QVERIFY(::flock(held, LOCK_EX | LOCK_NB) == 0);
        }
        // Returns true only when it makes the database, and false when one is already at the path.
        // The lock is dropped only after this call.
        QCOMPARE(db::createNewDatabase(path, kSchema), !databaseThere);
        if (held >= 0)
            ::close(held);
        QCOMPARE(QFileInfo::exists(left), !goes);
        // The journal goes exactly when its file goes, and exists only for the journal kind.
        QCOMPARE(QFileInfo::exists(left + QStringLiteral("-journal")), kind == QLatin1String("journal") && !goes);
        QStringList names = QDir(folder.path()).entryList(QDir::Files, QDir::Name);
        names.removeAll(beside);
        names.removeAll(beside + QStringLiteral("-journal"));
        // Apart from the file under test and its journal, the folder holds only db.mdb.
        QCOMPARE(names, QStringList { QStringLiteral("db.mdb") });
        db::Connection connection;
        connection.Open(path);
        // 3 rows shows the existing database was kept, and 2 shows a new one was made.
        QCOMPARE(countRows(connection, QStringLiteral("Program")), databaseThere ? 3 : 2);
    }

    void variantKeepsEmptyNullAndValueApart()
    {
        // Empty converts to empty text and zero without raising, unlike a Null from the database.
        QVERIFY(vbrt::Variant().isEmpty());
        QCOMPARE(vbrt::Variant().toString(), QString());
        QCOMPARE(vbrt::Variant().toDouble(), 0.0);
        QVERIFY(vbrt::Variant(QVariant()).isNull());
        QVERIFY(!vbrt::Variant(QStringLiteral("")).isNull());
        // True as an integer is -1.
        QCOMPARE(vbrt::Variant(true).toInt(), int16_t(-1));
        QCOMPARE(raised([] { vbrt::Variant(QStringLiteral("abc")).toDouble(); }).number(), en::TypeMismatch);
        // 40000 does not fit the int16_t that toInt returns, so it raises Overflow. Text that is
        // not a number raises TypeMismatch instead.
        QCOMPARE(raised([] { vbrt::Variant(40000).toInt(); }).number(), en::Overflow);
        QCOMPARE(vbrt::Variant(2.5).toString(), QStringLiteral("2.5"));
    }
};

// The moc include after this line is needed because TestDatabase, a Q_OBJECT class, is declared in
// this .cpp.
ORVANE_TEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
