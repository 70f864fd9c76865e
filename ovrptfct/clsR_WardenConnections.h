#pragma once

#include "ovrptfct/MainDataReport.h"

namespace ovrptfct {

// "Warden Configuration": whether the guard is used, the connection mode and the address of
// each station (or, for dynamic addresses, the bounds of the range).
class clsR_WardenConnections : public MainDataReport
{
public:
    explicit clsR_WardenConnections(clsRPTFactory &factory);

protected:
    std::unique_ptr<FactoryLayout> makeLayout() override;
};

} // namespace ovrptfct
