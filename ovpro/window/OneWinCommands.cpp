/*
 * Turns the main window's menus, toolbar, station pop-up and grid mouse events into station, guard
 * and console actions. The constructor connects every menu signal once. Each handler then works
 * through three things: the stations controller (selection, grid, session file), the window port
 * (panels, option flags) and the console calls (sign on, reports, exit). Most handlers run their
 * body in a common::Procedure tagged with this form's label, the handler's name and step markers;
 * the rest wrap their calls in common::ignoringErrors. The Staff and Action menus recompute their
 * enabled items each time they are about to show, so they follow the sign-on state and the ticked
 * grid rows.
 */
#include "ovpro/window/OneWinCommands.h"

#include "common/SettingsTable.h"
#include "common/modErrorHandling.h"
#include "guardlink/clsWardenMsg.h"
#include "ovpro/core/clsOV_Main.h"
#include "ovpro/core/clsOW_Member.h"
#include "ovpro/core/clsOneWindow.h"
#include "ovpro/core/modOV_CodeShare.h"
#include "ovpro/core/modOV_Web.h"
#include "ovpro/core/widgets/frmOV_Delay.h"
#include "ovpro/window/OneWinControllers.h"
#include "ovpro/window/OneWinLayout.h"
#include "ovpro/window/OneWinMenus.h"
#include "ovpro/window/OneWinPort.h"
#include "panes/roles/StationPanel.h"
#include "platform/Services.h"
#include "platform/SwitchDispatch.h"
#include "platform/grid/FlexGridModel.h"
#include "platform/settings/SettingsStore.h"
#include "platform/widgets/FlexGrid.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include <utility>

