/*
 * Lists, per imported log date, the day's total and its summed session hours. The query joins
 * DateRange to Session and groups on the date and the day total. orderBy picks hours, takings or
 * date as the first key, with the date as the tiebreak for the first two.
 */
#include "ovrptfct/clsR_IncomeHistory.h"

#include "ovrptfct/acrIncomeHistory.h"

namespace ovrptfct {

clsR_IncomeHistory::clsR_IncomeHistory(clsRPTFactory &factory)
    : ReportClass(factory, "clsR_IncomeHistory")
{ }

QString clsR_IncomeHistory::selectFrom() const
{
    // Minutes are divided by 60.0 rather than 60, so the hours keep their fraction: 90 minutes
    // give 1.5.
    return QStringLiteral("SELECT DateRange.LogDate, DateRange.DateTotal, ") + sumOfSessionMinutesSql()
        + QStringLiteral("/60.0 AS SumOfTotalTime ")
        + QStringLiteral("FROM DateRange INNER JOIN [Session] ON DateRange.Date_ID = Session.Date_ID");
}

QString clsR_IncomeHistory::groupBy() const
{
    return QStringLiteral(" GROUP BY DateRange.LogDate, DateRange.DateTotal ");
}

QString clsR_IncomeHistory::orderBy(int eSort) const
{
    switch (eSort) {
    case enuRPT_ByTotalTime:
        return QStringLiteral(" ORDER BY  ") + sumOfSessionMinutesSql()
            + QStringLiteral("/60.0 DESC,DateRange.LogDate");
    case enuRPT_ByTotalPaid:
        return QStringLiteral(" ORDER BY DateRange.DateTotal Desc,DateRange.LogDate");
    case enuRPT_ByLogDate:
        return QStringLiteral(" ORDER BY DateRange.LogDate, DateRange.DateTotal");
    // Any other sort leaves the order clause empty.
    default:
        return QString();
    }
}

std::unique_ptr<ReportLayout> clsR_IncomeHistory::makeLayout(db::Recordset rows)
{
    auto layout = std::make_unique<acrIncomeHistory>(factory());
    layout->setRPTRecordSet(std::move(rows));
    // The bars are scaled to the largest day of the range the rows come from.
    layout->setRPTWhere(rangeFrom(), rangeTo());
    return layout;
}

} // namespace ovrptfct
