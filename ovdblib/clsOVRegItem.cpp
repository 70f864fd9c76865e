#include "ovdblib/clsOVRegItem.h"

#include "common/modErrorHandling.h"
#include "platform/AppPaths.h"
#include "platform/Services.h"
#include "platform/settings/SettingsStore.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Format.h"

namespace ovdblib {
namespace {

const QString kPosition = QStringLiteral("Position");
const QString kAdvanced = QStringLiteral("AdvancedOptions");
const QString kSettings = QStringLiteral("Settings");
const QString kSignOnOff = QStringLiteral("SignOnOff");
const QString kLiveUpdate = QStringLiteral("LiveUpdate");

// One application and section at a time, as the store is addressed; every value is text.
class Section
{
public:
    Section(const QString &app, const QString &section)
        : m_app(app)
        , m_section(section)
    { }

    QString text(const char *key, const QString &defaultValue) const
    {
        return platform::GetSetting(m_app, m_section, QString::fromLatin1(key), defaultValue);
    }
    bool truth(const char *key, bool defaultValue) const { return vbrt::CBool(text(key, vbrt::CStr(defaultValue))); }
    int16_t int16(const char *key, int16_t defaultValue) const
    {
        return vbrt::CInt(text(key, QString::number(defaultValue)));
    }
    int32_t int32(const char *key, int32_t defaultValue) const
    {
        return vbrt::CLng(text(key, QString::number(defaultValue)));
    }

    void save(const char *key, const QString &value) const
    {
        platform::SaveSetting(m_app, m_section, QString::fromLatin1(key), value);
    }
    void save(const char *key, bool value) const { save(key, vbrt::CStr(value)); }
    void save(const char *key, int32_t value) const { save(key, QString::number(value)); }

private:
    QString m_app;
    QString m_section;
};

} // namespace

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
    proc.run(
        [&] {
            const Section position(m_registryPath, kPosition);
            m_formLeft = position.int32("OV_FormLeft", m_formLeft);
            m_formHeight = position.int32("OV_FormHeight", m_formHeight);
            m_formTop = position.int32("OV_FormTop", m_formTop);
            m_formWidth = position.int32("OV_FormWidth", m_formWidth);

            const Section advanced(m_registryPath, kAdvanced);
            m_disableStartAfterEnd = advanced.truth("DisableSartAfterEnd", m_disableStartAfterEnd);
            m_disableStartAfterStart = advanced.truth("DisableSartAfterStart", m_disableStartAfterStart);
            m_disableStartEnd = advanced.truth("DisableStartEnd", m_disableStartEnd);
            m_enableClear = advanced.truth("EnableClear", m_enableClear);
            m_lockSartEndText = advanced.truth("LockSartEndText", m_lockSartEndText);
            m_writeLogOnClear = advanced.truth("WriteLogOnClear", m_writeLogOnClear);
            m_writeLogOnStart = advanced.truth("WriteLogOnStart", m_writeLogOnStart);
            m_addToLogCopy = advanced.truth("AddToLogCopy", m_addToLogCopy);
            m_disableDontRunWarden = advanced.truth("DisableDontRuneWarden", m_disableDontRunWarden);
            m_resetLogAtMidnight = advanced.truth("ResetLogAtMidnight", true);

            const Section settings(m_registryPath, kSettings);
            m_blueDefault = settings.truth("BlueDefault", m_blueDefault);
            m_useBookmark = settings.truth("UseBookmarks", m_useBookmark);
            m_useWardenGeneral = settings.truth("UseWardenGeneral", m_useWardenGeneral);
            m_networkConnectionMode = settings.int16("ConnectionMode", m_networkConnectionMode);
            m_usePrint = settings.truth("UsePrint", m_usePrint);
            m_askBeforePrint = settings.truth("AskBeforePrint", m_askBeforePrint);
            m_hidePatronAccnt = settings.truth("HidePatronAccnt", m_hidePatronAccnt);
            m_autorecoveryMin = settings.int16("Autorecovery", m_autorecoveryMin);
            m_dbFilePath = settings.text("DBFilePath", m_dbFilePath);
            m_useWEF = settings.truth("UseWEF", m_useWEF);
            m_wefLocation = settings.text("WEFLocation", m_wefLocation);

            const Section signOnOff(m_registryPath, kSignOnOff);
            m_forceSignOnOff = signOnOff.truth("ForceSignOnOff", m_forceSignOnOff);
            m_signOnStaff = signOnOff.text("SignOnStaff", m_signOnStaff);

            const Section liveUpdate(QString::fromLatin1(LiveUpdateAppName), kLiveUpdate);
            m_liveUpdateReg = liveUpdate.text("Reg", LiveUpdateReg());
            m_alwaysOnline = liveUpdate.truth("AlwaysOnline", false);
            m_autoCheck = liveUpdate.truth("AutoCheck", true);
            m_lastCheckedDate = liveUpdate.text(
                "LastCheckedDate", vbrt::Format(platform::clock().today(), QStringLiteral("dd/mm/yy")));

            m_useHooks = settings.truth("UseHooks", m_useHooks);
            m_pingPeriod = settings.int32("PingPeriod", m_pingPeriod);
            m_hideTotal = settings.truth("HideTotal", m_hideTotal);
            m_hideDontPrintReciept = settings.truth("HideDontPrintReciept", m_hideDontPrintReciept);
            m_dynamicIPStart = settings.text("DynamicIPStart", m_dynamicIPStart);
            m_dynamicIPEnd = settings.text("DynamicIPEnd", m_dynamicIPEnd);

            if (!m_print)
                m_print = std::make_shared<clsOVRegPrint>();
            m_print->GetPrintSettings(m_registryPath);
        },
        [](const vbrt::VbError &) {
            platform::pointer().setScreen(platform::PointerDefault);
            return false;
        });
}

