/*
 * Declares the PC Summary as a summary layout keyed on the PC_No column.
 */
#include "ovrptfct/acrPCSummary.h"

namespace ovrptfct {

acrPCSummary::acrPCSummary(clsRPTFactory &factory)
    : SummaryLayout(factory, "acrPCSummary", QStringLiteral("PC Summary"), "PC No", "fldPCNo", "PC_No")
{ }

} // namespace ovrptfct
