#pragma once

#include "ovlogimp/oveDBAction.h"

#include <QDateTime>
#include <QString>

namespace ovlogimp {

class ImportStatements;

// One staff sign-on or sign-off line: a row of Shift.
class clsItemShift
{
public:
    qint32 Shift_ID() const { return m_shiftId; }
    void setShift_ID(qint32 id) { m_shiftId = id; }
    qint32 Date_ID() const { return m_dateId; }
    void setDate_ID(qint32 id) { m_dateId = id; }
    qint32 LineNo() const { return m_lineNo; }
    void setLineNo(qint32 lineNo) { m_lineNo = lineNo; }
    QString SignOn() const { return m_signOn; }
    QString SignOff() const { return m_signOff; }
    QDateTime Time() const { return m_time; }

    // Field 3 a sign-on line, field 4 a sign-off line. False (reported) when the line lacks its
    // marker or its date cannot be read.
    bool SetUp(const QString &line, int field);

    bool DBUpdate(oveDBAction action, ImportStatements &statements);

private:
    qint32 m_shiftId = 0;
    qint32 m_dateId = 0;
    qint32 m_lineNo = 0;
    QString m_signOn;
    QString m_signOff;
    QDateTime m_time;
};

} // namespace ovlogimp
