/*
 * Handles guard traffic for the stations: reports arriving from guards, commands sent to the
 * checked grid rows, pings, and the enabling of the pop-up menu. ProcessWardenMsg reads a report's
 * station number, then either answers a ping or lets mUpdateOWMemberFromWardenMsg change the
 * station's record. It then acts on the record's guard status through mApplyWardenActive or
 * mApplyWardenDeactive. mDoWardenUpdateForCheckedSystems sends a command to each checked row and
 * applies the same update locally. Work on the selection or the shared panel goes through
 * mWhenNoStepOpen, so it waits for any handler under way. Both paths redraw the row and write the
 * recovery file only when the recovered state of a station changed.
 */
#include "ovpro/window/OneWinTraffic.h"

#include "common/modErrorHandling.h"
#include "common/ovComFuncs.h"
#include "ovpro/core/clsOV_Main.h"
#include "ovpro/core/clsOneWindow.h"
#include "ovpro/core/modOV_CodeShare.h"
#include "ovpro/window/OneWinMemberPane.h"
#include "ovpro/window/OneWinPort.h"
#include "ovpro/window/OneWinStations.h"
#include "panes/roles/StationPanel.h"
#include "platform/Services.h"
#include "platform/SwitchDispatch.h"
#include "platform/grid/FlexGridModel.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/VbError.h"

#include <QAction>
#include <QDateTime>
#include <QStringList>

#include <cmath>

