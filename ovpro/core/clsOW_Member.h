#pragma once

#include "guardlink/clsWardenMsg.h"
#include "ovcalc/clsCalcMain.h"
#include "ovdblib/clsPOSItem.h"
#include "platform/vbrt/Collection.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>

namespace ovpro {

// The moment a session began, which decides the day its line is booked on (LineLogFileName):
// its start's time of day read as the time it ran reads it (panes::minutesRun), that is the
// moment of that time of day nearest the moment it began (Start pressed), at most twelve hours
// either way, and never after its end (the end's time of day at or before End pressed; now while
// it has no end, or an end from elsewhere). Without the moment it began, it began within the
// day before its end. A start that is no time counts from midnight, as the panel prices it.
QDateTime SessionBeganAt(
    const QString &sStartTime, const QString &sEndTime, const QDateTime &dStartedAt, const QDateTime &dEndedAt);
// The moment a pre-paid session began, by the time of day its countdown began, which its state
// keeps, and the moment it began (none when only that time of day is known).
QDateTime PrePaidSessionBeganAt(const QString &sState, const QDateTime &dStartedAt);

// The console's record of one station and of the session on it, as the panels showed it. The
// main window copies panel values in and out; the record itself charges nothing.
class clsOW_Member
{
public:
    // False only for the unconfigured values "C:\" and "000.000.000.000" (exact text).
    bool CanConnectToWarden() const;

    int32_t WardenStatus() const { return m_wardenStatus; }
    void setWardenStatus(int32_t v) { m_wardenStatus = v; }

    int16_t PCIndex() const { return m_pcIndex; }
    void setPCIndex(int16_t v) { m_pcIndex = v; }

    // The station's IP address, or its guard folder in network-path mode.
    QString ConnectionStr() const { return m_connectionStr; }
    void setConnectionStr(const QString &v) { m_connectionStr = v; }

    // The pre-paid panel's state ("~" fields).
    QString B4StateString() const { return m_b4State; }
    void setB4StateString(const QString &v) { m_b4State = v; }

    QString MemberID() const { return m_memberID; }
    void setMemberID(const QString &v) { m_memberID = v; }

    // True: shown on the station's own pre-paid panel; false: on the shared post-paid panel.
    bool LocalDefault() const { return m_localDefault; }
    void setLocalDefault(bool v) { m_localDefault = v; }

    QString Total() const { return m_total; }
    void setTotal(const QString &v) { m_total = v; }

    bool InUse() const { return m_inUse; }
    // Taking a free station into use begins a session on it, setting it free ends one.
    void setInUse(bool v)
    {
        if (v != m_inUse)
            ++m_session;
        m_inUse = v;
    }
    // A session begins on the station: on a free one, or over the one it runs (Start pressed
    // again).
    void BeginSession()
    {
        m_inUse = true;
        ++m_session;
    }
    // Which session the station holds: a number that changes whenever one begins on it or leaves
    // it (saved, cleared, moved away by a transfer), so that what was asked for one session can
    // tell, later, whether the station still holds it.
    uint32_t Session() const { return m_session; }

    QString LogString() const { return m_logString; }
    void setLogString(const QString &v) { m_logString = v; }

    // The session's goods, with the quantities sold: the goods list's lines, keyed by goods number,
    // and after them the lines sold that the list no longer holds at their name and price (number
    // 0, no key), which stay until the station's goods are made from the list again (a Refresh, a
    // start).
    vbrt::CollectionPtr<ovdblib::clsPOSItem> POSs() const { return m_POSs; }
    void setPOSs(vbrt::CollectionPtr<ovdblib::clsPOSItem> v) { m_POSs = std::move(v); }

