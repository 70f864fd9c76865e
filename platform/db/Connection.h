#pragma once

#include "platform/db/Recordset.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// The database layer: the ADO connection and recordset the suite was written against, over Qt
// SQL with SQLite files. Every connection is its own QSqlDatabase (unique name), used on the
// thread that opened it.
//
//     auto connection = std::make_shared<db::Connection>();   // may raise 429
//     connection->Open(path);                                   // never creates a missing file
//     db::Transaction transaction(*connection);               // platform/db/Transaction.h
//     connection->Execute(QStringLiteral("INSERT INTO Hooks (HookId,HookData) VALUES(?,?)"), {1, line});
//     transaction.commit();                                     // any other way out rolls back
//     db::Recordset rs;
//     rs.Open(QStringLiteral("SELECT * FROM Hooks WHERE HookId=?"), {1}, *connection);
//     while (!rs.Eof()) { rs.Fields("HookData").Value().toString(); rs.MoveNext(); }
//
// Every failure raises vbrt::VbError with the number its callers test for:
//   3706          provider name not in the provider table
//   429           the SQLite driver cannot be loaded (creating the connection or opening)
//   -2147467259   (E_FAIL) missing file, not a database, constraint violation, any other SQL
//                 error; the description is the engine's own text, never statement text or
//                 bound values
//   -2147217865   "no such table"
//   -2147217900   "... already exists"
//   3704 / 3705   operation not allowed on a closed / an open object
//   3709          statement or transaction on a connection that is not open
namespace db {

// ADO's object states.
inline constexpr int adStateClosed = 0;
inline constexpr int adStateOpen = 1;

// Numbers the layer raises besides those in vbrt::errnum.
namespace errnum {
inline constexpr int ObjectClosed = 3704; // "Operation is not allowed when the object is closed."
inline constexpr int ObjectOpen = 3705; // "Operation is not allowed when the object is open."
inline constexpr int ConnectionNotOpen = 3709; // statement or transaction on a closed connection
inline constexpr int NoCurrentRecord = 3021; // "Either BOF or EOF is True, ..."
inline constexpr int ItemNotFound = 3265; // field name or position not in the recordset
} // namespace errnum

// The provider names that exist; all of them open SQLite files.
inline constexpr const char *ProviderJet351 = "Microsoft.Jet.OLEDB.3.51";
inline constexpr const char *ProviderJet350 = "Microsoft.Jet.OLEDB.3.50";
inline constexpr const char *ProviderJet40 = "Microsoft.Jet.OLEDB.4.0";
QStringList providerTable();

class Connection
{
public:
    // Raises 429 when the SQLite driver cannot be loaded (or the test seam says so).
    Connection();
    // Closes the connection (rolling back an open transaction); errors are ignored.
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Provider name; a new connection has "Microsoft.Jet.OLEDB.4.0". Compared without regard
    // to case at Open. Setting it on an open connection raises 3705.
    QString Provider() const { return m_provider; }
    void setProvider(const QString &provider);

    // Opens the SQLite file named by the connection string (a path). A missing file is never
    // created. User, password and options are accepted and not used (SQLite files have none).
    // Raises 3705 when already open, 3706 for an unknown provider, E_FAIL for a missing file,
    // a folder, an empty path or a file that is not a database. Sets a 5 s busy time-out, so a
    // second connection (or the members program) waits for a lock instead of failing.
    void Open(
        const QString &connectionString, const QString &userId = {}, const QString &password = {}, int options = -1);

    // The path given to the last successful Open.
    QString ConnectionString() const { return m_path; }

    // Whether SQLite finds the file this connection holds moved away from its path or replaced
    // there (a copy put in its place): the connection then reads a file other than the one at its
    // path, and SQLite refuses every write to it. False while the connection is not open.
    bool FileMoved() const;

    // Whether another connection holds the database at path locked past the wait: SQLite answers
    // a read of its schema with SQLITE_BUSY or SQLITE_LOCKED. A file that is missing or no
    // database is not held. Opens nothing for writing and raises nothing.
    static bool HeldByAnother(const QString &path);

    // Runs one statement; every value is bound in order to the "?" placeholders. A QDate binds
    // as "yyyy-MM-dd", a QDateTime as "yyyy-MM-dd HH:mm:ss", a QTime as "HH:mm:ss", a bool as
    // 1/0, an invalid QVariant or a Null vbrt::Variant as NULL.
    void Execute(const QString &sql, const QVariantList &params = {});

    // Runs a query and hands back its rows, loaded (Recordset::Open on this connection).
    Recordset query(const QString &sql, const QVariantList &params = {}, int cursorType = adOpenForwardOnly,
        int lockType = adLockReadOnly);

    // BEGIN IMMEDIATE: the write lock is taken at once, so "largest + 1" numbering cannot race
    // with another connection or process. Not nested: BeginTrans inside a transaction raises
    // E_FAIL; CommitTrans and RollbackTrans without one raise E_FAIL.
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    bool inTransaction() const { return m_inTransaction; }

    // Closes; an open transaction is rolled back. Raises 3704 when not open.
    void Close();
    int State() const { return m_open ? adStateOpen : adStateClosed; }

    // The Qt SQL connection name (unique per object), for the recordset.
    const QString &connectionName() const { return m_name; }

private:
    void requireOpen() const;
    void closeQuietly();

    QString m_name;
    QString m_provider;
    QString m_path;
    bool m_open = false;
    bool m_inTransaction = false;
};

} // namespace db
