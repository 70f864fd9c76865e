#pragma once

#include <QSqlError>
#include <QString>
#include <QVariantList>

class QSqlDriver;
class QSqlQuery;
struct sqlite3;

// Shared by the connection and the recordset; not for callers outside the layer.
namespace db::detail {

// How long every connection of the suite waits for another program's lock before it gives up.
inline constexpr int BusyWaitMs = 5000;

// The SQLite handle under a Qt SQL connection's driver; null for a driver of another kind or a
// connection that is not open.
sqlite3 *engineOf(const QSqlDriver *driver);

// The engine's message with any piece of statement text cut out ("near "...": syntax error"
// keeps only "syntax error"), so neither statements nor values reach an error box.
QString engineText(const QSqlError &error);

// Raises the VbError a failed statement maps to: "no such table" -2147217865, "already
// exists" -2147217900, anything else E_FAIL, each with the engine's text. SQLite's "unable to
// open database file" names neither the file nor the cause (a journal that cannot be made
// beside the database, a folder in its place): the system's reason (nSystemError, an errno)
// follows it. For a journal the system made no file for (sJournal, its path), the words name the
// journal and say why by the one rule every making is told by (platform::SystemFaultReason):
// "the journal P cannot be made: the disk is full".
[[noreturn]] void raiseSqlError(const QSqlError &error, int nSystemError = 0, const QString &sJournal = {});
// The same for the query's last error, with the system's reason its connection met.
[[noreturn]] void raiseQueryError(const QSqlQuery &query);

// The system's reason (an errno, 0 for none) for the engine's last failure on that database,
// whose words are sEngineText: what the system said to the call that failed. Where that is why
// the journal could not be made beside the database, its path goes into pJournal when given.
int systemReason(sqlite3 *database, const QString &sEngineText, QString *pJournal = nullptr);

// Prepares, binds every value in order and executes; raises the mapped error on failure.
void prepareAndRun(QSqlQuery &query, const QString &sql, const QVariantList &params);

// The two halves of prepareAndRun, for a statement prepared once and run with many rows:
// bindAndRun replaces every value by position.
void prepareOnly(QSqlQuery &query, const QString &sql);
void bindAndRun(QSqlQuery &query, const QVariantList &params);

} // namespace db::detail
