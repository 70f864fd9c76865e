#include "platform/files/FileStatements.h"

#include "platform/files/FileAttributes.h"
#include "platform/files/FileSupport.h"
#include "platform/files/WriteWatch.h"
#include "platform/vbrt/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>

#include <unistd.h>

namespace platform {
namespace {

using namespace filedetail;

// The checks every whole-file write shares: a name, a folder, not a folder, not read-only.
QString writableTarget(const QString &path)
{
    const QString local = checkedPath(path);
    const QFileInfo info(local);
    if (info.fileName().isEmpty())
        raiseFileError(vbrt::errnum::BadFileNameOrNumber);
    requireParentFolder(local);
    if (info.isDir() || (info.exists() && isReadOnly(local)))
        raiseFileError(vbrt::errnum::PathFileAccessError);
    return local;
}

} // namespace

qint64 FileLen(const QString &path)
{
    const QString local = checkedPath(path);
    const QFileInfo info(local);
    if (!info.exists()) {
        requireParentFolder(local);
        raiseFileError(vbrt::errnum::FileNotFound);
    }
    return info.size();
}

void Kill(const QString &pattern)
{
    const QString local = checkedPath(pattern);
    requireParentFolder(local);
    const QDir folder(parentFolder(local));
    // Its own search, so a caller walking a Dir listing keeps its place.
    const QStringList names = findEntries(local, vb::Normal);
    if (names.isEmpty())
        raiseFileError(vbrt::errnum::FileNotFound);
    for (const QString &name : names) {
        const QString file = folder.filePath(name);
        if (isReadOnly(file) || !QFile::remove(file))
            raiseFileError(vbrt::errnum::PathFileAccessError);
    }
}

void FileCopy(const QString &source, const QString &destination)
{
    const QString from = checkedPath(source);
    const QFileInfo fromInfo(from);
    if (!fromInfo.exists()) {
        requireParentFolder(from);
        raiseFileError(vbrt::errnum::FileNotFound);
    }
    if (fromInfo.isDir())
        raiseFileError(vbrt::errnum::PathFileAccessError);
    const QString to = writableTarget(destination);

    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        raiseFileError(vbrt::errnum::PathFileAccessError);
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly))
        raiseFileError(vbrt::errnum::PathFileAccessError);
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(64 * 1024);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            raiseFileError(DeviceIOError);
        writeChecked(out, chunk);
    }
    commitChecked(out);
    setReadOnly(to, isReadOnly(from));
    setHidden(to, isHidden(from));
}

void MkDir(const QString &path)
{
    const QString local = checkedPath(path);
    const QFileInfo info(local);
    if (info.exists())
        raiseFileError(vbrt::errnum::PathFileAccessError);
    requireParentFolder(local);
    if (!QDir().mkdir(local))
        raiseFileError(vbrt::errnum::PathFileAccessError);
}

bool removeFileQuietly(const QString &path)
{
    try {
        Kill(path);
        return true;
    } catch (const vbrt::VbError &) {
        return false;
    }
}

void writeWholeFile(const QString &path, const QByteArray &bytes)
{
    const QString local = writableTarget(path);
    const bool hidden = QFileInfo::exists(local) && isHidden(local);
    QSaveFile file(local);
    openChecked(file);
    writeChecked(file, bytes);
    commitChecked(file);
    if (hidden)
        setHidden(local, true);
}

void openChecked(QSaveFile &file)
{
    if (!file.open(QIODevice::WriteOnly))
        raiseOpenFailure(file);
}

void writeChecked(QFileDevice &file, const QByteArray &bytes)
{
    if (file.write(bytes) != bytes.size())
        raiseFileError(writeFailure(file, errno));
}

void requireRoom(const QString &folder, qint64 bytes)
{
    if (!QFileInfo(folder).isDir())
        raiseFileError(vbrt::errnum::PathNotFound);
    QTemporaryFile scratch(QDir(folder).filePath(QStringLiteral("room.XXXXXX")));
    if (!scratch.open())
        raiseFileError(vbrt::errnum::PathFileAccessError);
    const QByteArray block(64 * 1024, '\0');
    for (qint64 left = bytes; left > 0; left -= block.size())
        writeChecked(scratch, left >= block.size() ? block : block.left(left));
    if (!scratch.flush() || scratch.error() != QFileDevice::NoError)
        raiseFileError(writeFailure(scratch, errno));
}

void commitChecked(QSaveFile &file)
{
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        const int failure = writeFailure(file, errno);
        file.cancelWriting();
        raiseFileError(failure);
    }
    // Qt's commit syncs the new content but does not say when the disk refused it: the file would
    // be put in place though it may never reach the disk. Synced here first, a refusal is a failed
    // write, and the old file stays.
    if (::fdatasync(file.handle()) != 0) {
        const int said = errno;
        file.cancelWriting();
        raiseFileError(systemFailure(said, DeviceIOError));
    }
    // Qt's commit puts the content in place. It keeps no number of what the system said when it
    // refused the link or the rename, but leaves it in errno: the closes after the refused call
    // succeed and change nothing there.
    errno = 0;
    if (!file.commit())
        raiseFileError(systemFailure(errno, vbrt::errnum::PathFileAccessError));
    tellWritten(file.fileName());
}

} // namespace platform
