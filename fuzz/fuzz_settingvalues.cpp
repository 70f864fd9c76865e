// Stored settings values of the wrong type, out of range or of any text, read through the
// console's settings tables (truth values, 16- and 32-bit numbers, texts; the console's own
// keys and its print settings): one line of the input per key, in turn. A value that does not
// convert takes its default alone, and what the save then writes loads again without a word.

#include "fuzz/FuzzSupport.h"

#include "ovdblib/clsRegMain.h"
#include "ovdblib/enuOVPrograms.h"
#include "platform/AppPaths.h"
#include "platform/settings/SettingsStore.h"
#include "platform/vbrt/VbError.h"

#include <QFile>

namespace {

struct Place
{
    const char *app;
    const char *section;
    const char *key;
};

const Place kKeys[] = {
    { "Quenlaris\\Orvane\\P", "Position", "OV_FormLeft" },
    { "Quenlaris\\Orvane\\P", "Settings", "ConnectionMode" },
    { "Quenlaris\\Orvane\\P", "Settings", "UsePrint" },
    { "Quenlaris\\Orvane\\P", "Settings", "Autorecovery" },
    { "Quenlaris\\Orvane\\P", "Settings", "PingPeriod" },
    { "Quenlaris\\Orvane\\P", "Settings", "DBFilePath" },
    { "Quenlaris\\Orvane\\P", "AdvancedOptions", "ResetLogAtMidnight" },
    { "Quenlaris\\Orvane", "LiveUpdate", "AutoCheck" },
    { "Quenlaris\\Orvane\\P", "OVPrint", "LastReceiptNumber" },
    { "Quenlaris\\Orvane\\P", "OVPrint", "IsVertical" },
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    testsupport::TestEnvironment &env = fuzzsupport::environment();
    // A fresh name per input: the store caches a file by its name and modification time.
    static int input = 0;
    const QString path = env.path(QStringLiteral("values-%1.ini").arg(++input));
    platform::setSettingsFile(path);
    const QStringList values = QString::fromUtf8(fuzzsupport::bytes(data, size)).split(QLatin1Char('\n'));
    try {
        for (qsizetype i = 0; i < values.size() && i < 64; ++i) {
            const Place &place = kKeys[i % std::size(kKeys)];
            platform::SaveSetting(
                QLatin1String(place.app), QLatin1String(place.section), QLatin1String(place.key), values.at(i));
        }
        {
            ovdblib::clsRegMain root;
            root.GetRegSettings(ovdblib::eOrvane);
            root.SaveRegSettings(ovdblib::eOrvane);
        }
        const qsizetype reports = env.messageBox.calls.size();
        ovdblib::clsRegMain again;
        again.GetRegSettings(ovdblib::eOrvane);
        if (env.messageBox.calls.size() != reports)
            __builtin_trap();
    } catch (const vbrt::VbError &) {
        // A settings file that cannot be written is reported to the caller.
    }
    QFile::remove(path);
    return 0;
}
