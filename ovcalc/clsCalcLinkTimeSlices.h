#pragma once

#include "ovcalc/CalcNameBase.h"

namespace ovcalc {

// Rate model ctLinkTimeSlices: rows are slices of a session's duration, as in the simple
// model, and the whole table is a cycle that repeats: a longer session is priced as whole
// cycles plus the remainder.
class clsCalcLinkTimeSlices : public CalcNameBase
{
public:
    clsCalcLinkTimeSlices();

    double Calculate(int32_t lStartMinutes, int32_t lEndMinutes) override;
    // The start minute plays no part in this model.
    int32_t DeriveTime(double &dCharge, int32_t lStartMinutes) override;

protected:
    void linkEnds(const CalcItemPtr &last) override;

private:
    // The charge of a duration of at most one cycle.
    double mdDeriveSameRangeCharge(int32_t a);
    // The charge of a duration of more than one cycle: whole cycles, then the rest.
    double mdDeriveNextRangeCharge(int32_t a);

    // The length of one cycle, as last read from the rows.
    int32_t m_totalMinutes = 0;
};

} // namespace ovcalc
