/*
 * Sums, per user category over the range, the total paid, the charge, the goods (total minus
 * charge), the hours and the money per hour. The query joins User to Session through DateRange and
 * groups on the user name. orderBy rebuilds the same summed expressions so that it can sort by
 * them.
 */
#include "ovrptfct/clsR_UserSummary.h"

#include "ovrptfct/acrUserSummary.h"

namespace ovrptfct {

clsR_UserSummary::clsR_UserSummary(clsRPTFactory &factory)
    : ReportClass(factory, "clsR_UserSummary")
{ }

QString clsR_UserSummary::selectFrom() const
{
    const QString minutes = sumOfSessionMinutesSql();
    const QString charge = moneyUnitsSql(QStringLiteral("Session.UserCharge"));
    const QString total = moneyUnitsSql(QStringLiteral("Session.Total"));
    // A category of no time divides by zero hours, which the database answers with Null.
    return QStringLiteral("SELECT   DISTINCT (User.UserName) AS UserName,") + sumOfMoneySql(total)
        + QStringLiteral(" AS SumOfTotal, ") + sumOfMoneySql(charge) + QStringLiteral(" AS SumOfUserCharge,")
        + sumOfMoneySql(total + QStringLiteral(" - ") + charge) + QStringLiteral(" AS Goods,") + minutes
        + QStringLiteral("/60.0 AS SumOfTotalTime, ") + sumOfMoneySql(total) + QStringLiteral("/(") + minutes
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
    // The sums are rebuilt from the same helpers as selectFrom, so both must change together for
    // the sort to follow the shown columns.
    const QString minutes = sumOfSessionMinutesSql();
    const QString charge = sumOfMoneySql(moneyUnitsSql(QStringLiteral("Session.UserCharge")));
    const QString total = sumOfMoneySql(moneyUnitsSql(QStringLiteral("Session.Total")));
    switch (eSort) {
    case enuRPT_ByUserCategory:
        return QStringLiteral(" ORDER BY User.UserName");
    case enuRPT_ByTotalTime:
        return QStringLiteral(" ORDER BY  ") + minutes + QStringLiteral("/60.0 DESC");
    case enuRPT_ByCharge:
        // When sorting by charge, categories with equal charge fall back to the larger total paid
        // first.
        return QStringLiteral(" ORDER BY ") + charge + QStringLiteral(" DESC,") + total + QStringLiteral(" DESC");
    case enuRPT_ByTotalPaid:
        return QStringLiteral(" ORDER BY ") + total + QStringLiteral("DESC");
    case enuRPT_ByProductivity:
        // Productivity divides by the summed hours as they are, with no zero-hour guard of the
        // kind the PC summary has.
        return QStringLiteral(" ORDER BY  ") + total + QStringLiteral("/(") + minutes + QStringLiteral("/60.0) DESC");
    default:
        // Any other sort gets no order clause.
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
