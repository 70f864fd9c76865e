#include "platform/db/CreateDatabase.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/vbrt/VbError.h"

#include <QFile>
#include <QFileInfo>

namespace db {

void createDatabase(const QString &path, const QStringList &statements)
{
    QList<Statement> plain;
    for (const QString &sql : statements)
        plain.append({ sql, {} });
    createDatabase(path, plain);
}

void createDatabase(const QString &path, const QList<Statement> &statements)
{
    if (path.isEmpty() || QFileInfo(path).isDir())
        vbrt::raise(vbrt::errnum::E_FAIL, QStringLiteral("unable to open database file"));

    // SQLite takes an empty file as an empty database, so the connection's never-create rule
    // stays the only way a database file is opened.
    const bool created = !QFileInfo::exists(path);
    if (created) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            vbrt::raise(vbrt::errnum::E_FAIL, QStringLiteral("unable to open database file"));
    }

    try {
        Connection connection;
        connection.Open(path);
        {
            Transaction transaction(connection);
            for (const Statement &statement : statements)
                connection.Execute(statement.sql, statement.values);
            transaction.commit();
        }
        connection.Close();
    } catch (...) {
        if (created)
            QFile::remove(path);
        throw;
    }
}

} // namespace db
