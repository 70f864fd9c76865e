/*
 * Ties the one DBFilePath member to the key "DBFilePath" of section "Settings" through a static
 * table, which loadSettings and saveSettings walk to read or write it under the application name
 * the caller passes.
 */
#include "ovdblib/clsOVReportItem.h"

#include "common/SettingsTable.h"

#include "common/modErrorHandling.h"
#include "platform/settings/SettingsStore.h"

namespace ovdblib {

using common::field;
using common::keepCurrent;
using common::loadSettings;
using common::saveSettings;
using common::SettingKey;

std::span<const SettingKey<clsOVReportItem>> clsOVReportItem::keys()
{
    using C = clsOVReportItem;
    // Function-local static, so the table is built once and the returned span stays valid.
    static const SettingKey<C> table[] = {
        { nullptr, "Settings", "DBFilePath", field<&C::m_dbFilePath>(), keepCurrent },
    };
    return table;
}

void clsOVReportItem::Get_RegSettings(const QString &sRegPath)
{
    common::Procedure proc(common::Deliverable::OVDBLib, QStringLiteral("clsOVReportItem:Get_RegSettings"));
    proc.run([&] {
        if (!sRegPath.isEmpty())
            loadSettings(*this, keys(), sRegPath, platform::SettingsReader());
    });
}

void clsOVReportItem::Save_RegSettings(const QString &sRegPath)
{
    if (sRegPath.isEmpty())
        return;
    platform::SettingsBatch batch;
    // Writes go into the batch and reach the store at commit.
    saveSettings(*this, keys(), sRegPath, batch);
    batch.commit();
}

} // namespace ovdblib
