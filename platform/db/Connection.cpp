/*
 * Implements the connection over Qt's SQLite driver: each Connection registers its own named
 * QSqlDatabase at Open and removes it again on close. Open checks the provider, builds a
 * read-write URI so that a missing file is never created, and makes SQLite read the file before
 * the connection counts as open. The transaction calls keep m_inTransaction in step with the
 * engine, and closeQuietly, used by Close and the destructor, rolls back whatever is still open.
 * The hooks() callbacks run before creation, before opening, before each Execute and before each
 * commit, so a hook that raises stops the call before it touches the database.
 */
#include "platform/db/Connection.h"

#include "platform/db/Hooks.h"
#include "platform/db/SqlSupport.h"
#include "platform/vbrt/VbError.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QUrl>

#include <sqlite3.h>

namespace db {
namespace {

const QString kDriver = QStringLiteral("QSQLITE");

// Qt keeps its database connections by name for the whole process; a live Connection's address
// is unique among the live ones, and each one removes its name when it closes.
QString uniqueConnectionName(const void *connection)
{
    // The object's address in hexadecimal: an object at 0x7ffd1234 gets the name
    // orvane-db-7ffd1234.
    return QStringLiteral("orvane-db-%1").arg(reinterpret_cast<quintptr>(connection), 0, 16);
}

void requireDriver()
{
    // Checked both when a connection is created and when it opens; an unavailable driver raises
    // 429.
    if (!QSqlDatabase::isDriverAvailable(kDriver))
        vbrt::raise(vbrt::errnum::CannotCreateObject);
}

// Runs a fixed statement (transaction control, the open check) with no values.
void runFixed(const QString &connectionName, const QString &sql)
{
    // false fetches the connection already registered under that name without opening it again.
    QSqlQuery query(QSqlDatabase::database(connectionName, false));
    detail::prepareAndRun(query, sql, {});
}

// How long a connection waits for another program's lock.
int lockWaitMs()
{
    // A positive hook value wins, for example 200 ms in a test; zero or a negative value keeps
    // detail::BusyWaitMs.
    return hooks().lockWaitMs > 0 ? hooks().lockWaitMs : detail::BusyWaitMs;
}

} // namespace

QStringList providerTable()
{
    // Open matches against these names without regard to case, so their order plays no part.
    return { QString::fromLatin1(ProviderJet351), QString::fromLatin1(ProviderJet350),
        QString::fromLatin1(ProviderJet40) };
}

Connection::Connection()
    : m_provider(QString::fromLatin1(ProviderJet40))
{
    // The create hook runs before the driver check, so it can raise first.
    if (const auto &create = hooks().create)
        create();
    requireDriver();
    m_name = uniqueConnectionName(this);
}

Connection::~Connection()
{
    closeQuietly();
}

void Connection::setProvider(const QString &provider)
{
    if (m_open)
        vbrt::raise(errnum::ObjectOpen, QStringLiteral("Operation is not allowed when the object is open."));
    m_provider = provider;
}

void Connection::Open(const QString &connectionString, const QString &userId, const QString &password, int options)
{
    Q_UNUSED(userId);
    Q_UNUSED(password);
    Q_UNUSED(options);

    if (m_open)
        vbrt::raise(errnum::ObjectOpen, QStringLiteral("Operation is not allowed when the object is open."));
    // Checked before the hook and the driver, so an unknown provider raises 3706 even when the
    // driver is missing.
    if (!providerTable().contains(m_provider, Qt::CaseInsensitive))
        vbrt::raise(vbrt::errnum::ProviderNotFound);
    if (const auto &open = hooks().open)
        open(m_provider, connectionString);
    requireDriver();

    // An empty name would give SQLite's private temporary database, and a folder is no file.
    const QFileInfo info(connectionString);
    if (connectionString.isEmpty() || info.isDir())
        vbrt::raise(vbrt::errnum::E_FAIL, QStringLiteral("unable to open database file"));

    // mode=rw: a missing file is an error, never a new empty database.
    QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    url.setQuery(QStringLiteral("mode=rw"));
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(kDriver, m_name);
        database.setDatabaseName(url.toString(QUrl::FullyEncoded));
        // While another connection holds a lock, each statement retries for up to lockWaitMs
        // before it fails as busy.
        database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(lockWaitMs()));
        if (!database.open()) {
            const QSqlError error = database.lastError();
            // The error is copied first because it belongs to this handle, and the handle is
            // dropped before removeDatabase so that no copy of the connection is still in use when
            // it is removed.
            database = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            detail::raiseSqlError(error);
        }
    }
    // SQLite reads the file only on first use; this is where "file is not a database" shows.
    try {
        // On any failure the connection is closed and its name removed before the error is
        // rethrown, so a failed Open leaves the object closed and able to open again.
        runFixed(m_name, QStringLiteral("PRAGMA schema_version"));
    } catch (...) {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
        throw;
    }
    // m_path keeps the text as given, not the absolute path used for the URI.
    m_open = true;
    m_inTransaction = false;
    m_path = connectionString;
}

