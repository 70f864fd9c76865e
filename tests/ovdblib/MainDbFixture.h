#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Looks into a main database file through a connection of its own, the way a second program
// on the same file would.
namespace maindb {

// Every row of the query, each as its fields' texts ("<null>" for Null).
inline QList<QStringList> rows(const QString &path, const QString &sql, const QVariantList &params = {})
{
    db::Connection connection;
    connection.Open(path);
    db::Recordset rs = connection.query(sql, params);
    QList<QStringList> result;
    while (!rs.Eof()) {
        QStringList row;
        for (int i = 0; i < rs.Fields().Count(); ++i) {
            const vbrt::Variant &value = rs.Fields(i).Value();
            row.append(value.isNull() ? QStringLiteral("<null>") : value.toString());
        }
        result.append(row);
        rs.MoveNext();
    }
    return result;
}

// The first field of every row.
inline QStringList column(const QString &path, const QString &sql, const QVariantList &params = {})
{
    QStringList result;
    for (const QStringList &row : rows(path, sql, params))
        result.append(row.value(0));
    return result;
}

inline void exec(const QString &path, const QStringList &statements)
{
    db::Connection connection;
    connection.Open(path);
    for (const QString &statement : statements)
        connection.Execute(statement);
}

inline void exec(const QString &path, const QString &sql, const QVariantList &params)
{
    db::Connection connection;
    connection.Open(path);
    connection.Execute(sql, params);
}

inline QStringList tables(const QString &path)
{
    return column(path, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
}

} // namespace maindb
