/*
 * Collects one log day's DateRange row. SetUp is called for each log line with a field number:
 * field 1 fixes the day and its Date_ID, and field 2 lines add to the day total. DBUpdate then
 * writes the row, inserting or updating according to the action. mlGetID reuses the id of a stored
 * row for the same day, or takes the next free one through GetNextID. Errors are reported through
 * common::Procedure under each method's title and leave the result false or 0.
 */
#include "ovlogimp/clsItemDateRange.h"

#include "common/LoggedMoney.h"
#include "common/modErrorHandling.h"
#include "ovlogimp/ReportsDatabase.h"
#include "ovlogimp/clsConnection.h"
#include "ovlogimp/modMainLog.h"
#include "platform/Services.h"
#include "platform/db/Recordset.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Currency.h"

namespace ovlogimp {

using common::Deliverable;

bool clsItemDateRange::SetUp(
    const clsConnection &connection, const QString &line, int field, oveDBAction action, const QDate &matchedLogDate)
{
    common::Procedure proc(Deliverable::OVLogImp, QStringLiteral("clsItemDateRange:SetUp"));
    bool result = false;
    proc.run([&] {
        proc.step("01");
        if (field == 1) {
            // When updating, the day comes from the already matched log date, not from the line's
            // text.
            if (action == enuUpdate) {
                proc.step("02");
                m_logDate = matchedLogDate;
                m_dateId = mlGetID(connection, m_logDate);
                result = m_dateId > 0;
                return;
            }
            proc.step("03");
            // The '#' marks are removed anywhere in the line, and the rest is trimmed before it is
            // tested as a date.
            const QString text = QString(line).remove(QLatin1Char('#')).trimmed();
            // A line that is not a date, or any field-1 line after the id is set, is accepted and
            // changes nothing. Only the first date line of a day counts.
            if (!HoldsDate(text) || m_dateId != 0) {
                result = true;
                return;
            }
            proc.step("04");
            m_logDate = vbrt::CDate(text).date();
            m_dateId = mlGetID(connection, m_logDate);
            // False when the id is 0, as it is when mlGetID's lookup raises.
            result = m_dateId > 0;
            return;
        }
        if (field == 2) {
            proc.step("05");
            // The end totals are added as currency, to the cent however many there are and up to
            // the largest amount the console can write.
            m_dateTotal += mdblCleanUpEndTotal(line);
        }
        // Fields other than 1 and 2 are accepted and ignored.
        result = true;
    });
    return result;
}

vbrt::Currency clsItemDateRange::mdblCleanUpEndTotal(const QString &line)
{
    // "End Total" is removed case-insensitively wherever it stands, and the rest is read as money.
    // For example, "End Total 12.50" adds 12.50.
    return common::ValMoney(QString(line).remove(QStringLiteral("End Total"), Qt::CaseInsensitive));
}

qint32 clsItemDateRange::mlGetID(const clsConnection &connection, const QDate &date)
{
    common::Procedure proc(Deliverable::OVLogImp, QStringLiteral("clsItemDateRange:mlGetID"));
    qint32 result = 0;
    proc.run([&] {
        proc.step("01");
        // A stored date with a time of day still names its day.
        db::Recordset rs = connection.DBConnection()->query(
            QStringLiteral("SELECT Date_ID FROM DateRange WHERE date(LogDate)=?"), { date });
        proc.step("02");
        // A day already stored keeps its id. Otherwise a fresh one is taken for rtDateRange.
        if (!rs.Eof())
            result = rs.Fields(QStringLiteral("Date_ID")).Value().toLong();
        else
            result = GetNextID(connection, rtDateRange);
    });
    return result;
}

bool clsItemDateRange::DBUpdate(const clsConnection &connection, oveDBAction action)
{
    common::Procedure proc(Deliverable::OVLogImp, QStringLiteral("clsItemDateRange:DBUpdate"));
    bool result = false;
    proc.run([&] {
        proc.step("01");
        // The import time is read once from the platform clock and used by both branches.
        m_importedDate = platform::clock().now();
        proc.step("02");
        if (action == enuInsert) {
            connection.DBConnection()->Execute(
                QStringLiteral("INSERT INTO DateRange (Date_ID,LogDate,DateTotal,DateImported) VALUES (?,?,?,?)"),
                { m_dateId, m_logDate, MoneyColumn(m_dateTotal), m_importedDate });
        } else {
            // Same values as the insert, with m_dateId moved last because it serves the WHERE
            // clause.
            connection.DBConnection()->Execute(
                QStringLiteral("UPDATE DateRange SET LogDate=?,DateTotal=?,DateImported=? WHERE Date_ID=?"),
                { m_logDate, MoneyColumn(m_dateTotal), m_importedDate, m_dateId });
        }
        result = true;
    });
    return result;
}

} // namespace ovlogimp
