#pragma once

#include "ovrptfct/SummaryLayout.h"

namespace ovrptfct {

// The layout of "Customers Summary": one line per billing category; an empty sum of money
// reads as 0.
class acrUserSummary : public SummaryLayout
{
public:
    explicit acrUserSummary(clsRPTFactory &factory);

protected:
    double moneyOf(const QString &column) const override;
};

} // namespace ovrptfct
