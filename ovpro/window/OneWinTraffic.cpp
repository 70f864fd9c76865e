#include "ovpro/window/OneWinTraffic.h"

#include "common/modErrorHandling.h"
#include "common/ovComFuncs.h"
#include "ovpro/core/clsOV_Main.h"
#include "ovpro/core/clsOneWindow.h"
#include "ovpro/core/modOV_CodeShare.h"
#include "ovpro/window/OneWinPort.h"
#include "platform/Services.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/VbError.h"

#include <QDateTime>
#include <QStringList>

#include <cmath>

namespace ovpro {
namespace {

using namespace guardlink;

const common::Module kModule(common::Deliverable::OVPro, "frmOV_OneWin");

constexpr int16_t NetworkPathMode = 2;
constexpr int16_t DynamicIPMode = 3;

// What of a station the recovery file keeps, to tell whether a guard's message changed it.
QStringList recoveredState(const clsOW_Member &objMember)
{
    return { vbrt::CStr(objMember.InUse()), vbrt::CStr(objMember.LocalDefault()), objMember.StartTime(),
        objMember.EndTime(), objMember.B4StateString() };
}

// A station number from a guard line. The line comes from the network: anything but a plain
// whole number names no station and is passed over without a word.
int16_t stationNumber(const QString &sPCNo, bool &bOk)
{
    const int value = sPCNo.trimmed().toInt(&bOk);
    bOk = bOk && value >= 0 && value <= 32767;
    return bOk ? static_cast<int16_t>(value) : int16_t(0);
}

} // namespace

OneWinTraffic::OneWinTraffic(OneWinPort &port, clsOV_Main &objMain, OneWinConsoleCalls calls)
    : m_port(port)
    , m_objMain(objMain)
    , m_calls(std::move(calls))
{ }

void OneWinTraffic::ProcessWardenMsg(const guardlink::clsWardenMsg &objArrived)
{
    const clsWardenMsg objWM = objArrived;
    auto proc = kModule.procedure("ProcessWardenMsg");
    platform::pointer().setScreen(platform::PointerHourglass);
    proc.run([&] {
        proc.step("00");
        bool ok = false;
        const int16_t n = stationNumber(objWM.PCNo(), ok);
        if (!ok || n < 1 || n > m_port.m_objOneWindow().OWMembers()->count())
            return;

        proc.step("01");
        const auto station = m_port.mobjGetOWMember(n);
        if (!station)
            return;

        proc.step("02");
        const QStringList before = recoveredState(*station);
        bool answered = false;
        if (objWM.Status() > 0) {
            if (objWM.Status() == wmPing) {
                mAnswerWardenPing(n);
                answered = true;
            } else {
                mUpdateOWMemberFromWardenMsg(*station, objWM);
                station->setWardenStatus(objWM.Status());
            }
        }

        if (!answered) {
            proc.step("03");
            switch (station->WardenStatus()) {
            case wmActive:
                mApplyWardenActive(n);
                break;
            case wmDeactive:
            case wmAdminDeactive:
                mApplyWardenDeactive(n);
                break;
            default:
                break;
            }

            proc.step("04");
            // The guard link may have moved the PC to the address this line came from.
            if (m_port.m_nConnectionMode() != NetworkPathMode) {
                const auto records = m_objMain.OV_Options()->OVDBLib()->PCItems();
                if (!records)
                    vbrt::raise(vbrt::errnum::ObjectNotSet);
                station->setConnectionStr(records->item(GetPCKey(m_objMain, station->PCIndex()))->IPAddress());
            }
        }

        proc.step("05");
        m_port.mSetSystemIcon(station);
        m_port.mShowPCsInUse();
        // A session the guard opened or ended is in the recovery file at once. The line came
        // from the network: a file that cannot be written opens no box here.
        if (recoveredState(*station) != before)
            m_port.m_objOneWindow().AutoSaveAfterChange(true);
    });
    platform::pointer().setScreen(platform::PointerDefault);
}

void OneWinTraffic::mUpdateOWMemberFromWardenMsg(clsOW_Member &objMember, const guardlink::clsWardenMsg &objWM)
{
    auto proc = kModule.procedure("mUpdateOWMemberFromWardenMsg");
    proc.run([&] {
        proc.step("00");
        const QDateTime now = platform::clock().now();
        switch (objWM.Status()) {
        case wmActive:
            if (objMember.InUse())
                objMember.setEndTime(now.time().toString(QStringLiteral("HH:mm")));
            break;
        case wmDeactive:
        case wmAdminDeactive: {
            if (objMember.InUse())
                break;
            const int32_t minutesNow = now.time().hour() * 60 + now.time().minute();
            if (objWM.TimeLimit() > 0) {
                proc.step("01");
                objMember.CreateB4StateFromWarden(objWM);
                objMember.setLocalDefault(true);
            } else {
                proc.step("02");
                objMember.setStartTime(common::FormatMyTime(-1, minutesNow - objWM.Minutes()));
                objMember.setLocalDefault(false);
            }
            break;
        }
        default:
            break;
        }
    });
}

void OneWinTraffic::mAnswerWardenPing(int16_t nStation)
{
    // Reported under the label of the station update, as the console always has.
    auto proc = kModule.procedure("mUpdateOWMemberFromWardenMsg");
    proc.run([&] {
        proc.step("00");
        const auto station = m_port.mobjGetOWMember(nStation);
        if (!station)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        EWardenMsg status = wmActive;
        int32_t minutes = 0;
        QString prePaidName;
        int32_t timeLimit = 0;
        if (station->InUse()) {
            proc.step("01");
            if (station->LocalDefault()) {
                const int16_t element = static_cast<int16_t>(station->PCIndex() - 1);
                prePaidName = m_port.ovaB4Screen_ChargeName(element);
                minutes = static_cast<int32_t>(std::lround(vbrt::Val(m_port.ovaB4Screen_TxtValue1st(element)) * 60
                    + vbrt::Val(m_port.ovaB4Screen_TxtValue2nd(element))));
                timeLimit = common::GetMinutesFromTime(station->EndTime());
            } else {
                minutes = station->DeriveTotalMinutesUsed();
            }
            status = static_cast<EWardenMsg>(station->WardenStatus());
        } else {
            station->setWardenStatus(wmActive);
        }
        proc.step("02");
        const QString text = m_port.mBuildWardenMsgText(status, minutes, prePaidName, timeLimit, 0);
        proc.step("03");
        m_calls.Updatewarden(GetPCKey(m_objMain, station->PCIndex()), text);
    });
}

void OneWinTraffic::mApplyWardenActive(int16_t nStation)
{
    const auto station = m_port.mobjGetOWMember(nStation);
    if (!station || !station->InUse())
        return;
    if (station->LocalDefault()) {
        // Only a running session ends on a lock report. A session the operator stopped stays
        // stopped: pressing its button would start the countdown again on a locked PC.
        const int16_t element = static_cast<int16_t>(nStation - 1);
        if (m_port.ovaB4Screen_CanEnd(element))
            m_port.ovaB4Screen_StopTime(element);
    } else if (nStation == m_port.mnSelectedStation()) {
        if (m_port.mbGetOWDetailsForOvan(nStation))
            m_port.ovaScreen_ValidateGUI();
    }
}

void OneWinTraffic::mApplyWardenDeactive(int16_t nStation)
{
    const auto station = m_port.mobjGetOWMember(nStation);
    if (!station || station->InUse())
        return;
    m_port.mSetStationInUse(nStation, true);
    const bool selected = nStation == m_port.mnSelectedStation();
    if (station->LocalDefault()) {
        m_port.mbLoadB4FromOWMember(nStation, station);
        if (selected) {
            const int16_t element = static_cast<int16_t>(nStation - 1);
            m_port.ovaB4Screen_SetVisible(element, true);
            m_port.ovaB4Screen_ZOrder(element);
            m_port.ucSwitch_Set(platform::switchdisp::IsPostPaid, false);
            m_port.ovaScreen_SetVisible(false);
        }
    } else if (selected) {
        if (m_port.mbGetOWDetailsForOvan(nStation))
            m_port.ovaScreen_ValidateGUI();
    }
}

void OneWinTraffic::mDoWardenUpdateForCheckedSystems(guardlink::EWardenMsg eStatus)
{
    auto proc = kModule.procedure("mDoWardenUpdateForCheckedSystems");
    bool changed = false;
    proc.run([&] {
        proc.step("00");
        for (int row = 1; row < m_port.fgSystems_Rows(); ++row) {
            if (!m_port.fgSystems_Checked(row))
                continue;
            const auto r = static_cast<int16_t>(row);
            proc.step("01");
            m_port.fgSystems_Select(row, 2);
            const QString key = m_port.fgSystems_TextMatrix(row, 2);
            proc.step("02");
            const QString text = m_port.mBuildWardenMsgText(eStatus, 0, QString(), 0, 0);
            // A ping answered while messages run below refills the window's message object.
            const clsWardenMsg command = m_port.mobjWardenMsg();
            m_calls.Updatewarden(key, text);
            proc.step("03");
            m_port.fgSystems_SetChecked(row, false);
            platform::DoEvents();
            platform::DoEvents();
            proc.step("04");
            const auto station = m_port.mobjGetOWMember(r);
            if (!station)
                vbrt::raise(vbrt::errnum::ObjectNotSet);
            const QStringList before = recoveredState(*station);
            mUpdateOWMemberFromWardenMsg(*station, command);
            proc.step("05");
            station->setWardenStatus(eStatus);
            if (eStatus == wmDeactive)
                mApplyWardenDeactive(r);
            else if (eStatus == wmActive)
                mApplyWardenActive(r);
            proc.step("06");
            m_port.mSetSystemIcon(station);
            m_port.mShowPCsInUse();
            changed = changed || recoveredState(*station) != before;
        }
    });
    if (changed)
        common::ignoringErrors([&] { m_port.m_objOneWindow().AutoSaveAfterChange(); });
}

void OneWinTraffic::mPingAll()
{
    auto proc = kModule.procedure("mPingAll");
    platform::pointer().setScreen(platform::PointerHourglass);
    proc.run([&] {
        proc.step("00");
        if (!m_port.m_bUseWarden())
            return;
        // Held here: the records stay alive while messages run between the pings.
        const auto members = m_port.m_objOneWindow().OWMembers();
        if (m_port.m_nConnectionMode() != DynamicIPMode) {
            proc.step("01");
            for (int i = 1; i <= members->count(); ++i) {
                const auto station = members->item(i);
                if (!station->CanConnectToWarden())
                    continue;
                station->setWardenStatus(wmPing);
                m_port.mSetStatusBar(
                    1, QStringLiteral("Ping ") + QString::number(station->PCIndex()) + QStringLiteral(" ..."));
                platform::DoEvents();
                QString path;
                m_calls.PingPC(GetPCKey(m_objMain, station->PCIndex()), path);
                platform::DoEvents();
                m_port.mSetSystemIcon(station);
            }
        } else {
            proc.step("02");
            const auto addresses = m_objMain.OV_Options()->DynamicIPCollection();
            if (addresses) {
                for (int i = 1; i <= members->count(); ++i) {
                    const auto station = members->item(i);
                    if (!station->CanConnectToWarden())
                        continue;
                    station->setWardenStatus(wmPing);
                    m_port.mSetSystemIcon(station);
                }
                proc.step("03");
                const auto link = m_objMain.GuardLink();
                for (int i = 1; i <= addresses->count(); ++i) {
                    const QString address = addresses->item(i)->URL();
                    m_port.mSetStatusBar(1, QStringLiteral("Ping ") + address + QStringLiteral(" ..."));
                    platform::DoEvents();
                    if (link)
                        link->PingIPAddress(address);
                }
            }
        }
        proc.step("04");
        m_port.mSetStatusBar(1, QString());
    });
    platform::pointer().setScreen(platform::PointerDefault);
}

void OneWinTraffic::mSetPopUpState()
{
    std::shared_ptr<clsOW_Member> station;
    common::ignoringErrors([&] { station = m_port.mobjGetOWMember(m_port.mnSelectedStation()); });
    common::ignoringErrors([&] {
        if (!station)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        if (!station->CanConnectToWarden() || !m_port.m_bUseWarden()) {
            m_port.mnuPopUpRestart_SetEnabled(false);
            m_port.mnuPopUpShutdown_SetEnabled(false);
            m_port.mnuPopUpPing_SetEnabled(false);
        } else {
            m_port.mnuPopUpRestart_SetEnabled(!station->InUse());
            m_port.mnuPopUpShutdown_SetEnabled(!station->InUse());
            m_port.mnuPopUpPing_SetEnabled(true);
        }
    });
    common::ignoringErrors(
        [&] { m_port.mnuPopUpSwitchMode_SetEnabled(m_port.ucSwitch_Get(platform::switchdisp::Enabled)); });
    common::ignoringErrors([&] {
        if (!station)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        if (!station->LocalDefault()) {
            m_port.mnuPopUpStart_SetEnabled(m_port.ovaScreen_CanStart());
            m_port.mnuPopUpEnd_SetEnabled(m_port.ovaScreen_CanEnd());
        } else {
            const int16_t element = static_cast<int16_t>(station->PCIndex() - 1);
            m_port.mnuPopUpStart_SetEnabled(m_port.ovaB4Screen_CanStart(element));
            m_port.mnuPopUpEnd_SetEnabled(m_port.ovaB4Screen_CanEnd(element));
        }
    });
}

} // namespace ovpro
