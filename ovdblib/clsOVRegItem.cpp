#include "ovdblib/clsOVRegItem.h"

#include "common/SettingsTable.h"

#include "common/modErrorHandling.h"
#include "platform/AppPaths.h"
#include "platform/Services.h"
#include "platform/settings/SettingsStore.h"
#include "platform/vbrt/Format.h"
#include "platform/vbrt/VbError.h"

#include <optional>

namespace ovdblib {

using common::computedDefault;
using common::field;
using common::fixedDefault;
using common::keepCurrent;
using common::loadSettings;
using common::property;
using common::saveSettings;
using common::SettingKey;
namespace {

QString today()
{
    return vbrt::Format(platform::clock().today(), QStringLiteral("dd/mm/yy"));
}

} // namespace

// In the order a load reads them. Sections "Position",
// "AdvancedOptions", "Settings" and "SignOnOff" belong to Registry_Path, "LiveUpdate" to the
// fixed application name.
std::span<const SettingKey<clsOVRegItem>> clsOVRegItem::keys()
{
    using C = clsOVRegItem;
    constexpr const char *liveUpdate = LiveUpdateAppName;
    static const SettingKey<C> table[] = {
        { nullptr, "Position", "OV_FormLeft", field<&C::m_formLeft>(), keepCurrent },
        { nullptr, "Position", "OV_FormHeight", field<&C::m_formHeight>(), keepCurrent },
        { nullptr, "Position", "OV_FormTop", field<&C::m_formTop>(), keepCurrent },
        { nullptr, "Position", "OV_FormWidth", field<&C::m_formWidth>(), keepCurrent },

        { nullptr, "AdvancedOptions", "DisableSartAfterEnd", field<&C::m_disableStartAfterEnd>(), keepCurrent },
        { nullptr, "AdvancedOptions", "DisableSartAfterStart", field<&C::m_disableStartAfterStart>(), keepCurrent },
        { nullptr, "AdvancedOptions", "DisableStartEnd", field<&C::m_disableStartEnd>(), keepCurrent },
        { nullptr, "AdvancedOptions", "EnableClear", field<&C::m_enableClear>(), keepCurrent },
        { nullptr, "AdvancedOptions", "LockSartEndText", field<&C::m_lockSartEndText>(), keepCurrent },
        { nullptr, "AdvancedOptions", "WriteLogOnClear", field<&C::m_writeLogOnClear>(), keepCurrent },
        { nullptr, "AdvancedOptions", "WriteLogOnStart", field<&C::m_writeLogOnStart>(), keepCurrent },
        { nullptr, "AdvancedOptions", "AddToLogCopy", field<&C::m_addToLogCopy>(), keepCurrent },
        { nullptr, "AdvancedOptions", "DisableDontRuneWarden", field<&C::m_disableDontRunWarden>(), keepCurrent },
        { nullptr, "AdvancedOptions", "ResetLogAtMidnight", field<&C::m_resetLogAtMidnight>(), fixedDefault("True") },

        { nullptr, "Settings", "BlueDefault", field<&C::m_blueDefault>(), keepCurrent },
        { nullptr, "Settings", "UseBookmarks", field<&C::m_useBookmark>(), keepCurrent },
        { nullptr, "Settings", "UseWardenGeneral", field<&C::m_useWardenGeneral>(), keepCurrent },
        { nullptr, "Settings", "ConnectionMode", field<&C::m_networkConnectionMode>(), keepCurrent },
        { nullptr, "Settings", "UsePrint", field<&C::m_usePrint>(), keepCurrent },
        { nullptr, "Settings", "AskBeforePrint", field<&C::m_askBeforePrint>(), keepCurrent },
        { nullptr, "Settings", "HidePatronAccnt", field<&C::m_hidePatronAccnt>(), keepCurrent },
        { nullptr, "Settings", "Autorecovery", field<&C::m_autorecoveryMin>(), keepCurrent },
        { nullptr, "Settings", "DBFilePath", field<&C::m_dbFilePath>(), keepCurrent },
        { nullptr, "Settings", "UseWEF", field<&C::m_useWEF>(), keepCurrent },
        { nullptr, "Settings", "WEFLocation", field<&C::m_wefLocation>(), keepCurrent },

        { nullptr, "SignOnOff", "ForceSignOnOff", field<&C::m_forceSignOnOff>(), keepCurrent },
        { nullptr, "SignOnOff", "SignOnStaff", field<&C::m_signOnStaff>(), keepCurrent },

        // Read and written through the property, so a blank page is the default page.
        { liveUpdate, "LiveUpdate", "Reg", property<&C::LiveUpdateReg, &C::setLiveUpdateReg>(), keepCurrent },
        { liveUpdate, "LiveUpdate", "AlwaysOnline", field<&C::m_alwaysOnline>(), fixedDefault("False") },
        { liveUpdate, "LiveUpdate", "AutoCheck", field<&C::m_autoCheck>(), fixedDefault("True") },
        { liveUpdate, "LiveUpdate", "LastCheckedDate", field<&C::m_lastCheckedDate>(), computedDefault(&today) },

        { nullptr, "Settings", "UseHooks", field<&C::m_useHooks>(), keepCurrent },
        { nullptr, "Settings", "PingPeriod", field<&C::m_pingPeriod>(), keepCurrent },
        { nullptr, "Settings", "HideTotal", field<&C::m_hideTotal>(), keepCurrent },
        { nullptr, "Settings", "HideDontPrintReciept", field<&C::m_hideDontPrintReciept>(), keepCurrent },
        { nullptr, "Settings", "DynamicIPStart", field<&C::m_dynamicIPStart>(), keepCurrent },
        { nullptr, "Settings", "DynamicIPEnd", field<&C::m_dynamicIPEnd>(), keepCurrent },
    };
    return table;
}

clsOVRegItem::clsOVRegItem()
    : m_defaultDBFilePath(platform::joinPath(platform::dllFolder(), QStringLiteral("ovdb21.mdb")))
{
    m_dbFilePath = m_defaultDBFilePath;
    m_wefLocation = platform::joinPath(platform::dllFolder(), QStringLiteral("WEF"));
}

std::shared_ptr<clsOVRegPrint> clsOVRegItem::OVPrint()
{
    if (!m_print) {
        m_print = std::make_shared<clsOVRegPrint>();
        if (!m_registryPath.isEmpty())
            m_print->GetPrintSettings(m_registryPath);
    }
    return m_print;
}

QString clsOVRegItem::LiveUpdateReg() const
{
    if (m_liveUpdateReg.trimmed().isEmpty())
        m_liveUpdateReg = DefaultLiveUpdatePage();
    return m_liveUpdateReg;
}

void clsOVRegItem::Get_OVRegSettings()
{
    common::Procedure proc(common::Deliverable::OVDBLib, QStringLiteral("clsOVRegItem:Get_OVRegSettings"));
    // This procedure has never kept a step marker.
    proc.step(QString());
    const bool loaded = proc.run(
        [&] {
            const platform::SettingsReader store;
            // A value that did not convert has taken its default; the print settings load all
            // the same, and the keys that took their default are reported once, after them.
            std::optional<vbrt::VbError> defaulted;
            try {
                loadSettings(*this, keys(), m_registryPath, store);
            } catch (const vbrt::VbError &e) {
                defaulted = e;
            }
            if (!m_print)
                m_print = std::make_shared<clsOVRegPrint>();
            m_print->loadPrintSettings(m_registryPath, store);
            if (defaulted)
                throw *defaulted;
        },
        [&](const vbrt::VbError &e) {
            platform::pointer().setScreen(platform::PointerDefault);
            // The start-up reads the settings again after the data service did: the same keys
            // found spoilt again were reported already.
            const bool reported = e.description() == m_reportedLoadFailure;
            m_reportedLoadFailure = e.description();
            return reported;
        });
    if (loaded)
        m_reportedLoadFailure.clear();
}

void clsOVRegItem::Save_OVRegSettings()
{
    // One rewrite of the file for the whole group, print settings included.
    platform::SettingsBatch batch;
    saveSettings(*this, keys(), m_registryPath, batch);
    // Through the property, as every value here: a save before any load creates the print
    // settings and loads them first, so the hall's stored values go back unchanged.
    OVPrint()->savePrintSettings(m_registryPath, batch);
    batch.commit();
}

} // namespace ovdblib
