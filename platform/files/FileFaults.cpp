#include "platform/files/FileFaults.h"

#include "platform/files/FileStatements.h"
#include "platform/files/FileSupport.h"
#include "platform/vbrt/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <sys/stat.h>

namespace platform {
namespace {

// What stands at the path where a file or a folder (folder) is wanted; "" for what is wanted, or
// nothing there.
QString standingInPlace(const QString &path, bool folder)
{
    struct stat kind
    {
    };
    const QByteArray name = QFile::encodeName(path);
    if (::lstat(name.constData(), &kind) != 0)
        return {};
    if (S_ISLNK(kind.st_mode) && ::stat(name.constData(), &kind) != 0)
        return QStringLiteral("it is a link to nothing");
    if (S_ISDIR(kind.st_mode))
        return folder ? QString() : QStringLiteral("a folder stands in its place");
    if (S_ISREG(kind.st_mode))
        return folder ? QStringLiteral("a file stands in its place") : QString();
    if (S_ISFIFO(kind.st_mode))
        return QStringLiteral("a pipe stands in its place");
    if (S_ISSOCK(kind.st_mode))
        return QStringLiteral("a socket stands in its place");
    if (S_ISCHR(kind.st_mode) || S_ISBLK(kind.st_mode))
        return QStringLiteral("a device stands in its place");
    return QStringLiteral("something that is not a file stands in its place");
}

QString folderNotMade(const QString &folder, const QString &why)
{
    return QStringLiteral("the folder ") + QDir::toNativeSeparators(folder) + QStringLiteral(" cannot be made (") + why
        + QLatin1Char(')');
}

} // namespace

QString SystemFaultReason(const QString &sPath, int nSaid)
{
    if (const QString standing = standingInPlace(sPath, false); !standing.isEmpty())
        return standing;
    return writeFailureWords(filedetail::systemFailure(nSaid, vbrt::errnum::PathFileAccessError));
}

QString MakeFolder(const QString &sFolder)
{
    const QString folder = QDir::cleanPath(QFileInfo(sFolder).absoluteFilePath());
    // From the top down, so the folder named is the first that is not there as a folder.
    QString path;
    for (const QString &name : folder.split(QLatin1Char('/'))) {
        path = path.isEmpty() && name.isEmpty() ? QStringLiteral("/") : QDir(path).filePath(name);
        if (name.isEmpty())
            continue;
        if (const QString standing = standingInPlace(path, true); !standing.isEmpty())
            return folderNotMade(path, standing);
        if (QFileInfo(path).isDir())
            continue;
        if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0)
            continue;
        const int said = errno;
        // Another program may make it meanwhile.
        if (QFileInfo(path).isDir())
            continue;
        if (const QString standing = standingInPlace(path, true); !standing.isEmpty())
            return folderNotMade(path, standing);
        return folderNotMade(path, SystemFaultReason(path, said));
    }
    return {};
}

} // namespace platform
