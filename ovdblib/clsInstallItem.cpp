#include "ovdblib/clsInstallItem.h"

#include "common/modErrorHandling.h"
#include "platform/Services.h"
#include "platform/settings/SettingsStore.h"

namespace ovdblib {

void clsInstallItem::ReadInstallSettings(const QString &sProgramSection)
{
    common::Procedure proc(common::Deliverable::OVDBLib, QStringLiteral("clsInstallItem:ReadInstallSettings"));
    proc.run([&] {
        platform::HourglassScope hourglass;
        m_section = sProgramSection;
        m_name = platform::GetSetting(m_registryPath, m_section, QStringLiteral("Name"), QString());
        m_path = platform::GetSetting(m_registryPath, m_section, QStringLiteral("Path"), QString());
        m_object = platform::GetSetting(m_registryPath, m_section, QStringLiteral("Object"), QString());
        m_key = platform::GetSetting(m_registryPath, m_section, QStringLiteral("Key"), QString());
    });
}

} // namespace ovdblib
