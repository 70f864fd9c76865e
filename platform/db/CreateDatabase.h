#pragma once

#include <QString>
#include <QList>
#include <QStringList>
#include <QVariantList>

namespace db {

// Runs a creation script: creates the SQLite file when it does not exist (createNewDatabase) and
// runs the fixed statements (CREATE TABLE, default rows) in one transaction. On a failure the
// transaction is rolled back, no file is left at the path where there was none, and the mapped
// error is raised (e.g. -2147217900 when a table already exists in an existing file).
void createDatabase(const QString &path, const QStringList &statements);

// The same with statements that carry bound values (default rows).
struct Statement
{
    QString sql;
    QVariantList values;
};
void createDatabase(const QString &path, const QList<Statement> &statements);

// Makes a new database at path, whole or not at all: the file is made beside the path under a
// name of its own, the script runs there in one transaction, and the file is put at the path
// once that is committed (its folder synced then). False, with nothing made, when a file stands
// at the path, or another program puts one there first. Raises the mapped error, or E_FAIL with
// the system's reason in words, when it cannot be made; the path is then as it was.
bool createNewDatabase(const QString &path, const QList<Statement> &statements);
bool createNewDatabase(const QString &path, const QStringList &statements);

} // namespace db
