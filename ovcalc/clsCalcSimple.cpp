/*
 * Prices a session on the model where only its duration counts, and turns an amount back into the
 * minutes it buys. Calculate picks the first band whose end covers the duration and lets that row
 * price it, copying out the row's formula. DeriveTime asks for the row an amount reaches and
 * writes back the charge actually taken.
 */
#include "ovcalc/clsCalcSimple.h"

#include "platform/vbrt/Convert.h"

#include <algorithm>

namespace ovcalc {

clsCalcSimple::clsCalcSimple()
    : CalcNameBase(ctSimple, QStringLiteral("clsCalcSimple"))
{ }

double clsCalcSimple::Calculate(int32_t lStartMinutes, int32_t lEndMinutes)
{
    double result = 0.0;
    common::Procedure proc = procedure("Calculate");
    proc.run([&] {
        // Equal times other than midnight are a whole day.
        const qint64 end = spanEnd(lStartMinutes, lEndMinutes);
        proc.step("01");
        const int32_t duration = vbrt::toInt32(end - lStartMinutes);

        proc.step("02");
        CalcItemPtr row;
        const int count = rows().count();
        // Rows are numbered from 1. The loop stops at the first row whose EndMinutes reaches the
        // duration; when none does, row stays the last row. With ends 5, 10 and 20, a 12-minute
        // span stops at the 20 row, and a 25-minute span is priced by that row as well.
        for (int number = 1; number <= count; ++number) {
            row = rowNumbered(number);
            if (row->EndMinutes() >= duration)
                break;
        }
        proc.step("03");
        // Only a plan with no rows leaves row unset.
        if (!row)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        result = row->Calculate(duration);
        m_formula = row->m_formula;
    });
    return result;
}

int32_t clsCalcSimple::DeriveTime(double &dCharge, int32_t)
{
    int32_t result = 0;
    common::Procedure proc = procedure("DeriveTime");
    proc.run([&] {
        const double amount = dCharge;
        CalcItemPtr row = firstRowReaching(amount);
        if (row) {
            // A row billed by the minute gives the minutes and charge that minutesReaching finds
            // within the row's span, with the charge rounded to cents. Any other row sells its
            // whole band for its own charge, and that charge replaces the amount.
            if (row->By1Minute()) {
                proc.step("01");
                const Reached reached = minutesReaching(*row, 0.0, amount, row->EndMinutes());
                result = reached.minutes;
                dCharge = roundMoney(reached.charge);
            } else {
                proc.step("02");
                result = row->EndMinutes();
                dCharge = row->Charge();
            }
        } else {
            // More than any row charges: the last row's time for the last row's charge.
            proc.step("03");
            const CalcItemPtr &last = rowAt(rows().count());
            result = last->EndMinutes();
            dCharge = last->Charge();
        }
    });
    return result;
}

} // namespace ovcalc
