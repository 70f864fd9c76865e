#include "platform/files/FileStatements.h"

#include "platform/files/FileAttributes.h"
#include "platform/files/FileSupport.h"
#include "platform/files/WriteWatch.h"
#include "platform/vbrt/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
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

// The file a QSaveFile's new content goes in place of: its name, or the file a link there leads
// to, as Qt's own commit takes it.
QByteArray finalPathOf(const QSaveFile &file)
{
    QFileInfo info(file.fileName());
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return QFile::encodeName(info.isSymLink() ? file.fileName() : info.filePath());
}

// A name beside the file for its new content: the file's name, "." and six letters.
QByteArray besideName(const QByteArray &target)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QByteArray name = target + '.';
    for (int i = 0; i < 6; ++i)
        name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)];
    return name;
}

// Puts the synced new content of a QSaveFile in the place of its file, as Qt's commit does:
// content without a name (O_TMPFILE) is linked at the file's name, or, when a file is there,
// at a name beside it and renamed over it; content with a name is renamed over it. 0, or what
// the system said when it refused the link or the rename.
int putInPlace(const QSaveFile &file)
{
    const int fd = file.handle();
    const QByteArray target = finalPathOf(file);
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    struct stat content
    {
    };
    if (::fstat(fd, &content) != 0)
        return errno;
    if (content.st_nlink > 0) {
        char named[PATH_MAX];
        const ssize_t size = ::readlink(self.constData(), named, sizeof named - 1);
        if (size <= 0)
            return errno;
        return ::rename(QByteArray(named, size).constData(), target.constData()) == 0 ? 0 : errno;
    }
    if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    if (errno != EEXIST)
        return errno;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QByteArray beside = besideName(target);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, beside.constData(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        if (::rename(beside.constData(), target.constData()) == 0)
            return 0;
        const int said = errno;
        ::unlink(beside.constData());
        return said;
    }
    return EEXIST;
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
        raiseOpenFailure(scratch);
    const QByteArray block(64 * 1024, '\0');
    for (qint64 left = bytes; left > 0; left -= block.size())
        writeChecked(scratch, left >= block.size() ? block : block.left(left));
    if (!scratch.flush() || scratch.error() != QFileDevice::NoError)
        raiseFileError(writeFailure(scratch, errno));
    // A disk that refuses the bytes only when they go onto it (an I/O error) refuses the file the
    // other library writes there too, which that library would not say.
    if (::fdatasync(scratch.handle()) != 0)
        raiseFileError(systemFailure(errno, DeviceIOError));
}

int writeRefusal(const QString &path)
{
    if (::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0)
        return 0;
    return systemFailure(errno, vbrt::errnum::PathFileAccessError);
}

QString writeFailureWords(int number)
{
    switch (number) {
    case DiskFull:
        return QStringLiteral("the disk is full");
    case DeviceIOError:
        return QStringLiteral("the disk did not take what was written (a device I/O error)");
    case vbrt::errnum::ReadOnlyFileSystem:
        return QStringLiteral("it is on a read-only file system");
    case vbrt::errnum::PermissionDenied:
        return QStringLiteral("the system does not permit the program to write there (permission denied)");
    case vbrt::errnum::FileNotFound:
        return QStringLiteral("there is no file to write");
    case vbrt::errnum::PathNotFound:
        return QStringLiteral("its folder is not there");
    case vbrt::errnum::PathFileAccessError:
        return QStringLiteral("it cannot be opened for writing");
    default:
        return vbrt::standardDescription(number).toLower();
    }
}

void commitChecked(QSaveFile &file)
{
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        const int failure = writeFailure(file, errno);
        file.cancelWriting();
        raiseFileError(failure);
    }
    // Qt's commit syncs the new content but does not say when the disk refused it: the file would
    // be put in place though it may never reach the disk. Synced here, a refusal is a failed write.
    if (::fdatasync(file.handle()) != 0) {
        const int said = errno;
        file.cancelWriting();
        raiseFileError(systemFailure(said, DeviceIOError));
    }
    // Qt's commit would sync the content a second time and keeps no word of what the system said
    // when it refused the link or the rename: the content is put in place here instead, and a
    // refusal is told as the system said it. Only content that is not in place is cancelled; once
    // it is, the QSaveFile is left to close its descriptor, which removes nothing in place.
    if (const int said = putInPlace(file); said != 0) {
        file.cancelWriting();
        raiseFileError(systemFailure(said, vbrt::errnum::PathFileAccessError));
    }
    tellWritten(file.fileName());
}

} // namespace platform
