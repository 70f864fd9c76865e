#pragma once

#include <QString>

#include <cstdint>

namespace ovdblib {

// One goods line (table Goods). The number, price and caption are set together through
// SetValues; Qty belongs to the holder and is never stored.
class clsPOSItem
{
public:
    int32_t Qty() const { return m_qty; }
    void setQty(int32_t qty) { m_qty = qty; }

    int32_t POS_NO() const { return m_no; }
    double UnitPrice() const { return m_unitPrice; }
    QString POSName() const { return m_name; }

    // lngQty x UnitPrice, whatever Qty holds; a result that is not a finite number gives 0.
    double Calculate(int32_t lngQty) const;

    void SetValues(double dblUnitPrice, const QString &strName, int32_t lngNo);

private:
    int32_t m_qty = 0;
    int32_t m_no = 0;
    double m_unitPrice = 0.0;
    QString m_name;
};

} // namespace ovdblib
