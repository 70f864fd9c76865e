// The settings file every program shares, as a user or another program may have left it: read
// through the store, then written to, so the store parses the file and writes it back.

#include "fuzz/FuzzSupport.h"

#include "platform/AppPaths.h"
#include "platform/settings/SettingsStore.h"
#include "platform/vbrt/VbError.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    testsupport::TestEnvironment &env = fuzzsupport::environment();
    // A fresh name per input: the store caches a file by its name and modification time.
    static int input = 0;
    const QString path = env.path(QStringLiteral("settings-%1.ini").arg(++input));
    if (!fuzzsupport::writeInput(path, fuzzsupport::bytes(data, size)))
        return 0;
    platform::setSettingsFile(path);
    try {
        (void)platform::GetAllSettings(QStringLiteral("Quenlaris"), QStringLiteral("OVPro\\Settings"));
        (void)platform::GetAllSettings(QStringLiteral("Quenlaris\\OVPro"), QStringLiteral("Settings"));
        (void)platform::GetSetting(QStringLiteral("Quenlaris"), QStringLiteral("OVPro\\Settings"),
            QStringLiteral("DBFilePath"), QStringLiteral("none"));
        platform::SaveSetting(QStringLiteral("Quenlaris"), QStringLiteral("OVPro\\Settings"), QStringLiteral("Fuzz"),
            QStringLiteral("1"));
        platform::DeleteSetting(QStringLiteral("Quenlaris"), QStringLiteral("OVReports"));
    } catch (const vbrt::VbError &) {
        // A file the store cannot write is reported to the caller as a run-time error.
    }
    QFile::remove(path);
    return 0;
}
