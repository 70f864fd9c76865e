/*
 * Reads the program folder, install folder and settings file from the current context's Paths. The
 * program folder and settings file store a per-user default on their first read; the install
 * folder does not. joinPath builds paths with forward slashes.
 */
#include "platform/AppPaths.h"

#include "platform/Context.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace platform {
namespace {

Paths &paths()
{
    return Context::current().paths();
}

} // namespace

QString programFolder()
{
    QString &f = paths().programFolder;
    if (f.isEmpty()) {
        f = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                .filePath(QStringLiteral("Quenlaris/Orvane"));
    }
    return f;
}

void setProgramFolder(const QString &folder)
{
    paths().programFolder = QDir::cleanPath(folder);
}

QString dllFolder()
{
    return joinPath(programFolder(), QStringLiteral("Dll"));
}

QString installFolder()
{
    const QString &f = paths().installFolder;
    if (!f.isEmpty())
        return f;
    // Without an application object, the program folder stands in; this default is not stored.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : programFolder();
}

void setInstallFolder(const QString &folder)
{
    paths().installFolder = QDir::cleanPath(folder);
}

QString settingsFile()
{
    QString &f = paths().settingsFile;
    if (f.isEmpty()) {
        f = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                .filePath(QStringLiteral("Quenlaris/program-settings.ini"));
    }
    return f;
}

void setSettingsFile(const QString &path)
{
    paths().settingsFile = path;
}

// For example, "C:\a\" and "\b" give "C:/a/b": the separators are turned, the slash after "C:/a"
// is kept and the leading slash of the name is stripped.
QString joinPath(const QString &folder, const QString &name)
{
    QString a = folder;
    a.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString b = name;
    b.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    if (!a.endsWith(QLatin1Char('/')))
        a += QLatin1Char('/');
    while (b.startsWith(QLatin1Char('/')))
        b.remove(0, 1);
    return a + b;
}

} // namespace platform
