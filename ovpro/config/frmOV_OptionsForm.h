#pragma once

#include "common/modErrorHandling.h"
#include "ovcalc/clsCalcMain.h"
#include "ovlogon/clsProgram.h"
#include "ovpro/config/FormControls.h"
#include "ovpro/config/IConfigDialogs.h"
#include "ovpro/core/IOptionsDialog.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>

namespace ovdblib {
class clsMain;
class clsOVRegItem;
} // namespace ovdblib

namespace ovpro {

class clsOV_Strings;

namespace config {

class AdvancedTab;
class BillingTab;
class GeneralTab;
class LogonsTab;
class OtherTab;
class WardenTab;
class frmOV_OptionsForm;

// The window of the options dialog: OK hides it, Cancel unloads it.
using IOptionsView = IFormView;

using OptionsViewFactory = std::function<std::unique_ptr<IOptionsView>(frmOV_OptionsForm &form)>;

// Where the dialog and its tabs report from, and the title of their boxes; the place its error
// reports name is "frmOptions".
inline constexpr common::Module kOptionsModule(common::Deliverable::OVPro, "frmOptions");

// The console's options dialog "OV Configuration" without its window: six tabs of settings,
// opened for a staff account whose rights for the console decide which tabs can be used. Every
// Apply button runs the apply step of all six tabs, which hands the values back through the
// dialog's properties (the console stores them after OK) and writes what the tabs write at once:
// the staff accounts, the bookmarks, the goods list and settings strings in memory, the
// connection mode in the settings object. OK runs the same apply step and hides the dialog,
// unless the step refused a value; Cancel and the close box leave it with UpdateCancel set.
//
// The window (ovpro/config/widgets/frmOV_Options.h) binds its widgets to the controls below;
// tests drive the same controls through a scripted view.
class frmOV_OptionsForm : public IOptionsDialog
{
public:
    // makeView: the window; empty, the dialog has none (ShowModal returns at once).
    explicit frmOV_OptionsForm(OptionsHost host, OptionsViewFactory makeView = {});
    ~frmOV_OptionsForm() override;
    frmOV_OptionsForm(const frmOV_OptionsForm &) = delete;
    frmOV_OptionsForm &operator=(const frmOV_OptionsForm &) = delete;

    // ---- IOptionsDialog ------------------------------------------------------------------------
    bool Initialise(int accountID) override;
    void ShowModal() override;
    bool UpdateCancel() const override { return m_updateCancel; }
    vbrt::CollectionPtr<ovdblib::clsUserItem> Users() const override;
    vbrt::CollectionPtr<ovdblib::clsHookItem> Hooks() const override;
    bool HideDontPrintReciept() const override;
    bool B4AsDefault() const override;
    bool UsePrint() const override;
    bool AskBeforePrint() const override;
    bool DontUseExcel() const override;
    bool HideMemDBAccount() const override;
    bool HideTotal() const override;
    bool UseWEF() const override;
    bool UseOfWardenGeneral() const override;
    bool ForceSignOnOff() const override;
    bool DisableDontRunWarden() const override;
    bool EnableClear() const override;
    bool DisableStartEnd() const override;
    bool LockSartEndText() const override;
    bool DisableStartAfterEnd() const override;
    bool DisableStartAfterStart() const override;
    bool WriteLogOnClear() const override;
    bool WriteLogOnStart() const override;
    bool AddToLogCopy() const override { return false; }
    bool ResetLogAtMidnight() const override;
    bool UseHooks() const override;
    bool AlwaysOnline() const override;
    bool AutoCheck() const override;
    bool UseBookmarks() const override;
    int16_t AutorecoveryMin() const override;
    int32_t NetConnectionMode() const override;
    int32_t PingPeriod() const override;
    QString WEFLocation() const override;
    QString DynamicIPStart() const override;
    QString DynamicIPEnd() const override;

    // ---- the frame's controls ------------------------------------------------------------------
    // The dialog itself (disabled while an Apply runs).
    FormControl Me { QStringLiteral("frmOV_Options") };
    TabStrip SSTabOptions;
    CommandButton cmdOK { QStringLiteral("cmdOK") };
    CommandButton cmdCancel { QStringLiteral("cmdCancel") };
    CommandButton cmdHelp { QStringLiteral("cmdHelp") };
    CommandButton cmdConfigurationTest { QStringLiteral("cmdConfigurationTest") };
    ProgressBar lblProgress { QStringLiteral("lblProgress") };
    // One Apply button on each tab, index = tab index.
    CommandButton &cmdApply(int index) { return *m_cmdApply.at(size_t(index)); }

    GeneralTab &general() { return *m_general; }
    BillingTab &billing() { return *m_billing; }
    WardenTab &warden() { return *m_warden; }
    LogonsTab &logons() { return *m_logons; }
    AdvancedTab &advanced() { return *m_advanced; }
    OtherTab &other() { return *m_other; }

    // The help topic of the current tab (2001 to 2006).
    int HelpContextID() const { return m_helpContextID; }

    // ---- for the tabs --------------------------------------------------------------------------
    const OptionsHost &host() const { return m_host; }
    ovdblib::clsMain &dataService() const;
    ovdblib::clsOVRegItem &settings() const;
    clsOV_Strings &strings() const;

    // The progress bar: shown from 1 per cent, hidden at 0; within one apply step it never
    // shrinks, and over 100 it is simply full. The window draws it before the step goes on.
    void mShowProgress(int percent);
    // The General tab's Apply button: enabled, then disabled again while the currency sign or
    // the station count is empty.
    void mValidateGeneral();
    // The apply step of all six tabs.
    void mApplyAll();
    // For a tab's apply step: a value the tab cannot take, so the tab changes nothing. The
    // first refusal of an apply step is told (message: RefusedValueText) and its control gets
    // the focus once the dialog takes input again; a tab the account cannot use refuses without
    // a word, as nobody could mend the value there.
    void mRefuse(int nTab, FormControl &control, const QString &sMessage);

    // ---- handlers ------------------------------------------------------------------------------
    void cmdApply_Click(int index);
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();
    void cmdConfigurationTest_Click();
    void SSTabOptions_Click();
    // unloadMode 0: the close box; 1: closed by code.
    void Form_QueryUnload(bool &cancel, int unloadMode);

private:
    void mSetTabsAccess();
    // The tab and control of the refusal told by the last apply step.
    void mFocusRefused();

    OptionsHost m_host;
    std::array<std::unique_ptr<CommandButton>, 6> m_cmdApply;
    std::unique_ptr<GeneralTab> m_general;
    std::unique_ptr<BillingTab> m_billing;
    std::unique_ptr<WardenTab> m_warden;
    std::unique_ptr<LogonsTab> m_logons;
    std::unique_ptr<AdvancedTab> m_advanced;
    std::unique_ptr<OtherTab> m_other;
    OptionsViewFactory m_makeView;
    std::unique_ptr<IOptionsView> m_view;

    ovlogon::ProgramPtr mobjProgram;
    FormControl *m_refused = nullptr;
    int m_refusedTab = 0;
    // An apply step has run without a refusal to tell: OK then has changes to speak of.
    bool m_applied = false;
    bool m_updateCancel = false;
    int m_helpContextID = 2001;
};

} // namespace config
} // namespace ovpro
