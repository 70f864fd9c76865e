#include "platform/db/PreparedStatement.h"

#include "platform/db/Connection.h"
#include "platform/db/Hooks.h"
#include "platform/db/SqlSupport.h"
#include "platform/vbrt/VbError.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace db {

PreparedStatement::PreparedStatement(Connection &connection, const QString &sql)
    : m_sql(sql)
{
    if (connection.State() != adStateOpen)
        vbrt::raise(errnum::ConnectionNotOpen,
            QStringLiteral("The connection cannot be used to perform this operation. It is either closed or "
                           "invalid in this context."));
    m_query = std::make_unique<QSqlQuery>(QSqlDatabase::database(connection.connectionName(), false));
    detail::prepareOnly(*m_query, sql);
}

PreparedStatement::~PreparedStatement() = default;

void PreparedStatement::Execute(const QVariantList &params)
{
    if (const auto &statement = hooks().statement)
        statement(m_sql, params);
    detail::bindAndRun(*m_query, params);
}

} // namespace db
