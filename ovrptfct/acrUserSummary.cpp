/*
 * Declares the Customers Summary as a summary layout keyed on UserName; moneyOf reads a sum column
 * of the current row, treating an empty value as 0.
 */
#include "ovrptfct/acrUserSummary.h"

#include "patronstore/modFunctions.h"

namespace ovrptfct {

acrUserSummary::acrUserSummary(clsRPTFactory &factory)
    : SummaryLayout(
        factory, "acrUserSummary", QStringLiteral("Customers Summary"), "User Category", "fldUserCategory", "UserName")
{ }

double acrUserSummary::moneyOf(const QString &column) const
{
    return patronstore::NullToDbl(m_rows.Fields(column).Value());
}

} // namespace ovrptfct
