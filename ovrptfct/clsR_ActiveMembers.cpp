#include "ovrptfct/clsR_ActiveMembers.h"

#include "ovrptfct/acrActiveMembers.h"
#include "ovrptfct/clsRPTFactory.h"

namespace ovrptfct {

clsR_ActiveMembers::clsR_ActiveMembers(clsRPTFactory &factory)
    : ReportClass(factory, QStringLiteral("clsR_ActiveMembers"))
{ }

QString clsR_ActiveMembers::selectFrom() const
{
    return QStringLiteral("SELECT DateRange.LogDate, Session.PC_No, Session.StartTime, Session.EndTime, "
                          "Session.TotalTime, ")
        + QStringLiteral(" Session.TotalGoods AS Goods, ")
        + QStringLiteral("User.UserName, Session.UserCharge, Session.Total, Session.MemberID ")
        + QStringLiteral("FROM [User] ")
        + QStringLiteral("INNER JOIN (DateRange INNER JOIN [Session] ON DateRange.Date_ID = Session.Date_ID) ")
        + QStringLiteral("ON User.User_ID = Session.User_ID ");
}

QString clsR_ActiveMembers::fixedCondition() const
{
    // The import writes one blank for a session without a member: such sessions are left out.
    return QStringLiteral(" AND TRIM(Session.MemberID) <> '' ");
}

QString clsR_ActiveMembers::orderBy(int eSort) const
{
    const QString then = QStringLiteral(",DateRange.LogDate, Session.LineNo");
    switch (eSort) {
    case enuRPT_ByTotalTime:
        return QStringLiteral(" ORDER BY Session.TotalTime") + then;
    case enuRPT_ByCharge:
        return QStringLiteral(" ORDER BY Session.UserCharge") + then;
    case enuRPT_ByTotalPaid:
        return QStringLiteral(" ORDER BY Session.Total") + then;
    case enuRPT_ByLogDate:
        return QStringLiteral(" ORDER BY DateRange.LogDate, Session.LineNo");
    case enuRPT_ByMemberID:
        return QStringLiteral(" ORDER BY Session.MemberID, Session.LineNo");
    default:
        return QString();
    }
}

std::unique_ptr<ReportLayout> clsR_ActiveMembers::makeLayout(db::Recordset rows)
{
    auto layout = std::make_unique<acrActiveMembers>(factory());
    layout->setRPTRecordSet(std::move(rows));
    layout->setDBMembers(factory().AllMembersCollection());
    return layout;
}

} // namespace ovrptfct
