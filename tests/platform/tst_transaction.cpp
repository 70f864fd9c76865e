/*
 * Tests that `db::Transaction` keeps writes only when committed, rolls back on every other way out
 * of its scope, and leaves the connection ready for another transaction. Each test gets its own
 * new database file holding one row in `Item`, then writes inside a `Transaction` scope and counts
 * the rows after leaving it.
 */
#include "platform/db/Connection.h"
#include "platform/db/CreateDatabase.h"
#include "platform/db/Transaction.h"
#include "platform/vbrt/VbError.h"
#include "tests/support/TestMain.h"

#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

namespace {

// Reads the single `COUNT(*)` value from the first field of the result.
int rows(db::Connection &connection)
{
    return connection.query(QStringLiteral("SELECT COUNT(*) FROM Item")).Fields(0).Value().toInt();
}

} // namespace

class TestTransaction : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Numbers the database files in the shared temporary directory, so each test row opens a new
    // file.
    int m_file = 0;

    // A fresh database with one row.
    std::unique_ptr<db::Connection> openFresh()
    {
        // The first call makes `t1.db`, the next `t2.db`, so no test sees another's rows.
        const QString path = m_dir.filePath(QStringLiteral("t%1.db").arg(++m_file));
        db::createNewDatabase(path,
            QStringList { QStringLiteral("CREATE TABLE Item (Id INTEGER PRIMARY KEY)"),
                QStringLiteral("INSERT INTO Item VALUES (1)") });
        auto connection = std::make_unique<db::Connection>();
        connection->Open(path);
        return connection;
    }

private slots:
    // How the scope is left decides what stays: only a commit keeps the rows.
    void onlyACommitKeepsTheRows_data()
    {
        QTest::addColumn<QString>("exit");
        QTest::addColumn<int>("kept");
        // A commit keeps the seeded row 1 plus rows 2 and 3, so 3. Every other exit rolls back to
        // the seeded row alone, so 1.
        QTest::newRow("commit") << "commit" << 3;
        QTest::newRow("early return") << "return" << 1;
        QTest::newRow("run-time error") << "error" << 1;
        QTest::newRow("other exception") << "exception" << 1;
    }

    void onlyACommitKeepsTheRows()
    {
        QFETCH(QString, exit);
        QFETCH(int, kept);
        auto connection = openFresh();
        const auto write = [&] {
            db::Transaction transaction(*connection);
            connection->Execute(QStringLiteral("INSERT INTO Item VALUES (2)"));
            connection->Execute(QStringLiteral("INSERT INTO Item VALUES (3)"));
            if (exit == QLatin1String("return"))
                return;
            if (exit == QLatin1String("error"))
                connection->Execute(QStringLiteral("INSERT INTO Item VALUES (1)")); // duplicate key
            if (exit == QLatin1String("exception"))
                throw std::runtime_error("stop");
            transaction.commit();
        };
        // Only the two expected exception types are swallowed. By the time either is caught, the
        // transaction's destructor has already run.
        try {
            write();
        } catch (const vbrt::VbError &) {
        } catch (const std::runtime_error &) { }
        QVERIFY(!connection->inTransaction());
        QCOMPARE(rows(*connection), kept);
        // The connection is free for the next writer.
        db::Transaction next(*connection);
        next.commit();
    }

    // A scope that could not begin (one is already open) leaves the transaction it met alone.
    void aScopeThatCannotBeginLeavesTheOpenTransaction()
    {
        auto connection = openFresh();
        // A transaction is opened directly, outside any scope. The scope constructed next must
        // therefore throw instead of beginning.
        connection->BeginTrans();
        connection->Execute(QStringLiteral("INSERT INTO Item VALUES (2)"));
        QVERIFY_THROWS_EXCEPTION(vbrt::VbError, db::Transaction { *connection });
        QVERIFY(connection->inTransaction());
        // The outer transaction survived the failed scope, so its commit keeps row 2 beside row 1,
        // giving 2.
        connection->CommitTrans();
        QCOMPARE(rows(*connection), 2);
    }

    // A connection closed inside the scope has rolled back already; leaving the scope is quiet.
    void closingInsideTheScopeIsQuiet()
    {
        auto connection = openFresh();
        {
            db::Transaction transaction(*connection);
            connection->Execute(QStringLiteral("INSERT INTO Item VALUES (2)"));
            // The close happens while the scope is still open. The destructor must then end on a
            // closed connection without throwing.
            connection->Close();
        }
        QCOMPARE(connection->State(), db::adStateClosed);
    }
};

ORVANE_TEST_GUILESS_MAIN(TestTransaction)
#include "tst_transaction.moc"
