/*
 * Starts the system information tool for the About boxes. GetKeyValue reads one machine-wide value
 * and answers false for any root but HKEY_LOCAL_MACHINE. StartSysInfo tries the tool's own PATH
 * value first, and only when that is missing tries the folder value, to which it appends
 * MSINFO32.EXE.
 */
#include "common/SysInfo.h"

#include "common/modErrorHandling.h"
#include "platform/ProgramCommand.h"
#include "platform/Services.h"
#include "platform/settings/SettingsStore.h"

#include <QFileInfo>

namespace common {

bool GetKeyValue(const QString &KeyRoot, const QString &KeyName, const QString &SubKeyRef, QString &KeyVal)
{
    if (KeyRoot != QLatin1String("HKEY_LOCAL_MACHINE"))
        return false;
    return platform::readMachineValue(KeyName, SubKeyRef, KeyVal);
}

void StartSysInfo()
{
    bool started = false;
    ignoringErrors([&] {
        QString sysInfoPath;
        if (GetKeyValue(QStringLiteral("HKEY_LOCAL_MACHINE"),
                QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"), QStringLiteral("PATH"), sysInfoPath)) {
            started = platform::startConfigured(sysInfoPath);
        } else if (GetKeyValue(QStringLiteral("HKEY_LOCAL_MACHINE"),
                       QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"), QStringLiteral("MSINFO"),
                       sysInfoPath)) {
            const QString program = sysInfoPath + QStringLiteral("/MSINFO32.EXE");
            if (QFileInfo::exists(program))
                started = platform::processes().startDetached(program, {});
        }
    });
    // started becomes true only after a successful start, so a missing value, an absent file or a
    // failed start all end in this message.
    if (!started)
        platform::MsgBox(QStringLiteral("System Information Is Unavailable At This Time"), platform::vb::OKOnly);
}

} // namespace common
