#pragma once

#include "platform/vbrt/Currency.h"

#include <QString>

#include <cstdint>

namespace ovpro {

// One session line of the daily log read back into named values (the log report and the log
// viewer make one per line, after the enclosing quotes are gone). Lines of the older layout,
// where every field was separated by ",", are converted first.
class clsItemSession
{
public:
    // Parses the line; false when it is no session line (nothing is shown for that).
    bool SetUp(const QString &sLine);

    // The amount in a text that may begin with a currency sign (common::CleanUpMoney, the rule
    // the log import reads by too): "EUR 13.95" gives 13.95, a refund's "£-5" gives -5; no digit
    // gives 0.
    static vbrt::Currency CleanUpMoney(const QString &sText);

    // "True" or "False".
    QString IsPrePaid() const { return m_isPrePaid; }
    QString ChargeName() const { return m_chargeName; }
    QString MemberID() const { return m_memberID; }
    // The amounts as the line carries them, kept exactly, for the report to add up.
    vbrt::Currency Total() const { return m_total; }
    vbrt::Currency UserCharge() const { return m_userCharge; }
    vbrt::Currency TotalGoods() const { return m_totalGoods; }
    QString TotalTime() const { return m_totalTime; }
    QString EndTime() const { return m_endTime; }
    QString StartTime() const { return m_startTime; }
    QString PC_No() const { return m_pcNo; }

    int16_t LineNo() const { return m_lineNo; }
    void setLineNo(int16_t v) { m_lineNo = v; }
    int32_t Session_ID() const { return m_sessionID; }
    void setSession_ID(int32_t v) { m_sessionID = v; }

    // The older layout rebuilt as a current line; "" (reported) with fewer than 13 fields.
    static QString msConvertToNewFormat(const QString &sLine);

private:
    QString m_isPrePaid;
    QString m_chargeName;
    QString m_memberID;
    vbrt::Currency m_total;
    vbrt::Currency m_userCharge;
    vbrt::Currency m_totalGoods;
    QString m_totalTime;
    QString m_endTime;
    QString m_startTime;
    QString m_pcNo;
    int16_t m_lineNo = 0;
    int32_t m_sessionID = 0;
};

} // namespace ovpro
