#pragma once

#include "ovrptfct/ReportLayout.h"

#include <QStringList>

namespace ovrptfct {

// The layout of "Goods Summary": one line per goods item of the list from the one row of sums,
// one line for the goods no longer on the list when they brought in money, then the total of all
// goods.
class acrGoodsSummary : public ReportLayout
{
public:
    explicit acrGoodsSummary(clsRPTFactory &factory);

    // The column of the row of sums that holds the goods past the list's columns.
    static constexpr const char *OffTheListColumn = "SumOfGoodsOffTheList";
    // The name their line is shown under.
    static constexpr const char *OffTheListName = "Goods no longer on the list";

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
