#include "ovdblib/InstallRecord.h"

#include "common/SettingsTable.h"
#include "ovdblib/MainDatabase.h"
#include "platform/AppPaths.h"
#include "platform/files/FileFaults.h"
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

// One install record, as the suite's installer wrote it.
struct ProgramRecord
{
    QString name;
    QString path;
    QString object;
    QString key;
};

const common::SettingKey<ProgramRecord> kProgramRecord[] = {
    { nullptr, nullptr, "Name", common::field<&ProgramRecord::name>(), common::keepCurrent },
    { nullptr, nullptr, "Path", common::field<&ProgramRecord::path>(), common::keepCurrent },
    { nullptr, nullptr, "Object", common::field<&ProgramRecord::object>(), common::keepCurrent },
    { nullptr, nullptr, "Key", common::field<&ProgramRecord::key>(), common::keepCurrent },
};

struct SuiteProgram
{
    const char *section;
    const char *file;
    const char *name;
};

// In the order the add-ins list reads them.
const SuiteProgram kSuitePrograms[] = {
    { "OVMemDB", "ovmemdb", "Members" },
    { "OVLogViewer", "ovlogview", "Log viewer" },
    { "OVLiveUpdate", "ovlivupd", "Live update" },
};

const QString kInstallApp = QStringLiteral("Quenlaris\\Install");

} // namespace

void recordSuitePrograms(const QString &folder)
{
    try {
        platform::SettingsBatch batch;
        for (const SuiteProgram &program : kSuitePrograms) {
            const QString section = QString::fromLatin1(program.section);
            const QFileInfo file(platform::joinPath(folder, QString::fromLatin1(program.file)));
            if (!file.isFile() || !file.isExecutable() || !platform::GetAllSettings(kInstallApp, section).isEmpty())
                continue;
            ProgramRecord record { QString::fromLatin1(program.name), file.absoluteFilePath(), QString(), section };
            common::saveSettings(record, std::span<const common::SettingKey<ProgramRecord>>(kProgramRecord),
                kInstallApp, batch, section);
        }
        batch.commit();
    } catch (const vbrt::VbError &) {
        // The console runs without the records; only its add-ins list misses them.
    }
}

QString ensureProgramFolders()
{
    const QString folder = platform::programFolder();
    const bool existed = QDir(folder).exists();
    if (const QString why = platform::MakeFolder(platform::dllFolder()); !why.isEmpty())
        return why;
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
    return {};
}

QString defaultMainDatabasePath()
{
    return platform::joinPath(platform::dllFolder(), QLatin1String(MainDatabaseFileName));
}

bool isHallsFirstStart()
{
    return !QFileInfo::exists(defaultMainDatabasePath());
}

void ensureDefaultMainDatabase()
{
    CreateNewMainDatabase(defaultMainDatabasePath());
}

} // namespace ovdblib
