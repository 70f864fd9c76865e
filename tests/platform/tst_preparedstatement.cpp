// A statement prepared once and run per row stores what Connection::Execute stores.

#include "platform/db/Connection.h"
#include "platform/db/CreateDatabase.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Recordset.h"
#include "platform/vbrt/VbError.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/Raised.h"
#include "tests/support/TestMain.h"

#include <QDate>
#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>

// Each test function gets its own new database file inside one temporary directory, so rows
// written by one test are never seen by the next.
class TestPreparedStatement : public QObject
{
    Q_OBJECT

private:
    // The directory lasts as long as the fixture object, and all the numbered database files are
    // made inside it.
    QTemporaryDir dir;
    QString path;
    // Numbers the files so that each init opens a name never used before: the first test gets
    // t1.db, the second t2.db, and so on.
    int files = 0;

    // Each row's stored values with their SQLite types.
    QList<QStringList> stored(db::Connection &connection, int id)
    {
        // Joining typeof(v) to the value puts the storage class into the comparison. The integer
        // 42 reads "integer:42" while the text "42" would read "text:42", and ifnull turns a NULL
        // into "null:<null>". Ordering by pos makes the first run's row index 0.
        db::Recordset rs = connection.query(
            QStringLiteral("SELECT typeof(v) || ':' || ifnull(v,'<null>') FROM t WHERE id=? ORDER BY pos"), { id });
        QList<QStringList> rows;
        while (!rs.Eof()) {
            // Each row becomes a one-element list holding that combined text.
            rows << QStringList { rs.Fields(0).Value().toString() };
            rs.MoveNext();
        }
        return rows;
    }

private slots:
    void init()
    {
        // The counter is raised before use, so the first name is t1.db. Because the path is new
        // each time, the table created on the next line never already exists.
        path = dir.filePath(QStringLiteral("t%1.db").arg(++files));
        db::createNewDatabase(path, QStringList { QStringLiteral("CREATE TABLE t (id INTEGER, pos INTEGER, v)") });
    }

    // Each row is one value written both ways. The null string, the invalid variant and the
    // invalid date must take the same storage class through the prepared statement as through
    // Connection::Execute.
    void storesWhatExecuteStores_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("int") << QVariant(42);
        QTest::newRow("long long") << QVariant(qint64(1) << 40);
        QTest::newRow("double") << QVariant(12.5);
        QTest::newRow("bool") << QVariant(true);
        // The single quote and the %5 come back unchanged only when the value is bound as a
        // parameter rather than placed into the SQL text.
        QTest::newRow("text with a quote") << QVariant(QStringLiteral("O'Brien%5"));
        QTest::newRow("null text") << QVariant(QString());
        QTest::newRow("invalid") << QVariant();
        QTest::newRow("date") << QVariant(QDate(2005, 10, 26));
        QTest::newRow("invalid date") << QVariant(QDate());
        QTest::newRow("date and time") << QVariant(QDateTime(QDate(2005, 10, 26), QTime(18, 38, 40)));
        QTest::newRow("non-ASCII text") << QVariant(QStringLiteral("£ café"));
    }
    // Row id 1 goes through Connection::Execute and row id 2 through the prepared statement. The
    // first rows of the two ids are compared with each other, so the test holds whatever storage
    // class a value gets, as long as both paths agree.
    void storesWhatExecuteStores()
    {
        QFETCH(QVariant, value);
        db::Connection connection;
        connection.Open(path);
        connection.Execute(QStringLiteral("INSERT INTO t (id,pos,v) VALUES (?,?,?)"), { 1, 1, value });
        db::PreparedStatement insert(connection, QStringLiteral("INSERT INTO t (id,pos,v) VALUES (?,?,?)"));
        insert.Execute({ 2, 1, value });
        // Run again with another value: nothing of the first run is left bound.
        insert.Execute({ 2, 2, QStringLiteral("next") });
        QCOMPARE(stored(connection, 2).value(0), stored(connection, 1).value(0));
        QCOMPARE(stored(connection, 2).value(1), QStringList { QStringLiteral("text:next") });
    }

    // The statement is prepared after BeginTrans, and RollbackTrans removes its rows. This shows
    // it runs inside the connection's own transaction.
    void runsInsideTheConnectionsTransaction()
    {
        db::Connection connection;
        connection.Open(path);
        connection.BeginTrans();
        db::PreparedStatement insert(connection, QStringLiteral("INSERT INTO t (id,pos,v) VALUES (?,?,?)"));
        for (int i = 1; i <= 3; ++i)
            insert.Execute({ 1, i, i });
        connection.RollbackTrans();
        // Eof on the very first read means none of the three rows survived the rollback.
        QVERIFY(connection.query(QStringLiteral("SELECT * FROM t")).Eof());
    }

    void failuresRaiseTheLayersNumbers()
    {
        db::Connection connection;
        connection.Open(path);
        // The temporary statement is built and destroyed inside the lambda, so the error comes
        // from preparing the statement, before any Execute.
        QCOMPARE(testsupport::errorOf([&] { db::PreparedStatement(connection, QStringLiteral("SELECT * FROM nope")); }),
            vbrt::errnum::TableNotFound);
        // A statement must be gone before its connection closes: SQLite keeps a handle with a
        // live statement open for good.
        {
            // With the unique index on id, a second row with id 1 fails even though its pos
            // differs.
            connection.Execute(QStringLiteral("CREATE UNIQUE INDEX one ON t (id)"));
            db::PreparedStatement insert(connection, QStringLiteral("INSERT INTO t (id,pos,v) VALUES (?,?,?)"));
            insert.Execute({ 1, 1, 1 });
            // raised returns the whole error, so its description can be checked as well as its
            // number.
            const vbrt::VbError error = testsupport::raised([&] { insert.Execute({ 1, 2, 2 }); });
            QCOMPARE(error.number(), vbrt::errnum::E_FAIL);
            QVERIFY(error.description().contains(QStringLiteral("UNIQUE")));
            // The statement is usable after a failed row.
            insert.Execute({ 2, 1, 1 });

            // The fault seam sees every row.
            testsupport::DatabaseFaults faults;
            // With the count 2, the first run after this line (id 3) goes through and the second
            // (id 4) fails, as the next two lines check.
            faults.failStatement(QStringLiteral("INSERT INTO t"), 2, vbrt::errnum::E_FAIL);
            insert.Execute({ 3, 1, 1 });
            QCOMPARE(testsupport::errorOf([&] { insert.Execute({ 4, 1, 1 }); }), vbrt::errnum::E_FAIL);
            // There are three rows, ids 1, 2 and 3. The duplicate id 1 and the faulted id 4 were
            // not stored.
            QCOMPARE(connection.query(QStringLiteral("SELECT COUNT(*) FROM t")).Fields(0).Value().toLong(), 3);
        }

        // The block above has already ended, so the statement is destroyed before Close, as the
        // comment at the top of the block requires.
        connection.Close();
        // Preparing on a closed connection raises the db layer's own number, not a vbrt one.
        QCOMPARE(testsupport::errorOf([&] { db::PreparedStatement(connection, QStringLiteral("SELECT 1")); }),
            db::errnum::ConnectionNotOpen);
    }
};

ORVANE_TEST_GUILESS_MAIN(TestPreparedStatement)
#include "tst_preparedstatement.moc"
