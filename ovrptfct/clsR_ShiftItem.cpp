/*
 * Lists the staff sign-on and sign-off lines of the range by joining DateRange to Shift. Each sort
 * ends with the date and the line number, so rows with equal keys fall back to log date and log
 * line.
 */
#include "ovrptfct/clsR_ShiftItem.h"

#include "ovrptfct/acrShifts.h"

namespace ovrptfct {

clsR_ShiftItem::clsR_ShiftItem(clsRPTFactory &factory)
    : ReportClass(factory, "clsR_ShiftItem")
{ }

QString clsR_ShiftItem::selectFrom() const
{
    return QStringLiteral("SELECT DateRange.LogDate, Shift.LineNo, Shift.SignOn, Shift.SignOff, Shift.SignDateTime ")
        + QStringLiteral("FROM DateRange INNER JOIN Shift ON DateRange.Date_ID = Shift.Date_ID ");
}

QString clsR_ShiftItem::orderBy(int eSort) const
{
    switch (eSort) {
    case enuRPT_ByLogDate:
        return QStringLiteral(" ORDER BY DateRange.LogDate, Shift.LineNo");
    // The sign-time, sign-on and sign-off sorts each put their own column first and use the
    // remaining columns as tiebreaks.
    case enuRPT_BySignTime:
        return QStringLiteral(" ORDER BY Shift.SignDateTime,DateRange.LogDate, Shift.LineNo");
    case enuRPT_BySignOn:
        return QStringLiteral(" ORDER BY Shift.SignOn,Shift.SignDateTime, DateRange.LogDate, Shift.LineNo");
    case enuRPT_BySignOff:
        return QStringLiteral(" ORDER BY Shift.SignOff,Shift.SignDateTime,DateRange.LogDate,Shift.LineNo");
    default:
        return QString();
    }
}

std::unique_ptr<ReportLayout> clsR_ShiftItem::makeLayout(db::Recordset rows)
{
    auto layout = std::make_unique<acrShifts>(factory());
    layout->setRPTRecordSet(std::move(rows));
    return layout;
}

} // namespace ovrptfct
