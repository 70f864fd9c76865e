#include "ovcalc/clsCalcDayTime.h"

#include "platform/Services.h"
#include "platform/vbrt/Convert.h"

#include <QList>

#include <algorithm>

namespace ovcalc {

clsCalcDayTime::clsCalcDayTime()
    : CalcNameBase(ctDayTime, QStringLiteral("clsCalcDayTime"))
{ }

void clsCalcDayTime::linkAdded(const CalcItemPtr &row)
{
    // The links rely on the rows being numbered 1 to N in text order.
    if (row->RowNumber() > 1) {
        const CalcItemPtr &previous = rowAt(row->RowNumber() - 1);
        row->setPrevCalc(previous);
        previous->setNextCalc(row);
    }
}

void clsCalcDayTime::linkEnds(const CalcItemPtr &last)
{
    const CalcItemPtr &first = rowAt(1);
    last->setNextCalc(first);
    first->setPrevCalc(last);
}

QString clsCalcDayTime::GetCalcItemsValues()
{
    platform::HourglassScope hourglass;
    return CalcNameBase::GetCalcItemsValues();
}

double clsCalcDayTime::mdDeriveSameDayCharge(int32_t a, int32_t b)
{
    double result = 0.0;
    common::Procedure proc = procedure("mdDeriveSameDayCharge");
    proc.run([&] {
        CalcItemPtr band;
        const int count = rows().count();
        for (int number = 1; number <= count; ++number) {
            band = rowNumbered(number);
            if (a < band->EndMinutes() && b >= band->StartMinutes())
                break;
        }
        proc.step("01");
        if (!band)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        result = band->CalculateLoop(a, b);
        m_formula = band->m_formula;
    });
    return result;
}

double clsCalcDayTime::mdDeriveNextDayCharge(int32_t b, FormulaText &formula)
{
    double result = 0.0;
    common::Procedure proc = procedure("mdDeriveNextDayCharge");
    proc.run([&] {
        CalcItemPtr band;
        const int count = rows().count();
        for (int number = 1; number <= count; ++number) {
            band = rowNumbered(number);
            if (band->StartMinutes() <= b && band->EndMinutes() >= 0)
                break;
        }
        proc.step("01");
        if (!band)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        result = band->CalculateLoop(0, b);
        formula = band->m_formula;
    });
    return result;
}

double clsCalcDayTime::Calculate(int32_t lStartMinutes, int32_t lEndMinutes)
{
    platform::HourglassScope hourglass;
    double result = 0.0;
    m_formula.clear();
    common::Procedure proc = procedure("Calculate");
    proc.run([&] {
        const int32_t start = lStartMinutes;
        qint64 end = lEndMinutes;
        const qint64 spanTo = spanEnd(start, lEndMinutes);
        // 00:00 to 24:00 is not a full day, and a span from midnight to 00:00 no time at all.
        if ((start == 0 && end == 1440) || (end == 0 && spanTo == start))
            return;
        if (end == 0)
            end = spanTo;
        // A start of 24:00 is 00:00 of the next day: the part before midnight is empty and
        // costs nothing (the band chain would price the empty span as -1).
        const bool startsAtMidnight = start == 1440;

        if (end > 1440) {
            proc.step("01");
            // Today to midnight, then each further day from 00:00; only the last day's trace
            // remains. The whole days in between all cost the same, priced once.
            const double firstDay = startsAtMidnight ? 0.0 : mdDeriveSameDayCharge(start, 1440);
            qint64 rest = end - 1440;
            qint64 wholeDays = 0;
            while (rest > 1440) {
                rest -= 1440;
                ++wholeDays;
            }
            proc.step("02");
            const double fullDay = wholeDays > 0 ? mdDeriveSameDayCharge(0, 1440) : 0.0;
            m_formula.clear();
            double later = 0.0;
            // 00:00 to 24:00 of the last day is no charge, as above.
            if (rest != 1440)
                later = mdDeriveSameDayCharge(0, static_cast<int32_t>(rest));
            for (qint64 day = 0; day < wholeDays; ++day)
                later = fullDay + later;
            result = startsAtMidnight ? later : firstDay + later;
        } else if (start < end) {
            proc.step("03");
            result = mdDeriveSameDayCharge(start, static_cast<int32_t>(end));
        } else {
            // Past midnight: to 24:00 today, then from 00:00.
            proc.step("04");
            const double today = startsAtMidnight ? 0.0 : mdDeriveSameDayCharge(start, 1440);
            FormulaText nextFormula;
            const double tomorrow = mdDeriveNextDayCharge(static_cast<int32_t>(end), nextFormula);
            if (startsAtMidnight)
                m_formula = nextFormula;
            else
                m_formula.append(nextFormula);
            result = today + tomorrow;
        }
    });
    return result;
}

double clsCalcDayTime::mdGetChargeTo24Hours(int32_t s, int &startPosition, double &firstPart)
{
    double result = 0.0;
    startPosition = 0;
    firstPart = 0.0;
    common::Procedure proc = procedure("mdGetChargeTo24Hours");
    proc.run([&] {
        const int count = rows().count();
        int position = 0;
        for (int i = 1; i <= count; ++i) {
            if (rowAt(i)->EndMinutes() > s) {
                position = i;
                break;
            }
        }
        proc.step("01");
        // A start that no band holds (24:00, or after the last band's end).
        if (position == 0)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        const CalcItemPtr &band = rowAt(position);
        const double first = band->Calculate(vbrt::toInt32(qint64(band->EndMinutes()) - s));
        proc.step("02");
        double toMidnight = first;
        for (int i = position + 1; i <= count; ++i)
            toMidnight += rowAt(i)->Charge();
        startPosition = position;
        firstPart = first;
        result = toMidnight;
    });
    return result;
}

double clsCalcDayTime::FullDayCharge()
{
    double fullDay = 0.0;
    for (const CalcItemPtr &band : rows())
        fullDay += band->Charge();
    return fullDay;
}

int32_t clsCalcDayTime::DeriveTime(double &dCharge, int32_t lStartMinutes)
{
    platform::HourglassScope hourglass;
    int32_t result = 0;
    m_formula.clear();
    common::Procedure proc = procedure("DeriveTime");
    proc.run([&] {
        // Worked on a copy: the caller's amount changes only when the conversion succeeds.
        double amount = dCharge;
        const int32_t s = lStartMinutes;
        // (Written so that an amount that is not a number converts nothing either.)
        if (!(amount >= 0) || s < 0)
            return;

        proc.step("01");
        const double fullDay = FullDayCharge();

        qint64 minutes = 0;
        double used = 0.0;
        proc.step("02");
        if (amount > fullDay) {
            // A day that costs nothing never uses the amount up.
            if (fullDay <= 0)
                return;
            while (amount > fullDay) {
                amount -= fullDay;
                used += fullDay;
                minutes = vbrt::toInt32(minutes + 1440);
            }
        }
        if (amount == fullDay) {
            result = vbrt::toInt32(minutes + 1440);
            dCharge = used + amount;
            return;
        }

        proc.step("03");
        int startPosition = 0;
        double firstPart = 0.0;
        const double toMidnight = mdGetChargeTo24Hours(s, startPosition, firstPart);

        proc.step("04");
        if (amount == toMidnight) {
            result = vbrt::toInt32(minutes + 1440 - s);
            dCharge = used + amount;
            return;
        }
        int fromPosition = 0;
        qint64 from = 0;
        if (amount > toMidnight) {
            amount -= toMidnight;
            used += toMidnight;
            minutes = vbrt::toInt32(minutes + 1440 - s);
            fromPosition = 1;
            from = 0;
        } else if (amount < firstPart) {
            fromPosition = startPosition;
            from = s;
        } else {
            const qint64 bandEnd = rowAt(startPosition)->EndMinutes();
            amount -= firstPart;
            used += firstPart;
            minutes = vbrt::toInt32(minutes + bandEnd - s);
            fromPosition = startPosition + 1;
            from = bandEnd;
        }

        proc.step("05");
        double taken = 0.0;
        qint64 reached = from;
        qint64 origin = from;
        QList<double> parts;
        const int count = rows().count();
        for (int position = fromPosition; position <= count; ++position) {
            const CalcItemPtr &band = rowAt(position);
            if (taken + band->Charge() >= amount) {
                double charge = 0.0;
                if (band->By1Minute()) {
                    const int32_t toBandEnd = vbrt::toInt32(std::max<qint64>(band->EndMinutes() - origin, 0));
                    const Reached r = minutesReaching(*band, taken, amount, toBandEnd);
                    reached = origin + r.minutes;
                    charge = r.charge;
                } else {
                    // A flat band is charged whole, and buys no further than its own end,
                    // however late in the band the time starts.
                    charge = band->Charge();
                    reached = std::min<qint64>(origin + band->TimeSlice(), band->EndMinutes());
                }
                taken += charge;
                parts << charge;
                break;
            }
            taken += band->Charge();
            parts << band->Charge();
            reached = origin = band->EndMinutes();
        }

        proc.step("06");
        result = vbrt::toInt32(minutes + (reached - from));
        dCharge = roundMoney(used + taken);

        // The trace: each band's part of the search in order, then what was used before it.
        parts << used;
        m_formula.clear();
        bool anyShown = false;
        for (double part : parts) {
            if (!(part > 0))
                continue;
            if (anyShown)
                m_formula.append(FormulaText::amount(part));
            else
                m_formula = FormulaText::amount(part);
            anyShown = true;
        }
    });
    return result;
}

} // namespace ovcalc
