#include "ovdblib/InstallRecord.h"

#include "common/SettingsTable.h"
#include "ovdblib/MainDatabase.h"
#include "platform/AppPaths.h"
#include "platform/settings/SettingsStore.h"
#include "platform/vbrt/VbError.h"

#include <QDir>
#include <QFileInfo>

namespace ovdblib {
namespace {

// The install record of the console's own folder, which the update program reads when it is
// started on its own.
struct FolderRecord
{
    QString folder;
};

const common::SettingKey<FolderRecord> kFolderRecord[] = {
    { "Quenlaris", "Install\\OV", "P", common::field<&FolderRecord::folder>(), common::keepCurrent },
};

} // namespace

bool ensureProgramFolders()
{
    const QString folder = platform::programFolder();
    const bool existed = QDir(folder).exists();
    if (!QDir().mkpath(folder) || !QDir().mkpath(platform::dllFolder()))
        return false;
    if (!existed) {
        try {
            FolderRecord record { folder };
            platform::SettingsBatch batch;
            common::saveSettings(record, std::span<const common::SettingKey<FolderRecord>>(kFolderRecord), {}, batch);
            batch.commit();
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
