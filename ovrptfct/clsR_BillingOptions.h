#pragma once

#include "ovrptfct/MainDataReport.h"

namespace ovrptfct {

// "Billing and Service Options": every billing category with its rate model and rate rows,
// then the goods with their unit prices.
class clsR_BillingOptions : public MainDataReport
{
public:
    explicit clsR_BillingOptions(clsRPTFactory &factory);

protected:
    std::unique_ptr<FactoryLayout> makeLayout() override;
};

} // namespace ovrptfct
