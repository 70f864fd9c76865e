/*
 * Keeps the station grid, with one row per station under a header row, and looks up each station's
 * member record, pre-paid panel element, guard message text, status bar panels and exit question.
 * Handlers run through mRunStep, and each Step counts in m_nStepsUnderway. Actions queued by
 * mWhenNoStepOpen wait in m_waiting until no step is open and the port is not waiting for a
 * window. An action runs only if its station still holds the session it was queued for.
 * setOneWindow must come before any member lookup, and mbLoadGridSystems, mShowPCsInUse and
 * mRunWaiting use the window's members directly.
 */
#include "ovpro/window/OneWinStations.h"

#include "common/modErrorHandling.h"
#include "ovdblib/clsIPCItem.h"
#include "ovdblib/clsMain.h"
#include "ovpro/core/clsOV_Main.h"
#include "ovpro/core/modOV_CodeShare.h"
#include "ovpro/window/OneWinPort.h"
#include "ovpro/window/OneWinRules.h"
#include "panes/roles/StationPanel.h"
#include "platform/Services.h"
#include "platform/grid/FlexGridModel.h"
#include "platform/vbrt/VbError.h"

#include <utility>

namespace ovpro {
namespace {

using namespace ovpro::onewin;
using namespace ovpro::onewincols;

// Each grid row's height, header included, set by mbLoadGridSystems.
constexpr int GridRowHeightTwips = 270;
// Pointer value set on the port while work runs; DefaultPointer restores it afterwards.
constexpr int16_t Hourglass = 11;
constexpr int16_t DefaultPointer = 0;
// Back colour of the picture cell for RowStateEnded, which replaces any change of picture.
constexpr platform::OleColor EndedRowColour = 0x8080FFu;

const common::Module kModule(common::Deliverable::OVPro, "frmOV_OneWin");

} // namespace

OneWinStations::OneWinStations(clsOV_Main &objMain, platform::FlexGridModel &fgSystems, OneWinPort &port)
    : m_objMain(objMain)
    , m_fgSystems(fgSystems)
    , m_port(port)
{ }

OneWinStations::~OneWinStations() = default;

void OneWinStations::setOneWindow(std::unique_ptr<clsOneWindow> objOneWindow)
{
    m_objOneWindow = std::move(objOneWindow);
}

// Gives null for station 0 and before setOneWindow. Otherwise it gives null when the item lookup
// does not assign a result.
std::shared_ptr<clsOW_Member> OneWinStations::mobjGetOWMember(int16_t nStation)
{
    if (nStation == 0 || !m_objOneWindow)
        return nullptr;
    auto proc = kModule.procedure("mobjGetOWMember");
    std::shared_ptr<clsOW_Member> result;
    proc.run([&] { result = m_objOneWindow->OWMembers()->item(nStation); });
    return result;
}

// Raises ObjectNotSet instead of returning null, so callers can dereference the result without
// checking.
std::shared_ptr<clsOW_Member> OneWinStations::mobjOWMemberOrRaise(int16_t nStation)
{
    auto member = mobjGetOWMember(nStation);
    if (!member)
        vbrt::raise(vbrt::errnum::ObjectNotSet);
    return member;
}

// Raises ControlArrayElementMissing when the port has no pre-paid element at nIndex.
panes::IPrePaidPanel &OneWinStations::b4Element(int16_t nIndex)
{
    panes::IPrePaidPanel *element = m_port.ovaB4Screen(nIndex);
    if (!element)
        vbrt::raise(vbrt::errnum::ControlArrayElementMissing);
    return *element;
}

// Row r holds station r, because row 0 is the header (see mbLoadGridSystems), so the selected row
// is the station number.
int16_t OneWinStations::mnSelectedStation() const
{
    return static_cast<int16_t>(m_fgSystems.Row());
}

QString OneWinStations::msSelectedStationKey() const
{
    if (m_fgSystems.Row() < 0)
        return {};
    return m_fgSystems.TextMatrix(m_fgSystems.Row(), ColName);
}

// The ended state only recolours the cell and keeps its picture. Every other state sets a centred
// picture and resets the back colour, which undoes an earlier ended colour.
void OneWinStations::mSetRowState(int16_t nRow, int16_t nPicture)
{
    if (nPicture != RowStateEnded) {
        m_fgSystems.setCell(platform::flexcpPicture, nRow, ColPicture, StationPictureKey(nPicture));
        m_fgSystems.setCell(platform::flexcpPictureAlignment, nRow, ColPicture, platform::flexAlignCenterCenter);
        m_fgSystems.setCell(platform::flexcpBackColor, nRow, ColPicture, platform::vbcolor::WindowBackground);
    } else {
        m_fgSystems.setCell(platform::flexcpBackColor, nRow, ColPicture, EndedRowColour);
    }
}

// Steps may nest: only the end of the outermost step, when the count falls back to 0, runs the
// waiting actions.
OneWinStations::Step::Step(OneWinStations &stations)
    : m_stations(stations)
{
    ++m_stations.m_nStepsUnderway;
}

OneWinStations::Step::~Step()
{
    if (--m_stations.m_nStepsUnderway == 0)
        m_stations.mRunWaiting();
}

// The Step is declared first, so it is destroyed last. Queued actions therefore run only after the
// pointer is restored and, for BusyWindow, the form is enabled again.
void OneWinStations::mRunStep(const char *label, StepShows eShows, const std::function<void(common::Procedure &)> &body)
{
    const Step step(*this);
    auto proc = kModule.procedure(label);
    switch (eShows) {
    case StepShows::Nothing:
        proc.run([&] { body(proc); },
            [&](const vbrt::VbError &) {
                m_port.setMousePointer(DefaultPointer);
                return false;
            });
        break;
    case StepShows::Hourglass:
        m_port.setMousePointer(Hourglass);
        proc.run([&] { body(proc); });
        m_port.setMousePointer(DefaultPointer);
        break;
    // release may run twice, from the error handler and after run. std::exchange lets only its
    // first call act. A failure to enable the form is ignored, so the pointer is still reset.
    case StepShows::BusyWindow: {
        platform::pointer().setScreen(platform::PointerHourglass);
        m_port.EnableForm(false);
        bool busy = true;
        const auto release = [&] {
            if (!std::exchange(busy, false))
                return;
            common::ignoringErrors([&] { m_port.EnableForm(true); });
            platform::pointer().setScreen(platform::PointerDefault);
        };
        proc.run([&] { body(proc); },
            [&](const vbrt::VbError &) {
                release();
                return false;
            });
        release();
        break;
    }
    }
}

// Records the station's current session with the action. If that station is cleared and starts
// another session before the queue reaches it, the action is dropped. With no step open, it runs
// at once.
void OneWinStations::mWhenNoStepOpen(int16_t nStation, std::function<void(clsOW_Member &objMember)> action)
{
    const auto member = mobjOWMemberOrRaise(nStation);
    m_waiting.push_back({ nStation, member->Session(), std::move(action) });
    mRunWaiting();
}

void OneWinStations::mRunWaiting()
{
    // What one of them sets off (a selection is a step too) ends here, and the first goes on.
    if (m_bRunningWaiting)
        return;
    m_bRunningWaiting = true;
    // The loop stops while a step is open, or when the port says it must wait for a window;
    // mRunWaiting is handed over so the queue can resume from there.
    while (!m_waiting.empty() && m_nStepsUnderway == 0 && !m_port.mbWaitForWindow([this] { mRunWaiting(); })) {
        // The item leaves the queue before its action runs, so an action that fails or re-enters
        // is not run again. Its errors are ignored and the next item goes on.
        const Waiting waiting = std::move(m_waiting.front());
        m_waiting.pop_front();
        common::ignoringErrors([&] {
            const auto member = m_objOneWindow->OWMembers()->item(waiting.station);
            // Example: an action queued for station 3 during session 5 is skipped if the station
            // now holds session 6.
            if (member->Session() == waiting.session)
                waiting.action(*member);
        });
    }
    m_bRunningWaiting = false;
}

void OneWinStations::mSetRowTime(int16_t nRow, const QString &sText)
{
    // A row that cannot be written, such as one out of range, leaves the grid unchanged.
    common::ignoringErrors([&] { m_fgSystems.setTextMatrix(nRow, ColTime, sText); });
}

void OneWinStations::mRunHook(ovdblib::EHookID eHook)
{
    if (!m_options.UseHooks)
        return;
    // A hook that fails is reported, and the session bookkeeping around it goes on: a sale
    // must reach the books whatever the operator's add-on programs do.
    auto proc = kModule.procedure("mRunHook");
    proc.run([&] { m_objMain.Hooks()->ExecuteHook(eHook); });
}

// Turning a station off only clears its in-use flag. Turning it on begins a session and unchecks
// the station's check cell in the grid row of the same number.
void OneWinStations::mSetStationInUse(int16_t nStation, bool bInUse)
{
    const auto member = mobjOWMemberOrRaise(nStation);
    if (!bInUse) {
        member->setInUse(false);
        return;
    }
    member->BeginSession();
    m_fgSystems.setCell(platform::flexcpChecked, nStation, ColCheck, platform::flexUnchecked);
}

void OneWinStations::mSetTransferState(int16_t nPanel)
{
    m_port.cboTransfer().EnableList(mbTransferable(nPanel));
}

// nPanel -1 means the post-paid panel; any other value is a pre-paid element index, and a missing
// element raises.
bool OneWinStations::mbTransferable(int16_t nPanel)
{
    if (nPanel == -1) {
        const panes::IPostPaidPanel *panel = m_port.ovaScreen();
        return PostPaidTransferEnabled(panel->OW_EndTime(), panel->InUse());
    }
    const panes::IPrePaidPanel &element = b4Element(nPanel);
    return PrePaidTransferEnabled(element.TxtValue1st(), element.TxtValue2nd(), element.InUse());
}

bool OneWinStations::mbEnableDontRunWarden() const
{
    return m_options.UseWarden && !m_options.DisableDontRunWarden;
}

// One message object is reused, so Reset comes first and no field of the previous message carries
// over. Example: with nPC 0 and row 4 selected, the PC number is "4". The pre-paid name is set
// only when given, and the host name and address only when a guard link exists.
QString OneWinStations::mBuildWardenMsgText(
    guardlink::EWardenMsg eStatus, int32_t lMinutes, const QString &sPrePaidName, int32_t lTimeLimit, int16_t nPC)
{
    m_objWardenMsg.Reset();
    m_objWardenMsg.setPCNo(QString::number(nPC >= 1 ? nPC : mnSelectedStation()));
    m_objWardenMsg.setStatus(eStatus);
    m_objWardenMsg.setMinutes(lMinutes);
    m_objWardenMsg.setTimeLimit(lTimeLimit);
    if (!sPrePaidName.isEmpty())
        m_objWardenMsg.setPrePaidName(sPrePaidName);
    if (const auto link = m_objMain.GuardLink()) {
        m_objWardenMsg.setHostName(link->LocalHostName());
        m_objWardenMsg.setIPAddress(link->LocalIPAddress());
    }
    return m_objWardenMsg.CreateDataForClient();
}

// picUnchanged leaves the row as it is. Errors are ignored, so a bad member leaves the row
// unchanged.
void OneWinStations::mSetSystemIcon(const clsOW_Member &objMember)
{
    common::ignoringErrors([&] {
        StationView view;
        view.inUse = objMember.InUse();
        view.prePaid = objMember.LocalDefault();
        view.wardenStatus = objMember.WardenStatus();
        view.canConnectToWarden = objMember.CanConnectToWarden();
        view.useWarden = m_options.UseWarden;
        const int16_t picture = StationPictureFor(view);
        if (picture != picUnchanged)
            mSetRowState(objMember.PCIndex(), picture);
    });
}

void OneWinStations::mSetStatusBar(int16_t nPanel, const QString &sText)
{
    common::ignoringErrors([&] {
        // Panel 1 shows the selected station's guard connection when the guard is used and no text
        // is given. Panel 2 ignores sText and shows the running total unless the settings hide it.
        // Panel 3 shows the in-use count, and other panel numbers do nothing.
        switch (nPanel) {
        case 1: {
            bool canConnect = false;
            QString connection;
            if (m_options.UseWarden && sText.isEmpty()) {
                const auto member = mobjOWMemberOrRaise(mnSelectedStation());
                canConnect = member->CanConnectToWarden();
                connection = member->ConnectionStr();
            }
            m_port.showStatus(1, WardenPanelText(m_options.UseWarden, sText, canConnect, connection));
            break;
        }
        case 2:
            if (!m_objMain.OV_RegSettings()->OVRegItem()->HideTotal())
                m_port.showStatus(
                    2, TotalPanelText(m_objMain.OV_Options()->CurrencySign(), m_objMain.DeriveRunningTotal()));
            break;
        case 3:
            m_port.showStatus(3, PCsInUsePanelText(sText));
            break;
        default:
            break;
        }
    });
}

void OneWinStations::mShowPCsInUse()
{
    common::ignoringErrors([&] {
        int count = 0;
        // Counts every member marked in use, whatever its panel kind.
        for (const auto &member : *m_objOneWindow->OWMembers())
            if (member->InUse())
                ++count;
        mSetStatusBar(3, QString::number(count));
    });
}

QString OneWinStations::ExitQuestion() const
{
    QString question = QStringLiteral("Do you wish to exit?");
    QStringList inUse;
    // Before setOneWindow, no station is listed and only the plain question is asked.
    if (m_objOneWindow)
        for (const auto &member : *m_objOneWindow->OWMembers())
            if (member->InUse())
                inUse << QStringLiteral("PC ") + QString::number(member->PCIndex());
    // One station gets the singular wording. Several are joined, as "PC 2, PC 5 are in use".
    if (inUse.size() == 1)
        question += QStringLiteral("\r\n") + inUse.constFirst()
            + QStringLiteral(" is in use: its session is not kept (Save and exit keeps it).");
    else if (!inUse.isEmpty())
        question += QStringLiteral("\r\n") + inUse.join(QStringLiteral(", "))
            + QStringLiteral(" are in use: their sessions are not kept (Save and exit keeps them).");
    return question;
}

bool OneWinStations::ExitConfirmed() const
{
    for (;;) {
        const QString asked = ExitQuestion();
        // No gives false at once. After Yes the question is rebuilt, and if stations started or
        // ended while the box was open, the new text is asked again instead of exiting on an
        // outdated answer.
        if (platform::MsgBox(asked, platform::vb::YesNo | platform::vb::Question) != platform::vb::ResultYes)
            return false;
        if (ExitQuestion() == asked)
            return true;
    }
}

bool OneWinStations::mbIsPCFree(const clsOW_Member &objMember) const
{
    return !objMember.InUse();
}

// Rebuilds the grid: setRows(1) first drops every old station row, then m_nPCCount + 1 rows are
// made, row 0 being the header. Each station gets its key, its bookmark if bookmarks are used, and
// its picture. A running pre-paid session is loaded back into its panel. The result is true only
// if the whole body ran.
bool OneWinStations::mbLoadGridSystems()
{
    auto proc = kModule.procedure("mbLoadGridSystems");
    bool result = false;
    m_port.setMousePointer(11);
    auto &grid = m_fgSystems;
    proc.run([&] {
        proc.step("00");
        grid.setRows(1);
        proc.step("01");
        grid.setRows(m_nPCCount + 1);
        for (int r = 0; r < grid.Rows(); ++r)
            grid.setRowHeight(r, GridRowHeightTwips);
        proc.step("02");
        grid.setColHidden(ColBookmark, !m_options.UseBookmark);
        proc.step("04");
        grid.setColHidden(ColCheck, !m_options.UseWarden);
        proc.step("05");
        for (int16_t r = 1; r <= m_nPCCount; ++r) {
            grid.setCell(platform::flexcpChecked, r, ColCheck, platform::flexUnchecked);
            const QString key = GetPCKey(m_objMain, r);
            grid.setTextMatrix(r, ColName, key);
            proc.step("14");
            const auto member = m_objOneWindow->OWMembers()->item(r);
            if (m_options.UseBookmark) {
                proc.step("15");
                grid.setTextMatrix(r, ColBookmark, m_objMain.OV_Options()->OVDBLib()->PCItems()->item(key)->Bookmark());
            }
            proc.step("16");
            mSetSystemIcon(*member);
            if (member->InUse() && member->LocalDefault()) {
                proc.step("17");
                m_port.mbLoadB4FromOWMember(r, *member);
            }
        }
        proc.step("28");
        grid.AutoSize(ColName, ColBookmark);
        result = true;
    });
    m_port.setMousePointer(0);
    return result;
}

// Copies the pre-paid panel's state and start time into the member record. LoadPrePaidSession
// below does the reverse.
void TakePrePaidSession(clsOW_Member &objMember, panes::IPrePaidPanel &element)
{
    objMember.setB4StateString(element.OW_GetState());
    objMember.setStartedAt(element.OW_StartedAt());
}

bool LoadPrePaidSession(panes::IPrePaidPanel &element, const clsOW_Member &objMember)
{
    // Passes on the element's own success result.
    return element.OW_SetState(objMember.B4StateString(), objMember.StartedAt());
}

} // namespace ovpro
