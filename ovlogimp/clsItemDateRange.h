#pragma once

#include "ovlogimp/oveDBAction.h"
#include "platform/vbrt/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace ovlogimp {

class clsConnection;

// One log date: a row of DateRange. The classifier keeps one per imported file; the entry
// object's list of imported dates is made of them too.
class clsItemDateRange
{
public:
    qint32 Date_ID() const { return m_dateId; }
    void setDate_ID(qint32 id) { m_dateId = id; }
    QDate LogDate() const { return m_logDate; }
    void setLogDate(const QDate &date) { m_logDate = date; }
    vbrt::Currency DateTotal() const { return m_dateTotal; }
    void setDateTotal(vbrt::Currency total) { m_dateTotal = total; }
    QDateTime ImportedDate() const { return m_importedDate; }
    void setImportedDate(const QDateTime &when) { m_importedDate = when; }

    // Takes a date line (field 1) or an end-total line (field 2). A first import takes its
    // date from the file's first date line; a re-import takes the date the entry object
    // matched (matchedLogDate). False when the date's identifier cannot be had.
    bool SetUp(const clsConnection &connection, const QString &line, int field, oveDBAction action,
        const QDate &matchedLogDate);

    // Inserts (enuInsert) or updates (enuUpdate) the row, stamped with the current time.
    bool DBUpdate(const clsConnection &connection, oveDBAction action);

    // The amount of an end-total line: every "End Total" removed, whatever its case, then the
    // number at the start of the rest, read exactly (common::ValMoney).
    static vbrt::Currency mdblCleanUpEndTotal(const QString &line);

private:
    qint32 mlGetID(const clsConnection &connection, const QDate &date);

    qint32 m_dateId = 0;
    QDate m_logDate;
    vbrt::Currency m_dateTotal;
    QDateTime m_importedDate;
};

} // namespace ovlogimp