    QString UserName() const { return m_userName; }
    void setUserName(const QString &v) { m_userName = v; }
    QString TotalGoods() const { return m_totalGoods; }
    void setTotalGoods(const QString &v) { m_totalGoods = v; }
    QString TotalUser() const { return m_totalUser; }
    void setTotalUser(const QString &v) { m_totalUser = v; }
    QString TotalTime() const { return m_totalTime; }
    void setTotalTime(const QString &v) { m_totalTime = v; }
    QString EndTime() const { return m_endTime; }
    void setEndTime(const QString &v) { m_endTime = v; }
    QString StartTime() const { return m_startTime; }
    void setStartTime(const QString &v) { m_startTime = v; }
    // The moments the session began and was ended (a pre-paid one: its countdown began; its end
    // is in its state), which count the whole days it ran; none when only its times of day are
    // known.
    QDateTime StartedAt() const { return m_startedAt; }
    void setStartedAt(const QDateTime &v) { m_startedAt = v; }
    QDateTime EndedAt() const { return m_endedAt; }
    void setEndedAt(const QDateTime &v) { m_endedAt = v; }

    // Ends the session: texts emptied, not in use, quantities 0 (the goods stay), no state and
    // no guard status; the station holds a session of its own no more. Number, connection and
    // panel kind stay.
    void Clear();
    // A fresh copy of the goods passed, quantities included.
    void BuildPOSCollection(const vbrt::CollectionPtr<ovdblib::clsPOSItem> &colGoods);
    // What the session sold, line by line: name, unit price and quantity, whatever the goods
    // list has become since.
    QList<ovdblib::clsPOSItem> GoodsSold() const;
    // The session sold those goods and nothing else: each goes onto the first goods line of its
    // name and price not yet taken, or after them as a line of the session's own, so that it is
    // shown and booked as it was sold.
    void TakeUpGoods(const QList<ovdblib::clsPOSItem> &sold);
    // Minutes used: of the time given (which becomes TotalTime), of TotalTime, or since the
    // start when no time is known.
    int32_t DeriveTotalMinutesUsed(const QString &sTime = {});
    // The quantities in goods order, joined by ",".
    QString GetGoodsQty() const;
    // Quantities by position, as GetGoodsQty writes them.
    void SetGoodsQty(const QString &sQuantities);
    // Whether every quantity other than 0 has a goods line at its position.
    bool GoodsQtyFits(const QString &sQuantities) const;
    // Minutes from StartTime to now, across midnight and the whole days since StartedAt.
    int32_t DeriveMinutesUsedPAYG() const;
    // Why the console cannot take up the session a guard's unlock report opens, in words; empty
    // when it can: minutes below 0, or a pre-paid plan that is none of the console's plans, or
    // that a panel cannot count or keep in its state.
    static QString WardenReportRefusal(const guardlink::clsWardenMsg &objWM, const ovcalc::clsCalcMain &plans);
    // Takes up a pre-paid session a guard reports as running; one whose minutes reach its plan's
    // time is a session whose time is up. A report WardenReportRefusal refuses changes nothing.
    void CreateB4StateFromWarden(const guardlink::clsWardenMsg &objWM, const ovcalc::clsCalcMain &plans);
    // Starts the session a guard reports running for that many minutes: minutes that reach back
    // past midnight start it on the day before, as a session begun there at the counter. Gives
    // the start's minute of the day.
    int32_t StartMinutesAgo(int32_t nMinutes);

private:
    int32_t m_wardenStatus = 0;
    int16_t m_pcIndex = 0;
    QString m_connectionStr;
    QString m_b4State;
    QString m_memberID;
    bool m_localDefault = false;
    QString m_total;
    bool m_inUse = false;
    uint32_t m_session = 0;
    QString m_logString;
    vbrt::CollectionPtr<ovdblib::clsPOSItem> m_POSs;
    QString m_userName;
    QString m_totalGoods;
    QString m_totalUser;
    QString m_totalTime;
    QString m_endTime;
    QString m_startTime;
    QDateTime m_startedAt;
    QDateTime m_endedAt;
};

} // namespace ovpro
