#include "platform/AppPaths.h"

#include "platform/settings/SettingsStore.h"
#include "platform/vbrt/VbError.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace platform {
namespace {

QString &programFolderRef()
{
    static QString folder;
    return folder;
}

QString &installFolderRef()
{
    static QString folder;
    return folder;
}

QString &settingsFileRef()
{
    static QString file;
    return file;
}

} // namespace

QString programFolder()
{
    QString &f = programFolderRef();
    if (f.isEmpty()) {
        f = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                .filePath(QStringLiteral("Quenlaris/Orvane"));
    }
    return f;
}

void setProgramFolder(const QString &folder)
{
    programFolderRef() = QDir::cleanPath(folder);
}

QString dllFolder()
{
    return joinPath(programFolder(), QStringLiteral("Dll"));
}

QString installFolder()
{
    const QString &f = installFolderRef();
    if (!f.isEmpty())
        return f;
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : programFolder();
}

void setInstallFolder(const QString &folder)
{
    installFolderRef() = QDir::cleanPath(folder);
}

QString settingsFile()
{
    QString &f = settingsFileRef();
    if (f.isEmpty()) {
        f = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                .filePath(QStringLiteral("Quenlaris/program-settings.ini"));
    }
    return f;
}

void setSettingsFile(const QString &path)
{
    settingsFileRef() = path;
}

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

bool ensureProgramFolders()
{
    const bool existed = QDir(programFolder()).exists();
    if (!QDir().mkpath(programFolder()) || !QDir().mkpath(dllFolder()))
        return false;
    // The stand-alone live update finds the console's folder through the install record that
    // the installer wrote on Windows; a folder made here is recorded the same way.
    if (!existed) {
        try {
            SaveSetting(
                QStringLiteral("Quenlaris"), QStringLiteral("Install\\OV"), QStringLiteral("P"), programFolder());
        } catch (const vbrt::VbError &) {
            // The folder is usable without the record; only the stand-alone update run misses it.
        }
    }
    return true;
}

} // namespace platform
