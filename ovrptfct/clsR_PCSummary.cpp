/*
 * Sums, per PC number over the range, the session charge, the goods (total minus charge), the
 * total paid, the hours and the money per hour, grouped on PC number. orderBy repeats the summed
 * expressions, because the order clause sorts by the same sums the SELECT shows.
 */
#include "ovrptfct/clsR_PCSummary.h"

#include "ovrptfct/acrPCSummary.h"

namespace ovrptfct {

clsR_PCSummary::clsR_PCSummary(clsRPTFactory &factory)
    : ReportClass(factory, "clsR_PCSummary")
{ }

QString clsR_PCSummary::selectFrom() const
{
    const QString minutes = sumOfSessionMinutesSql();
    const QString charge = moneyUnitsSql(QStringLiteral("Session.UserCharge"));
    const QString total = moneyUnitsSql(QStringLiteral("Session.Total"));
    // A PC of no time is given 0.02 minutes, so its productivity is 3000 times its takings.
    return QStringLiteral("SELECT DISTINCT(Session.PC_No) AS PC_No,") + sumOfMoneySql(charge)
        + QStringLiteral(" AS SumOfUserCharge,") + sumOfMoneySql(total + QStringLiteral(" - ") + charge)
        + QStringLiteral(" AS Goods,") + sumOfMoneySql(total) + QStringLiteral(" AS SumOfTotal, ") + minutes
        + QStringLiteral("/60.0 AS SumOfTotalTime, ") + sumOfMoneySql(total) + QStringLiteral("/((CASE WHEN ") + minutes
        + QStringLiteral("<=0 THEN 0.02 ELSE ") + minutes + QStringLiteral(" END)/60.0) AS Productivity ")
        + QStringLiteral("FROM DateRange INNER JOIN Session ON DateRange.Date_ID = Session.Date_ID ");
}

QString clsR_PCSummary::groupBy() const
{
    return QStringLiteral(" GROUP BY Session.PC_No ");
}

QString clsR_PCSummary::orderBy(int eSort) const
{
    // Each case rebuilds the sums from the same helpers as selectFrom. A change to a SELECT
    // expression must be made here as well, or the sort no longer matches the shown figures.
    const QString minutes = sumOfSessionMinutesSql();
    const QString charge = sumOfMoneySql(moneyUnitsSql(QStringLiteral("Session.UserCharge")));
    const QString total = sumOfMoneySql(moneyUnitsSql(QStringLiteral("Session.Total")));
    switch (eSort) {
    case enuRPT_ByPCNumber:
        return QStringLiteral(" ORDER BY Session.PC_No,") + total + QStringLiteral("Desc");
    case enuRPT_ByTotalTime:
        return QStringLiteral(" ORDER BY  ") + minutes + QStringLiteral("/60.0 DESC,Session.PC_No");
    case enuRPT_ByCharge:
        return QStringLiteral(" ORDER BY ") + charge + QStringLiteral(" Desc,Session.PC_No");
    case enuRPT_ByTotalPaid:
        return QStringLiteral(" ORDER BY ") + total + QStringLiteral(" Desc,Session.PC_No");
    case enuRPT_ByProductivity:
        // The productivity sort divides the total by the hours, and no second key follows, so ties
        // come back in no fixed order.
        return QStringLiteral(" ORDER BY  ") + total + QStringLiteral("/(") + minutes + QStringLiteral("/60.0) DESC");
    // Any other sort, such as one by member, gets no order clause.
    default:
        return QString();
    }
}

std::unique_ptr<ReportLayout> clsR_PCSummary::makeLayout(db::Recordset rows)
{
    auto layout = std::make_unique<acrPCSummary>(factory());
    // The layout receives the grouped rows only, with no range and no names.
    layout->setRPTRecordSet(std::move(rows));
    return layout;
}

} // namespace ovrptfct
