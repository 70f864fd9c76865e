/*
 * Prepares one SQL statement on the connection's raw SQLite handle and reruns it with fresh
 * values. The constructor checks that the connection is open and asks detail::engineOf for the
 * handle; when the driver gives none, it prepares a QSqlQuery instead, and Execute runs that
 * through detail::bindAndRun. Execute calls the statement hook, binds positions 1..n, steps once
 * and resets, so the next call starts from a ready statement. Every engine failure goes through
 * raiseEngineError, which adds the system's reason before raising.
 */
#include "platform/db/PreparedStatement.h"

#include "platform/db/Connection.h"
#include "platform/db/Hooks.h"
#include "platform/db/SqlSupport.h"
#include "platform/vbrt/VbError.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>

#include <sqlite3.h>

namespace db {
namespace {

// A text the caller's value list holds outlives the step, so SQLite may read it in place;
// one made here for the call is copied.
void bindText(sqlite3_stmt *statement, int position, const QString &text, bool lives = false)
{
    // A null QString is stored as "", never as NULL, as the connection stores it.
    static const char16_t empty[] = u"";
    // A null pointer would make SQLite bind NULL, so a null QString passes the static empty buffer
    // with length 0 and is stored as empty text.
    const void *data = text.isNull() ? static_cast<const void *>(empty) : static_cast<const void *>(text.utf16());
    // The length is in bytes: size() counts UTF-16 units of two bytes each, so "abc" passes 6.
    // SQLITE_STATIC lets SQLite keep the caller's pointer, and SQLITE_TRANSIENT makes it copy the
    // text.
    sqlite3_bind_text16(
        statement, position, data, static_cast<int>(text.size() * 2), lives ? SQLITE_STATIC : SQLITE_TRANSIENT);
}

// The same forms as Connection::Execute: dates as ISO text, truth values as 1/0, invalid as NULL.
int bind(sqlite3_stmt *statement, int position, const QVariant &value)
{
    // A null value typed QString binds "" like any other null QString; other invalid or null
    // values bind NULL. The comma expression yields SQLITE_OK because bindText returns nothing.
    if (!value.isValid() || value.isNull())
        return value.metaType().id() == QMetaType::QString ? (bindText(statement, position, QString()), SQLITE_OK)
                                                           : sqlite3_bind_null(statement, position);
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(statement, position, value.toLongLong());
    case QMetaType::Bool:
        // Bool binds the integer 1 or 0, never the text "true".
        return sqlite3_bind_int(statement, position, value.toBool() ? 1 : 0);
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(statement, position, value.toDouble());
    case QMetaType::QDate:
        if (!value.toDate().isValid())
            return sqlite3_bind_null(statement, position);
        // The formatted date is a temporary string, so bindText copies it (lives stays false); an
        // invalid date binds NULL instead.
        bindText(statement, position, value.toDate().toString(QStringLiteral("yyyy-MM-dd")));
        return SQLITE_OK;
    case QMetaType::QDateTime:
        if (!value.toDateTime().isValid())
            return sqlite3_bind_null(statement, position);
        bindText(statement, position, value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        return SQLITE_OK;
    case QMetaType::QTime:
        if (!value.toTime().isValid())
            return sqlite3_bind_null(statement, position);
        bindText(statement, position, value.toTime().toString(QStringLiteral("HH:mm:ss")));
        return SQLITE_OK;
    case QMetaType::QString:
        // The QString is read in place from the caller's QVariant rather than through toString(),
        // so its buffer belongs to the params list and can bind without a copy.
        bindText(statement, position, *static_cast<const QString *>(value.constData()), true);
        return SQLITE_OK;
    default:
        // Any other type binds its toString() text as a copy.
        bindText(statement, position, value.toString());
        return SQLITE_OK;
    }
}

} // namespace

PreparedStatement::PreparedStatement(Connection &connection, const QString &sql)
    : m_sql(sql)
{
    // The open check comes before any driver lookup, so a closed connection raises
    // ConnectionNotOpen.
    if (connection.State() != adStateOpen)
        vbrt::raise(errnum::ConnectionNotOpen,
            QStringLiteral("The connection cannot be used to perform this operation. It is either closed or "
                           "invalid in this context."));
    // With false, the named connection is looked up without being opened again.
    QSqlDatabase database = QSqlDatabase::database(connection.connectionName(), false);
    m_db = detail::engineOf(database.driver());
    // There is no raw handle when the driver is not SQLite or engineOf rejects its handle type.
    if (!m_db) {
        m_query = std::make_unique<QSqlQuery>(database);
        detail::prepareOnly(*m_query, sql);
        return;
    }
    // The tail pointer is nullptr, so only the first statement in sql is compiled and any text
    // after it is not reported.
    if (sqlite3_prepare16_v2(m_db, sql.utf16(), static_cast<int>(sql.size() * 2), &m_statement, nullptr) != SQLITE_OK)
        raiseEngineError();
}

PreparedStatement::~PreparedStatement()
{
    if (m_statement)
        sqlite3_finalize(m_statement);
}

// The message and systemReason are read before the reset, so they describe the failing call; the
// reset lets the statement run again once the raise is caught.
void PreparedStatement::raiseEngineError()
{
    const QString text = QString::fromUtf8(sqlite3_errmsg(m_db));
    QString journal;
    // systemReason may fill journal with a journal path that could not be made; raiseSqlError then
    // appends that path and the system's reason.
    const int system = detail::systemReason(m_db, text, &journal);
    if (m_statement)
        sqlite3_reset(m_statement);
    detail::raiseSqlError(QSqlError(QString(), text, QSqlError::StatementError), system, journal);
}

void PreparedStatement::Execute(const QVariantList &params)
{
    // The hook runs before any binding and receives the same SQL and values as Recordset::Open's
    // hook.
    if (const auto &statement = hooks().statement)
        statement(m_sql, params);
    if (m_query) {
        detail::bindAndRun(*m_query, params);
        return;
    }
    // SQLite numbers its parameters from 1, so {id, dateId} binds id to the first ? and dateId to
    // the second.
    for (int i = 0; i < params.size(); ++i) {
        if (bind(m_statement, i + 1, params.at(i)) != SQLITE_OK)
            raiseEngineError();
    }
    // The statement steps only once: a statement that returns rows stops at its first row, and
    // SQLITE_ROW counts as success just like SQLITE_DONE.
    const int rc = sqlite3_step(m_statement);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        raiseEngineError();
    // The reset readies the next Execute; the bound values stay until they are bound again.
    sqlite3_reset(m_statement);
}

} // namespace db
