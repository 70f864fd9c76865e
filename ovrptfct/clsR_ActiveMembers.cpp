#include "ovrptfct/clsR_ActiveMembers.h"

#include "ovrptfct/acrActiveMembers.h"
#include "ovrptfct/clsRPTFactory.h"

namespace ovrptfct {

clsR_ActiveMembers::clsR_ActiveMembers(clsRPTFactory &factory)
    : ReportClass(factory, "clsR_ActiveMembers")
{ }

QString clsR_ActiveMembers::selectFrom() const
{
    return sessionRowsSql(true);
}

QString clsR_ActiveMembers::fixedCondition() const
{
    // The import writes one blank for a session without a member: such sessions are left out.
    return QStringLiteral(" AND TRIM(Session.MemberID) <> '' ");
}

QString clsR_ActiveMembers::orderBy(int eSort) const
{
    switch (eSort) {
    case enuRPT_ByTotalTime:
    case enuRPT_ByCharge:
    case enuRPT_ByTotalPaid:
    case enuRPT_ByLogDate:
        return sessionRowsOrderBy(eSort);
    case enuRPT_ByMemberID:
        // Each member's sessions together, by log line only, whatever their dates.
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
