/*
 * Follows the station grid's current cell. On each row change it stores the previous station's
 * panel into its record and shows the new station on the shared post-paid panel or on its own
 * pre-paid element, setting the switch dispatch and the transfer state to match. The transfer list
 * is filled with the free stations when it drops down. Choosing one moves the selected running
 * session there, clears the source, updates both rows and, with the guard in use, tells both
 * guards. mUpdatePCConnections rereads the guards' addresses and pings them, or without the guard
 * only redraws every row's picture.
 */
#include "ovpro/window/OneWinSelection.h"

#include "common/modErrorHandling.h"
#include "common/ovComFuncs.h"
#include "ovpro/core/clsOV_Main.h"
#include "ovpro/core/clsOneWindow.h"
#include "ovpro/core/modOV_CodeShare.h"
#include "ovpro/window/OneWinMemberPane.h"
#include "ovpro/window/OneWinPort.h"
#include "ovpro/window/OneWinStations.h"
#include "ovpro/window/OneWinTraffic.h"
#include "panes/roles/StationPanel.h"
#include "platform/Services.h"
#include "platform/SwitchDispatch.h"
#include "platform/grid/FlexGridModel.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/VbError.h"

#include <cmath>

namespace ovpro {
namespace {

using namespace guardlink;
using namespace ovpro::onewincols;

const common::Module kModule(common::Deliverable::OVPro, "frmOV_OneWin");

const QString DifferentPanel = QStringLiteral("You have to selected a different PC-panel.");

using StepShows = OneWinStations::StepShows;

} // namespace

// A free record may always take what the panel holds; a running one only from a panel that is
// itself in use.
bool PanelShowsStation(const clsOW_Member &objMember, const panes::IStationPanel &panel)
{
    return !objMember.InUse() || panel.InUse();
}

OneWinSelection::OneWinSelection(clsOV_Main &objMain, OneWinStations &stations, OneWinPort &port,
    platform::ISwitchDispatch &ucSwitch, OneWinTraffic &traffic, OneWinMemberPane &memberPane, OneWinConsoleCalls calls)
    : m_objMain(objMain)
    , m_stations(stations)
    , m_port(port)
    , m_ucSwitch(ucSwitch)
    , m_traffic(traffic)
    , m_memberPane(memberPane)
    , m_calls(std::move(calls))
{
    // Connected directly, so each cell change is compared with the previous cell inside the grid's
    // own signal.
    connect(&m_stations.fgSystems(), &platform::FlexGridModel::RowColChange, this,
        &OneWinSelection::fgSystems_RowColChange, Qt::DirectConnection);
}

// The old cell is tracked here because the grid reports only that the cell changed. Both start at
// -1, so the first change reports OldRow -1.
void OneWinSelection::fgSystems_RowColChange()
{
    const auto &grid = m_stations.fgSystems();
    const int oldRow = m_lastRow;
    const int oldCol = m_lastCol;
    m_lastRow = grid.Row();
    m_lastCol = grid.Col();
    // Before the stations are made there is no station to show.
    if ((oldRow != m_lastRow || oldCol != m_lastCol) && m_stations.oneWindow())
        fgSystems_AfterRowColChange(oldRow, oldCol, m_lastRow, m_lastCol);
}

// Any cell move clears the transfer list's choice, but a move within the same row stops there. The
// previous station is stored only when it is a real row (1..PCCount). OldRow -1 or 0 stores
// nothing, and a failed store leaves the new station unloaded.
void OneWinSelection::fgSystems_AfterRowColChange(int OldRow, int, int NewRow, int)
{
    m_stations.mRunStep("fgSystems_AfterRowColChange", StepShows::BusyWindow, [&](common::Procedure &proc) {
        m_port.cboTransfer().setListIndex(-1);
        if (NewRow == OldRow)
            return;
        const auto p = static_cast<int16_t>(OldRow);
        const auto n = static_cast<int16_t>(NewRow);
        m_traffic.mSetPopUpState();
        // Before the first selection there is no station whose panel could be kept.
        mShowStation(proc, n, [&] { return p < 1 || p > m_stations.PCCount() || m_port.mbGetOWDetailsFromOvan(p); });
    });
}

void OneWinSelection::mShowStation(int16_t nStation)
{
    // The panel on screen holds nothing to keep: it showed this station's earlier session.
    auto proc = kModule.procedure("fgSystems_AfterRowColChange");
    mShowStation(proc, nStation, [] { return true; });
}

// keepPrevious runs while the panels still hold the previous station, so it reads back what that
// station showed.
void OneWinSelection::mShowStation(common::Procedure &proc, int16_t nStation, const std::function<bool()> &keepPrevious)
{
    const int16_t n = nStation;
    proc.step("00");
    const auto station = m_stations.mobjOWMemberOrRaise(n);
    panes::IPostPaidPanel &panel = *m_port.ovaScreen();
    const QString key = m_stations.fgSystems().TextMatrix(n, ColName);
    if (!station->LocalDefault()) {
        proc.step("01");
        panel.setVisible(true);
        panel.ZOrder();
        m_ucSwitch.dispSet(platform::switchdisp::IsPostPaid, true);
        proc.step("02");
        // The caption and the new record go into the shared panel only after this. Until then the
        // panel still holds the previous post-paid station's session for keepPrevious to read.
        if (!keepPrevious())
            return;
        proc.step("03");
        panel.setCaption(key);
        proc.step("04");
        if (!m_port.mbGetOWDetailsForOvan(n))
            return;
        proc.step("05");
        panel.ValidateGUI();
        m_stations.mSetTransferState(-1);
    } else {
        proc.step("06");
        // The shared panel is cleared only after keepPrevious. Clearing it first would drop the
        // session of a post-paid station being left.
        if (!keepPrevious())
            return;
        proc.step("07");
        panel.setCaption(key);
        proc.step("08");
        panel.ClearAll();
        panel.setVisible(false);
        proc.step("09");
        // Pre-paid element index is station - 1: station 3 uses element 2.
        const auto index = static_cast<int16_t>(n - 1);
        panes::IPrePaidPanel &element = m_stations.b4Element(index);
        element.ZOrder();
        element.setVisible(true);
        proc.step("10");
        // On the post-paid side the member pane is filled by mbGetOWDetailsForOvan. Here it is
        // filled directly, unless the option hides it.
        if (!m_stations.options().HidePatronAccnt)
            m_memberPane.mDisplayMemberAccnt(n);
        m_ucSwitch.dispSet(platform::switchdisp::IsPostPaid, false);
        panel.setVisible(false);
        m_stations.mSetTransferState(index);
    }
    // Both branches end here. The switch is enabled only for a station mbIsPCFree calls free, and
    // status panel 1 is refreshed.
    proc.step("09");
    m_ucSwitch.dispSet(platform::switchdisp::Enabled, m_stations.mbIsPCFree(*station));
    m_stations.mSetStatusBar(1, QString());
}

// Offers only free stations, each as "PC n", the text cboTransfer_Click reads the number back
// from.
void OneWinSelection::cboTransfer_DropDown()
{
    m_stations.mRunStep("cboTransfer_Click", StepShows::BusyWindow, [&](common::Procedure &proc) {
        proc.step("00");
        m_port.cboTransfer().Clear();
        proc.step("01");
        for (int16_t n = 1; n <= m_stations.PCCount(); ++n) {
            if (!m_stations.mobjOWMemberOrRaise(n)->InUse())
                m_port.cboTransfer().AddItem(QStringLiteral("PC ") + QString::number(n));
        }
    });
}

void OneWinSelection::cboTransfer_Click()
{
    m_stations.mRunStep("cboTransfer_Click", StepShows::BusyWindow, [&](common::Procedure &proc) {
        proc.step("00");
        const QString entry = m_port.cboTransfer().Text();
        if (entry.trimmed().isEmpty())
            return;

        proc.step("01");
        const int16_t source = m_stations.mnSelectedStation();
        const QString sourceKey = m_stations.msSelectedStationKey();
        // "PC 7".mid(2) is " 7", which CInt reads as 7.
        const int16_t target = vbrt::CInt(entry.mid(2));
        // Choosing the selected station itself moves nothing.
        if (sourceKey == entry) {
            platform::MsgBox(DifferentPanel, platform::vb::Information, kModule.title());
            return;
        }

        proc.step("03");
        const QString question = QStringLiteral("Transfer user from PC ") + QString::number(source)
            + QStringLiteral(" to PC ") + QString::number(target) + QStringLiteral(" ?\r\nPC ")
            + QString::number(source) + QStringLiteral(" will be cleared.");
        if (platform::MsgBox(question, platform::vb::YesNo + platform::vb::Question, kModule.title())
            != platform::vb::ResultYes)
            return;
        // The question was open while both stations went on: the transfer meets them as they
        // stand now. A source the list would no longer offer (its pre-paid time ran out) moves
        // nowhere, and a destination a guard opened a session on takes no other.
        const bool postPaidSide = m_ucSwitch.dispGet(platform::switchdisp::IsPostPaid);
        // mbTransferable is asked about element source - 1 for a pre-paid session, and about -1
        // when the session is on the post-paid panel.
        const auto sourceElement = static_cast<int16_t>(source - 1);
        const auto destination = m_stations.mobjOWMemberOrRaise(target);
        if (!m_stations.mbTransferable(postPaidSide ? int16_t(-1) : sourceElement) || destination->InUse()) {
            platform::MsgBox(DifferentPanel, platform::vb::Information, kModule.title());
            return;
        }

        // The source panel is read into its record first, so TarnsferOWMember moves the session as
        // the panel last showed it.
        m_port.mbGetOWDetailsFromOvan(source);
        proc.step("04");
        m_stations.oneWindow()->TarnsferOWMember(source, target);
        int32_t remaining = 0;
        if (postPaidSide) {
            m_port.ovaScreen()->ClearAll();
        } else {
            panes::IPrePaidPanel &element = m_stations.b4Element(sourceElement);
            // Remaining minutes are taken before the element is cleared: the first value times 60
            // plus the second, rounded. For example, 1 and 25 give 85. A post-paid transfer sends
            // 0 instead.
            remaining = static_cast<int32_t>(
                std::lround(vbrt::Val(element.TxtValue1st()) * 60 + vbrt::Val(element.TxtValue2nd())));
            element.ClearAll();
            m_port.mbLoadB4FromOWMember(target, *destination);
        }
        if (!m_stations.options().HidePatronAccnt)
            m_memberPane.mDisplayMemberAccnt(source);

        proc.step("05");
        // The free station shows what its guard makes of it, like any other free station.
        m_stations.mSetSystemIcon(*m_stations.mobjOWMemberOrRaise(source));
        // The target row gets picture 3 or 4, the in-use pictures of the post-paid and pre-paid
        // panels.
        m_stations.mSetRowState(target, postPaidSide ? 3 : 4);
        proc.step("06");
        m_stations.mSetRowTime(source, QString());

        proc.step("08");
        if (m_stations.options().UseWarden) {
            proc.step("10");
            // The source's guard is told wmActive, for a free station, before the target's guard
            // gets wmDeactive with its minutes, user and limit. The two DoEvents let pending
            // events run between the two messages.
            m_calls.Updatewarden(sourceKey, m_stations.mBuildWardenMsgText(wmActive, 0, QString(), 0, source));
            platform::DoEvents();
            platform::DoEvents();
            proc.step("11");
            const QString line = m_stations.mBuildWardenMsgText(wmDeactive, postPaidSide ? 0 : remaining,
                destination->UserName(), common::GetMinutesFromTime(destination->EndTime()), target);
            m_calls.Updatewarden(GetPCKey(m_objMain, target), line);
        }

        proc.step("14");
        m_ucSwitch.dispSet(platform::switchdisp::Enabled, true);
        proc.step("15");
        // When logging on clear is set, the transfer is booked as a comment of kind 4 naming both
        // stations.
        if (m_objMain.OV_RegSettings()->OVRegItem()->WriteLogOnClear()) {
            const QString comment = CommentLogEntry(QString::number(source), 4, QString::number(target))
                + (postPaidSide ? m_port.ovaScreen()->LogString() : m_stations.b4Element(sourceElement).LogString());
            AppendData(m_objMain, comment, -1);
        }
        proc.step("16");
        // The session has gone where the list said; the list names no destination any more.
        m_port.cboTransfer().setListIndex(-1);
        m_stations.oneWindow()->AutoSaveAfterChange();
    });
}

// Each call is wrapped, so one failing member or ping does not stop the rest. With no stations or
// no member collection nothing happens. With the guard, every member's address is updated first
// and then all are pinged once.
void OneWinSelection::mUpdatePCConnections()
{
    clsOneWindow *stations = m_stations.oneWindow();
    vbrt::CollectionPtr<clsOW_Member> members;
    if (stations)
        common::ignoringErrors([&] { members = stations->OWMembers(); });
    if (!members)
        return;
    if (m_stations.options().UseWarden) {
        for (const auto &member : *members)
            common::ignoringErrors([&] { stations->UpdateNetworkAddress(*member); });
        common::ignoringErrors([&] { m_traffic.mPingAll(); });
    } else {
        for (const auto &member : *members)
            common::ignoringErrors([&] { m_stations.mSetSystemIcon(*member); });
    }
}

} // namespace ovpro
