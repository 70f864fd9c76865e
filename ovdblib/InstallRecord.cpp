#include "ovdblib/InstallRecord.h"

#include "platform/AppPaths.h"
#include "platform/settings/SettingsStore.h"
#include "platform/vbrt/VbError.h"

#include <QDir>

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

} // namespace ovdblib
