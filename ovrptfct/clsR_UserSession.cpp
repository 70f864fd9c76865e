#include "ovrptfct/clsR_UserSession.h"

#include "ovrptfct/acrUserSessions.h"

namespace ovrptfct {

clsR_UserSession::clsR_UserSession(clsRPTFactory &factory)
    : ReportClass(factory, QStringLiteral("clsR_UserSession"))
{ }

QString clsR_UserSession::selectFrom() const
{
    return QStringLiteral("SELECT DateRange.LogDate, Session.PC_No, Session.StartTime, Session.EndTime, "
                          "Session.TotalTime, ")
        + QStringLiteral("Session.TotalGoods AS Goods, ")
        + QStringLiteral("User.UserName, Session.UserCharge, Session.Total ") + QStringLiteral("FROM [User] ")
        + QStringLiteral("INNER JOIN (DateRange INNER JOIN [Session] ON DateRange.Date_ID = Session.Date_ID) ")
        + QStringLiteral("ON User.User_ID = Session.User_ID ");
}

QString clsR_UserSession::orderBy(int eSort) const
{
    const QString then = QStringLiteral(",DateRange.LogDate, Session.LineNo");
    switch (eSort) {
    case enuRPT_ByPCNumber:
        return QStringLiteral(" ORDER BY Session.PC_No") + then;
    case enuRPT_ByUserCategory:
        return QStringLiteral(" ORDER BY User.UserName") + then;
    case enuRPT_ByStartTime:
        return QStringLiteral(" ORDER BY Session.StartTime") + then;
    case enuRPT_ByEndTime:
        return QStringLiteral(" ORDER BY Session.EndTime") + then;
    case enuRPT_ByTotalTime:
        return QStringLiteral(" ORDER BY Session.TotalTime") + then;
    case enuRPT_ByCharge:
        return QStringLiteral(" ORDER BY Session.UserCharge") + then;
    case enuRPT_ByTotalPaid:
        return QStringLiteral(" ORDER BY Session.Total") + then;
    case enuRPT_ByLogDate:
        return QStringLiteral(" ORDER BY DateRange.LogDate, Session.LineNo");
    default:
        return QString();
    }
}

std::unique_ptr<ReportLayout> clsR_UserSession::makeLayout(db::Recordset rows)
{
    auto layout = std::make_unique<acrUserSessions>(factory());
    layout->setRPTRecordSet(std::move(rows));
    return layout;
}

} // namespace ovrptfct