namespace ovpro {

namespace {

// The form part of every Procedure place in this file, paired with the handler's own name.
const char *const FormLabel = "frmOV_OneWin";

// Staff program number of the console for the staff logon.
constexpr int16_t ConsoleProgramID = 1;

// Returns the raw message box result; callers go on only on ResultYes and treat any other result
// as no.
int askYesNo(const QString &sQuestion)
{
    return platform::MsgBox(sQuestion, platform::vb::YesNo | platform::vb::Question);
}

} // namespace

// Reads two keys from the "Settings" section under the console's settings path; the fixed defaults
// fill in what the store lacks. The key table is static, so it is built once for all calls.
OneWinLinks OneWinLinks::fromSettings()
{
    using L = OneWinLinks;
    static const common::SettingKey<L> keys[] = {
        { nullptr, "Settings", "HomePage", common::field<&L::sHomePage>(),
            common::fixedDefault("https://www.example.com/orvane/") },
        { nullptr, "Settings", "ContactPage", common::field<&L::sContactPage>(),
            common::fixedDefault("https://www.example.com/orvane/contact/") },
    };
    OneWinLinks links;
    common::loadSettings(links, std::span<const common::SettingKey<L>>(keys), QStringLiteral("Quenlaris\\Orvane\\P"),
        platform::SettingsReader());
    return links;
}

// The commands are parented to controls.window, so they are destroyed with the window. menus,
// layout and ucSwitch are dereferenced here and must not be null. m_objMain is the stations
// controller's root, shared with every other controller.
OneWinCommands::OneWinCommands(OneWinControllers &controllers, OneWinPort &port, const OneWinCommandControls &controls,
    OneWinConsoleCalls calls, OneWinLinks links, std::function<QList<QIcon>()> imgSystems,
    std::function<void()> showAbout)
    : QObject(controls.window)
    , m_controllers(controllers)
    , m_port(port)
    , m_objMain(controllers.stations.root())
    , m_menus(*controls.menus)
    , m_layout(*controls.layout)
    , m_window(controls.window)
    , m_fgSystems(controls.fgSystems)
    , m_ucSwitch(*controls.ucSwitch)
    , m_calls(std::move(calls))
    , m_links(std::move(links))
    , m_imgSystems(std::move(imgSystems))
    , m_showAbout(std::move(showAbout))
{
    connectMenus();
}

// Each menu action gets exactly one connection to its handler; connecting twice would run a
// handler twice per click.
void OneWinCommands::connectMenus()
{
    const auto on = [this](QAction *action, void (OneWinCommands::*handler)()) {
        connect(action, &QAction::triggered, this, handler);
    };
    on(m_menus.mnuRefresh, &OneWinCommands::mnuRefresh_Click);
    on(m_menus.mnuFileSelectPrinter, &OneWinCommands::mnuFileSelectPrinter_Click);
    on(m_menus.mnuFilePageSetup, &OneWinCommands::mnuFilePageSetup_Click);
    on(m_menus.mnuFileSaveExit, &OneWinCommands::mnuFileSaveExit_Click);
    on(m_menus.mnuExit, &OneWinCommands::mnuExit_Click);
    on(m_menus.mnuViewIconLegend, &OneWinCommands::mnuViewIconLegend_Click);
    on(m_menus.mnuViewLogFile, &OneWinCommands::mnuViewLogFile_Click);
    on(m_menus.mnuViewReports, &OneWinCommands::mnuViewReports_Click);
    on(m_menus.mnuStaffSignOn, &OneWinCommands::mnuStaffSignOn_Click);
    on(m_menus.mnuStaffSignOff, &OneWinCommands::mnuStaffSignOff_Click);
    on(m_menus.mnuStaffEndOfShift, &OneWinCommands::mnuStaffEndOfShift_Click);
    on(m_menus.mnuActionPingAll, &OneWinCommands::mnuActionPingAll_Click);
    on(m_menus.mnuActionResetAll, &OneWinCommands::mnuActionResetAll_Click);
    on(m_menus.mnuActionLockSelected, &OneWinCommands::mnuActionLockSelected_Click);
    on(m_menus.mnuActionUnLockSelected, &OneWinCommands::mnuActionUnLockSelected_Click);
    on(m_menus.mnuActionRestart, &OneWinCommands::mnuActionRestart_Click);
    on(m_menus.mnuActionShutdown, &OneWinCommands::mnuActionShutdown_Click);
    on(m_menus.mnuWardenConfig, &OneWinCommands::mnuWardenConfig_Click);
    on(m_menus.mnuOptions, &OneWinCommands::mnuOptions_Click);
    on(m_menus.mnuContents, &OneWinCommands::mnuContents_Click);
    on(m_menus.mnuHelpLiveUpdate, &OneWinCommands::mnuHelpLiveUpdate_Click);
    on(m_menus.mnuHomePage, &OneWinCommands::mnuHomePage_Click);
    on(m_menus.mnuHelpContactpage, &OneWinCommands::mnuHelpContactpage_Click);
    on(m_menus.mnuAbout, &OneWinCommands::mnuAbout_Click);
    on(m_menus.mnuPopUpSwitchMode, &OneWinCommands::mnuPopUpSwitchMode_Click);
    on(m_menus.mnuPopUpPing, &OneWinCommands::mnuPopUpPing_Click);
    on(m_menus.mnuPopUpStart, &OneWinCommands::mnuPopUpStart_Click);
    on(m_menus.mnuPopUpEnd, &OneWinCommands::mnuPopUpEnd_Click);
    on(m_menus.mnuPopUpRestart, &OneWinCommands::mnuPopUpRestart_Click);
    on(m_menus.mnuPopUpShutdown, &OneWinCommands::mnuPopUpShutdown_Click);

    // These menus fire on aboutToShow rather than on a click, so their items are re-enabled from
    // current state every time they open.
    connect(m_menus.mnuStaff, &QMenu::aboutToShow, this, &OneWinCommands::mnuStaff_Click);
    connect(m_menus.mnuAction, &QMenu::aboutToShow, this, &OneWinCommands::mnuAction_Click);
    // Go and View items are matched by their position in the menu's action array. An action
    // outside the array gives -1 and is ignored here, which leaves the View menu's fixed items to
    // their own triggered connections.
    connect(m_menus.mnuGo, &QMenu::triggered, this, [this](QAction *action) {
        const int16_t index = m_menus.goArray().indexOf(action);
        if (index >= 0)
            mnuGoArray_Click(index);
    });
    connect(m_menus.mnuView, &QMenu::triggered, this, [this](QAction *action) {
        const int16_t index = m_menus.addInsArray().indexOf(action);
        if (index >= 0)
            mnuViewAddIns_Click(index);
    });
    connect(&m_menus, &OneWinMenus::ButtonClick, this, &OneWinCommands::tbrOV_Main_ButtonClick);
    connect(&m_menus, &OneWinMenus::ButtonMenuClick, this, &OneWinCommands::tbrOV_Main_ButtonMenuClick);
}

void OneWinCommands::CheckSignOff()
{
    common::Procedure proc(common::Deliverable::OVPro, common::Place(FormLabel, "CheckSignOff"));
    proc.run([&] {
        // Signed on means the registry item holds a non-empty staff name.
        const bool bSignedOn = !m_objMain.OV_RegSettings()->OVRegItem()->SignOnStaff().isEmpty();
        m_menus.mnuStaffSignOff->setEnabled(bSignedOn);
        // The toolbar may lack a "signoff" button; then only the menu item changes.
        if (QAction *button = m_menus.tbrOV_Main_Button(QStringLiteral("signoff")))
            button->setEnabled(bSignedOn);
    });
}

void OneWinCommands::mnuRefresh_Click()
{
    platform::HourglassScope hourglass;
    common::Procedure proc(common::Deliverable::OVPro, common::Place(FormLabel, "mnuRefresh_Click"));
    proc.run([&] {
        OneWinStations &stations = m_controllers.stations;
        proc.step("00");
        // The selected station's panel details go into its member first, so the following AutoSave
        // writes current values.
        m_port.mbGetOWDetailsFromOvan(stations.mnSelectedStation());
        // The stations come back from the file alone: one it could not take (its failure has
        // been shown) stops the Refresh, and every station runs on.
        if (!stations.oneWindow()->AutoSave())
            return;
        proc.step("01");
        m_layout.mSaveWindowPosition();
        proc.step("02");
        // Layout is saved before Re_Initialise, so the rebuilt window can take the position just
        // stored.
        m_calls.Re_Initialise();
    });
}

void OneWinCommands::mnuFileSelectPrinter_Click()
{
    // The choice is stored by the printer itself; the result tells the caller nothing more.
    common::ignoringErrors([&] { m_objMain.OVPrint()->ShowPrinterSelect(); });
}

void OneWinCommands::mnuFilePageSetup_Click()
{
    common::ignoringErrors([&] { m_objMain.OVPrint()->ShowPageSetup(); });
}

void OneWinCommands::mnuFileSaveExit_Click()
{
    if (askYesNo(QStringLiteral("Do you wish to save active sessions and exit?")) != platform::vb::ResultYes)
        return;
    // The recovery file stays, so the next start recovers the sessions.
    OneWinStations &stations = m_controllers.stations;
    // Each step is wrapped on its own, so a failure in one still lets the later steps, and the
    // exit, run.
    common::ignoringErrors([&] { m_layout.mSaveWindowPosition(); });
    common::ignoringErrors([&] { m_port.mbGetOWDetailsFromOvan(stations.mnSelectedStation()); });
    common::ignoringErrors([&] { stations.oneWindow()->AutoSave(); });
    // The result is not checked: if the operator declines at the staff question, the recovery file
    // written above simply stays.
    common::ignoringErrors([&] { m_calls.QuitProgram(); });
}

void OneWinCommands::mnuExit_Click()
{
    OneWinStations &stations = m_controllers.stations;
    if (!stations.ExitConfirmed())
        return;
    common::ignoringErrors([&] { m_layout.mSaveWindowPosition(); });
    // The recovery file is marked for deletion before the exit, because a successful exit leaves
    // no chance to mark it afterwards.
    common::ignoringErrors([&] { stations.oneWindow()->setDeleteARFileAtEndTotal(true); });
    // ended starts false, so an exit that does not return true, for any reason, resets the mark
    // below just as a decline does.
    bool ended = false;
    common::ignoringErrors([&] { ended = m_calls.QuitProgram(); });
    if (ended)
        return;
    // The operator declined at the staff question and the console runs on, its sessions still
    // recoverable.
    common::ignoringErrors([&] { stations.oneWindow()->setDeleteARFileAtEndTotal(false); });
}

void OneWinCommands::mnuViewIconLegend_Click()
{
    common::Procedure proc(common::Deliverable::OVPro, common::Place(FormLabel, "mnuViewIconLegend_Click"));
    proc.run([&] {
        // The legend is a child of the window yet made its own top-level window. It is shown
        // modeless when IconLegend accepts the pictures, and otherwise disposed of through
        // deleteLater.
        auto *legend = new frmOV_Delay(m_window);
        legend->setWindowFlag(Qt::Window);
        // Without a picture callback, the legend gets an empty list.
        if (legend->IconLegend(m_imgSystems ? m_imgSystems() : QList<QIcon>())) {
            legend->setModal(false);
            legend->show();
        } else {
            legend->deleteLater();
        }
    });
}

void OneWinCommands::mnuViewLogFile_Click()
{
    common::ignoringErrors([&] { m_calls.CreateDailyReport(); });
}

void OneWinCommands::mnuViewReports_Click()
{
    common::ignoringErrors([&] { m_calls.ShowFile(4, QString()); });
}

void OneWinCommands::mnuViewAddIns_Click(int16_t Index)
{
    common::Procedure proc(common::Deliverable::OVPro, common::Place(FormLabel, "mnuViewAddIns_Click"));
    proc.run([&] {
        // Index is the item's position in the add-ins array; an item with an empty tag opens
        // nothing.
        const QString sTag = m_menus.addInsArray().Tag(Index);
        if (sTag.isEmpty())
            return;
        m_calls.ShowFile(0, sTag);
    });
}

void OneWinCommands::mnuStaff_Click()
{
    CheckSignOff();
}

void OneWinCommands::mnuStaffSignOn_Click()
{
    platform::HourglassScope hourglass;
    common::Procedure proc(common::Deliverable::OVPro, common::Place(FormLabel, "mnuStaffSignOn_Click"));
    proc.run([&] {
        // The sign-off state is refreshed only when SignOnOff reports success.
        if (m_calls.SignOnOff(2))
            CheckSignOff();
    });
}

void OneWinCommands::mnuStaffSignOff_Click()
{
    platform::HourglassScope hourglass;
    common::Procedure proc(common::Deliverable::OVPro, common::Place(FormLabel, "mnuStaffSignOff_Click"));
    proc.run([&] {
        proc.step("00");
        if (!m_calls.SignOnOff(3))
            return;
        CheckSignOff();
        proc.step("06");
        auto regItem = m_objMain.OV_RegSettings()->OVRegItem();
        // When nobody is left signed on and sign on/off is forced, the console goes through
        // save-and-exit, which still asks the operator first.
        if (regItem->SignOnStaff().isEmpty() && regItem->ForceSignOnOff()) {
            proc.step("07");
            mnuFileSaveExit_Click();
        }
    });
}

void OneWinCommands::mnuStaffEndOfShift_Click()
{
    common::Procedure proc(common::Deliverable::OVPro, common::Place(FormLabel, "mnuStaffEndOfShift_Click"));
    proc.run([&] {
        // No session was saved since the shift began: there is nothing to report.
        if (m_objMain.ShiftLogFile()->IsBlank())
            return;
        m_calls.CreateEndOfShiftReport();
    });
}

void OneWinCommands::mnuAction_Click()
{
    common::ignoringErrors([&] {
        // Without the guard, all five guard items stay disabled and the grid is not read.
        const bool bUseWarden = m_controllers.stations.options().UseWarden;
        for (QAction *item : { m_menus.mnuActionPingAll, m_menus.mnuActionRestart, m_menus.mnuActionShutdown,
                 m_menus.mnuActionUnLockSelected, m_menus.mnuActionLockSelected })
            item->setEnabled(bUseWarden);
        if (!bUseWarden)
            return;
        const platform::FlexGridModel &grid = m_controllers.stations.fgSystems();
        bool bChecked = false;
        // Row 0 is the header. The scan stops at the first ticked cell in column 1. Example:
        // Rows()=4 with only row 2 ticked reads rows 1 and 2, then stops. A grid of header alone
        // leaves lock and unlock disabled.
        for (int row = 1; row < grid.Rows() && !bChecked; ++row)
            bChecked = grid.Cell(platform::flexcpChecked, row, 1).toInt() == platform::flexChecked;
        m_menus.mnuActionLockSelected->setEnabled(bChecked);
        m_menus.mnuActionUnLockSelected->setEnabled(bChecked);
    });
}

void OneWinCommands::mnuActionPingAll_Click()
{
    common::Procedure proc(common::Deliverable::OVPro, common::Place(FormLabel, "mnuActionPingAll_Click"));
    proc.run([&] { m_controllers.traffic.mPingAll(); });
}

// Does nothing while the guard is off. On a yes, the status goes as an EWardenMsg to every system
// ticked in the grid.
void OneWinCommands::mGuardCommandOnChecked(int32_t nStatus, const QString &sQuestion)
{
    common::ignoringErrors([&] {
        if (!m_controllers.stations.options().UseWarden)
            return;
        if (askYesNo(sQuestion) == platform::vb::ResultYes)
            m_controllers.traffic.mDoWardenUpdateForCheckedSystems(static_cast<guardlink::EWardenMsg>(nStatus));
    });
}

void OneWinCommands::mnuActionLockSelected_Click()
{
    mGuardCommandOnChecked(guardlink::wmActive, QStringLiteral("Lock selected systems?"));
}

void OneWinCommands::mnuActionUnLockSelected_Click()
{
    mGuardCommandOnChecked(guardlink::wmDeactive, QStringLiteral("Unlock selected systems?"));
}

void OneWinCommands::mnuActionRestart_Click()
{
    mGuardCommandOnChecked(guardlink::wmRestart, QStringLiteral("Restart selected systems?"));
}

void OneWinCommands::mnuActionShutdown_Click()
{
    mGuardCommandOnChecked(guardlink::wmShutdown, QStringLiteral("Shutdown selected systems?"));
}

void OneWinCommands::mnuActionResetAll_Click()
{
    platform::HourglassScope hourglass;
    common::Procedure proc(common::Deliverable::OVPro, common::Place(FormLabel, "mnuActionResetAll_Click"));
    proc.run([&] {
        if (askYesNo(QStringLiteral("Are you sure you want to reset all active PC-panels?")) != platform::vb::ResultYes)
            return;
        OneWinStations &stations = m_controllers.stations;
        // The heading is computed once and prefixed to each station's log entry.
        const QString sHead = CommentLogEntry(QString(), 3);
        auto colMembers = stations.oneWindow()->OWMembers();
        // Members are 1-based, and the pre-paid elements are 0-based: station n uses element n-1,
        // so station 3 uses element 2.
        for (int n = 1; n <= colMembers->count(); ++n) {
            const auto &objMember = colMembers->item(n);
            QString sComment;
            if (objMember->InUse()) {
                // Members for which LocalDefault holds get no member entry here; their text comes
                // from their element below.
                if (!objMember->LocalDefault())
                    sComment = sHead + objMember->LogString();
                stations.mSetStationInUse(objMember->PCIndex(), false);
                // The member, the log text, the goods and the panel kind stay with the station.
                objMember->setEndTime(QString());
                objMember->setStartTime(QString());
                objMember->setTotalTime(QString());
                objMember->setTotal(QString());
                objMember->setTotalUser(QString());
                objMember->setUserName(QString());
                stations.mShowPCsInUse();
                stations.mSetSystemIcon(*objMember);
            }
            panes::IPrePaidPanel *element = m_port.ovaB4Screen(static_cast<int16_t>(n - 1));
            // Elements that are not loaded come back null and are skipped.
            if (element && element->InUse()) {
                // The element's text is used only when the member gave none, so each station
                // writes at most one log entry.
                if (sComment.isEmpty())
                    sComment = sHead + element->LogString();
                element->ClearAll();
            }
            if (!sComment.isEmpty())
                AppendData(m_objMain, sComment, -1);
        }
        // The shared post-paid panel is cleared once, after every station.
        m_port.ovaScreen()->ClearAll();
        // No station is in use any more, so the selected one may change its panel kind.
        m_ucSwitch.dispSet(platform::switchdisp::Enabled, true);
        // Saved once after the whole reset, not per station.
        stations.oneWindow()->AutoSaveAfterChange();
    });
}

void OneWinCommands::mnuWardenConfig_Click()
{
    common::Procedure proc(common::Deliverable::OVPro, common::Place(FormLabel, "mnuWardenConfig_Click"));
    proc.run([&] {
        // Connections are rebuilt only when the dialog reports a change.
        if (m_calls.ShowWardenConfig())
            m_controllers.selection.mUpdatePCConnections();
    });
}

void OneWinCommands::mnuOptions_Click()
{
    common::Procedure proc(common::Deliverable::OVPro, common::Place(FormLabel, "mnuOptions_Click"));
    proc.run([&] {
        proc.step("00");
        int accountID = 0;
        // The operator must log on under the console's program number; the account from that logon
        // is the one the options dialog is opened for.
        if (!m_calls.Logon(ConsoleProgramID, accountID))
            return;
        proc.step("01");
        if (!m_calls.ShowFormOptions(accountID))
            return;
        proc.step("02");
        m_port.mSet_OptionFlags();
        proc.step("03");
        m_controllers.selection.mUpdatePCConnections();
    });
    // Runs after the procedure on every path, including the early returns, so the pointer never
    // stays busy.
    platform::pointer().setScreen(platform::PointerDefault);
}

void OneWinCommands::mnuGoArray_Click(int16_t Index)
{
    // The nth Go item's tag is opened as a web address.
    common::ignoringErrors([&] { OpenWebLink(m_menus.goArray().Tag(Index)); });
}

void OneWinCommands::mnuContents_Click()
{
    common::ignoringErrors([&] { m_calls.ShowFile(1, QString()); });
}

void OneWinCommands::mnuHelpLiveUpdate_Click()
{
    common::ignoringErrors([&] { m_calls.LiveUPDService(); });
}

void OneWinCommands::mnuHomePage_Click()
{
    common::Procedure proc(common::Deliverable::OVPro, common::Place(FormLabel, "mnuHomePage_Click"));
    proc.run([&] { OpenWebLink(m_links.sHomePage); });
}

void OneWinCommands::mnuHelpContactpage_Click()
{
    common::Procedure proc(common::Deliverable::OVPro, common::Place(FormLabel, "mnuHelpContactpage_Click"));
    proc.run([&] { OpenWebLink(m_links.sContactPage); });
}

void OneWinCommands::mnuAbout_Click()
{
    common::Procedure proc(common::Deliverable::OVPro, common::Place(FormLabel, "mnuAbout_Click"));
    proc.run([&] {
        if (m_showAbout)
            m_showAbout();
    });
}

void OneWinCommands::mnuPopUpSwitchMode_Click()
{
    common::Procedure proc(common::Deliverable::OVPro, common::Place(FormLabel, "mnuPopUpSwitchMode_Click"));
    proc.run([&] {
        // Flips the post-paid flag, then runs the layout's switch handler so the panels follow, as
        // a click on the switch would.
        m_ucSwitch.dispSet(platform::switchdisp::IsPostPaid, !m_ucSwitch.dispGet(platform::switchdisp::IsPostPaid));
        m_layout.ucSwitch_Click();
    });
}

void OneWinCommands::mnuPopUpPing_Click()
{
    common::Procedure proc(common::Deliverable::OVPro, common::Place(FormLabel, "mnuPopUpPing_Click"));
    proc.run([&] {
        OneWinStations &stations = m_controllers.stations;
        auto objMember = stations.mobjOWMemberOrRaise(stations.mnSelectedStation());
        if (!objMember->CanConnectToWarden())
            return;
        // The ping status is set before the ping and the icon is redrawn after it, so the icon
        // shows the outcome; the network path it fills is not used.
        objMember->setWardenStatus(guardlink::wmPing);
        QString sNetworkPath;
        m_calls.PingPC(stations.msSelectedStationKey(), sNetworkPath);
        stations.mSetSystemIcon(*objMember);
    });
}

void OneWinCommands::mnuPopUpStart_Click()
{
    common::Procedure proc(common::Deliverable::OVPro, common::Place(FormLabel, "mnuPopUpStart_Click"));
    proc.run([&] { mSelectedPanel().Start(); });
}

void OneWinCommands::mnuPopUpEnd_Click()
{
    common::Procedure proc(common::Deliverable::OVPro, common::Place(FormLabel, "mnuPopUpEnd_Click"));
    proc.run([&] { mSelectedPanel().StopTime(); });
}

panes::IStationPanel &OneWinCommands::mSelectedPanel()
{
    OneWinStations &stations = m_controllers.stations;
    // The selected station number is 1-based, so station 2 maps to element 1 when its member is
    // LocalDefault; any other station uses the shared post-paid panel.
    const int16_t n = stations.mnSelectedStation();
    if (stations.mobjOWMemberOrRaise(n)->LocalDefault())
        return stations.b4Element(static_cast<int16_t>(n - 1));
    return *m_port.ovaScreen();
}

void OneWinCommands::mGuardCommandOnSelected(int32_t nStatus)
{
    common::ignoringErrors([&] {
        OneWinStations &stations = m_controllers.stations;
        if (!stations.options().UseWarden)
            return;
        const int16_t n = stations.mnSelectedStation();
        auto objMember = stations.mobjOWMemberOrRaise(n);
        if (!objMember->CanConnectToWarden())
            return;
        // A station in use is refused with a message, and its status is left unchanged.
        if (objMember->InUse()) {
            platform::MsgBox(
                QStringLiteral("Cannot continue. PC panel No ") + QString::number(n) + QStringLiteral(" is in use."),
                platform::vb::OKOnly | platform::vb::Exclamation);
            return;
        }
        // The status is set before the message is built, and the icon is redrawn afterwards from
        // it.
        objMember->setWardenStatus(nStatus);
        // Station 0 stands for the selected station.
        const QString sData
            = stations.mBuildWardenMsgText(static_cast<guardlink::EWardenMsg>(nStatus), 0, QString(), 0, 0);
        // A status the guard does not take gives no text, and nothing goes out.
        if (!sData.isEmpty())
            m_calls.Updatewarden(stations.msSelectedStationKey(), sData);
        stations.mSetSystemIcon(*objMember);
    });
}

void OneWinCommands::mnuPopUpRestart_Click()
{
    mGuardCommandOnSelected(guardlink::wmRestart);
}

void OneWinCommands::mnuPopUpShutdown_Click()
{
    mGuardCommandOnSelected(guardlink::wmShutdown);
}

void OneWinCommands::tbrOV_Main_ButtonClick(const QString &sKey)
{
    // Each toolbar button does what its menu item does; a key of no button does nothing.
    static const std::pair<const char *, void (OneWinCommands::*)()> kButtons[] = {
        { "Refresh", &OneWinCommands::mnuRefresh_Click },
        { "Options", &OneWinCommands::mnuOptions_Click },
        { "WardenConfig", &OneWinCommands::mnuWardenConfig_Click },
        { "Reports", &OneWinCommands::mnuViewReports_Click },
        { "signon", &OneWinCommands::mnuStaffSignOn_Click },
        { "signoff", &OneWinCommands::mnuStaffSignOff_Click },
        { "endofshift", &OneWinCommands::mnuStaffEndOfShift_Click },
        { "Logview", &OneWinCommands::mnuViewLogFile_Click },
        { "Updates", &OneWinCommands::mnuHelpLiveUpdate_Click },
        { "home", &OneWinCommands::mnuHomePage_Click },
        { "help", &OneWinCommands::mnuContents_Click },
    };
    common::ignoringErrors([&] {
        // Keys compare exactly, case included, so "signon" matches and "SignOn" does not. Only the
        // first match runs.
        for (const auto &[key, handler] : kButtons) {
            if (sKey == QLatin1String(key)) {
                (this->*handler)();
                break;
            }
        }
    });
    // The pointer is reset after any button, matched or not.
    platform::pointer().setScreen(platform::PointerDefault);
}

void OneWinCommands::tbrOV_Main_ButtonMenuClick(const QString &sTag)
{
    common::Procedure proc(common::Deliverable::OVPro, common::Place(FormLabel, "tbrOV_Main_ButtonMenuClick"));
    proc.run([&] {
        // Surrounding blanks are trimmed, and a tag left empty opens nothing.
        const QString sTarget = sTag.trimmed();
        if (sTarget.isEmpty())
            return;
        m_calls.ShowFile(0, sTarget);
    });
}

void OneWinCommands::fgSystems_MouseUp(int Button, int, float, float)
{
    common::Procedure proc(common::Deliverable::OVPro, common::Place(FormLabel, "fgSystems_MouseUp"));
    proc.run([&] {
        if (Button != 2)
            return;
        const int row = m_fgSystems->MouseRow();
        // Row 0 is the header, and a row below 1 means no station is under the pointer.
        if (row < 1)
            return;
        // The row is selected first and the pop-up state set from it, so the pop-up's items match
        // the station clicked before the menu appears at the cursor.
        m_controllers.stations.fgSystems().Select(row, 2);
        m_controllers.traffic.mSetPopUpState();
        m_menus.mnuPopUp->popup(QCursor::pos());
    });
}

void OneWinCommands::Form_MouseDown(int Button, int, float, float)
{
    common::ignoringErrors([&] {
        // A right press elsewhere on the form closes an open station pop-up.
        if (Button == 2 && m_menus.mnuPopUp->isVisible())
            m_menus.mnuPopUp->hide();
    });
}

} // namespace ovpro
