/*
 * Builds the options dialog and runs its three shared flows: loading, applying and closing. The
 * constructor creates six Apply buttons wired to cmdApply_Click, then the six tab objects bound
 * back to this form, then the window from the factory. Initialise looks up the account's console
 * rights, enables tabs from them and lets each tab load its values. Apply, OK and the
 * configuration test all go through mApplyAll, which runs the six tab apply steps in a fixed
 * order. A tab that cannot take a value calls mRefuse, which records the first refused control so
 * that the caller can show its tab and focus it. The handed-back properties at the end only
 * forward to the tab that owns each value.
 */
#include "ovpro/config/frmOV_OptionsForm.h"

#include "ovdblib/clsMain.h"
#include "ovdblib/clsOVRegItem.h"
#include "ovlogon/clsLogonMain.h"
#include "ovpro/config/AdvancedTab.h"
#include "ovpro/config/BillingTab.h"
#include "ovpro/config/GeneralTab.h"
#include "ovpro/config/LogonsTab.h"
#include "ovpro/config/OtherTab.h"
#include "ovpro/config/WardenTab.h"
#include "ovpro/core/clsOV_Main.h"
#include "ovpro/core/clsOV_Strings.h"
#include "platform/Services.h"

#include <algorithm>

namespace ovpro::config {
namespace {

// Tab captions exactly as the operator knows them; the Logons tab's ends in a blank.
const QStringList kTabCaptions = {
    QStringLiteral("1. General"),
    QStringLiteral("2. Billing Options"),
    QStringLiteral("3. Screen Warden"),
    QStringLiteral("4. Logons "),
    QStringLiteral("5. Advanced"),
    QStringLiteral("6. Other"),
};

// The console's program number in the staff rights, and its option that guards the test bench.
constexpr int16_t ConsoleProgram = 1;
// The console right that mSetTabsAccess checks for the test bench button; the six tab rights are 1
// to 6, the tab index plus one.
constexpr int16_t TestConfigurationRight = 7;
// Help topic of tab 0; SSTabOptions_Click adds the tab index, so "3. Screen Warden" (index 2) gets
// 2003.
constexpr int FirstHelpContext = 2001;

} // namespace

// The Apply buttons and tabs exist before the window is made, because the window binds to controls
// that must already be in place.
frmOV_OptionsForm::frmOV_OptionsForm(OptionsHost host, OptionsViewFactory makeView)
    : SSTabOptions(QStringLiteral("SSTabOptions"), kTabCaptions)
    , m_host(std::move(host))
    , m_makeView(std::move(makeView))
{
    // Each lambda captures its own i, so button k reports index k; cmdApply_Click ignores the
    // index, since every button applies all six tabs.
    for (int i = 0; i < int(m_cmdApply.size()); ++i) {
        m_cmdApply[size_t(i)] = std::make_unique<CommandButton>(QStringLiteral("cmdApply_%1").arg(i));
        m_cmdApply[size_t(i)]->Click = [this, i] { cmdApply_Click(i); };
    }
    m_general = std::make_unique<GeneralTab>(*this);
    m_billing = std::make_unique<BillingTab>(*this);
    m_warden = std::make_unique<WardenTab>(*this);
    m_logons = std::make_unique<LogonsTab>(*this);
    m_advanced = std::make_unique<AdvancedTab>(*this);
    m_other = std::make_unique<OtherTab>(*this);

    // OK waits for the first Apply.
    cmdOK.setEnabled(false);
    lblProgress.setVisible(false);
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    cmdHelp.Click = [this] { cmdHelp_Click(); };
    cmdConfigurationTest.Click = [this] { cmdConfigurationTest_Click(); };
    SSTabOptions.Click = [this] { SSTabOptions_Click(); };

    // Without a factory there is no window: ShowModal and the Hide or Unload calls below then do
    // nothing.
    if (m_makeView)
        m_view = m_makeView(*this);
}

frmOV_OptionsForm::~frmOV_OptionsForm()
{
    // The window is bound to the controls below: it goes first.
    m_view.reset();
}

ovdblib::clsMain &frmOV_OptionsForm::dataService() const
{
    // Raises ObjectNotSet when the options hold no data service, instead of handing out a
    // reference to nothing.
    const auto service = m_host.main->OV_Options()->OVDBLib();
    if (!service)
        vbrt::raise(vbrt::errnum::ObjectNotSet);
    return *service;
}

ovdblib::clsOVRegItem &frmOV_OptionsForm::settings() const
{
    // Unlike dataService and strings, the settings object is dereferenced without a check.
    return *m_host.main->OV_RegSettings()->OVRegItem();
}

clsOV_Strings &frmOV_OptionsForm::strings() const
{
    const auto bag = m_host.main->OV_Options()->Strings();
    if (!bag)
        vbrt::raise(vbrt::errnum::ObjectNotSet);
    return *bag;
}

// result becomes true only after every step has run; a raise in any step leaves it false.
bool frmOV_OptionsForm::Initialise(int accountID)
{
    auto proc = kOptionsModule.procedure("Initialise");
    bool result = false;
    platform::pointer().setScreen(platform::PointerHourglass);
    proc.run([&] {
        proc.step("01");
        lblProgress.setVisible(false);

        proc.step("02");
        // Any missing link from host to the staff accounts raises before an account is looked up.
        if (!m_host.main || !m_host.logons || !m_host.logons->Logons())
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        // An account that is not among the staff accounts, or has no rights for the console,
        // opens no dialog.
        const auto account = m_host.logons->Logons()->item(QString::number(accountID));
        mobjProgram = account->Programs()->item(QString::number(ConsoleProgram));

        proc.step("03");
        // Tab access is settled before any tab loads, so each tab's enabled state is already known
        // while it fills its controls and during later refusals.
        mSetTabsAccess();

        proc.step("04");
        m_billing->mSetBilling();
        m_general->mSetGeneral();
        m_advanced->mbGet_Advanced();
        m_warden->mSetScreenWarden();
        m_logons->mSetLogonAccounts();
        m_other->mSetOther();

        platform::pointer().setScreen(platform::PointerDefault);
        result = true;
    });
    return result;
}

void frmOV_OptionsForm::mSetTabsAccess()
{
    auto proc = kOptionsModule.procedure("mSetTabsAccess");
    platform::HourglassScope hourglass;
    proc.run([&] {
        for (int i = 0; i < SSTabOptions.Tabs(); ++i)
            SSTabOptions.setTabEnabled(i, mobjProgram->CanHaveAccess(static_cast<int16_t>(i + 1)));
        // The General frame follows its tab, so its controls are disabled along with it.
        m_general->fraTabGeneral.setEnabled(SSTabOptions.TabEnabled(0));
        cmdConfigurationTest.setEnabled(mobjProgram->CanHaveAccess(TestConfigurationRight));
    });
}

void frmOV_OptionsForm::ShowModal()
{
    if (m_view)
        m_view->ShowModal();
}

void frmOV_OptionsForm::cmdApply_Click(int)
{
    auto proc = kOptionsModule.procedure("cmdApply_Click");
    platform::pointer().setScreen(platform::PointerHourglass);
    // Nothing the operator does reaches the dialog while the tabs apply.
    Me.setEnabled(false);
    proc.run([&] {
        proc.step("01");
        // OK is enabled by the first Apply even if that run refuses a value.
        cmdOK.setEnabled(true);
        proc.step("02");
        mApplyAll();
    });
    Me.setEnabled(true);
    mFocusRefused();
    platform::pointer().setScreen(platform::PointerDefault);
}

void frmOV_OptionsForm::mApplyAll()
{
    // Reports errors under the name cmdApply_Click, whichever caller ran it.
    auto proc = kOptionsModule.procedure("cmdApply_Click");
    platform::pointer().setScreen(platform::PointerHourglass);
    // Cleared before each run, so mRefuse records the first refusal of this run and not one left
    // over from an earlier run.
    m_refused = nullptr;
    proc.run([&] {
        // A new run: the bar starts empty again.
        lblProgress.setValue(0);
        proc.step("11");
        m_advanced->mApplyAdvanced();
        m_general->mApplyGeneral();
        m_billing->mApplyBilling();
        m_warden->mApplyScreenWarden();
        m_logons->mApplyLogonAccounts();
        m_other->mApplyOther();
        // Sticky: runs that are refused, clean, then refused again leave it true after the second
        // run and keep it true.
        m_applied = m_applied || !m_refused;
        proc.step("12");
        // 0 hides the bar; its value stays until the next run resets it.
        mShowProgress(0);
        platform::DoEvents();
    });
    platform::pointer().setScreen(platform::PointerDefault);
}

void frmOV_OptionsForm::mRefuse(int nTab, FormControl &control, const QString &sMessage)
{
    // A refusal on a disabled tab records nothing. OK then still closes the dialog and
    // mFocusRefused has nothing to show.
    if (m_refused || !SSTabOptions.TabEnabled(nTab))
        return;
    m_refused = &control;
    m_refusedTab = nTab;
    platform::MsgBox(sMessage, platform::vb::Exclamation, kOptionsModule.title());
}

void frmOV_OptionsForm::mFocusRefused()
{
    if (!m_refused)
        return;
    // The tab is switched first, so the control is on the visible page when it gets the focus.
    SSTabOptions.setTab(m_refusedTab);
    m_refused->setFocus();
}

void frmOV_OptionsForm::mShowProgress(int percent)
{
    // Example: 0 hides the bar; 150 shows it full at 100; a bar at 60 that is sent 40 stays at 60.
    lblProgress.setVisible(percent >= 1);
    const int target = std::min(percent, 100);
    if (lblProgress.Value() < target)
        lblProgress.setValue(target);
    // The apply steps let the window draw after each step they report.
    platform::DoEvents();
}

void frmOV_OptionsForm::mValidateGeneral()
{
    CommandButton &apply = cmdApply(0);
    // Enabled first, so a General tab with both fields filled always ends up with its Apply button
    // usable.
    apply.setEnabled(true);
    if (m_general->txtCurrencySign.Text().isEmpty() || m_general->txtArrMax.Text().isEmpty())
        apply.setEnabled(false);
}

void frmOV_OptionsForm::cmdOK_Click()
{
    // OK takes what the tabs hold as Apply does, by the same step: a value Apply refuses is
    // refused here with the same message, the focus in its field, and the dialog stays, so that
    // nothing typed is closed unsaved without a word.
    cmdApply_Click(SSTabOptions.Tab());
    // A refused value keeps the dialog open with the focus already on that value's field.
    if (m_refused)
        return;
    common::ignoringErrors([&] {
        // An apply step that failed took nothing: there are no changes to wait for.
        if (m_applied) {
            platform::MsgBox(
                QStringLiteral("Some changes will take effect only after you select Refresh from File menu")
                    + QStringLiteral("\r\n") + QStringLiteral("or restart the program."),
                platform::vb::Information, kOptionsModule.title());
        }
        if (m_view)
            m_view->Hide();
    });
}

void frmOV_OptionsForm::cmdCancel_Click()
{
    common::ignoringErrors([&] {
        // Set before the window unloads, so the caller reading UpdateCancel after ShowModal sees
        // the cancel.
        m_updateCancel = true;
        if (m_view)
            m_view->Unload();
    });
}

void frmOV_OptionsForm::Form_QueryUnload(bool &, int unloadMode)
{
    // Only the close box marks a cancel here; Cancel has already set it, and OK hides the dialog
    // without unloading it.
    if (unloadMode == 0)
        m_updateCancel = true;
}

void frmOV_OptionsForm::cmdHelp_Click()
{
    platform::help().show(QString(), m_helpContextID);
}

void frmOV_OptionsForm::SSTabOptions_Click()
{
    // The topic follows the selected tab, e.g. tab 5 gives 2006, which cmdHelp_Click then shows.
    m_helpContextID = FirstHelpContext + SSTabOptions.Tab();
}

void frmOV_OptionsForm::cmdConfigurationTest_Click()
{
    auto proc = kOptionsModule.procedure("cmdConfigurationTest_Click");
    proc.run([&] {
        proc.step("01");
        mApplyAll();
        // The bench would show values the dialog has just refused: the field comes first.
        if (m_refused) {
            mFocusRefused();
            return;
        }
        proc.step("02");
        // Without a bench factory, the test button only applies the tabs.
        if (!m_host.createSettingsTest)
            return;
        const std::unique_ptr<ISettingsTest> bench = m_host.createSettingsTest();
        // The bench is shown only when its own initialisation takes the billing engine and this
        // dialog; the unique_ptr disposes of it when the lambda ends.
        if (bench->Initialse(m_billing->CalcMain(), *this))
            bench->ShowModal();
    });
}

// ---- the handed-back values ---------------------------------------------------------------------

vbrt::CollectionPtr<ovdblib::clsUserItem> frmOV_OptionsForm::Users() const
{
    // Each handed-back value is read from the tab that owns it, so after an apply step it reflects
    // what that tab took.
    return m_billing->Users();
}
vbrt::CollectionPtr<ovdblib::clsHookItem> frmOV_OptionsForm::Hooks() const
{
    return m_advanced->Hooks();
}
bool frmOV_OptionsForm::HideDontPrintReciept() const
{
    return m_general->HideDontPrintReciept();
}
bool frmOV_OptionsForm::B4AsDefault() const
{
    return m_general->B4AsDefault();
}
bool frmOV_OptionsForm::UsePrint() const
{
    return m_general->UsePrint();
}
bool frmOV_OptionsForm::AskBeforePrint() const
{
    return m_general->AskBeforePrint();
}
bool frmOV_OptionsForm::DontUseExcel() const
{
    return m_general->DontUseExcel();
}
bool frmOV_OptionsForm::HideMemDBAccount() const
{
    return m_general->HideMemDBAccount();
}
bool frmOV_OptionsForm::HideTotal() const
{
    return m_billing->HideTotal();
}
bool frmOV_OptionsForm::UseWEF() const
{
    return m_warden->UseWEF();
}
bool frmOV_OptionsForm::UseOfWardenGeneral() const
{
    return m_warden->UseOfWardenGeneral();
}
bool frmOV_OptionsForm::ForceSignOnOff() const
{
    return m_logons->ForceSignOnOff();
}
bool frmOV_OptionsForm::DisableDontRunWarden() const
{
    return m_advanced->DisableDontRunWarden();
}
bool frmOV_OptionsForm::EnableClear() const
{
    return m_advanced->EnableClear();
}
bool frmOV_OptionsForm::DisableStartEnd() const
{
    return m_advanced->DisableStartEnd();
}
bool frmOV_OptionsForm::LockSartEndText() const
{
    return m_advanced->LockSartEndText();
}
bool frmOV_OptionsForm::DisableStartAfterEnd() const
{
    return m_advanced->DisableStartAfterEnd();
}
bool frmOV_OptionsForm::DisableStartAfterStart() const
{
    return m_advanced->DisableStartAfterStart();
}
bool frmOV_OptionsForm::WriteLogOnClear() const
{
    return m_advanced->WriteLogOnClear();
}
bool frmOV_OptionsForm::WriteLogOnStart() const
{
    return m_advanced->WriteLogOnStart();
}
bool frmOV_OptionsForm::ResetLogAtMidnight() const
{
    return m_advanced->ResetLogAtMidnight();
}
bool frmOV_OptionsForm::UseHooks() const
{
    return m_advanced->UseHooks();
}
bool frmOV_OptionsForm::AlwaysOnline() const
{
    return m_other->AlwaysOnline();
}
bool frmOV_OptionsForm::AutoCheck() const
{
    return m_other->AutoCheck();
}
bool frmOV_OptionsForm::UseBookmarks() const
{
    return m_other->UseBookmarks();
}
int16_t frmOV_OptionsForm::AutorecoveryMin() const
{
    return m_general->AutorecoveryMin();
}
int32_t frmOV_OptionsForm::NetConnectionMode() const
{
    return m_warden->NetConnectionMode();
}
int32_t frmOV_OptionsForm::PingPeriod() const
{
    return m_warden->PingPeriod();
}
QString frmOV_OptionsForm::WEFLocation() const
{
    return m_warden->WEFLocation();
}
QString frmOV_OptionsForm::DynamicIPStart() const
{
    return m_warden->DynamicIPStart();
}
QString frmOV_OptionsForm::DynamicIPEnd() const
{
    return m_warden->DynamicIPEnd();
}

} // namespace ovpro::config
