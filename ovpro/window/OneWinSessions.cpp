#include "ovpro/window/OneWinSessions.h"

#include "common/modErrorHandling.h"
#include "common/ovComFuncs.h"
#include "ovpro/core/BookFaults.h"
#include "ovpro/core/NotedLine.h"
#include "ovpro/core/clsOV_Main.h"
#include "ovpro/core/clsOneWindow.h"
#include "ovpro/core/modOV_CodeShare.h"
#include "ovpro/window/OneWinMemberPane.h"
#include "ovpro/window/OneWinPort.h"
#include "ovpro/window/OneWinRules.h"
#include "ovpro/window/OneWinStations.h"
#include "panes/roles/MemberAccountPane.h"
#include "panes/roles/StationPanel.h"
#include "patronstore/SessionDebit.h"
#include "platform/Services.h"
#include "platform/SwitchDispatch.h"
#include "platform/grid/FlexGridModel.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/FormatCurrency.h"
#include "platform/vbrt/VbError.h"

#include <QTimer>

namespace ovpro {
namespace {

using guardlink::EWardenMsg;
using namespace ovpro::onewin;
using namespace ovpro::onewincols;

const common::Module kModule(common::Deliverable::OVPro, "frmOV_OneWin");

using StepShows = OneWinStations::StepShows;

constexpr int16_t DefaultPointer = 0;

// Every step is tried: a Clear must always leave the station free.
template <typename Step> void attempt(const Step &step)
{
    common::ignoringErrors(step);
}

// The line a Save books: the panel's log text and the station's member.
QString sessionLine(const clsOW_Member &objMember, const QString &sLogString)
{
    return sLogString + QLatin1Char(',') + objMember.MemberID();
}

} // namespace

OneWinSessions::OneWinSessions(clsOV_Main &objMain, OneWinStations &stations, OneWinPort &port,
    platform::ISwitchDispatch &ucSwitch, panes::IMemberAccountPane *pane, OneWinMemberPane &memberPane,
    OneWinConsoleCalls calls)
    : m_objMain(objMain)
    , m_stations(stations)
    , m_port(port)
    , m_ucSwitch(ucSwitch)
    , m_pane(pane)
    , m_memberPane(memberPane)
    , m_calls(std::move(calls))
{ }

OneWinSessions::~OneWinSessions() = default;

void OneWinSessions::mSendWardenMsg(const QString &sKey, EWardenMsg eStatus, int32_t lMinutes,
    const QString &sPrePaidName, int32_t lTimeLimit, int16_t nPC)
{
    if (!m_stations.options().UseWarden)
        return;
    const QString text = m_stations.mBuildWardenMsgText(eStatus, lMinutes, sPrePaidName, lTimeLimit, nPC);
    // A status the guard does not take gives no text, and nothing goes out.
    if (!text.isEmpty())
        m_calls.Updatewarden(sKey, text);
}

bool OneWinSessions::mbWriteComment(int16_t nStation, int16_t nKind, const QString &sLogString)
{
    return AppendData(m_objMain, CommentLogEntry(QString::number(nStation), nKind) + sLogString, -1);
}

void OneWinSessions::mReadyToNote(const clsOW_Member &objMember, const QString &sLogString, const QDateTime &dBegan)
{
    // The control timer saves the recovery file behind any box: a box between the station set
    // free and its note would let it save the station free with no note, and a crash then would
    // leave nothing to book the sale by. What fails here is met again by the note, which then
    // refuses the Save.
    common::ignoringErrors([&] {
        OpenLogFileFor(m_objMain, sessionLine(objMember, sLogString), 0, dBegan);
        m_objMain.LogCopyFolder();
    });
}

bool OneWinSessions::mbBeginDebit(int16_t nStation, clsOW_Member &objMember, const QString &sTimeUsed, double dTotal,
    const QString &sCaption, std::unique_ptr<patronstore::SessionDebit> &debit)
{
    if (m_stations.options().HidePatronAccnt || !m_pane || objMember.MemberID().isEmpty())
        return true;
    objMember.setTotalTime(sTimeUsed);
    const vbrt::Currency total = vbrt::Currency::fromDouble(dTotal);
    debit = m_pane->BeginSessionDebit(objMember.MemberID(), objMember.DeriveTotalMinutesUsed(), total, sCaption);
    if (debit->Failure().isEmpty())
        return true;
    BookFaults faults;
    mRefuseSave(nStation, objMember, m_objMain.Total(),
        MemberDebitFault(m_objMain.OV_Options()->CurrencySign(), objMember.MemberID(), total, debit->Failure()),
        faults);
    return false;
}

bool OneWinSessions::mbWriteSessionLine(int16_t nStation, clsOW_Member &objMember, const QString &sLogString,
    const QDateTime &dBegan, const QString &sPreviousTotal, patronstore::SessionDebit *debit)
{
    const QString line = sessionLine(objMember, sLogString);
    // What this Save cannot write is told once, at its end, in words.
    BookFaults faults;
    // The recovery file holds the station free and notes the line, and the member's debit, before
    // either is written: a crash at any point from here on books the session once (the next
    // start completes the line and the debit, or finds them there), and never brings the station
    // back running beside its line. No note, no line: the station keeps running in the recovery
    // file, and on the screen.
    clsOneWindow *stations = m_stations.oneWindow();
    // A debit of minutes alone (the operator kept the balance as it was) has no transaction to
    // be found by: it goes with this Save, not with the note.
    std::optional<patronstore::DebitNote> debitNote;
    if (debit && debit->Note().amount != vbrt::Currency())
        debitNote = debit->Note();
    const bool noted = !stations || stations->NoteSessionLine(line, dBegan, debitNote);
    const std::optional<NotedLine> note = noted && stations ? stations->PendingLine() : std::nullopt;
    bool written = noted && AppendData(m_objMain, line, 0, note ? &*note : nullptr, dBegan);
    // The debit waits for the books: an account that refuses it then takes the line back out of
    // them, so the sale is in both or in neither.
    const bool debited = !written || !debit || debit->Commit();
    if (!debited) {
        if (stations)
            stations->TakeBackNotedLine(objMember);
        else
            objMember.setInUse(true);
        written = false;
    }
    // Committed into a file a restore replaced right after, while the file now at the path cannot
    // be read: the sale is booked, and the debit is owed, not taken again by a Save.
    const QString unconfirmed = written && debit ? debit->Unconfirmed() : QString();
    if (noted && stations) {
        if (!unconfirmed.isEmpty() && debitNote)
            stations->NotedLineDoneOwingDebit();
        else
            stations->NotedLineDone();
    }
    if (written) {
        // Booked: what the books went on without (the copy) is told, and nothing else waits.
        faults.Tell();
        if (!unconfirmed.isEmpty())
            mTellDebitUnconfirmed(debit->Note(), unconfirmed, debitNote && stations);
        return true;
    }
    // Nothing waits on the members database while the operator reads the box.
    if (debit)
        debit->RollBack();
    // The file that refused it is named in the box: the log, or the recovery file the line is
    // noted in before any log takes it.
    const QString why = !debited ? MemberDebitFault(m_objMain.OV_Options()->CurrencySign(), debit->Note().memberID,
                            debit->Note().amount, debit->Failure())
        : noted                  ? QStringLiteral("The session could not be written to the log file.")
                                 : QStringLiteral("The session could not be noted in the auto-recovery file.");
    mRefuseSave(nStation, objMember, sPreviousTotal, why, faults);
    return false;
}

void OneWinSessions::mTellDebitUnconfirmed(const patronstore::DebitNote &note, const QString &sReason, bool bKept)
{
    const QString sign = m_objMain.OV_Options()->CurrencySign();
    QStringList text;
    if (note.amount != vbrt::Currency()) {
        text << QStringLiteral("The account of member ") + note.memberID + QStringLiteral(" may lack the debit of ")
                + sign + vbrt::Format(note.amount, QStringLiteral("0.00")) + QStringLiteral(" for ") + note.details
                + QStringLiteral(": ") + sReason + QLatin1Char('.');
        text << QStringLiteral("The session is booked.")
                + (bKept ? QStringLiteral(" The auto-recovery file keeps the debit: the next start takes it unless the "
                                          "account holds it already.")
                         : QStringLiteral(" The debit is not taken again."));
    } else {
        text << QStringLiteral("The account of member ") + note.memberID + QStringLiteral(" may lack the ")
                + QString::number(note.minutes) + QStringLiteral(" minutes of ") + note.details + QStringLiteral(": ")
                + sReason + QLatin1Char('.');
        text << QStringLiteral("The session is booked. The minutes are not added again.");
    }
    platform::MsgBox(text.join(QStringLiteral("\r\n")), platform::vb::Exclamation, kModule.title());
}

void OneWinSessions::mRefuseSave(
    int16_t nStation, clsOW_Member &objMember, const QString &sPreviousTotal, const QString &sWhy, BookFaults &faults)
{
    // A sale that is not in the books is not booked: the station keeps its session, the takings
    // and the member's account stay as they were, and the panel goes back to where it was before
    // Save, so a second Save can book it. The panel is put back while the record still reads
    // free, so what it raises on the way changes no PC's lock.
    m_stations.mSetStationInUse(nStation, false);
    if (objMember.LocalDefault()) {
        LoadPrePaidSession(m_stations.b4Element(static_cast<int16_t>(nStation - 1)), objMember);
    } else {
        m_port.ovaScreen()->setInUse(true);
        m_port.ovaScreen()->ValidateGUI();
    }
    m_stations.mSetStationInUse(nStation, true);
    m_objMain.setTotal(sPreviousTotal);
    // The recovery file holds the station running again, without the note. Quiet: the operator
    // is told once, below, whatever failed.
    if (clsOneWindow *stations = m_stations.oneWindow())
        stations->AutoSaveAfterChange(true);
    m_stations.mSetStatusBar(2, QString());
    m_stations.mSetSystemIcon(objMember);
    m_stations.mShowPCsInUse();
    m_port.setMousePointer(DefaultPointer);
    QStringList text { sWhy };
    text << faults.TakeLines() << QStringLiteral("PC ") + QString::number(nStation) + QStringLiteral(" stays in use.");
    platform::MsgBox(text.join(QStringLiteral("\r\n")), platform::vb::Exclamation, kModule.title());
}

void OneWinSessions::mAutoSaveAfterChange(int16_t nPrePaidStation)
{
    if (!m_stations.oneWindow())
        return;
    if (nPrePaidStation < 1) {
        m_stations.oneWindow()->AutoSaveAfterChange();
        return;
    }
    // A pre-paid panel sets its start time, limit and caption after the event it raised has
    // been handled: its station is read back from it once the panel is done, then saved.
    QTimer::singleShot(0, &m_later, [this, nPrePaidStation] {
        common::ignoringErrors([&] {
            const auto member = m_stations.mobjGetOWMember(nPrePaidStation);
            panes::IPrePaidPanel *element = m_port.ovaB4Screen(static_cast<int16_t>(nPrePaidStation - 1));
            if (member && member->InUse() && member->LocalDefault() && element)
                TakePrePaidSession(*member, *element);
        });
        m_stations.oneWindow()->AutoSaveAfterChange();
    });
}

void OneWinSessions::ovaScreen_GoodsChanged()
{
    mSaveGoodsChange(m_stations.mnSelectedStation(), false);
}

void OneWinSessions::ovaB4Screen_GoodsChanged(int16_t Index)
{
    mSaveGoodsChange(static_cast<int16_t>(Index + 1), true);
}

// Goods sold on a running session are as much the hall's money as the session itself: they reach
// the recovery file at once, not only with the next timed save or change of the station.
void OneWinSessions::mSaveGoodsChange(int16_t nStation, bool bPrePaid)
{
    common::ignoringErrors([&] {
        clsOneWindow *stations = m_stations.oneWindow();
        if (!stations || !stations->SavesAfterChanges())
            return;
        const auto member = m_stations.mobjGetOWMember(nStation);
        if (!member || !member->InUse() || member->LocalDefault() != bPrePaid)
            return;
        // The goods amounts and totals go with the quantities.
        if (m_port.mbGetOWDetailsFromOvan(nStation))
            stations->AutoSaveAfterChange();
    });
}

void OneWinSessions::mAddToTakings(double dTotal)
{
    m_objMain.setTotal(AddToTotal(m_objMain.Total(), dTotal));
    m_stations.mSetStatusBar(2, QString());
}

void OneWinSessions::mStartAfresh(int16_t nStation)
{
    const auto member = m_stations.mobjOWMemberOrRaise(nStation);
    const panes::IStationPanel &panel = member->LocalDefault()
        ? static_cast<const panes::IStationPanel &>(m_stations.b4Element(static_cast<int16_t>(nStation - 1)))
        : *m_port.ovaScreen();
    // A member looked up on a free station is the next session's; a saved session's is not.
    if (panel.Saved())
        m_memberPane.mClearStation(*member);
}

void OneWinSessions::mEnableSwitchFor(const clsOW_Member &objMember)
{
    m_ucSwitch.dispSet(platform::switchdisp::Enabled, m_stations.mbIsPCFree(objMember));
}

void OneWinSessions::mShowSessionStarted(common::Procedure &proc, int16_t nStation, clsOW_Member &objMember)
{
    proc.step("05");
    m_stations.mSetStationInUse(nStation, true);
    objMember.setWardenStatus(guardlink::wmDeactive);
    proc.step("06");
    m_stations.mSetSystemIcon(objMember);
    m_stations.mShowPCsInUse();
    mEnableSwitchFor(objMember);
}

void OneWinSessions::mShowStationCleared(int16_t nStation, clsOW_Member *objMember, int16_t nPanel)
{
    const auto station = [&]() -> clsOW_Member & {
        if (!objMember)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        return *objMember;
    };
    attempt([&] { m_stations.mSetSystemIcon(station()); });
    attempt([&] { m_stations.mShowPCsInUse(); });
    attempt([&] { mEnableSwitchFor(station()); });
    attempt([&] { m_stations.mSetRowTime(nStation, QString()); });
    attempt([&] { m_stations.mSetTransferState(nPanel); });
}

void OneWinSessions::mClearStation(const char *label, int16_t nStation, const std::shared_ptr<clsOW_Member> &objMember,
    int16_t nPanel, const std::function<QString()> &logString)
{
    m_stations.mRunStep(label, StepShows::Nothing, [&](common::Procedure &) {
        m_stations.mRunHook(ovdblib::hiBeforeClear);
        attempt([&] {
            if (m_objMain.OV_RegSettings()->OVRegItem()->WriteLogOnClear())
                mbWriteComment(nStation, 2, logString());
        });
        const auto station = [&]() -> clsOW_Member & {
            if (!objMember)
                vbrt::raise(vbrt::errnum::ObjectNotSet);
            return *objMember;
        };
        attempt([&] { m_memberPane.mClearStation(station()); });
        attempt([&] { mAutoSaveAfterChange(); });
        mShowStationCleared(nStation, objMember.get(), nPanel);
        m_stations.mRunHook(ovdblib::hiAfterClear);
    });
}

// ---------------------------------------------------------------------------------------------
// The post-paid panel

void OneWinSessions::ovaScreen_StartCick()
{
    m_stations.mRunStep("ovaScreen_StartCick", StepShows::Hourglass, [&](common::Procedure &proc) {
        proc.step("01");
        m_stations.mRunHook(ovdblib::hiBeforeStart);
        proc.step("02");
        mSendWardenMsg(m_stations.msSelectedStationKey(), guardlink::wmDeactive, 0, QString(), 0);
        proc.step("03");
        const int16_t n = m_stations.mnSelectedStation();
        const auto member = m_stations.mobjOWMemberOrRaise(n);
        proc.step("04");
        if (m_port.mbGetOWDetailsFromOvan(n)) {
            mShowSessionStarted(proc, n, *member);
            mAutoSaveAfterChange();
            proc.step("07");
            const bool written = !m_objMain.OV_RegSettings()->OVRegItem()->WriteLogOnStart()
                || mbWriteComment(n, 1, m_port.ovaScreen()->LogString());
            if (written) {
                proc.step("08");
                m_stations.mSetTransferState(-1);
                m_stations.mRunHook(ovdblib::hiAfterStart);
            }
        }
    });
}

void OneWinSessions::ovaScreen_EndClick()
{
    m_stations.mRunStep("ovaScreen_EndCick", StepShows::Hourglass, [&](common::Procedure &proc) {
        proc.step("01");
        m_stations.mRunHook(ovdblib::hiBeforeEnd);
        proc.step("02");
        const int16_t n = m_stations.mnSelectedStation();
        const auto member = m_stations.mobjOWMemberOrRaise(n);
        proc.step("03");
        if (m_stations.options().UseWarden) {
            member->setWardenStatus(guardlink::wmActive);
            mSendWardenMsg(m_stations.msSelectedStationKey(), guardlink::wmActive, 0, QString(), 0);
        }
        proc.step("04");
        if (m_port.mbGetOWDetailsFromOvan(n)) {
            mAutoSaveAfterChange();
            m_stations.mSetSystemIcon(*member);
            m_stations.mSetTransferState(-1);
            m_stations.mRunHook(ovdblib::hiAfterEnd);
        }
    });
}

void OneWinSessions::ovaScreen_SaveClick(double dTotal, double, double, const QString &)
{
    m_stations.mRunStep("ovaScreen_SaveClick", StepShows::Hourglass, [&](common::Procedure &proc) {
        panes::IPostPaidPanel &panel = *m_port.ovaScreen();
        proc.step("01");
        m_stations.mRunHook(ovdblib::hiBeforeSave);
        proc.step("02");
        const int16_t n = m_stations.mnSelectedStation();
        const auto member = m_stations.mobjOWMemberOrRaise(n);
        // The day its line goes to is the day the session began, as its times read now.
        const QDateTime began
            = SessionBeganAt(panel.OW_StartTime(), panel.OW_EndTime(), panel.OW_StartedAt(), panel.OW_EndedAt());
        mReadyToNote(*member, panel.LogString(), began);
        proc.step("04");
        std::unique_ptr<patronstore::SessionDebit> debit;
        if (!mbBeginDebit(n, *member, panel.OW_TotalTime(), dTotal, panel.Caption(), debit))
            return;
        m_stations.mSetStationInUse(n, false);
        proc.step("03");
        const QString previousTotal = m_objMain.Total();
        mAddToTakings(dTotal);
        proc.step("05");
        m_stations.mSetSystemIcon(*member);
        proc.step("06");
        if (!mbWriteSessionLine(n, *member, panel.LogString(), began, previousTotal, debit.get()))
            return;
        mAutoSaveAfterChange();
        proc.step("07");
        m_stations.mShowPCsInUse();
        m_stations.mSetRowTime(n, QString());
        DoPrint(m_objMain, panel.LogString(), member->POSs());
        m_stations.mRunHook(ovdblib::hiAfterSave);
    });
}

void OneWinSessions::ovaScreen_ClearClick()
{
    const int16_t n = m_stations.mnSelectedStation();
    mClearStation("ovaScreen_ClearClick", n, m_stations.mobjGetOWMember(n), -1,
        [this] { return m_port.ovaScreen()->LogString(); });
}

// ---------------------------------------------------------------------------------------------
// The pre-paid panels

void OneWinSessions::ovaB4Screen_StartCick(int16_t Index, QString &sTime)
{
    m_stations.mRunStep("ovaB4Screen_StartCick", StepShows::Hourglass, [&](common::Procedure &proc) {
        proc.step("01");
        m_stations.mRunHook(ovdblib::hiBeforeStart);
        proc.step("02");
        const int32_t m = vbrt::CLng(vbrt::Val(sTime));
        panes::IPrePaidPanel &element = m_stations.b4Element(Index);
        proc.step("03");
        if (m_stations.options().UseWarden) {
            mSendWardenMsg(m_stations.msSelectedStationKey(), guardlink::wmDeactive, m, element.ChargeName(), m);
            element.setEnableDontRunWarden(m_stations.mbEnableDontRunWarden());
        }
        proc.step("04");
        const int16_t n = static_cast<int16_t>(Index + 1);
        const auto member = m_stations.mobjOWMemberOrRaise(n);
        member->setEndTime(common::MinutesToTimeString(m));
        mShowSessionStarted(proc, n, *member);
        proc.step("07");
        TakePrePaidSession(*member, element);
        mAutoSaveAfterChange(n);
        proc.step("08");
        const bool written
            = !m_objMain.OV_RegSettings()->OVRegItem()->WriteLogOnStart() || mbWriteComment(n, 1, element.LogString());
        if (written) {
            proc.step("09");
            m_stations.mSetTransferState(Index);
            m_stations.mRunHook(ovdblib::hiAfterStart);
        }
    });
}

void OneWinSessions::ovaB4Screen_AddTimeCick(int16_t Index, int32_t lMinutesToUse, int32_t lNewTimeLimit)
{
    m_stations.mRunStep("ovaB4Screen_AddTimeCick", StepShows::Hourglass, [&](common::Procedure &proc) {
        proc.step("01");
        const int32_t m = lMinutesToUse < 0 ? 0 : lMinutesToUse;
        panes::IPrePaidPanel &element = m_stations.b4Element(Index);
        proc.step("02");
        const int16_t n = static_cast<int16_t>(Index + 1);
        const auto member = m_stations.mobjOWMemberOrRaise(n);
        proc.step("03");
        if (m_stations.options().UseWarden) {
            member->setWardenStatus(guardlink::wmDeactive);
            mSendWardenMsg(
                m_stations.msSelectedStationKey(), guardlink::wmDeactive, m, element.ChargeName(), lNewTimeLimit);
            element.setEnableDontRunWarden(m_stations.mbEnableDontRunWarden());
        }
        proc.step("04");
        member->setEndTime(common::MinutesToTimeString(lNewTimeLimit));
        TakePrePaidSession(*member, element);
        mAutoSaveAfterChange(n);
        proc.step("05");
        m_stations.mSetSystemIcon(*member);
        m_stations.mSetTransferState(Index);
    });
}

void OneWinSessions::ovaB4Screen_MinuteElapsed(int16_t Index, int32_t lMinutesLeft)
{
    common::ignoringErrors(
        [&] { m_stations.mSetRowTime(static_cast<int16_t>(Index + 1), common::FormatMyTime(-1, lMinutesLeft)); });
}

void OneWinSessions::ovaB4Screen_DontRunWarden(int16_t Index, int32_t nValue, int32_t lTimeLeft, int32_t lTimeLimit)
{
    m_stations.mRunStep("ovaB4Screen_DontRunWarden", StepShows::Hourglass, [&](common::Procedure &proc) {
        proc.step("01");
        const int16_t n = static_cast<int16_t>(Index + 1);
        panes::IPrePaidPanel &element = m_stations.b4Element(Index);
        const auto member = m_stations.mobjOWMemberOrRaise(n);
        proc.step("02");
        // The panel also raises this when it resets its box (Clear, a restored state, a
        // transfer): only a session still on the books may change the PC's lock, or a
        // cleared station would be left unlocked.
        if (m_stations.options().UseWarden && member->InUse()) {
            const bool ticked = nValue == 1;
            mSendWardenMsg(element.Caption(), ticked ? guardlink::wmDeactiveNoLock : guardlink::wmDeactive,
                ticked ? lTimeLeft : lTimeLeft + 1, element.ChargeName(), lTimeLimit, n);
        }
        proc.step("03");
        TakePrePaidSession(*member, element);
    });
}

void OneWinSessions::ovaB4Screen_EndClick(int16_t Index)
{
    m_stations.mRunStep("ovaB4Screen_EndClick", StepShows::Hourglass, [&](common::Procedure &proc) {
        proc.step("01");
        m_stations.mRunHook(ovdblib::hiBeforeEnd);
        proc.step("02");
        const int16_t n = static_cast<int16_t>(Index + 1);
        panes::IPrePaidPanel &element = m_stations.b4Element(Index);
        const auto member = m_stations.mobjOWMemberOrRaise(n);
        proc.step("03");
        if (m_stations.options().UseWarden) {
            member->setWardenStatus(guardlink::wmActive);
            m_stations.mSetSystemIcon(*member);
            if (!element.DontRunWarden())
                mSendWardenMsg(element.Caption(), guardlink::wmActive, 0, element.ChargeName(), 0, n);
        }
        proc.step("04");
        TakePrePaidSession(*member, element);
        mAutoSaveAfterChange();
        proc.step("05");
        // The ended station's panel comes to the front: the grid's selection change does that,
        // and shows its transfer state.
        m_stations.mWhenNoStepOpen(n, [this, n](clsOW_Member &) {
            if (m_stations.mnSelectedStation() != n) {
                m_stations.fgSystems().setRow(n);
                m_stations.fgSystems().setCol(ColName);
            }
        });
        proc.step("06");
        m_stations.mSetRowState(n, RowStateEnded);
        proc.step("07");
        if (m_stations.mnSelectedStation() == n)
            m_stations.mSetTransferState(Index);
        m_stations.mRunHook(ovdblib::hiAfterEnd);
    });
}

void OneWinSessions::ovaB4Screen_SaveClick(int16_t Index, double dTotal, double, double, const QString &)
{
    m_stations.mRunStep("ovaB4Screen_SaveClick", StepShows::Nothing, [&](common::Procedure &proc) {
        proc.step("01");
        const int16_t n = static_cast<int16_t>(Index + 1);
        panes::IPrePaidPanel &element = m_stations.b4Element(Index);
        const auto member = m_stations.mobjOWMemberOrRaise(n);
        proc.step("02");
        if (m_stations.options().UseWarden && element.DontRunWarden()) {
            member->setWardenStatus(guardlink::wmActive);
            mSendWardenMsg(element.Caption(), guardlink::wmActive, 0, element.ChargeName(), 0);
        }
        proc.step("03");
        m_stations.mRunHook(ovdblib::hiBeforeSave);
        proc.step("04");
        const QDateTime began = PrePaidSessionBeganAt(element.OW_GetState(), element.OW_StartedAt());
        mReadyToNote(*member, element.LogString(), began);
        proc.step("05");
        std::unique_ptr<patronstore::SessionDebit> debit;
        if (!mbBeginDebit(n, *member, element.TimeUsed(), dTotal, element.Caption(), debit))
            return;
        m_stations.mSetStationInUse(n, false);
        const QString previousTotal = m_objMain.Total();
        mAddToTakings(dTotal);
        proc.step("06");
        if (!mbWriteSessionLine(n, *member, element.LogString(), began, previousTotal, debit.get()))
            return;
        mAutoSaveAfterChange();
        proc.step("07");
        m_stations.mSetSystemIcon(*member);
        m_stations.mShowPCsInUse();
        m_stations.mSetRowTime(n, QString());
        DoPrint(m_objMain, element.LogString(), member->POSs());
        m_stations.mSetTransferState(Index);
        m_stations.mRunHook(ovdblib::hiAfterSave);
        m_port.setMousePointer(DefaultPointer);
    });
}

void OneWinSessions::ovaB4Screen_ClearClick(int16_t Index)
{
    const int16_t n = static_cast<int16_t>(Index + 1);
    const auto member = m_stations.mobjGetOWMember(n);
    // A station on the shared panel has no pre-paid panel of its own: the one it had before a
    // guard's report turned it post-paid, left saved on screen, frees nothing.
    if (member && !member->LocalDefault())
        return;
    mClearStation(
        "ovaB4Screen_ClearClick", n, member, Index, [this, Index] { return m_stations.b4Element(Index).LogString(); });
}

} // namespace ovpro