bool Connection::FileMoved() const
{
    if (!m_open)
        return false;
    // engineOf gives the raw sqlite3 handle behind the driver; a null handle counts as not moved.
    sqlite3 *engine = detail::engineOf(QSqlDatabase::database(m_name, false).driver());
    int moved = 0;
    // Only a successful file control that sets the flag counts; a failed call answers false.
    return engine && sqlite3_file_control(engine, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
}

bool Connection::HeldByAnother(const QString &path)
{
    if (path.isEmpty() || QFileInfo(path).isDir())
        return false;
    sqlite3 *engine = nullptr;
    // A separate read-only handle, apart from any Connection, so this check never takes a write
    // lock; a missing file fails here with a code that is neither busy nor locked.
    int code = sqlite3_open_v2(
        QFileInfo(path).absoluteFilePath().toUtf8().constData(), &engine, SQLITE_OPEN_READONLY, nullptr);
    if (code == SQLITE_OK) {
        sqlite3_busy_timeout(engine, lockWaitMs());
        code = sqlite3_exec(engine, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    }
    // sqlite3_open_v2 can hand back a handle even when it fails, so the handle is closed on every
    // path.
    sqlite3_close(engine);
    // Extended codes keep the primary code in the low byte: SQLITE_BUSY_RECOVERY (261) masks to 5,
    // which is SQLITE_BUSY.
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

void Connection::requireOpen() const
{
    if (!m_open)
        vbrt::raise(errnum::ConnectionNotOpen,
            QStringLiteral("The connection cannot be used to perform this operation. It is either closed or "
                           "invalid in this context."));
}

void Connection::Execute(const QString &sql, const QVariantList &params)
{
    requireOpen();
    if (const auto &statement = hooks().statement)
        statement(sql, params);
    // Each statement gets a fresh query on this connection's name; prepareAndRun binds params to
    // the placeholders in order.
    QSqlQuery query(QSqlDatabase::database(m_name, false));
    detail::prepareAndRun(query, sql, params);
}

Recordset Connection::query(const QString &sql, const QVariantList &params, int cursorType, int lockType)
{
    Recordset recordset;
    // The rows are loaded here, so any error raises before a recordset is returned.
    recordset.Open(sql, params, *this, cursorType, lockType);
    return recordset;
}

void Connection::BeginTrans()
{
    requireOpen();
    if (m_inTransaction)
        vbrt::raise(vbrt::errnum::E_FAIL, QStringLiteral("A transaction is already active."));
    // The flag is set only after BEGIN succeeds, so a busy BEGIN leaves no transaction recorded.
    runFixed(m_name, QStringLiteral("BEGIN IMMEDIATE"));
    m_inTransaction = true;
}

void Connection::CommitTrans()
{
    requireOpen();
    if (!m_inTransaction)
        vbrt::raise(vbrt::errnum::E_FAIL, QStringLiteral("No transaction is active."));
    // The hook runs before COMMIT, so a hook that raises leaves the transaction open for the
    // caller to roll back.
    if (const auto &commit = hooks().commit)
        commit(m_path);
    try {
        runFixed(m_name, QStringLiteral("COMMIT"));
    } catch (const vbrt::VbError &e) {
        // The engine may have ended the transaction itself (e.g. after a full disk); a busy
        // commit keeps it open so the caller can still roll back.
        if (e.description().contains(QLatin1String("no transaction is active"), Qt::CaseInsensitive))
            m_inTransaction = false;
        throw;
    }
    m_inTransaction = false;
}

void Connection::RollbackTrans()
{
    requireOpen();
    if (!m_inTransaction)
        vbrt::raise(vbrt::errnum::E_FAIL, QStringLiteral("No transaction is active."));
    // Cleared before the ROLLBACK runs, so even a failed rollback leaves the flag cleared; an
    // engine that has already ended the transaction is accepted without an error.
    m_inTransaction = false;
    try {
        runFixed(m_name, QStringLiteral("ROLLBACK"));
    } catch (const vbrt::VbError &e) {
        if (!e.description().contains(QLatin1String("no transaction is active"), Qt::CaseInsensitive))
            throw;
    }
}

void Connection::Close()
{
    if (!m_open)
        vbrt::raise(errnum::ObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
    closeQuietly();
}

void Connection::closeQuietly()
{
    if (!m_open)
        return;
    // Errors from this rollback are swallowed because Close and the destructor must still go on to
    // unregister the connection.
    if (m_inTransaction) {
        try {
            runFixed(m_name, QStringLiteral("ROLLBACK"));
        } catch (const vbrt::VbError &) { }
        m_inTransaction = false;
    }
    // The temporary handle from database() is gone before removeDatabase, and m_open is cleared
    // only after both steps.
    QSqlDatabase::database(m_name, false).close();
    QSqlDatabase::removeDatabase(m_name);
    m_open = false;
}

} // namespace db
