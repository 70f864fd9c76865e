#include "ovpro/window/OneWinControlTimer.h"

#include "common/modErrorHandling.h"
#include "common/ovComFuncs.h"
#include "ovpro/core/clsOV_Main.h"
#include "ovpro/core/clsOneWindow.h"
#include "ovpro/window/OneWinPort.h"
#include "ovpro/window/OneWinStations.h"
#include "ovpro/window/OneWinTraffic.h"
#include "panes/roles/StationPanel.h"
#include "panes/sessiontext/SessionText.h"
#include "platform/Services.h"
#include "platform/vbrt/Convert.h"

namespace ovpro {

OneWinControlTimer::OneWinControlTimer(
    clsOV_Main &objMain, OneWinStations &stations, OneWinPort &port, OneWinTraffic &traffic)
    : m_objMain(objMain)
    , m_stations(stations)
    , m_port(port)
    , m_traffic(traffic)
{ }

void OneWinControlTimer::tmrControl_Timer()
{
    if (!m_stations.oneWindow())
        return;
    const QDateTime now = platform::clock().now();

    int32_t autoSavePeriod = 0;
    common::ignoringErrors([&] { autoSavePeriod = m_objMain.OV_RegSettings()->OVRegItem()->AutorecoveryMin(); });
    if (autoSavePeriod >= 1 && vbrt::DateDiff(QStringLiteral("n"), m_dtLastAutoSave, now) >= autoSavePeriod) {
        // The panel in front may hold a post-paid session the record has not seen yet. Only a
        // session that runs is taken: a panel its Save has set free is a Save under way behind a
        // box (the roll of the day its line makes), whose station goes free with the line's note,
        // by the Save itself, never by the timer before the note is written.
        common::ignoringErrors([&] {
            const int16_t n = m_stations.mnSelectedStation();
            const auto member = m_stations.mobjGetOWMember(n);
            const panes::IStationPanel *panel = member && member->LocalDefault()
                ? static_cast<const panes::IStationPanel *>(m_port.ovaB4Screen(static_cast<int16_t>(n - 1)))
                : m_port.ovaScreen();
            if (panel && panel->InUse())
                m_port.mbGetOWDetailsFromOvan(n);
        });
        common::ignoringErrors([&] { m_stations.oneWindow()->AutoSave(); });
        // Renewed even after a failure, so the next try comes one period later, not every tick.
        m_dtLastAutoSave = now;
    }

    if (!m_bGridTimeTick) {
        vbrt::CollectionPtr<clsOW_Member> members;
        common::ignoringErrors([&] { members = m_stations.oneWindow()->OWMembers(); });
        if (members) {
            int16_t row = 0;
            for (const auto &member : *members) {
                ++row;
                common::ignoringErrors([&] {
                    if (!member->InUse() || member->LocalDefault())
                        return;
                    int32_t minutes = member->DeriveMinutesUsedPAYG();
                    // An ended session waiting to be paid shows the time it ran, no longer
                    // counting: the whole days to the moment it ended, as its panel prices them.
                    if (!member->EndTime().isEmpty()) {
                        const QDateTime ended = member->EndedAt().isValid() ? member->EndedAt() : now;
                        minutes
                            = static_cast<int32_t>(panes::minutesRun(common::GetMinutesFromTime(member->StartTime()),
                                common::GetMinutesFromTime(member->EndTime()), member->StartedAt(), ended));
                    }
                    m_stations.mSetRowTime(row, common::FormatMyTime(-1, minutes));
                });
            }
        }
        m_bGridTimeTick = true;
    } else {
        m_bGridTimeTick = false;
    }

    int32_t pingPeriod = 0;
    common::ignoringErrors([&] { pingPeriod = m_objMain.OV_RegSettings()->OVRegItem()->PingPeriod(); });
    if (pingPeriod >= 1 && m_stations.options().UseWarden
        && vbrt::DateDiff(QStringLiteral("n"), m_dtLastPing, now) >= pingPeriod) {
        common::ignoringErrors([&] { m_traffic.mPingAll(); });
        m_dtLastPing = now;
    }
}

} // namespace ovpro
