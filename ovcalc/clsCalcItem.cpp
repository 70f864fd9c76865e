#include "ovcalc/clsCalcItem.h"

#include "common/modErrorHandling.h"
#include "ovcalc/SafeToDouble.h"
#include "platform/Services.h"
#include "platform/vbrt/Convert.h"

#include <QStringList>

#include <set>
#include <utility>
#include <vector>

namespace ovcalc {
namespace {

constexpr auto kLib = common::Deliverable::OVCalc;

} // namespace

int32_t clsCalcItem::StartMinutes() const
{
    const CalcItemPtr prev = PrevCalc();
    if (!prev || prev->m_endMinutes > 1439)
        return 0;
    return prev->m_endMinutes;
}

void clsCalcItem::SetValues(const QString &sCalcSettings)
{
    platform::HourglassScope hourglass;
    common::Procedure proc(kLib, QStringLiteral("clsCalcItem:SetValues"));
    proc.run([&] {
        QString text = sCalcSettings;
        // Older plan texts separate the fields with ",".
        if (!text.contains(QLatin1Char('I'), Qt::CaseInsensitive))
            text.replace(QLatin1Char(','), QLatin1Char('I'));
        proc.step("01");
        const QStringList fields = text.split(QLatin1Char('I'));
        proc.step("02");
        m_by1Minute = vbrt::Val(vbrt::field(fields, 3)) == 1.0;
        proc.step("03");
        m_charge = SafeToDouble(vbrt::field(fields, 2));
        proc.step("04");
        m_endMinutes = vbrt::CLng(vbrt::Val(vbrt::field(fields, 6)));
        proc.step("05");
        m_rowNumber = vbrt::CInt(vbrt::Val(vbrt::field(fields, 0)));
        proc.step("06");
        m_timeSlice = vbrt::CLng(vbrt::Val(vbrt::field(fields, 4)));
        proc.step("07");
        m_ratePerMinute = m_timeSlice > 0 ? m_charge / m_timeSlice : 0.0;
    });
}

QString clsCalcItem::GetValues()
{
    const QChar sep = QLatin1Char('I');
    return QString::number(m_rowNumber) + sep + QString::number(m_endMinutes) + sep + vbrt::CStr(m_charge) + sep
        + (m_by1Minute ? QStringLiteral("1") : QStringLiteral("0")) + sep + QString::number(m_timeSlice) + sep
        + vbrt::CStr(vbrt::Round(m_ratePerMinute, 4)) + sep + QString::number(m_endMinutes);
}

double clsCalcItem::chargeFor(int64_t minutes) const
{
    if (m_timeSlice < minutes && !m_isLast)
        return -1.0;
    if (!m_by1Minute || minutes == m_timeSlice)
        return m_charge;
    return static_cast<double>(minutes) * m_ratePerMinute;
}

double clsCalcItem::Calculate(int32_t lngMinutes)
{
    platform::HourglassScope hourglass;
    double result = 0.0;
    common::Procedure proc(kLib, QStringLiteral("clsCalcItem:Calculate"));
    proc.run([&] {
        m_formula.clear();
        proc.step("01");
        if (m_timeSlice < lngMinutes && !m_isLast) {
            result = -1.0;
        } else if (m_by1Minute) {
            proc.step("02");
            result = mdblCalcByMinute(lngMinutes);
        } else {
            proc.step("03");
            result = m_charge;
            m_formula = FormulaText::amount(m_charge);
        }
    });
    return result;
}

double clsCalcItem::mdblCalcByMinute(int32_t lngMinutes)
{
    double result = 0.0;
    common::Procedure proc(kLib, QStringLiteral("clsCalcItem:mdblCalcByMinute"));
    proc.run([&] {
        // A whole time slice costs exactly the row's charge, not slice x (charge / slice).
        result = chargeFor(lngMinutes);
        if (lngMinutes == m_timeSlice)
            m_formula = FormulaText::amount(m_charge);
        else
            m_formula = FormulaText::perMinute(lngMinutes, m_ratePerMinute);
    });
    return result;
}

double clsCalcItem::CalculateLoop(int32_t lStartMinutes, int32_t lEndMinutes)
{
    double result = 0.0;
    common::Procedure proc(kLib, QStringLiteral("clsCalcItem:CalculateLoop"));
    proc.run([&] {
        // Each row prices its own part and hands the rest of the span to the next row. The
        // walk is kept iterative: a chain that comes back to a row at a minute it has already
        // left from would hand the span round for ever (bands that stop before 24:00, or out
        // of order); such a span cannot be priced.
        struct Leg
        {
            clsCalcItem *row;
            int32_t start;
        };
        std::vector<Leg> legs;
        std::vector<CalcItemPtr> held;
        std::set<std::pair<const clsCalcItem *, int32_t>> seen;

        clsCalcItem *row = this;
        int32_t start = lStartMinutes;
        double tail = 0.0;
        for (;;) {
            proc.step("01");
            if (start >= lEndMinutes) {
                tail = -1.0;
                break;
            }
            if (start < row->StartMinutes() || row->m_endMinutes < lEndMinutes) {
                proc.step("02");
                CalcItemPtr next = row->NextCalc();
                if (!next) {
                    // That row's own call fails and gives 0; the rows before it go on.
                    common::Procedure(kLib, QStringLiteral("clsCalcItem:CalculateLoop")).run([&] {
                        vbrt::raise(vbrt::errnum::ObjectNotSet);
                    });
                    tail = 0.0;
                    break;
                }
                if (!seen.insert({ row, start }).second) {
                    result = -1.0;
                    return;
                }
                legs.push_back({ row, start });
                start = row->m_endMinutes;
                row = next.get();
                held.push_back(std::move(next));
                continue;
            }
            proc.step("03");
            tail = row->Calculate(vbrt::toInt32(qint64(lEndMinutes) - start));
            break;
        }

        // The next row's part is summed first, as the rows hand back their charges.
        proc.step("04");
        const clsCalcItem *after = row;
        double sum = tail;
        for (auto leg = legs.rbegin(); leg != legs.rend(); ++leg) {
            sum = sum + leg->row->Calculate(vbrt::toInt32(qint64(leg->row->m_endMinutes) - leg->start));
            leg->row->m_formula.append(after->m_formula);
            after = leg->row;
        }
        result = sum;
    });
    return result;
}

} // namespace ovcalc
