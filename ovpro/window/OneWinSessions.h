#pragma once

#include "guardlink/clsWardenMsg.h"
#include "ovpro/window/OneWinConsoleCalls.h"
#include "platform/vbrt/Currency.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

namespace common {
class Procedure;
}
namespace panes {
class IMemberAccountPane;
}
namespace patronstore {
class SessionDebit;
struct DebitNote;
} // namespace patronstore
namespace platform {
class ISwitchDispatch;
}

namespace ovpro {

class BookFaults;
class OneWinMemberPane;
class OneWinPort;
class OneWinStations;
class clsOV_Main;
class clsOW_Member;

// The station panels' session events: Start, End, Save, Clear of both panel kinds, and the
// pre-paid panels' Add Time, minute count, don't-run-guard box and countdown end. Each turns
// into its hook runs, guard messages, station record, grid row and status bar, takings, member
// charge and log lines (booked together) and bill, in that order. The window routes the
// panels' events here; the post-paid panel's events concern the selected station, a pre-paid
// element's (Index) station Index + 1, selected or not.
class OneWinSessions
{
public:
    // pane: the member account pane; null for a window without one.
    OneWinSessions(clsOV_Main &objMain, OneWinStations &stations, OneWinPort &port, platform::ISwitchDispatch &ucSwitch,
        panes::IMemberAccountPane *pane, OneWinMemberPane &memberPane, OneWinConsoleCalls calls);
    ~OneWinSessions();

    void ovaScreen_StartCick();
    void ovaScreen_EndClick();
    void ovaScreen_SaveClick(double dTotal, double UserCharge, double TotalGoods, const QString &DetailedGoods);
    void ovaScreen_ClearClick();
    void ovaB4Screen_StartCick(int16_t Index, QString &sTime);
    void ovaB4Screen_AddTimeCick(int16_t Index, int32_t lMinutesToUse, int32_t lNewTimeLimit);
    void ovaB4Screen_MinuteElapsed(int16_t Index, int32_t lMinutesLeft);
    void ovaB4Screen_DontRunWarden(int16_t Index, int32_t nValue, int32_t lTimeLeft, int32_t lTimeLimit);
    void ovaB4Screen_EndClick(int16_t Index);
    void ovaB4Screen_SaveClick(
        int16_t Index, double dTotal, double UserCharge, double TotalGoods, const QString &DetailedGoods);
    void ovaB4Screen_ClearClick(int16_t Index);
    // A quantity changed in a panel's goods pane: the post-paid panel's (the selected station)
    // or pre-paid element Index's.
    void ovaScreen_GoodsChanged();
    void ovaB4Screen_GoodsChanged(int16_t Index);
    // A switch of a free station's kind begins a new session there: a saved session the station
    // still holds is paid and booked, and none of its goods, texts or member go into the next.
    void mStartAfresh(int16_t nStation);

private:
    void mSendWardenMsg(const QString &sKey, guardlink::EWardenMsg eStatus, int32_t lMinutes,
        const QString &sPrePaidName, int32_t lTimeLimit, int16_t nPC = 0);
    bool mbWriteComment(int16_t nStation, int16_t nKind, const QString &sLogString);
    // Before a Save sets its station free: what the line needs that may show a box or wait (the
    // roll of the day that ends, for a line of a new day; the word on a copy folder gone) is done
    // while the station still runs, so nothing waits between the station set free and its note.
    // dBegan: the moment the session began, which decides the day its line goes to.
    void mReadyToNote(const clsOW_Member &objMember, const QString &sLogString, const QDateTime &dBegan);
    // A member's session made ready for his account before its station is set free (the
    // questions it asks and the wait for the members database come while the station still
    // runs): the minutes and the charge written, uncommitted, into debit until the books hold the
    // line; none for a session without a member to debit. False when his account cannot take it:
    // the Save is refused and told, and the station keeps running.
    bool mbBeginDebit(int16_t nStation, clsOW_Member &objMember, const QString &sTimeUsed, double dTotal,
        const QString &sCaption, std::unique_ptr<patronstore::SessionDebit> &debit);
    // The Save's line into the books with the member's debit (none: null): both or neither; on
    // the day its session began (dBegan).
    bool mbWriteSessionLine(int16_t nStation, clsOW_Member &objMember, const QString &sLogString,
        const QDateTime &dBegan, const QString &sPreviousTotal, patronstore::SessionDebit *debit);
    // A Save booked while whether the members database at its path holds the member's debit
    // cannot be read (sReason, in words): told in one box, with what becomes of the debit (kept
    // with the note for a start, bKept, or not taken again).
    void mTellDebitUnconfirmed(const patronstore::DebitNote &note, const QString &sReason, bool bKept);
    // A Save that cannot be booked: the station keeps its session, its panel and its member, the
    // takings are as they were, and the operator is told why in one box, with what the Save's
    // files met (its faults, the recovery file's rewrite here included).
    void mRefuseSave(int16_t nStation, clsOW_Member &objMember, const QString &sPreviousTotal, const QString &sWhy,
        BookFaults &faults);
    void mAddToTakings(double dTotal);
    // The recovery file written again after a change of a station's state; for a pre-paid
    // station (its number given) once its panel has finished the change.
    void mAutoSaveAfterChange(int16_t nPrePaidStation = 0);
    // The goods of a running session written into its record and the recovery file, when the
    // station is on the panel kind that changed.
    void mSaveGoodsChange(int16_t nStation, bool bPrePaid);
    void mEnableSwitchFor(const clsOW_Member &objMember);
    // A started session on its station's record, grid row, in-use count and switch.
    void mShowSessionStarted(common::Procedure &proc, int16_t nStation, clsOW_Member &objMember);
    // A cleared station's grid row, in-use count, switch, time and transfer list (nPanel: -1 the
    // post-paid panel, otherwise the pre-paid element); every step is tried.
    void mShowStationCleared(int16_t nStation, clsOW_Member *objMember, int16_t nPanel);
    // A panel's Clear of station nStation (nPanel as mShowStationCleared's), under the handler's
    // label: the clear comment of its session text (logString), when the settings ask for one, the
    // station freed of its member and saved, and its row, switch and transfer list shown free.
    void mClearStation(const char *label, int16_t nStation, const std::shared_ptr<clsOW_Member> &objMember,
        int16_t nPanel, const std::function<QString()> &logString);

    clsOV_Main &m_objMain;
    OneWinStations &m_stations;
    OneWinPort &m_port;
    platform::ISwitchDispatch &m_ucSwitch;
    panes::IMemberAccountPane *m_pane;
    OneWinMemberPane &m_memberPane;
    OneWinConsoleCalls m_calls;
    // What is left to do once a pre-paid panel has finished its change dies with this object.
    QObject m_later;
};

} // namespace ovpro
