#include "ovpro/window/OneWinSelection.h"

#include "common/modErrorHandling.h"
#include "common/ovComFuncs.h"
#include "ovpro/core/clsOV_Main.h"
#include "ovpro/core/clsOneWindow.h"
#include "ovpro/core/modOV_CodeShare.h"
#include "ovpro/window/OneWinMemberPane.h"
#include "ovpro/window/OneWinPort.h"
#include "ovpro/window/OneWinTraffic.h"
#include "platform/Services.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/VbError.h"

#include <cmath>

namespace ovpro {
namespace {

using namespace guardlink;

const common::Module kModule(common::Deliverable::OVPro, "frmOV_OneWin");

const QString DifferentPanel = QStringLiteral("You have to selected a different PC-panel.");

// The window is disabled and the hourglass shows while a handler runs; both come back on every
// way out, before an error report too.
class BusyWindow
{
public:
    explicit BusyWindow(OneWinPort &port)
        : m_port(port)
    {
        platform::pointer().setScreen(platform::PointerHourglass);
        m_port.setFormEnabled(false);
    }
    ~BusyWindow() { release(); }
    void release()
    {
        if (m_released)
            return;
        m_released = true;
        common::ignoringErrors([&] { m_port.setFormEnabled(true); });
        platform::pointer().setScreen(platform::PointerDefault);
    }

private:
    OneWinPort &m_port;
    bool m_released = false;
};

template <typename Body> void runBusy(common::Procedure &proc, BusyWindow &busy, Body &&body)
{
    proc.run(std::forward<Body>(body), [&](const vbrt::VbError &) {
        busy.release();
        return false;
    });
}

} // namespace

OneWinSelection::OneWinSelection(OneWinPort &port, clsOV_Main &objMain, OneWinTraffic &traffic,
    OneWinMemberPane &memberPane, OneWinConsoleCalls calls)
    : m_port(port)
    , m_objMain(objMain)
    , m_traffic(traffic)
    , m_memberPane(memberPane)
    , m_calls(std::move(calls))
{ }

void OneWinSelection::fgSystems_AfterRowColChange(int OldRow, int, int NewRow, int)
{
    auto proc = kModule.procedure("fgSystems_AfterRowColChange");
    BusyWindow busy(m_port);
    runBusy(proc, busy, [&] {
        m_port.cboTransfer_SetListIndex(-1);
        if (NewRow == OldRow)
            return;
        const auto p = static_cast<int16_t>(OldRow);
        const auto n = static_cast<int16_t>(NewRow);
        m_traffic.mSetPopUpState();

        proc.step("00");
        const auto station = m_port.mobjGetOWMember(n);
        if (!station)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        if (!station->LocalDefault()) {
            proc.step("01");
            m_port.ovaScreen_SetVisible(true);
            m_port.ovaScreen_ZOrder();
            m_port.ucSwitch_Set(platform::switchdisp::IsPostPaid, true);
            proc.step("02");
            if (!m_port.mbGetOWDetailsFromOvan(p))
                return;
            proc.step("03");
            m_port.ovaScreen_SetCaption(m_port.fgSystems_TextMatrix(NewRow, 2));
            proc.step("04");
            if (!m_port.mbGetOWDetailsForOvan(n))
                return;
            proc.step("05");
            m_port.ovaScreen_ValidateGUI();
            m_port.mSetTransferState(-1);
        } else {
            proc.step("06");
            if (!m_port.mbGetOWDetailsFromOvan(p))
                return;
            proc.step("07");
            m_port.ovaScreen_SetCaption(m_port.fgSystems_TextMatrix(NewRow, 2));
            proc.step("08");
            m_port.ovaScreen_ClearAll();
            m_port.ovaScreen_SetVisible(false);
            proc.step("09");
            const auto element = static_cast<int16_t>(n - 1);
            m_port.ovaB4Screen_ZOrder(element);
            m_port.ovaB4Screen_SetVisible(element, true);
            proc.step("10");
            if (!m_port.m_bHidePatronAccnt())
                m_memberPane.mDisplayMemberAccnt(n);
            m_port.ucSwitch_Set(platform::switchdisp::IsPostPaid, false);
            m_port.ovaScreen_SetVisible(false);
            m_port.mSetTransferState(element);
        }
        proc.step("09");
        m_port.ucSwitch_Set(platform::switchdisp::Enabled, m_port.mbIsPCFree(station));
        m_port.mSetStatusBar(1, QString());
    });
}

void OneWinSelection::cboTransfer_DropDown()
{
    auto proc = kModule.procedure("cboTransfer_Click");
    BusyWindow busy(m_port);
    runBusy(proc, busy, [&] {
        proc.step("00");
        m_port.cboTransfer_Clear();
        proc.step("01");
        for (int16_t n = 1; n <= m_port.m_nPCCount(); ++n) {
            const auto station = m_port.mobjGetOWMember(n);
            if (!station)
                vbrt::raise(vbrt::errnum::ObjectNotSet);
            if (!station->InUse())
                m_port.cboTransfer_AddItem(QStringLiteral("PC ") + QString::number(n));
        }
    });
}

void OneWinSelection::cboTransfer_Click()
{
    auto proc = kModule.procedure("cboTransfer_Click");
    BusyWindow busy(m_port);
    runBusy(proc, busy, [&] {
        proc.step("00");
        const QString entry = m_port.cboTransfer_Text();
        if (entry.trimmed().isEmpty())
            return;

        proc.step("01");
        const int16_t source = m_port.mnSelectedStation();
        const QString sourceKey = m_port.msSelectedStationKey();
        const int16_t target = vbrt::CInt(entry.mid(2));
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
        // While the question was open a guard may have opened a session on the destination;
        // moving another one onto it would lose that session.
        const auto destination = m_port.mobjGetOWMember(target);
        if (!destination)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        if (destination->InUse()) {
            platform::MsgBox(DifferentPanel, platform::vb::Information, kModule.title());
            return;
        }

        m_port.mbGetOWDetailsFromOvan(source);
        proc.step("04");
        m_port.m_objOneWindow().TarnsferOWMember(source, target);
        const bool postPaidSide = m_port.ucSwitch_Get(platform::switchdisp::IsPostPaid);
        const auto sourceElement = static_cast<int16_t>(source - 1);
        int32_t remaining = 0;
        if (postPaidSide) {
            m_port.ovaScreen_ClearAll();
        } else {
            remaining = static_cast<int32_t>(std::lround(vbrt::Val(m_port.ovaB4Screen_TxtValue1st(sourceElement)) * 60
                + vbrt::Val(m_port.ovaB4Screen_TxtValue2nd(sourceElement))));
            m_port.ovaB4Screen_ClearAll(sourceElement);
            m_port.mbLoadB4FromOWMember(target, destination);
        }
        if (!m_port.m_bHidePatronAccnt())
            m_memberPane.mDisplayMemberAccnt(source);

        proc.step("05");
        // The free station shows what its guard makes of it, like any other free station.
        m_port.mSetSystemIcon(m_port.mobjGetOWMember(source));
        m_port.mSetRowState(target, postPaidSide ? 3 : 4);
        proc.step("06");
        m_port.mSetRowTime(source, QString());

        proc.step("08");
        if (m_port.m_bUseWarden()) {
            proc.step("10");
            m_calls.Updatewarden(sourceKey, m_port.mBuildWardenMsgText(wmActive, 0, QString(), 0, source));
            platform::DoEvents();
            platform::DoEvents();
            proc.step("11");
            const QString line = m_port.mBuildWardenMsgText(wmDeactive, postPaidSide ? 0 : remaining,
                destination->UserName(), common::GetMinutesFromTime(destination->EndTime()), target);
            m_calls.Updatewarden(GetPCKey(m_objMain, target), line);
        }

        proc.step("14");
        m_port.ucSwitch_Set(platform::switchdisp::Enabled, true);
        proc.step("15");
        if (m_objMain.OV_RegSettings()->OVRegItem()->WriteLogOnClear()) {
            const QString comment = CommentLogEntry(QString::number(source), 4, QString::number(target))
                + (postPaidSide ? m_port.ovaScreen_LogString() : m_port.ovaB4Screen_LogString(sourceElement));
            AppendData(m_objMain, comment, -1);
        }
        proc.step("16");
        // The session has gone where the list said; the list names no destination any more.
        m_port.cboTransfer_SetListIndex(-1);
        m_port.m_objOneWindow().AutoSaveAfterChange();
    });
}

void OneWinSelection::mUpdatePCConnections()
{
    vbrt::CollectionPtr<clsOW_Member> members;
    common::ignoringErrors([&] { members = m_port.m_objOneWindow().OWMembers(); });
    if (!members)
        return;
    if (m_port.m_bUseWarden()) {
        for (const auto &member : *members)
            common::ignoringErrors([&] { m_port.m_objOneWindow().UpdateNetworkAddress(*member); });
        common::ignoringErrors([&] { m_traffic.mPingAll(); });
    } else {
        for (const auto &member : *members)
            common::ignoringErrors([&] { m_port.mSetSystemIcon(member); });
    }
}

} // namespace ovpro
