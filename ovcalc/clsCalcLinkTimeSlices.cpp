#include "ovcalc/clsCalcLinkTimeSlices.h"

#include "platform/vbrt/Convert.h"

#include <algorithm>

namespace ovcalc {
namespace {

// A trace lists every whole cycle; past this many it is cut short (a span of millions of
// minutes would otherwise build a trace of gigabytes).
constexpr qint64 kTracedCycles = 10000;

} // namespace

clsCalcLinkTimeSlices::clsCalcLinkTimeSlices()
    : CalcNameBase(ctLinkTimeSlices, QStringLiteral("clsCalcLinkTimeSlices"))
{ }

void clsCalcLinkTimeSlices::linkEnds(const CalcItemPtr &last)
{
    last->setNextCalc(rowAt(1));
}

double clsCalcLinkTimeSlices::mdDeriveSameRangeCharge(int32_t a)
{
    double result = 0.0;
    common::Procedure proc = procedure("mdDeriveSameRangeCharge");
    proc.run([&] {
        CalcItemPtr row;
        if (a == m_totalMinutes) {
            // A whole cycle is the last row's, even when an earlier row ends at the same minute.
            row = rowAt(rows().count());
        } else {
            const int count = rows().count();
            for (int number = 1; number <= count; ++number) {
                row = rowNumbered(number);
                if (row->StartMinutes() < a && a <= row->EndMinutes())
                    break;
            }
        }
        proc.step("01");
        if (!row)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        result = row->Calculate(a);
        m_formula = row->m_formula;
    });
    return result;
}

double clsCalcLinkTimeSlices::mdDeriveNextRangeCharge(int32_t a)
{
    double result = 0.0;
    common::Procedure proc = procedure("mdDeriveNextRangeCharge");
    proc.run([&] {
        const int32_t total = m_totalMinutes;
        proc.step("01");
        const double cycle = mdDeriveSameRangeCharge(total);
        const FormulaText cycleFormula = m_formula;
        if (total <= 0) {
            // A cycle of no minutes takes nothing off the span: the plan cannot price it.
            result = -1.0;
            return;
        }
        // Whole cycles until 1 to `total` minutes are left; an exact multiple ends with a
        // whole cycle, never with a range of 0 minutes. Every whole cycle costs the same.
        const qint64 wholeCycles = (qint64(a) - 1) / total;
        const auto rest = static_cast<int32_t>(qint64(a) - wholeCycles * total);
        proc.step("02");
        const double remainder = mdDeriveSameRangeCharge(rest);
        const FormulaText remainderFormula = m_formula;

        // Each whole cycle, then the rest, joined by " + ".
        const qint64 traced = std::min(wholeCycles, kTracedCycles);
        if (traced > 0) {
            m_formula = cycleFormula;
            m_formula.appendRepeated(cycleFormula, traced - 1);
            if (wholeCycles > kTracedCycles)
                m_formula.append(FormulaText::ellipsis());
            m_formula.append(remainderFormula);
        } else {
            m_formula = remainderFormula;
        }
        result = static_cast<double>(wholeCycles) * cycle + remainder;
    });
    return result;
}

double clsCalcLinkTimeSlices::Calculate(int32_t lStartMinutes, int32_t lEndMinutes)
{
    double result = 0.0;
    m_formula.clear();
    common::Procedure proc = procedure("Calculate");
    proc.run([&] {
        // An end of 0 is midnight at the end of the day whatever ran before, unless the span
        // starts at midnight too.
        const qint64 end = spanEnd(lStartMinutes, lEndMinutes);
        proc.step("01");
        const int32_t duration = vbrt::toInt32(end - lStartMinutes);
        proc.step("02");
        m_totalMinutes = rows().isEmpty() ? 0 : rowAt(rows().count())->EndMinutes();
        proc.step("03");
        if (duration > m_totalMinutes)
            result = mdDeriveNextRangeCharge(duration);
        else
            result = mdDeriveSameRangeCharge(duration);
    });
    return result;
}

int32_t clsCalcLinkTimeSlices::DeriveTime(double &dCharge, int32_t)
{
    int32_t result = 0;
    common::Procedure proc = procedure("DeriveTime");
    proc.run([&] {
        const double amount = dCharge;
        if (amount < 0)
            return;
        qint64 cycles = 0;
        double remaining = amount;
        for (;;) {
            proc.step("01");
            if (cycles >= 1441) {
                // Whole cycles past one day are cut back to exactly one day, whatever the rest
                // of the amount would buy.
                const double charge = FullDayCharge();
                result = 1440;
                dCharge = roundMoney(charge);
                return;
            }
            CalcItemPtr row = firstRowReaching(remaining);
            if (row) {
                proc.step("02");
                int32_t minutes = 0;
                double taken = 0.0;
                if (row->By1Minute()) {
                    const Reached reached = minutesReaching(*row, 0.0, remaining, row->EndMinutes());
                    minutes = reached.minutes;
                    taken = roundMoney(reached.charge);
                } else {
                    minutes = row->EndMinutes();
                    taken = row->Charge();
                }
                const int32_t total = vbrt::toInt32(minutes + cycles);
                result = total;
                if (cycles == 0 && minutes <= 0) {
                    // No minute bought: nothing to price again.
                    dCharge = taken;
                    return;
                }
                // The whole time is priced again from the start, as a span of that length is
                // priced: the row whose charge reached the amount may count minutes that an
                // earlier, cheaper row prices (4.99 on a row of 6.00 for 60 minutes buys 50,
                // which the row of 4.00 for 50 minutes sells for 4.00).
                proc.step("03");
                dCharge = roundMoney(Calculate(0, total));
                return;
            }
            proc.step("04");
            const CalcItemPtr &last = rowAt(rows().count());
            // A cycle that costs nothing, or lasts no time, never uses the amount up.
            if (last->Charge() <= 0 || last->EndMinutes() <= 0)
                return;
            cycles += last->EndMinutes();
            remaining -= last->Charge();
        }
    });
    return result;
}

} // namespace ovcalc
