#pragma once

#include "ovcalc/CalcNameBase.h"

namespace ovcalc {

// Rate model ctSimple: the price depends only on the session's total duration. Each row is a
// band of durations up to its EndMinutes; the last row also prices every longer session.
class clsCalcSimple : public CalcNameBase
{
public:
    clsCalcSimple();

    double Calculate(int32_t lStartMinutes, int32_t lEndMinutes) override;
    // The start minute plays no part in this model.
    int32_t DeriveTime(double &dCharge, int32_t lStartMinutes) override;
};

} // namespace ovcalc
