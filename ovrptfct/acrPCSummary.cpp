#include "ovrptfct/acrPCSummary.h"

namespace ovrptfct {

acrPCSummary::acrPCSummary(clsRPTFactory &factory)
    : SummaryLayout(factory, QStringLiteral("acrPCSummary"), QStringLiteral("PC Summary"), "PC No", "fldPCNo", "PC_No")
{ }

} // namespace ovrptfct
