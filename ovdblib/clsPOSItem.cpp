/*
 * Computes a goods line's amount from a quantity and the stored price, and sets number, price and
 * caption together.
 */
#include "ovdblib/clsPOSItem.h"

#include <cmath>

namespace ovdblib {

double clsPOSItem::Calculate(int32_t lngQty) const
{
    const double amount = static_cast<double>(lngQty) * m_unitPrice;
    // Overflow or a NaN price gives 0; quantity 3 at price 2.5 gives 7.5.
    return std::isfinite(amount) ? amount : 0.0;
}

void clsPOSItem::SetValues(double dblUnitPrice, const QString &strName, int32_t lngNo)
{
    m_unitPrice = dblUnitPrice;
    m_name = strName;
    m_no = lngNo;
}

} // namespace ovdblib
