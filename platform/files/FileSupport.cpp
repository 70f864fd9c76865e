/*
 * Shared helpers for the file statements. They turn backslash paths into local ones, keep VB's
 * read-only and hidden bits as POSIX write bits and an extended attribute, and match wildcards.
 * findEntries combines matchesPattern, attributesOf (built on isReadOnly and isHidden) and
 * sortNames. Failures end in raiseFileError; systemFailure and its wrappers first turn an errno or
 * Qt file error into a run-time number.
 */
#include "platform/files/FileSupport.h"

#include "platform/files/FileAttributes.h"
#include "platform/vbrt/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>
#include <sys/xattr.h>

namespace platform::filedetail {
namespace {

constexpr char kHiddenAttribute[] = "user.vb.hidden";
constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

bool statPath(const QString &path, struct stat &info)
{
    return ::stat(QFile::encodeName(path).constData(), &info) == 0;
}

// Recurses at each star. A run of stars counts as one, and a final star takes the rest of the
// name. Otherwise every split from n to the name's end is tried, so "*.txt" against "Notes.TXT"
// succeeds at split 5. Characters are compared case-folded, and '?' takes exactly one.
bool matchFrom(const QString &name, qsizetype n, const QString &pattern, qsizetype p)
{
    while (p < pattern.size()) {
        const QChar pc = pattern.at(p);
        if (pc == QLatin1Char('*')) {
            while (p < pattern.size() && pattern.at(p) == QLatin1Char('*'))
                ++p;
            if (p == pattern.size())
                return true;
            for (qsizetype k = n; k <= name.size(); ++k) {
                if (matchFrom(name, k, pattern, p))
                    return true;
            }
            return false;
        }
        if (n >= name.size())
            return false;
        if (pc != QLatin1Char('?') && pc.toCaseFolded() != name.at(n).toCaseFolded())
            return false;
        ++n;
        ++p;
    }
    return n == name.size();
}

bool hasWildcard(const QString &pattern)
{
    return pattern.contains(QLatin1Char('*')) || pattern.contains(QLatin1Char('?'));
}

} // namespace

// Ties under case folding fall back to the case-sensitive order, so "b", "a", "A" sorts to "A",
// "a", "b".
void sortNames(QStringList &names)
{
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
}

int attributesOf(const QString &path)
{
    int attributes = vb::Normal;
    if (QFileInfo(path).isDir())
        attributes |= vb::Directory;
    if (isReadOnly(path))
        attributes |= vb::ReadOnly;
    if (isHidden(path))
        attributes |= vb::Hidden;
    return attributes;
}

QStringList findEntries(const QString &localPattern, int attributes)
{
    const qsizetype slash = localPattern.lastIndexOf(QLatin1Char('/'));
    QString folder = slash < 0 ? QStringLiteral(".") : localPattern.left(slash);
    if (slash == 0)
        folder = QStringLiteral("/");
    QString namePattern = localPattern.mid(slash + 1);
    if (namePattern.isEmpty())
        namePattern = QStringLiteral("*");

    QStringList names;
    const QDir dir(folder);
    if (!dir.exists())
        return names;
    // Hidden and directory entries are dropped unless attributes asks for them; attributesOf never
    // sets System, so that bit excludes nothing.
    const int excluded = (vb::Hidden | vb::System | vb::Directory) & ~attributes;
    const QStringList entries
        = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QString &entry : entries) {
        if (matchesPattern(entry, namePattern) && !(attributesOf(dir.filePath(entry)) & excluded))
            names.append(entry);
    }
    sortNames(names);
    if (!hasWildcard(namePattern)) {
        const qsizetype exact = names.indexOf(namePattern);
        if (exact > 0)
            names.move(exact, 0);
    }
    return names;
}

QString checkedPath(const QString &path)
{
    // A path of only blanks or holding a NUL is refused; otherwise each backslash becomes a slash,
    // so logs\a.dat comes back as logs/a.dat.
    if (path.trimmed().isEmpty() || path.contains(QChar(0)))
        raiseFileError(vbrt::errnum::BadFileNameOrNumber);
    QString local = path;
    local.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return local;
}

QString parentFolder(const QString &path)
{
    QString folder = QFileInfo(path).path();
    return folder.isEmpty() ? QStringLiteral(".") : folder;
}

void requireParentFolder(const QString &path)
{
    if (!QFileInfo(parentFolder(path)).isDir())
        raiseFileError(vbrt::errnum::PathNotFound);
}

bool isReadOnly(const QString &path)
{
    struct stat info
    {
    };
    return statPath(path, info) && (info.st_mode & kWriteBits) == 0;
}

bool setReadOnly(const QString &path, bool readOnly)
{
    struct stat info
    {
    };
    if (!statPath(path, info))
        return false;
    // Making read-only clears all three write bits, but undoing it adds only the owner's: 0666
    // becomes 0444, then 0644. An unchanged mode skips chmod.
    const mode_t mode = readOnly ? (info.st_mode & ~kWriteBits) : (info.st_mode | S_IWUSR);
    if ((mode & 07777) == (info.st_mode & 07777))
        return true;
    return ::chmod(QFile::encodeName(path).constData(), mode & 07777) == 0;
}

bool isHidden(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // A null buffer of size zero asks only for the length, so even an empty value counts as
    // hidden; a missing file or a file system without extended attributes reads as not hidden.
    return ::getxattr(name.constData(), kHiddenAttribute, nullptr, 0) >= 0;
}

void setHidden(const QString &path, bool hidden)
{
    const QByteArray name = QFile::encodeName(path);
    if (hidden)
        ::setxattr(name.constData(), kHiddenAttribute, "1", 1, 0);
    else
        ::removexattr(name.constData(), kHiddenAttribute);
}

bool matchesPattern(const QString &name, const QString &pattern)
{
    // Needed because matchFrom would demand a dot, so README matches "*.*" only here.
    if (pattern == QLatin1String("*.*"))
        return true;
    return matchFrom(name, 0, pattern, 0);
}

void raiseFileError(int number)
{
    // Only the three numbers declared in FileSupport.h get a message text; any other goes to
    // vbrt::raise alone.
    switch (number) {
    case BadFileMode:
        vbrt::raise(number, QStringLiteral("Bad file mode"));
    case DeviceIOError:
        vbrt::raise(number, QStringLiteral("Device I/O error"));
    case DiskFull:
        vbrt::raise(number, QStringLiteral("Disk full"));
    default:
        vbrt::raise(number);
    }
}

int systemFailure(int said, int otherwise)
{
    switch (said) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return DiskFull;
    case EIO:
        return DeviceIOError;
    case EROFS:
        return vbrt::errnum::ReadOnlyFileSystem;
    case EACCES:
    case EPERM:
        return vbrt::errnum::PermissionDenied;
    default:
        return otherwise;
    }
}

int writeFailure(const QFileDevice &file, int said)
{
    // Qt marks only ENOSPC as no room, and keeps no word of what the system said: the caller
    // hands it over as it came.
    if (file.error() == QFileDevice::ResourceError)
        return DiskFull;
    // With no Qt error recorded the errno is ignored and the result is DeviceIOError.
    return file.error() != QFileDevice::NoError ? systemFailure(said, DeviceIOError) : DeviceIOError;
}

void raiseOpenFailure(const QFileDevice &file)
{
    // Qt tells an open the disk refused as any other refused open: what the system said is the
    // reason, read before anything else can change it.
    const int said = errno;
    raiseFileError(
        file.error() == QFileDevice::ResourceError ? DiskFull : systemFailure(said, vbrt::errnum::PathFileAccessError));
}

} // namespace platform::filedetail
