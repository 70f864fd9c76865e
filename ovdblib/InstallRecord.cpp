#include "ovdblib/InstallRecord.h"

#include "ovdblib/MainDatabase.h"
#include "platform/AppPaths.h"
#include "platform/settings/SettingsStore.h"
#include "platform/vbrt/VbError.h"

#include <QDir>
#include <QFileInfo>

namespace ovdblib {

bool ensureProgramFolders()
{
    const QString folder = platform::programFolder();
    const bool existed = QDir(folder).exists();
    if (!QDir().mkpath(folder) || !QDir().mkpath(platform::dllFolder()))
        return false;
    if (!existed) {
        try {
            platform::SaveSetting(
                QStringLiteral("Quenlaris"), QStringLiteral("Install\\OV"), QStringLiteral("P"), folder);
        } catch (const vbrt::VbError &) {
            // The folder is usable without the record; only the stand-alone update run misses it.
        }
    }
    return true;
}

bool ensureDefaultMainDatabase()
{
    const QString path = platform::joinPath(platform::dllFolder(), QLatin1String(MainDatabaseFileName));
    if (QFileInfo::exists(path))
        return true;
    try {
        CreateMainDatabase(path);
    } catch (const vbrt::VbError &) {
        return false;
    }
    return true;
}

} // namespace ovdblib
