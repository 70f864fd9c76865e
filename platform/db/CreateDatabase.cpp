#include "platform/db/CreateDatabase.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/vbrt/VbError.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace db {
namespace {

const QString kCannotOpen = QStringLiteral("unable to open database file");

[[noreturn]] void raiseSystem(const QString &sWhat, int nError)
{
    vbrt::raise(vbrt::errnum::E_FAIL, sWhat + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(nError)));
}

void runScript(const QString &path, const QList<Statement> &statements)
{
    Connection connection;
    connection.Open(path);
    {
        Transaction transaction(connection);
        for (const Statement &statement : statements)
            connection.Execute(statement.sql, statement.values);
        transaction.commit();
    }
    connection.Close();
}

// The new name in the folder reaches the disk, so that a power cut cannot take it back.
int syncFolder(const QByteArray &folder)
{
    const int handle = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return errno;
    const int error = ::fsync(handle) == 0 ? 0 : errno;
    ::close(handle);
    return error;
}

// Puts the made file at the path unless a file stands there: 0, EEXIST when one does, or the
// system's reason.
int putInPlace(const QByteArray &made, const QByteArray &path)
{
    if (::link(made.constData(), path.constData()) == 0)
        return 0;
    // A file system without links.
    if (errno == EPERM || errno == EOPNOTSUPP) {
        if (::renameat2(AT_FDCWD, made.constData(), AT_FDCWD, path.constData(), RENAME_NOREPLACE) == 0)
            return 0;
    }
    return errno;
}

QList<Statement> plain(const QStringList &statements)
{
    QList<Statement> script;
    for (const QString &sql : statements)
        script.append({ sql, {} });
    return script;
}

} // namespace

void createDatabase(const QString &path, const QStringList &statements)
{
    createDatabase(path, plain(statements));
}

void createDatabase(const QString &path, const QList<Statement> &statements)
{
    if (createNewDatabase(path, statements))
        return;
    // SQLite takes an empty file as an empty database, so the connection's never-create rule
    // stays the only way a database file is opened.
    runScript(path, statements);
}

bool createNewDatabase(const QString &path, const QStringList &statements)
{
    return createNewDatabase(path, plain(statements));
}

bool createNewDatabase(const QString &path, const QList<Statement> &statements)
{
    if (path.isEmpty() || QFileInfo(path).isDir())
        vbrt::raise(vbrt::errnum::E_FAIL, kCannotOpen);
    if (QFileInfo::exists(path))
        return false;

    // Made whole under a name of its own beside the path and put there only once its tables are
    // committed: a program killed meanwhile leaves the path empty for the next start, and two
    // programs making the same database put one of theirs there, never half of each.
    const QFileInfo target(path);
    const QByteArray file = QFile::encodeName(target.absoluteFilePath());
    QByteArray made;
    int handle = -1;
    do {
        made = file + '.' + QByteArray::number(QRandomGenerator::global()->bounded(1 << 30), 36).rightJustified(6, '0');
        handle = ::open(made.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (handle < 0 && errno == EEXIST);
    if (handle < 0)
        raiseSystem(kCannotOpen, errno);
    ::close(handle);
    const auto removeMade = [&made] {
        ::unlink(made.constData());
        ::unlink((made + "-journal").constData());
    };
    try {
        runScript(QFile::decodeName(made), statements);
    } catch (...) {
        removeMade();
        throw;
    }
    const int placed = putInPlace(made, file);
    removeMade();
    if (placed == EEXIST)
        return false;
    if (placed != 0)
        raiseSystem(kCannotOpen, placed);
    if (const int error = syncFolder(QFile::encodeName(target.absolutePath())))
        raiseSystem(QStringLiteral("the database's folder cannot be written"), error);
    return true;
}

} // namespace db
