#pragma once

#include "ovrptfct/ReportLayout.h"

namespace ovrptfct {

// The layout of "Staff Sign On/Off": one line per sign-on or sign-off, no totals.
class acrShifts : public ReportLayout
{
public:
    explicit acrShifts(clsRPTFactory &factory);

protected:
    void reportStart() override;
    bool formatRow() override;
};

} // namespace ovrptfct
