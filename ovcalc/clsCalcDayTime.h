#pragma once

#include "ovcalc/CalcNameBase.h"

namespace ovcalc {

// Rate model ctDayTime: the rows are bands of the day in order, linked in a ring; a session is
// split at the band borders and goes on with the first band after midnight.
class clsCalcDayTime : public CalcNameBase
{
public:
    clsCalcDayTime();

    QString GetCalcItemsValues() override;
    double Calculate(int32_t lStartMinutes, int32_t lEndMinutes) override;
    int32_t DeriveTime(double &dCharge, int32_t lStartMinutes) override;
    // The charges of all bands: 00:00 to 24:00 itself prices as no time.
    double FullDayCharge() override;

protected:
    void linkAdded(const CalcItemPtr &row) override;
    void linkEnds(const CalcItemPtr &last) override;

private:
    // The charge from a to b within one day, starting in the band in which a lies.
    double mdDeriveSameDayCharge(int32_t a, int32_t b);
    // The charge from 00:00 to b on the next day; its trace goes to `formula`.
    double mdDeriveNextDayCharge(int32_t b, FormulaText &formula);
    // The charge from minute s to midnight; also gives the band in which s lies (its
    // position) and the charge of that band's part (F).
    double mdGetChargeTo24Hours(int32_t s, int &startPosition, double &firstPart);
};

} // namespace ovcalc
