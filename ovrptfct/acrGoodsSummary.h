#pragma once

#include "ovrptfct/ReportLayout.h"

#include <QStringList>

namespace ovrptfct {

// The layout of "Goods Summary": one line per goods column of the one row of sums, then the
// total of all goods.
class acrGoodsSummary : public ReportLayout
{
public:
    explicit acrGoodsSummary(clsRPTFactory &factory);

    // RPTGoodsNames: the name of goods item n at index n - 1. Kept as a list, so a name holding
    // "," stays one name.
    void setRPTGoodsNames(QStringList names) { m_names = std::move(names); }

protected:
    void reportStart() override;
    void groupHeaderFormat() override;
    bool detailFormat() override;
    bool formatRow() override { return false; }
    void groupFooterFormat() override;

private:
    QStringList m_names;
    int m_column = 1;
};

} // namespace ovrptfct
