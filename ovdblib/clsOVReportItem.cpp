#include "ovdblib/clsOVReportItem.h"

#include "common/modErrorHandling.h"
#include "platform/settings/SettingsStore.h"

namespace ovdblib {
namespace {
const QString kSection = QStringLiteral("Settings");
const QString kKey = QStringLiteral("DBFilePath");
} // namespace

void clsOVReportItem::Get_RegSettings(const QString &sRegPath)
{
    common::Procedure proc(common::Deliverable::OVDBLib, QStringLiteral("clsOVReportItem:Get_RegSettings"));
    proc.run([&] {
        if (!sRegPath.isEmpty())
            m_dbFilePath = platform::GetSetting(sRegPath, kSection, kKey, m_dbFilePath);
    });
}

void clsOVReportItem::Save_RegSettings(const QString &sRegPath)
{
    if (!sRegPath.isEmpty())
        platform::SaveSetting(sRegPath, kSection, kKey, m_dbFilePath);
}

} // namespace ovdblib
