#pragma once

#include "ovdblib/clsOVRegPrint.h"
#include "ovdblib/ProjectHost.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <span>

namespace common {
template <typename Object> struct SettingKey;
} // namespace common

namespace ovdblib {

// Where the live-update values always live, whatever Registry_Path says.
inline constexpr const char *LiveUpdateAppName = "Quenlaris\\Orvane";

// The update page used while "Reg" holds nothing, on the suite's own host.
inline QString DefaultLiveUpdatePage()
{
    return projectAddress("/liveupdate/regupdate.htm");
}

// Every console setting kept in the settings store, loaded and saved all at once (the settings
// root drives both). Sections "Position", "AdvancedOptions", "Settings" and "SignOnOff" live
// under Registry_Path; "LiveUpdate" under LiveUpdateAppName; the print settings in "OVPrint"
// of Registry_Path through their own object. Stored keys differ from some property names and
// keep their historical spellings ("DisableSartAfterEnd", "DisableDontRuneWarden", ...): halls'
// existing settings must read back unchanged.
class clsOVRegItem
{
public:
    clsOVRegItem();

    bool UseHooks() const { return m_useHooks; }
    void setUseHooks(bool v) { m_useHooks = v; }

    // Folder of the guard entry (reply) files.
    QString WEFLocation() const { return m_wefLocation; }
    void setWEFLocation(const QString &v) { m_wefLocation = v; }

    bool UseWEF() const { return m_useWEF; }
    void setUseWEF(bool v) { m_useWEF = v; }

    // Full path of the main database.
    QString DBFilePath() const { return m_dbFilePath; }
    void setDBFilePath(const QString &v) { m_dbFilePath = v; }

    // Minutes between automatic saves of the stations in use; 0: none (key "Autorecovery").
    int16_t AutorecoveryMin() const { return m_autorecoveryMin; }
    void setAutorecoveryMin(int16_t v) { m_autorecoveryMin = v; }

    bool HidePatronAccnt() const { return m_hidePatronAccnt; }
    void setHidePatronAccnt(bool v) { m_hidePatronAccnt = v; }

    // Key "DisableDontRuneWarden".
    bool DisableDontRunWarden() const { return m_disableDontRunWarden; }
    void setDisableDontRunWarden(bool v) { m_disableDontRunWarden = v; }

    // The print settings. Reading creates them when none are held and loads them from
    // Registry_Path when that is set; the bill printer shares the same instance.
    std::shared_ptr<clsOVRegPrint> OVPrint();
    void setOVPrint(std::shared_ptr<clsOVRegPrint> v) { m_print = std::move(v); }

    // Application name of this object's reading and saving; set by the settings root.
    QString Registry_Path() const { return m_registryPath; }
    void setRegistry_Path(const QString &v) { m_registryPath = v; }

    // Date of the last update check, "dd/mm/yy".
    QString LastCheckedDate() const { return m_lastCheckedDate; }
    void setLastCheckedDate(const QString &v) { m_lastCheckedDate = v; }

    bool AlwaysOnline() const { return m_alwaysOnline; }
    void setAlwaysOnline(bool v) { m_alwaysOnline = v; }

    bool AutoCheck() const { return m_autoCheck; }
    void setAutoCheck(bool v) { m_autoCheck = v; }

    // Address of the update page (key "Reg"); a blank value becomes the default page when read.
    QString LiveUpdateReg() const;
    void setLiveUpdateReg(const QString &v) { m_liveUpdateReg = v; }

    bool UsePrint() const { return m_usePrint; }
    void setUsePrint(bool v) { m_usePrint = v; }

    bool AskBeforePrint() const { return m_askBeforePrint; }
    void setAskBeforePrint(bool v) { m_askBeforePrint = v; }

    void setForceSignOnOff(bool v) { m_forceSignOnOff = v; }
    bool ForceSignOnOff() const { return m_forceSignOnOff; }

    // The staff signed on at present, as the sign-on procedures keep them.
    void setSignOnStaff(const QString &v) { m_signOnStaff = v; }
    QString SignOnStaff() const { return m_signOnStaff; }

    // Panel security flags.
    void setEnableClear(bool v) { m_enableClear = v; }
    bool EnableClear() const { return m_enableClear; }
    void setDisableStartEnd(bool v) { m_disableStartEnd = v; }
    bool DisableStartEnd() const { return m_disableStartEnd; }
    void setLockSartEndText(bool v) { m_lockSartEndText = v; }
    bool LockSartEndText() const { return m_lockSartEndText; }
    // Key "DisableSartAfterEnd".
    void setDisableStartAfterEnd(bool v) { m_disableStartAfterEnd = v; }
    bool DisableStartAfterEnd() const { return m_disableStartAfterEnd; }
    // Key "DisableSartAfterStart".
    void setDisableStartAfterStart(bool v) { m_disableStartAfterStart = v; }
    bool DisableStartAfterStart() const { return m_disableStartAfterStart; }

    void setWriteLogOnClear(bool v) { m_writeLogOnClear = v; }
    bool WriteLogOnClear() const { return m_writeLogOnClear; }
    void setWriteLogOnStart(bool v) { m_writeLogOnStart = v; }
    bool WriteLogOnStart() const { return m_writeLogOnStart; }

