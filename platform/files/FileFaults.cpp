/*
 * Turns a file or folder that could not be made into the operator's words. StandingInPlace names a
 * non-file that occupies a path. WriteFaultWords prefers those words over the run-time number's
 * words. SystemFaultReason first maps an errno to a run-time number through systemFailure.
 * MakeFolder walks the absolute path from the root and stops at the first piece that cannot be a
 * folder.
 */
#include "platform/files/FileFaults.h"

#include "platform/files/FileStatements.h"
#include "platform/files/FileSupport.h"
#include "platform/files/VbFile.h"
#include "platform/vbrt/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <sys/stat.h>

namespace platform {
namespace {

// What stands at the path where a folder is wanted; "" for a folder, or nothing there.
QString standingInFolderPlace(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return {};
    if (info.isFile())
        return QStringLiteral("a file stands in its place");
    // What is neither a folder nor a regular file is worded by StandingInPlace.
    return StandingInPlace(path);
}

QString folderNotMade(const QString &folder, const QString &why)
{
    return QStringLiteral("the folder ") + QDir::toNativeSeparators(folder) + QStringLiteral(" cannot be made (") + why
        + QLatin1Char(')');
}

} // namespace

QString StandingInPlace(const QString &sPath)
{
    if (!VbFile::isNoFile(sPath))
        return {};
    const QFileInfo info(sPath);
    // exists() follows links, so an entry that isNoFile accepts but that resolves to nothing is
    // taken as a dangling link.
    if (!info.exists())
        return QStringLiteral("it is a link to nothing");
    if (info.isDir())
        return QStringLiteral("a folder stands in its place");
    struct stat kind
    {
    };
    // stat, not lstat, so the kind is that of what a link leads to; when stat fails, the general
    // words below are used.
    if (::stat(QFile::encodeName(sPath).constData(), &kind) == 0) {
        if (S_ISFIFO(kind.st_mode))
            return QStringLiteral("a pipe stands in its place");
        if (S_ISSOCK(kind.st_mode))
            return QStringLiteral("a socket stands in its place");
        if (S_ISCHR(kind.st_mode) || S_ISBLK(kind.st_mode))
            return QStringLiteral("a device stands in its place");
    }
    return QStringLiteral("something that is not a file stands in its place");
}

QString WriteFaultWords(const QString &sPath, int nNumber)
{
    if (const QString standing = StandingInPlace(sPath); !standing.isEmpty())
        return standing;
    return writeFailureWords(nNumber);
}

QString SystemFaultReason(const QString &sPath, int nSaid)
{
    return WriteFaultWords(sPath, filedetail::systemFailure(nSaid, vbrt::errnum::PathFileAccessError));
}

QString MakeFolder(const QString &sFolder)
{
    const QString folder = QDir::cleanPath(QFileInfo(sFolder).absoluteFilePath());
    // From the top down, so the folder named is the first that is not there as a folder.
    QString path;
    for (const QString &name : folder.split(QLatin1Char('/'))) {
        // The cleaned absolute path starts with "/", so its first piece is empty and becomes the
        // root: "/a/b" gives "/", then "/a", then "/a/b".
        path = path.isEmpty() && name.isEmpty() ? QStringLiteral("/") : QDir(path).filePath(name);
        if (name.isEmpty())
            continue;
        if (const QString standing = standingInFolderPlace(path); !standing.isEmpty())
            return folderNotMade(path, standing);
        if (QFileInfo(path).isDir())
            continue;
        if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0)
            continue;
        // errno is saved before the QFileInfo checks below, which may overwrite it.
        const int said = errno;
        // Another program may make it meanwhile.
        if (QFileInfo(path).isDir())
            continue;
        if (const QString standing = standingInFolderPlace(path); !standing.isEmpty())
            return folderNotMade(path, standing);
        return folderNotMade(path, SystemFaultReason(path, said));
    }
    return {};
}

} // namespace platform
