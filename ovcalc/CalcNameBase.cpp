#include "ovcalc/CalcNameBase.h"

#include "common/ovComFuncs.h"
#include "platform/vbrt/Convert.h"

#include <QStringList>

#include <algorithm>
#include <utility>

namespace ovcalc {

CalcNameBase::CalcNameBase(ECalcType type, QString label)
    : m_type(type)
    , m_label(std::move(label))
    , m_items(vbrt::makeCollection<clsCalcItem>())
{ }

qint64 CalcNameBase::spanEnd(int32_t lStartMinutes, int32_t lEndMinutes)
{
    constexpr qint64 MinutesPerDay = 1440;
    if (lEndMinutes == 0 && (lStartMinutes == 0 || lStartMinutes == MinutesPerDay))
        return lStartMinutes;
    qint64 end = lEndMinutes == 0 ? MinutesPerDay : lEndMinutes;
    if (lStartMinutes >= end)
        end += MinutesPerDay;
    return end;
}

double CalcNameBase::FullDayCharge()
{
    return Calculate(0, 1440);
}

common::Procedure CalcNameBase::procedure(const char *name) const
{
    return common::Procedure(common::Deliverable::OVCalc, common::Place(m_label, name));
}

void CalcNameBase::linkAdded(const CalcItemPtr &) { }

void CalcNameBase::linkEnds(const CalcItemPtr &) { }

bool CalcNameBase::CreateCalcItems(const QString &sCalcSettings)
{
    bool result = false;
    common::Procedure proc = procedure("CreateCalcItems");
    proc.run([&] {
        m_items = vbrt::makeCollection<clsCalcItem>();
        // An empty text holds no row at all, not one empty row.
        const QStringList pieces = sCalcSettings.isEmpty() ? QStringList() : sCalcSettings.split(QLatin1Char('@'));
        CalcItemPtr last;
        for (const QString &piece : pieces) {
            proc.step("01");
            auto row = std::make_shared<clsCalcItem>();
            row->SetValues(piece);
            proc.step("02");
            m_items->add(row, QString::number(row->RowNumber()));
            last = row;
            proc.step("03");
            linkAdded(row);
        }
        proc.step("04");
        if (!last)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        last->setIsLast(true);
        proc.step("05");
        linkEnds(last);
        result = true;
    });
    return result;
}

QString CalcNameBase::GetCalcItemsValues()
{
    QString result;
    common::Procedure proc = procedure("GetCalcItemsValues");
    proc.run([&] {
        QString text;
        for (const CalcItemPtr &row : rows())
            text += row->GetValues() + QLatin1Char('@');
        proc.step("01");
        // Without rows there is no final "@" to take off.
        if (text.isEmpty())
            vbrt::raise(vbrt::errnum::InvalidProcedureCall);
        text.chop(1);
        result = text;
    });
    return result;
}

QString CalcNameBase::GetValues()
{
    QString result;
    common::ignoringErrors([&] {
        result = m_name + QLatin1Char(',') + QString::number(static_cast<int>(m_type)) + QLatin1Char(',')
            + vbrt::CStr(m_minCharge);
    });
    return result;
}

vbrt::Collection<clsCalcItem> &CalcNameBase::rows() const
{
    if (!m_items)
        vbrt::raise(vbrt::errnum::ObjectNotSet);
    return *m_items;
}

const CalcItemPtr &CalcNameBase::rowNumbered(int number) const
{
    return rows().item(QString::number(number));
}

const CalcItemPtr &CalcNameBase::rowAt(int position) const
{
    return rows().item(position);
}

CalcItemPtr CalcNameBase::firstRowReaching(double amount) const
{
    for (const CalcItemPtr &row : rows()) {
        if (row->Charge() >= amount)
            return row;
    }
    return nullptr;
}

CalcNameBase::Reached CalcNameBase::minutesReaching(clsCalcItem &row, double base, double target, int32_t limit)
{
    Reached reached;
    // Nothing to buy: no minute is counted and nothing is charged.
    if (base >= target)
        return reached;

    // The minutes are counted one by one in principle. Up to the time slice the charge is
    // minutes x rate, which never falls as the minutes grow, and the whole slice costs the
    // row's charge, which the caller has checked reaches the target; so the first count that
    // reaches it is found by halving, and a long time slice costs no more than a short one.
    const auto reaches = [&](int64_t minutes) { return base + row.chargeFor(minutes) >= target; };
    const int32_t slice = row.TimeSlice();
    if (slice > 0 && reaches(slice)) {
        int64_t low = 1;
        int64_t high = slice;
        if (row.RatePerMinute() > 0) {
            while (low < high) {
                const int64_t middle = low + (high - low) / 2;
                if (reaches(middle))
                    high = middle;
                else
                    low = middle + 1;
            }
        } else {
            low = slice;
        }
        reached.minutes = static_cast<int32_t>(low);
    } else {
        // No rate (a time slice of 0 or less): no count ever reaches the amount, so the
        // count stops where the row ends.
        reached.minutes = std::max<int32_t>(limit, 0);
        if (reached.minutes == 0)
            return reached;
    }
    reached.charge = row.Calculate(reached.minutes);
    return reached;
}

double CalcNameBase::roundMoney(double value)
{
    return common::RoundValue(value, 2);
}

} // namespace ovcalc