    // Loaded and saved; the console never reads it.
    bool AddToLogCopy() const { return m_addToLogCopy; }
    void setAddToLogCopy(bool v) { m_addToLogCopy = v; }

    // True: the post-paid panel is the default kind; false: the pre-paid panel.
    void setBlueDefault(bool v) { m_blueDefault = v; }
    bool BlueDefault() const { return m_blueDefault; }

    void setUseWardenGeneral(bool v) { m_useWardenGeneral = v; }
    bool UseWardenGeneral() const { return m_useWardenGeneral; }

    // Key "UseBookmarks".
    void setUseBookmark(bool v) { m_useBookmark = v; }
    bool UseBookmark() const { return m_useBookmark; }

    // Main window position and size in twips (keys "OV_Form...").
    void setFormTop(int32_t v) { m_formTop = v; }
    int32_t FormTop() const { return m_formTop; }
    void setFormLeft(int32_t v) { m_formLeft = v; }
    int32_t FormLeft() const { return m_formLeft; }
    void setFormWidth(int32_t v) { m_formWidth = v; }
    int32_t FormWidth() const { return m_formWidth; }
    void setFormHeight(int32_t v) { m_formHeight = v; }
    int32_t FormHeight() const { return m_formHeight; }

    // 1 static IP address, 2 network path, 3 dynamic IP address (key "ConnectionMode").
    void setNetworkConnectionMode(int16_t v) { m_networkConnectionMode = v; }
    int16_t NetworkConnectionMode() const { return m_networkConnectionMode; }

    // True: a new daily log file begins at midnight; false: at the first start after it.
    bool ResetLogAtMidnight() const { return m_resetLogAtMidnight; }
    void setResetLogAtMidnight(bool v) { m_resetLogAtMidnight = v; }

    QString DynamicIPEnd() const { return m_dynamicIPEnd; }
    void setDynamicIPEnd(const QString &v) { m_dynamicIPEnd = v; }
    QString DynamicIPStart() const { return m_dynamicIPStart; }
    void setDynamicIPStart(const QString &v) { m_dynamicIPStart = v; }

    bool HideDontPrintReciept() const { return m_hideDontPrintReciept; }
    void setHideDontPrintReciept(bool v) { m_hideDontPrintReciept = v; }

    bool HideTotal() const { return m_hideTotal; }
    void setHideTotal(bool v) { m_hideTotal = v; }

    // Minutes between automatic pings of all guards; 0: none.
    int32_t PingPeriod() const { return m_pingPeriod; }
    void setPingPeriod(int32_t v) { m_pingPeriod = v; }

    // For the settings root and the data service.
    //
    // Loads every setting, then the print settings. A stored text that does not convert costs
    // only its own key, which takes its default; every other key loads, and the keys that took
    // their default are reported once: a load that finds the same keys spoilt as the one
    // before it says nothing.
    void Get_OVRegSettings();
    // Saves every setting and the print settings with one rewrite of the settings file. A
    // failure reaches the caller (a file that cannot be written: nothing of the save in it).
    void Save_OVRegSettings();
    // The library's folder and "ovdb21.mdb", fixed at creation.
    QString DefaultDBFilePath() const { return m_defaultDBFilePath; }

private:
    // Every stored key of the console, with its place, type and read default.
    static std::span<const common::SettingKey<clsOVRegItem>> keys();

    bool m_useHooks = false;
    QString m_wefLocation;
    bool m_useWEF = false;
    QString m_dbFilePath;
    int16_t m_autorecoveryMin = 0;
    bool m_hidePatronAccnt = false;
    bool m_disableDontRunWarden = false;
    std::shared_ptr<clsOVRegPrint> m_print;
    QString m_registryPath;
    QString m_lastCheckedDate;
    bool m_alwaysOnline = false;
    bool m_autoCheck = false;
    // The read fills in the default page, as the original's property did.
    mutable QString m_liveUpdateReg;
    bool m_usePrint = false;
    bool m_askBeforePrint = true;
    bool m_forceSignOnOff = false;
    QString m_signOnStaff;
    bool m_enableClear = false;
    bool m_disableStartEnd = false;
    bool m_lockSartEndText = false;
    bool m_disableStartAfterEnd = false;
    bool m_disableStartAfterStart = false;
    bool m_writeLogOnClear = false;
    bool m_writeLogOnStart = false;
    bool m_addToLogCopy = false;
    bool m_blueDefault = true;
    bool m_useWardenGeneral = false;
    bool m_useBookmark = false;
    int32_t m_formTop = 1000;
    int32_t m_formLeft = 1000;
    int32_t m_formWidth = 9495;
    int32_t m_formHeight = 7095;
    int16_t m_networkConnectionMode = 2;
    bool m_resetLogAtMidnight = false;
    QString m_dynamicIPEnd = QStringLiteral("000.000.000.000");
    QString m_dynamicIPStart = QStringLiteral("000.000.000.000");
    bool m_hideDontPrintReciept = false;
    bool m_hideTotal = false;
    int32_t m_pingPeriod = 0;
    QString m_defaultDBFilePath;
    // What the last load reported; empty after a load without a failure.
    QString m_reportedLoadFailure;
};

} // namespace ovdblib
