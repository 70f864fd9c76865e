/*
 * Lists the session rows of the range through the shared session query, called with false, and
 * sorts them the shared way; the layout receives the rows alone.
 */
#include "ovrptfct/clsR_UserSession.h"

#include "ovrptfct/acrUserSessions.h"

namespace ovrptfct {

clsR_UserSession::clsR_UserSession(clsRPTFactory &factory)
    : ReportClass(factory, "clsR_UserSession")
{ }

QString clsR_UserSession::selectFrom() const
{
    return sessionRowsSql(false);
}

QString clsR_UserSession::orderBy(int eSort) const
{
    return sessionRowsOrderBy(eSort);
}

std::unique_ptr<ReportLayout> clsR_UserSession::makeLayout(db::Recordset rows)
{
    auto layout = std::make_unique<acrUserSessions>(factory());
    layout->setRPTRecordSet(std::move(rows));
    return layout;
}

} // namespace ovrptfct
