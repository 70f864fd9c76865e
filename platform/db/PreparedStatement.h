#pragma once

#include <QString>
#include <QVariantList>

#include <memory>

class QSqlQuery;
struct sqlite3;
struct sqlite3_stmt;

namespace db {

class Connection;

// One statement prepared once and run many times with new values, for writers that store
// thousands of rows in one go (the log import). Values bind as Connection::Execute binds
// them, and every run passes the layer's statement hook, so a test can fail the n-th row.
//
//     db::PreparedStatement insert(connection, QStringLiteral("INSERT INTO Shift (Shift_ID,Date_ID) VALUES (?,?)"));
//     for (const auto &row : rows)
//         insert.Execute({row.id, row.dateId});
//
// The statement runs on the connection's own SQLite handle, inside whatever transaction the
// connection has open: Qt SQL's per-value binding costs more than SQLite's whole insert, which
// matters at a day's thousands of rows. The connection must stay open while the statement is
// used. Failures raise the connection's error numbers.
class PreparedStatement
{
public:
    PreparedStatement(Connection &connection, const QString &sql);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement &) = delete;
    PreparedStatement &operator=(const PreparedStatement &) = delete;

    void Execute(const QVariantList &params);

    const QString &sql() const { return m_sql; }

private:
    [[noreturn]] void raiseEngineError();

    QString m_sql;
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    // Where the driver does not hand out its SQLite handle.
    std::unique_ptr<QSqlQuery> m_query;
};

} // namespace db
