/*
 * Implements VB's attribute and listing calls over the filedetail helpers. Single entries pass
 * existingEntry, which raises 53 when nothing is there. Dir resets and fills the one search held
 * by the current Context, and DirNext walks it by index. listFiles keeps no state of its own.
 */
#include "platform/files/FileAttributes.h"

#include "platform/Context.h"
#include "platform/files/FileSupport.h"
#include "platform/vbrt/VbError.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace platform {
namespace {

using namespace filedetail;

// VB kept one search per program; Dir starts it, Dir() walks it.
DirSearch &dirSearch()
{
    return Context::current().dirSearch();
}

QString existingEntry(const QString &path)
{
    const QString local = checkedPath(path);
    const QFileInfo info(local);
    // exists() follows links, so the isSymLink test keeps a link to nothing from raising 53.
    if (!info.exists() && !info.isSymLink())
        raiseFileError(vbrt::errnum::FileNotFound);
    return local;
}

} // namespace

int GetAttr(const QString &path)
{
    return attributesOf(existingEntry(path));
}

void SetAttr(const QString &path, int attributes)
{
    const QString local = existingEntry(path);
    // The extended attribute can only be changed while the file is writable, so the write bits
    // go last when the file is to end read-only.
    if (!setReadOnly(local, false))
        raiseFileError(systemFailure(errno, vbrt::errnum::PathFileAccessError));
    // The hidden mark follows the Hidden bit both ways, so SetAttr with 0 also clears it.
    setHidden(local, attributes & vb::Hidden);
    if ((attributes & vb::ReadOnly) && !setReadOnly(local, true))
        raiseFileError(systemFailure(errno, vbrt::errnum::PathFileAccessError));
}

QString Dir(const QString &pattern, int attributes)
{
    DirSearch &search = dirSearch();
    // The reset comes before the early return, so a blank pattern still leaves a started, empty
    // search that DirNext answers with "".
    search = DirSearch {};
    search.started = true;
    if (pattern.trimmed().isEmpty() || pattern.contains(QChar(0)))
        return {};
    search.names = findEntries(checkedPath(pattern), attributes);
    return DirNext();
}

QString DirNext()
{
    DirSearch &search = dirSearch();
    if (!search.started)
        vbrt::raise(vbrt::errnum::InvalidProcedureCall);
    if (search.next >= search.names.size())
        return {};
    // Post-increment returns names[next] and then advances: three names come back in order, then
    // "" on every later call.
    return search.names.at(search.next++);
}

QDateTime FileDateTime(const QString &path)
{
    return QDateTime::fromSecsSinceEpoch(fileTimes().lastModified(existingEntry(path)).toSecsSinceEpoch());
}

QStringList listFiles(const QString &folder, const QString &pattern)
{
    QString local = folder;
    local.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList names;
    if (local.contains(QChar(0)))
        return names;
    // An empty folder name lists the working directory.
    const QDir dir(local.isEmpty() ? QStringLiteral(".") : local);
    if (!dir.exists())
        return names;
    const QString namePattern = pattern.isEmpty() ? QStringLiteral("*") : pattern;
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QString &entry : entries) {
        if (matchesPattern(entry, namePattern))
            names.append(entry);
    }
    sortNames(names);
    return names;
}

} // namespace platform
