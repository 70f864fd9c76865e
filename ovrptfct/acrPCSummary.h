#pragma once

#include "ovrptfct/SummaryLayout.h"

namespace ovrptfct {

// The layout of "PC Summary": one line per PC.
class acrPCSummary : public SummaryLayout
{
public:
    explicit acrPCSummary(clsRPTFactory &factory);
};

} // namespace ovrptfct