void clsOVRegItem::Save_OVRegSettings()
{
    const Section position(m_registryPath, kPosition);
    position.save("OV_FormLeft", m_formLeft);
    position.save("OV_FormTop", m_formTop);
    position.save("OV_FormWidth", m_formWidth);
    position.save("OV_FormHeight", m_formHeight);

    const Section settings(m_registryPath, kSettings);
    settings.save("BlueDefault", m_blueDefault);
    settings.save("UseWardenGeneral", m_useWardenGeneral);
    settings.save("UseBookmarks", m_useBookmark);
    settings.save("ConnectionMode", int32_t { m_networkConnectionMode });
    settings.save("AskBeforePrint", m_askBeforePrint);
    settings.save("UsePrint", m_usePrint);
    settings.save("HidePatronAccnt", m_hidePatronAccnt);
    settings.save("Autorecovery", int32_t { m_autorecoveryMin });
    settings.save("DBFilePath", m_dbFilePath);
    settings.save("UseWEF", m_useWEF);
    settings.save("WEFLocation", m_wefLocation);

    const Section advanced(m_registryPath, kAdvanced);
    advanced.save("DisableStartEnd", m_disableStartEnd);
    advanced.save("EnableClear", m_enableClear);
    advanced.save("LockSartEndText", m_lockSartEndText);
    advanced.save("DisableSartAfterStart", m_disableStartAfterStart);
    advanced.save("DisableSartAfterEnd", m_disableStartAfterEnd);
    advanced.save("WriteLogOnClear", m_writeLogOnClear);
    advanced.save("WriteLogOnStart", m_writeLogOnStart);
    advanced.save("AddToLogCopy", m_addToLogCopy);
    advanced.save("DisableDontRuneWarden", m_disableDontRunWarden);
    advanced.save("ResetLogAtMidnight", m_resetLogAtMidnight);

    const Section signOnOff(m_registryPath, kSignOnOff);
    signOnOff.save("SignOnStaff", m_signOnStaff);
    signOnOff.save("ForceSignOnOff", m_forceSignOnOff);

    const Section liveUpdate(QString::fromLatin1(LiveUpdateAppName), kLiveUpdate);
    liveUpdate.save("Reg", LiveUpdateReg());
    liveUpdate.save("AlwaysOnline", m_alwaysOnline);
    liveUpdate.save("AutoCheck", m_autoCheck);
    liveUpdate.save("LastCheckedDate", m_lastCheckedDate);

    settings.save("UseHooks", m_useHooks);
    settings.save("PingPeriod", m_pingPeriod);
    settings.save("HideTotal", m_hideTotal);
    settings.save("HideDontPrintReciept", m_hideDontPrintReciept);
    settings.save("DynamicIPStart", m_dynamicIPStart);
    settings.save("DynamicIPEnd", m_dynamicIPEnd);

    // Through the property, as every value here: a save before any load creates the print
    // settings and loads them first, so the hall's stored values go back unchanged.
    OVPrint()->SavePrintSettings(m_registryPath);
}

} // namespace ovdblib
