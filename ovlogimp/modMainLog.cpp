/*
 * Gives the import its row identifiers by querying the open connection, and wraps the money and
 * date readings its records share. Both identifier functions return -1 before any query when the
 * connection is not open, and run their query inside a common::Procedure, so a failure is reported
 * under the function's name and step.
 */
#include "ovlogimp/modMainLog.h"

#include "common/LoggedMoney.h"
#include "common/modErrorHandling.h"
#include "ovlogimp/ReportsDatabase.h"
#include "ovlogimp/clsConnection.h"
#include "platform/db/Recordset.h"
#include "platform/vbrt/Convert.h"

#include <cmath>

namespace ovlogimp {

using common::Deliverable;

qint32 GetNextID(const clsConnection &connection, int table)
{
    if (!connection.IsConnected())
        return -1;
    common::Procedure proc(Deliverable::OVLogImp, QStringLiteral("modMainLog:GetNextID"));
    qint32 result = 0;
    proc.run(
        [&] {
            proc.step("01");
            // MAX over an empty table still returns one row, with a NULL ID, which step 02 turns
            // into 1. For a largest identifier of 41 the result is 42; the sum is widened to 64
            // bits before toInt32 narrows it.
            db::Recordset rs = connection.DBConnection()->query(QStringLiteral("SELECT MAX(") + identifierColumn(table)
                + QStringLiteral(") AS [ID] FROM ") + tableName(table));
            proc.step("02");
            if (!rs.Eof() && !rs.Fields(QStringLiteral("ID")).Value().isNull())
                result = vbrt::toInt32(static_cast<qint64>(rs.Fields(QStringLiteral("ID")).Value().toLong()) + 1);
            else
                result = 1;
        },
        [&](const vbrt::VbError &e) {
            result = 0;
            proc.report(e.number(),
                e.description() + QStringLiteral("\r\n\r\nError getting ID for ") + tableName(table) + QLatin1Char('.')
                    + identifierColumn(table));
            return true;
        });
    return result;
}

qint32 GetExistingID(const clsConnection &connection, int table, int lineNumber, qint32 dateId)
{
    if (!connection.IsConnected())
        return -1;
    common::Procedure proc(Deliverable::OVLogImp, QStringLiteral("modMainLog:GetExistingID"));
    qint32 result = 0;
    proc.run([&] {
        proc.step("01");
        db::Recordset rs = connection.DBConnection()->query(QStringLiteral("SELECT ") + identifierColumn(table)
                + QStringLiteral(" FROM ") + tableName(table) + QStringLiteral(" WHERE LineNo=? AND Date_ID=?"),
            { lineNumber, dateId });
        proc.step("02");
        // Each row overwrites the result, so the last row read wins; with no row the result stays
        // 0.
        while (!rs.Eof()) {
            result = rs.Fields(0).Value().toLong();
            rs.MoveNext();
        }
    });
    return result;
}

vbrt::Currency CleanUpMoney(const QString &text)
{
    return common::CleanUpMoney(text);
}

double MoneyColumn(vbrt::Currency amount)
{
    // Currency::fits checks that the rounded double reads back into the currency. nextafter toward
    // 0.0 moves one step smaller in magnitude, for negative amounts as well as positive.
    const double nearest = amount.toDouble();
    return vbrt::Currency::fits(nearest) ? nearest : std::nextafter(nearest, 0.0);
}

bool HoldsDate(const QString &text)
{
    // IsDate alone is not enough: the date part that CDate reads must also be valid.
    return vbrt::IsDate(text) && vbrt::CDate(text).date().isValid();
}

} // namespace ovlogimp
