#pragma once

#include <QString>
#include <QList>
#include <QStringList>
#include <QVariantList>

namespace db {

// Runs a creation script: creates the SQLite file when it does not exist and runs the fixed
// statements (CREATE TABLE, default rows) in one transaction. On a failure the transaction is
// rolled back, a file this call created is removed again, and the mapped error is raised
// (e.g. -2147217900 when a table already exists in an existing file).
void createDatabase(const QString &path, const QStringList &statements);

// The same with statements that carry bound values (default rows).
struct Statement
{
    QString sql;
    QVariantList values;
};
void createDatabase(const QString &path, const QList<Statement> &statements);

} // namespace db
