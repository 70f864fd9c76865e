#include "platform/db/CreateDatabase.h"

#include "platform/Services.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlSupport.h"
#include "platform/db/Transaction.h"
#include "platform/files/FileFaults.h"
#include "platform/vbrt/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {
namespace {

// What follows the database's name in the name of a file made beside it: a mark that sets it apart
// from a copy a person names after the database ("memdb.mdb.backup"), and five letters or digits
// of its own.
const QString kBesideMark = QStringLiteral(".~");
constexpr int kBesideLetters = 5;

[[noreturn]] void raiseNotMade(const QString &sReason)
{
    vbrt::raise(vbrt::errnum::E_FAIL, sReason);
}

[[noreturn]] void raiseSystem(const QByteArray &path, int nSaid)
{
    raiseNotMade(platform::SystemFaultReason(QFile::decodeName(path), nSaid));
}

// Why the disk did not take the script the engine ran on the file at path (error, the engine's
// words), in words, from what the system last said to the engine's calls; "" for a fault of the
// script or the engine itself.
QString diskFault(const QString &path, const Connection &connection, const vbrt::VbError &error)
{
    sqlite3 *engine = detail::engineOf(QSqlDatabase::database(connection.connectionName(), false).driver());
    const int said = engine ? sqlite3_system_errno(engine) : 0;
    const QString words = error.description();
    if (words.contains(QLatin1String("database or disk is full"), Qt::CaseInsensitive))
        return platform::SystemFaultReason(path, ENOSPC);
    if (words.contains(QLatin1String("disk I/O error"), Qt::CaseInsensitive))
        return platform::SystemFaultReason(path, said != 0 ? said : EIO);
    if (words.contains(QLatin1String("unable to open database file"), Qt::CaseInsensitive) && said != 0)
        return platform::SystemFaultReason(path, said);
    return {};
}

void runScript(const QString &path, const QList<Statement> &statements)
{
    Connection connection;
    connection.Open(path);
    try {
        Transaction transaction(connection);
        for (const Statement &statement : statements)
            connection.Execute(statement.sql, statement.values);
        transaction.commit();
    } catch (const vbrt::VbError &error) {
        if (const QString why = diskFault(path, connection, error); !why.isEmpty())
            raiseNotMade(why);
        throw;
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

// The file open on handle is the one at path: no other program has removed it, or put another in
// its place, since it was opened.
bool standsAt(int handle, const QByteArray &path)
{
    struct stat opened
    {
    };
    struct stat named
    {
    };
    return ::fstat(handle, &opened) == 0 && ::lstat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev
        && opened.st_ino == named.st_ino;
}

// A file made beside the database and its journal go, the journal first: a program cut off
// between the two leaves only the file, which the next one finds.
void removeBeside(const QByteArray &beside)
{
    ::unlink((beside + "-journal").constData());
    ::unlink(beside.constData());
}

// Makes a new file beside the path under a name of its own and takes its lock: its name and the
// open handle that holds the lock. Another program that finds the file before the lock is taken
// may take it for a file left behind and remove it: then another name is made. A file system that
// keeps no such locks makes the file all the same; no program removes one there.
std::pair<QByteArray, int> makeBeside(const QByteArray &file)
{
    for (;;) {
        const QByteArray made = file + QFile::encodeName(kBesideMark)
            + QByteArray::number(QRandomGenerator::global()->bounded(36 * 36 * 36 * 36 * 36), 36)
                  .rightJustified(kBesideLetters, '0');
        const int handle = ::open(made.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (handle < 0 && errno == EEXIST)
            continue;
        if (handle < 0)
            raiseSystem(made, errno);
        int locked = 0;
        while ((locked = ::flock(handle, LOCK_EX)) != 0 && errno == EINTR) { }
        if (locked != 0 || standsAt(handle, made))
            return { made, handle };
        ::close(handle);
    }
}

QList<Statement> plain(const QStringList &statements)
{
    QList<Statement> script;
    for (const QString &sql : statements)
        script.append({ sql, {} });
    return script;
}

} // namespace

// A program holds the file it makes locked from the moment it is made until it is gone, and the
// lock goes with the program, however it ends.
void removeLeftBeside(const QString &path)
{
    const QFileInfo target(path);
    const QRegularExpression besideName(
        QStringLiteral("^%1%2[0-9a-z]{%3}$")
            .arg(QRegularExpression::escape(target.fileName()), QRegularExpression::escape(kBesideMark))
            .arg(kBesideLetters));
    const QDir folder(target.absolutePath());
    const QStringList names = folder.entryList(
        { target.fileName() + kBesideMark + QLatin1Char('*') }, QDir::Files | QDir::Hidden | QDir::CaseSensitive);
    for (const QString &name : names) {
        if (!besideName.match(name).hasMatch())
            continue;
        const QByteArray beside = QFile::encodeName(folder.filePath(name));
        const int handle = ::open(beside.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (handle < 0)
            continue;
        if (::flock(handle, LOCK_EX | LOCK_NB) == 0 && standsAt(handle, beside))
            removeBeside(beside);
        ::close(handle);
    }
}

bool createNewDatabase(const QString &path, const QStringList &statements)
{
    return createNewDatabase(path, plain(statements));
}

bool createNewDatabase(const QString &path, const QList<Statement> &statements)
{
    if (path.isEmpty())
        raiseNotMade(QStringLiteral("it has no name"));
    const QFileInfo target(path);
    const QByteArray file = QFile::encodeName(target.absoluteFilePath());
    if (target.isDir())
        raiseSystem(file, EISDIR);
    removeLeftBeside(path);
    if (target.exists())
        return false;

    // Made whole under a name of its own beside the path and put there only once its tables are
    // committed: a program killed meanwhile leaves the path empty for the next start, and two
    // programs making the same database put one of theirs there, never half of each.
    const auto [made, handle] = makeBeside(file);
    const auto letGo = [made = made, handle = handle] {
        removeBeside(made);
        ::close(handle);
    };
    try {
        runScript(QFile::decodeName(made), statements);
    } catch (...) {
        letGo();
        throw;
    }
    const int placed = putInPlace(made, file);
    letGo();
    if (placed == EEXIST)
        return false;
    if (placed != 0)
        raiseSystem(file, placed);
    if (const int error = syncFolder(QFile::encodeName(target.absolutePath())))
        raiseSystem(QFile::encodeName(target.absolutePath()), error);
    return true;
}

void tellDatabaseNotMade(const QString &sDatabase, const QString &sPath, const QString &sReason, const QString &sTitle)
{
    platform::MsgBox(QStringLiteral("The hall's ") + sDatabase + QStringLiteral(" cannot be made at ")
            + QDir::toNativeSeparators(sPath) + QStringLiteral(": ") + sReason + QStringLiteral(".\r\n") + sTitle
            + QStringLiteral(" ends."),
        platform::vb::Critical | platform::vb::OKOnly, sTitle);
}

} // namespace db
