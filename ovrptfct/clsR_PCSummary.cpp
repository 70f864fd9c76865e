#include "ovrptfct/clsR_PCSummary.h"

#include "ovrptfct/acrPCSummary.h"

namespace ovrptfct {

clsR_PCSummary::clsR_PCSummary(clsRPTFactory &factory)
    : ReportClass(factory, "clsR_PCSummary")
{
    create(enuRPT_SortUnspecified, {}, {}, "Class_Initialize");
}

QString clsR_PCSummary::selectFrom() const
{
    const QString minutes = sumOfSessionMinutesSql();
    // A PC of no time is given 0.02 minutes, so its productivity is 3000 times its takings.
    return QStringLiteral("SELECT DISTINCT(Session.PC_No) AS PC_No,")
        + QStringLiteral("Sum(Session.UserCharge) AS SumOfUserCharge,")
        + QStringLiteral("Sum(Session.Total - Session.UserCharge) AS Goods,")
        + QStringLiteral("Sum(Session.Total) AS SumOfTotal, ") + minutes + QStringLiteral("/60.0 AS SumOfTotalTime, ")
        + QStringLiteral("Sum(Session.Total)/((CASE WHEN ") + minutes + QStringLiteral("<=0 THEN 0.02 ELSE ") + minutes
        + QStringLiteral(" END)/60.0) AS Productivity ")
        + QStringLiteral("FROM DateRange INNER JOIN Session ON DateRange.Date_ID = Session.Date_ID ");
}

QString clsR_PCSummary::groupBy() const
{
    return QStringLiteral(" GROUP BY Session.PC_No ");
}

QString clsR_PCSummary::orderBy(int eSort) const
{
    const QString minutes = sumOfSessionMinutesSql();
    switch (eSort) {
    case enuRPT_ByPCNumber:
        return QStringLiteral(" ORDER BY Session.PC_No,Sum(Session.Total)Desc");
    case enuRPT_ByTotalTime:
        return QStringLiteral(" ORDER BY  ") + minutes + QStringLiteral("/60.0 DESC,Session.PC_No");
    case enuRPT_ByCharge:
        return QStringLiteral(" ORDER BY Sum(Session.UserCharge) Desc,Session.PC_No");
    case enuRPT_ByTotalPaid:
        return QStringLiteral(" ORDER BY Sum(Session.Total) Desc,Session.PC_No");
    case enuRPT_ByProductivity:
        return QStringLiteral(" ORDER BY  Sum(Session.Total)/(") + minutes + QStringLiteral("/60.0) DESC");
    default:
        return QString();
    }
}

std::unique_ptr<ReportLayout> clsR_PCSummary::makeLayout(db::Recordset rows)
{
    auto layout = std::make_unique<acrPCSummary>(factory());
    layout->setRPTRecordSet(std::move(rows));
    return layout;
}

} // namespace ovrptfct