namespace ovpro {
namespace {

using namespace guardlink;
using namespace ovpro::onewincols;

// The module name under which failures of these procedures are reported.
const common::Module kModule(common::Deliverable::OVPro, "frmOV_OneWin");

// Connection modes compared with options().ConnectionMode. In NetworkPathMode the station's
// address is not refreshed from a report; in DynamicIPMode pings go to the dynamic address list
// instead of to each station.
constexpr int16_t NetworkPathMode = 2;
constexpr int16_t DynamicIPMode = 3;

// What of a station the recovery file keeps, to tell whether a guard's message changed it.
struct RecoveredState
{
    bool inUse;
    bool localDefault;
    QString startTime;
    QString endTime;
    QString b4State;
    // The defaulted comparison checks all five fields, so a change to any of them (use, kind,
    // either time, pre-paid state) counts as a change and triggers the autosave.
    bool operator==(const RecoveredState &) const = default;
};

// Taken before and after an update; the two snapshots are compared to decide whether the recovery
// file must be written.
RecoveredState recoveredState(const clsOW_Member &objMember)
{
    return { objMember.InUse(), objMember.LocalDefault(), objMember.StartTime(), objMember.EndTime(),
        objMember.B4StateString() };
}

// A station number from a guard line. The line comes from the network: anything but a plain
// whole number names no station and is passed over without a word.
int16_t stationNumber(const QString &sPCNo, bool &bOk)
{
    // Example: " 12 " trims to 12 and is accepted; "12a" fails toInt; "-1" and "40000" fall
    // outside 0..32767, so bOk is false and 0 is returned.
    const int value = sPCNo.trimmed().toInt(&bOk);
    bOk = bOk && value >= 0 && value <= 32767;
    return bOk ? static_cast<int16_t>(value) : int16_t(0);
}

} // namespace

OneWinTraffic::OneWinTraffic(clsOV_Main &objMain, OneWinStations &stations, OneWinPort &port,
    platform::ISwitchDispatch &ucSwitch, OneWinMemberPane &memberPane, OneWinPopUpItems mnuPopUp,
    OneWinConsoleCalls calls)
    : m_objMain(objMain)
    , m_stations(stations)
    , m_port(port)
    , m_ucSwitch(ucSwitch)
    , m_memberPane(memberPane)
    , m_mnuPopUp(mnuPopUp)
    , m_calls(std::move(calls))
{ }

void OneWinTraffic::ProcessWardenMsg(const guardlink::clsWardenMsg &objArrived)
{
    // With no station records there is nothing to update, so it returns before the hourglass is
    // shown.
    if (!m_stations.oneWindow())
        return;
    // A copy, so the procedure sees the report as it arrived even if the caller's object changes
    // while it runs.
    const clsWardenMsg objWM = objArrived;
    auto proc = kModule.procedure("ProcessWardenMsg");
    platform::pointer().setScreen(platform::PointerHourglass);
    proc.run([&] {
        proc.step("00");
        bool ok = false;
        const int16_t n = stationNumber(objWM.PCNo(), ok);
        // Stations are numbered from 1 to the record count; 0, a number past the count, or an
        // unreadable number drops the line silently.
        if (!ok || n < 1 || n > m_stations.oneWindow()->OWMembers()->count())
            return;

        proc.step("01");
        const auto station = m_stations.mobjGetOWMember(n);
        if (!station)
            return;

        proc.step("02");
        const RecoveredState before = recoveredState(*station);
        bool answered = false;
        // A status of 0 or less leaves the stored guard status unchanged. The switch below then
        // acts on the status the station already had.
        if (objWM.Status() > 0) {
            if (objWM.Status() == wmPing) {
                // A ping is only answered: no active or deactive handling and no address refresh
                // follows, though the row is still redrawn at step 05.
                mAnswerWardenPing(n);
                answered = true;
            } else {
                // A report the console cannot take up is dropped whole, its station left as it
                // was. It came from the network, so the guard's line of the status bar says why.
                const QString refusal = mUpdateOWMemberFromWardenMsg(*station, objWM);
                if (!refusal.isEmpty()) {
                    m_stations.mSetStatusBar(1,
                        GetPCKey(m_objMain, station->PCIndex()) + QStringLiteral("'s report is refused: ") + refusal
                            + QLatin1Char('.'));
                    return;
                }
                // The status is stored only after the update has accepted the report, so a refused
                // report leaves the station as it was.
                station->setWardenStatus(objWM.Status());
            }
        }

        if (!answered) {
            proc.step("03");
            switch (station->WardenStatus()) {
            case wmActive:
                mApplyWardenActive(*station, panes::LookUpCause::Network);
                break;
            case wmDeactive:
            case wmAdminDeactive:
                mApplyWardenDeactive(*station);
                break;
            default:
                break;
            }

            proc.step("04");
            // The guard link may have moved the PC to the address this line came from.
            if (m_stations.options().ConnectionMode != NetworkPathMode) {
                const auto records = m_objMain.OV_Options()->OVDBLib()->PCItems();
                if (!records)
                    vbrt::raise(vbrt::errnum::ObjectNotSet);
                // The address is looked up by the station's PC key. A missing record list raises
                // error 91 before any address is written.
                station->setConnectionStr(records->item(GetPCKey(m_objMain, station->PCIndex()))->IPAddress());
            }
        }

        proc.step("05");
        m_stations.mSetSystemIcon(*station);
        m_stations.mShowPCsInUse();
        // A session the guard opened or ended is in the recovery file at once. The line came
        // from the network: a file that cannot be written opens no box here.
        if (recoveredState(*station) != before)
            m_stations.oneWindow()->AutoSaveAfterChange(true);
    });
    platform::pointer().setScreen(platform::PointerDefault);
}

// Returns an empty string unless a deactive report for a free station is refused. Only that case
// asks WardenReportRefusal.
QString OneWinTraffic::mUpdateOWMemberFromWardenMsg(clsOW_Member &objMember, const guardlink::clsWardenMsg &objWM)
{
    QString refusal;
    auto proc = kModule.procedure("mUpdateOWMemberFromWardenMsg");
    proc.run([&] {
        proc.step("00");
        const QDateTime now = platform::clock().now();
        switch (objWM.Status()) {
        case wmActive:
            // A lock report on a station in use records the current time as its end, for example
            // "14:05".
            if (objMember.InUse())
                objMember.setEndTime(now.time().toString(QStringLiteral("HH:mm")));
            break;
        case wmDeactive:
        case wmAdminDeactive: {
            // An unlock report for a station already in use is ignored, so the running session
            // stands.
            if (objMember.InUse())
                break;
            const std::shared_ptr<ovcalc::clsCalcMain> plans = m_objMain.OVCalculation();
            if (!plans)
                vbrt::raise(vbrt::errnum::ObjectNotSet);
            refusal = clsOW_Member::WardenReportRefusal(objWM, *plans);
            if (!refusal.isEmpty())
                break;
            // The session the guard reports is a new one: a saved session the station still
            // holds is paid and booked, and none of its goods, texts or member go into this one.
            m_memberPane.mClearStation(objMember);
            // A positive time limit builds a pre-paid session from the report and marks it local.
            // Otherwise a post-paid session is started Minutes() ago.
            if (objWM.TimeLimit() > 0) {
                proc.step("01");
                objMember.CreateB4StateFromWarden(objWM, *plans);
                objMember.setLocalDefault(true);
            } else {
                proc.step("02");
                objMember.StartMinutesAgo(objWM.Minutes());
                objMember.setLocalDefault(false);
            }
            break;
        }
        default:
            break;
        }
    });
    return refusal;
}

// Answers a ping with the station's current state. The answer is sent to the guard under the
// station's PC key through Updatewarden.
void OneWinTraffic::mAnswerWardenPing(int16_t nStation)
{
    // Reported under the label of the station update, as the console always has.
    auto proc = kModule.procedure("mUpdateOWMemberFromWardenMsg");
    proc.run([&] {
        proc.step("00");
        const auto station = m_stations.mobjOWMemberOrRaise(nStation);
        EWardenMsg status = wmActive;
        int32_t minutes = 0;
        QString prePaidName;
        int32_t timeLimit = 0;
        // A free station answers wmActive with zero minutes and no plan, and its stored status is
        // set to wmActive.
        if (station->InUse()) {
            proc.step("01");
            if (station->LocalDefault()) {
                const panes::IPrePaidPanel &element
                    = m_stations.b4Element(static_cast<int16_t>(station->PCIndex() - 1));
                prePaidName = element.ChargeName();
                timeLimit = common::GetMinutesFromTime(station->EndTime());
                // Minutes used come from the panel's two text values, the first counted as hours.
                // For example, "1" and "30" give 1*60+30 = 90.
                minutes = static_cast<int32_t>(
                    std::lround(vbrt::Val(element.TxtValue1st()) * 60 + vbrt::Val(element.TxtValue2nd())));
            } else {
                minutes = station->DeriveTotalMinutesUsed();
            }
            // A station in use answers with its stored status rather than wmActive.
            status = static_cast<EWardenMsg>(station->WardenStatus());
        } else {
            station->setWardenStatus(wmActive);
        }
        proc.step("02");
        const QString text = m_stations.mBuildWardenMsgText(status, minutes, prePaidName, timeLimit, 0);
        proc.step("03");
        m_calls.Updatewarden(GetPCKey(m_objMain, station->PCIndex()), text);
    });
}

// A lock report only matters for a station in use. A pre-paid session is stopped on its element; a
// post-paid one refreshes the shared panel later.
void OneWinTraffic::mApplyWardenActive(clsOW_Member &station, panes::LookUpCause eCause)
{
    if (!station.InUse())
        return;
    const int16_t nStation = station.PCIndex();
    if (station.LocalDefault()) {
        // Only a running session ends on a lock report. A session the operator stopped stays
        // stopped: pressing its button would start the countdown again on a locked PC.
        panes::IPrePaidPanel &element = m_stations.b4Element(static_cast<int16_t>(nStation - 1));
        if (element.CanEnd())
            element.StopTime();
    } else {
        // The shared panel shows the report once no step works on what it shows, while the
        // station still holds the session reported.
        m_stations.mWhenNoStepOpen(nStation, [this, nStation, eCause](clsOW_Member &member) {
            // Checked again when the action runs, because the selection or the session kind may
            // have changed while it waited.
            if (!member.LocalDefault() && nStation == m_stations.mnSelectedStation()
                && m_port.mbGetOWDetailsForOvan(nStation, eCause))
                m_port.ovaScreen()->ValidateGUI();
        });
    }
}

// An unlock report for a free station starts a session on it. A pre-paid session is loaded into
// the station's element from the record.
void OneWinTraffic::mApplyWardenDeactive(clsOW_Member &station)
{
    if (station.InUse())
        return;
    const int16_t nStation = station.PCIndex();
    m_stations.mSetStationInUse(nStation, true);
    if (station.LocalDefault())
        m_port.mbLoadB4FromOWMember(nStation, station);
    // The selected station shows the session the report began on the panel of its kind, as a
    // selection would: whatever panel was on screen held the station's earlier session.
    m_stations.mWhenNoStepOpen(nStation, [this, nStation](clsOW_Member &) {
        // The selected station is shown only if a show callback has been set.
        if (nStation == m_stations.mnSelectedStation() && m_showStation)
            m_showStation(nStation);
    });
}

// Sends eStatus to every checked row in turn, unchecks the row, then applies the same update to
// the station's record. The recovery file is written at most once, after the loop.
void OneWinTraffic::mDoWardenUpdateForCheckedSystems(guardlink::EWardenMsg eStatus)
{
    auto proc = kModule.procedure("mDoWardenUpdateForCheckedSystems");
    bool changed = false;
    proc.run([&] {
        proc.step("00");
        auto &grid = m_stations.fgSystems();
        // Row 0 is the header; row n is station n.
        for (int row = 1; row < grid.Rows(); ++row) {
            if (grid.Cell(platform::flexcpChecked, row, ColCheck).toInt() != platform::flexChecked)
                continue;
            const auto r = static_cast<int16_t>(row);
            proc.step("01");
            grid.Select(row, ColName);
            const QString key = grid.TextMatrix(row, ColName);
            proc.step("02");
            const QString text = m_stations.mBuildWardenMsgText(eStatus, 0, QString(), 0, 0);
            // A ping answered while messages run below refills the window's message object.
            const clsWardenMsg command = m_stations.WardenMsg();
            m_calls.Updatewarden(key, text);
            proc.step("03");
            grid.setCell(platform::flexcpChecked, row, ColCheck, platform::flexUnchecked);
            platform::DoEvents();
            platform::DoEvents();
            proc.step("04");
            const auto station = m_stations.mobjOWMemberOrRaise(r);
            const RecoveredState before = recoveredState(*station);
            // The refusal returned here is not used: the status is set and applied even for a
            // refused update.
            mUpdateOWMemberFromWardenMsg(*station, command);
            proc.step("05");
            station->setWardenStatus(eStatus);
            // Only wmDeactive and wmActive are applied; any other status is just stored and drawn.
            if (eStatus == wmDeactive)
                mApplyWardenDeactive(*station);
            else if (eStatus == wmActive)
                mApplyWardenActive(*station, panes::LookUpCause::Operator);
            proc.step("06");
            m_stations.mSetSystemIcon(*station);
            m_stations.mShowPCsInUse();
            changed = changed || recoveredState(*station) != before;
        }
    });
    if (changed)
        common::ignoringErrors([&] { m_stations.oneWindow()->AutoSaveAfterChange(); });
}

void OneWinTraffic::mPingAll()
{
    auto proc = kModule.procedure("mPingAll");
    platform::pointer().setScreen(platform::PointerHourglass);
    proc.run([&] {
        proc.step("00");
        // Without the guard option nothing is pinged, and the status bar is left as it was.
        if (!m_stations.options().UseWarden)
            return;
        // Held here: the records stay alive while messages run between the pings.
        const auto members = m_stations.oneWindow()->OWMembers();
        if (m_stations.options().ConnectionMode != DynamicIPMode) {
            proc.step("01");
            // Each station that can reach its guard is marked wmPing, named on the status bar,
            // pinged by its PC key, and then redrawn.
            for (int i = 1; i <= members->count(); ++i) {
                const auto station = members->item(i);
                if (!station->CanConnectToWarden())
                    continue;
                station->setWardenStatus(wmPing);
                m_stations.mSetStatusBar(
                    1, QStringLiteral("Ping ") + QString::number(station->PCIndex()) + QStringLiteral(" ..."));
                platform::DoEvents();
                QString path;
                m_calls.PingPC(GetPCKey(m_objMain, station->PCIndex()), path);
                platform::DoEvents();
                m_stations.mSetSystemIcon(*station);
            }
        } else {
            proc.step("02");
            const auto addresses = m_objMain.OV_Options()->DynamicIPCollection();
            // With no address list, no station is marked and nothing is pinged. Otherwise every
            // connectable station is marked first, then each address is pinged.
            if (addresses) {
                for (int i = 1; i <= members->count(); ++i) {
                    const auto station = members->item(i);
                    if (!station->CanConnectToWarden())
                        continue;
                    station->setWardenStatus(wmPing);
                    m_stations.mSetSystemIcon(*station);
                }
                proc.step("03");
                const auto link = m_objMain.GuardLink();
                for (int i = 1; i <= addresses->count(); ++i) {
                    const QString address = addresses->item(i)->URL();
                    m_stations.mSetStatusBar(1, QStringLiteral("Ping ") + address + QStringLiteral(" ..."));
                    platform::DoEvents();
                    // Without a guard link the addresses are still shown on the status bar, but
                    // none of them is pinged.
                    if (link)
                        link->PingIPAddress(address);
                }
            }
        }
        proc.step("04");
        // Clears the guard's line of the status bar once every ping has gone out.
        m_stations.mSetStatusBar(1, QString());
    });
    platform::pointer().setScreen(platform::PointerDefault);
}

void OneWinTraffic::mSetPopUpState()
{
    std::shared_ptr<clsOW_Member> station;
    // Each block runs under ignoringErrors, so a failure in one block leaves the others to run.
    // Without a station, the raise skips only the blocks that need it and leaves those items as
    // they were.
    common::ignoringErrors([&] { station = m_stations.mobjGetOWMember(m_stations.mnSelectedStation()); });
    common::ignoringErrors([&] {
        if (!station)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        if (!station->CanConnectToWarden() || !m_stations.options().UseWarden) {
            m_mnuPopUp.mnuPopUpRestart->setEnabled(false);
            m_mnuPopUp.mnuPopUpShutdown->setEnabled(false);
            m_mnuPopUp.mnuPopUpPing->setEnabled(false);
        } else {
            // Restart and Shutdown are offered only while the station is free.
            m_mnuPopUp.mnuPopUpRestart->setEnabled(!station->InUse());
            m_mnuPopUp.mnuPopUpShutdown->setEnabled(!station->InUse());
            m_mnuPopUp.mnuPopUpPing->setEnabled(true);
        }
    });
    common::ignoringErrors(
        [&] { m_mnuPopUp.mnuPopUpSwitchMode->setEnabled(m_ucSwitch.dispGet(platform::switchdisp::Enabled)); });
    common::ignoringErrors([&] {
        if (!station)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        // The shared post-paid panel is used unless the station holds a pre-paid session; in that
        // case its own element decides Start and End.
        const panes::IStationPanel *panel = m_port.ovaScreen();
        if (station->LocalDefault())
            panel = &m_stations.b4Element(static_cast<int16_t>(station->PCIndex() - 1));
        m_mnuPopUp.mnuPopUpStart->setEnabled(panel->CanStart());
        m_mnuPopUp.mnuPopUpEnd->setEnabled(panel->CanEnd());
    });
}

} // namespace ovpro
