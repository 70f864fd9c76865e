#pragma once

#include "ovlogimp/clsItemGoods.h"
#include "ovlogimp/oveDBAction.h"
#include "platform/vbrt/Currency.h"

#include <QString>

namespace ovlogimp {

class clsItemLogFile;
class ImportStatements;

// One session line of a daily log: a row of Session and, through its goods record, a row of
// Goods. Reads the current line (times | goods | category and money) and the older all-comma
// line.
class clsItemSession
{
public:
    qint32 Session_ID() const { return m_sessionId; }
    void setSession_ID(qint32 id) { m_sessionId = id; }
    qint32 Date_ID() const { return m_dateId; }
    void setDate_ID(qint32 id) { m_dateId = id; }
    qint32 LineNo() const { return m_lineNo; }
    void setLineNo(qint32 lineNo) { m_lineNo = lineNo; }
    QString PC_No() const { return m_pcNo; }
    QString StartTime() const { return m_startTime; }
    QString EndTime() const { return m_endTime; }
    QString TotalTime() const { return m_totalTime; }
    vbrt::Currency TotalGoods() const { return m_totalGoods; }
    qint32 User_ID() const { return m_userId; }
    vbrt::Currency UserCharge() const { return m_userCharge; }
    vbrt::Currency Total() const { return m_total; }
    QString MemberID() const { return m_memberId; }
    const clsItemGoods &Goods() const { return m_goods; }

    // Parses the line; the billing category is looked up in (or added to) the log file's list.
    // True when every field was read and the category has a User row.
    bool SetUp(const QString &line, clsItemLogFile &logFile);

    // The Session row, then the Goods row.
    bool DBUpdate(oveDBAction action, ImportStatements &statements);

    // The older all-comma line in the current form: times | nine amounts | the rest.
    static QString msConvertToNewFormat(const QString &line);
    // The time-used field: "0:00" unless it holds only digits and ":".
    static QString msCheckForCorrectTime(const QString &text);

private:
    qint32 m_sessionId = 0;
    qint32 m_dateId = 0;
    qint32 m_lineNo = 0;
    QString m_pcNo;
    QString m_startTime;
    QString m_endTime;
    QString m_totalTime;
    vbrt::Currency m_totalGoods;
    qint32 m_userId = 0;
    vbrt::Currency m_userCharge;
    vbrt::Currency m_total;
    QString m_memberId;
    clsItemGoods m_goods;
};

} // namespace ovlogimp
