#include "patronstore/report/MoneyFigures.h"

#include "platform/report/TableLayout.h"

#include <limits>

namespace patronstore {

void setMoneyFigure(report::TableLayout &layout, const QString &name, const StoredMoney &amount, const QString &format)
{
    if (amount.fits())
        layout.setFigure(name, amount.amount(), format);
    else
        layout.setFigure(name, amount.toDouble(), format);
}

void MoneySum::add(const StoredMoney &amount)
{
    if (!amount.fits()) {
        m_beyond = true;
        return;
    }
    // Each amount is within 64 bits, so no count of members takes the 128-bit sum past its end.
    m_units += amount.amount().units();
}

void MoneySum::show(report::TableLayout &layout, const QString &name, const QString &format) const
{
    if (m_beyond || m_units > std::numeric_limits<qint64>::max() || m_units < std::numeric_limits<qint64>::min()) {
        layout.setText(name, SumBeyondRange);
        return;
    }
    layout.setFigure(name, vbrt::Currency::fromUnits(static_cast<qint64>(m_units)), format);
}

} // namespace patronstore
