#include "ovrptfct/clsR_UserSummary.h"

#include "ovrptfct/acrUserSummary.h"

namespace ovrptfct {

clsR_UserSummary::clsR_UserSummary(clsRPTFactory &factory)
    : ReportClass(factory, "clsR_UserSummary")
{ }

QString clsR_UserSummary::selectFrom() const
{
    const QString minutes = sumOfSessionMinutesSql();
    // A category of no time divides by zero hours, which the database answers with Null.
    return QStringLiteral("SELECT   DISTINCT (User.UserName) AS UserName,Sum(Session.Total) AS SumOfTotal, ")
        + QStringLiteral("Sum(Session.UserCharge) AS SumOfUserCharge,")
        + QStringLiteral("Sum(Session.Total - Session.UserCharge) AS Goods,") + minutes
        + QStringLiteral("/60.0 AS SumOfTotalTime, ") + QStringLiteral("Sum(Session.Total)/(") + minutes
        + QStringLiteral("/60.0) AS Productivity ") + QStringLiteral("FROM [User] ")
        + QStringLiteral("INNER JOIN (DateRange INNER JOIN Session ON DateRange.Date_ID = Session.Date_ID) ON "
                         "User.User_ID = Session.User_ID");
}

QString clsR_UserSummary::groupBy() const
{
    return QStringLiteral(" GROUP BY User.UserName");
}

QString clsR_UserSummary::orderBy(int eSort) const
{
    const QString minutes = sumOfSessionMinutesSql();
    switch (eSort) {
    case enuRPT_ByUserCategory:
        return QStringLiteral(" ORDER BY User.UserName");
    case enuRPT_ByTotalTime:
        return QStringLiteral(" ORDER BY  ") + minutes + QStringLiteral("/60.0 DESC");
    case enuRPT_ByCharge:
        return QStringLiteral(" ORDER BY Sum(Session.UserCharge) DESC,Sum(Session.Total) DESC");
    case enuRPT_ByTotalPaid:
        return QStringLiteral(" ORDER BY Sum(Session.Total)DESC");
    case enuRPT_ByProductivity:
        return QStringLiteral(" ORDER BY  Sum(Session.Total)/(") + minutes + QStringLiteral("/60.0) DESC");
    default:
        return QString();
    }
}

std::unique_ptr<ReportLayout> clsR_UserSummary::makeLayout(db::Recordset rows)
{
    auto layout = std::make_unique<acrUserSummary>(factory());
    layout->setRPTRecordSet(std::move(rows));
    return layout;
}

} // namespace ovrptfct
