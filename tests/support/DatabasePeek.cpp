/*
 * Reads and writes a database file from outside the code under test. Each path overload opens a
 * db::Connection of its own for that one call, runs the SQL, and turns the recordset into strings
 * or a single QVariant. OtherProgram holds a separate Qt SQLite connection whose transactions hold
 * the file's locks until letGo. ShortLockWaits swaps only the lock wait in the installed hooks for
 * its own lifetime.
 */
#include "tests/support/DatabasePeek.h"

#include "platform/db/Recordset.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <utility>

namespace testsupport::dbpeek {

QList<QStringList> rows(db::Connection &connection, const QString &sql, const QVariantList &params)
{
    db::Recordset rs = connection.query(sql, params);
    QList<QStringList> result;
    // Each row is read field by field until Eof, and MoveNext is called after each row is stored.
    while (!rs.Eof()) {
        QStringList row;
        for (int i = 0; i < rs.Fields().Count(); ++i) {
            // A copy: the field is a temporary and its value lives no longer than it.
            const vbrt::Variant value = rs.Fields(i).Value();
            row.append(value.isNull() ? QStringLiteral("<null>") : value.toString());
        }
        result.append(row);
        rs.MoveNext();
    }
    return result;
}

QList<QStringList> rows(const QString &path, const QString &sql, const QVariantList &params)
{
    db::Connection connection;
    connection.Open(path);
    return rows(connection, sql, params);
}

QStringList column(const QString &path, const QString &sql, const QVariantList &params)
{
    QStringList result;
    for (const QStringList &row : rows(path, sql, params))
        result.append(row.value(0));
    return result;
}

QVariant value(db::Connection &connection, const QString &sql, const QVariantList &params)
{
    db::Recordset rs = connection.query(sql, params);
    // A query with no rows gives an invalid QVariant, the same as a Null first field.
    if (rs.Eof())
        return {};
    return rs.Fields(0).Value().value();
}

QVariant value(const QString &path, const QString &sql, const QVariantList &params)
{
    db::Connection connection;
    connection.Open(path);
    return value(connection, sql, params);
}

void exec(const QString &path, const QStringList &statements)
{
    db::Connection connection;
    connection.Open(path);
    for (const QString &statement : statements)
        connection.Execute(statement);
}

void exec(const QString &path, const QString &sql, const QVariantList &params)
{
    db::Connection connection;
    connection.Open(path);
    connection.Execute(sql, params);
}

QStringList tables(const QString &path)
{
    // In SQLite, internal tables such as sqlite_sequence also have type 'table' and are listed
    // too.
    return column(path, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
}

OtherProgram::OtherProgram(const QString &path)
    : m_name(QStringLiteral("other program %1").arg(quintptr(this)))
{
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    database.setDatabaseName(path);
    database.open();
}

OtherProgram::~OtherProgram()
{
    // The handle is fetched without opening and closed before the name is removed. The temporary
    // is gone by the time removeDatabase runs.
    QSqlDatabase::database(m_name, false).close();
    QSqlDatabase::removeDatabase(m_name);
}

bool OtherProgram::lockForWriting() const
{
    const QSqlDatabase database = QSqlDatabase::database(m_name, false);
    // BEGIN EXCLUSIVE takes the write lock at once, and the table it creates is a write left
    // pending. The && stops at the first step that fails, so a lock that cannot be taken gives
    // false.
    return QSqlQuery(QStringLiteral("BEGIN EXCLUSIVE"), database).isActive()
        && QSqlQuery(QStringLiteral("CREATE TABLE OtherProgramsWrite (Pending INTEGER)"), database).isActive();
}

bool OtherProgram::holdForReading() const
{
    const QSqlDatabase database = QSqlDatabase::database(m_name, false);
    QSqlQuery begin(database);
    QSqlQuery read(database);
    // A plain BEGIN takes no lock until the first read. The read, stepped once with next(), takes
    // a shared lock that the open transaction keeps until letGo.
    return begin.exec(QStringLiteral("BEGIN")) && read.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"))
        && read.next();
}

void OtherProgram::letGo() const
{
    // ROLLBACK ends whichever transaction is open, so a pending write, including its table, is
    // discarded.
    QSqlQuery(QStringLiteral("ROLLBACK"), QSqlDatabase::database(m_name, false));
}

namespace {

// Sets the lock wait alone, keeping the other hooks a test installed.
int setLockWait(int ms)
{
    // The current hooks are copied so that only the wait changes. The old value is returned so it
    // can be put back later.
    db::Hooks hooks = db::hooks();
    const int previous = std::exchange(hooks.lockWaitMs, ms);
    db::setHooks(std::move(hooks));
    return previous;
}

} // namespace

ShortLockWaits::ShortLockWaits()
    : m_previous(setLockWait(ShortLockWaitMs))
{ }

ShortLockWaits::~ShortLockWaits()
{
    // The wait saved at construction is restored, while any other hooks installed in between are
    // kept.
    setLockWait(m_previous);
}

} // namespace testsupport::dbpeek
