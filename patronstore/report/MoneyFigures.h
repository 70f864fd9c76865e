#pragma once

#include "patronstore/MembersDatabase.h"

#include <QString>

namespace report {
class TableLayout;
}

// The money of the membership layouts: amounts as the members file holds them, to the
// ten-thousandth however large, and their sums.
namespace patronstore {

// Shows a stored amount in the pattern (none: plain number text) with every digit it holds; a
// number written into the file by hand beyond the currency's range shows as that number.
void setMoneyFigure(
    report::TableLayout &layout, const QString &name, const StoredMoney &amount, const QString &format = {});

// A sum of stored amounts that stays exact on its way: amounts near the range's top may pass
// beyond it and back, and only a sum that ends beyond it is shown as such.
class MoneySum
{
public:
    void clear() { *this = MoneySum(); }
    // A number beyond the range written into the file by hand takes the sum beyond it for good.
    void add(const StoredMoney &amount);
    // The sum in the pattern, or SumBeyondRange as plain text when no amount holds it.
    void show(report::TableLayout &layout, const QString &name, const QString &format = {}) const;

private:
    __int128 m_units = 0;
    bool m_beyond = false;
};

} // namespace patronstore
