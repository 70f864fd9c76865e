#include "ovrptfct/acrUserSummary.h"

#include "patronstore/modFunctions.h"
#include "platform/vbrt/Convert.h"

namespace ovrptfct {

acrUserSummary::acrUserSummary(clsRPTFactory &factory)
    : SummaryLayout(
        factory, "acrUserSummary", QStringLiteral("Customers Summary"), "User Category", "fldUserCategory", "UserName")
{ }

double acrUserSummary::moneyOf(const QString &column) const
{
    return patronstore::NullToDbl(m_rows.Fields(column).Value());
}

QString acrUserSummary::moneyText(const QString &column) const
{
    return vbrt::CStr(moneyOf(column));
}

} // namespace ovrptfct
