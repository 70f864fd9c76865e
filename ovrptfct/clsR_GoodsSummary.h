#pragma once

#include "ovrptfct/ReportClass.h"

#include <QStringList>

namespace ovrptfct {

// "Goods Summary": the money each goods item brought in over the range, named after the goods
// of the main database (column Goods_n is the n-th goods item), and the total of all goods.
// Goods a session kept while their line left the list (removed, renamed or re-priced) are
// booked in the columns after the list's: they are summed on one line of their own, so the
// lines add up to the total.
class clsR_GoodsSummary : public ReportClass
{
public:
    explicit clsR_GoodsSummary(clsRPTFactory &factory);

protected:
    bool beforeQuery() override;
    QString selectFrom() const override;
    QString orderBy(int eSort) const override;
    std::unique_ptr<ReportLayout> makeLayout(db::Recordset rows) override;

private:
    // The number of goods columns to report (goods items of the main database, no more than
    // the reports database has columns); their names, goods item 1 first.
    int mnGetGoodsNamesAndCount(QStringList &names);

    int m_count = 0;
    // Goods columns of the reports database; those past m_count hold goods no longer on the list.
    int m_columns = 0;
    QStringList m_names;
    bool m_noGoodsRows = false;
};

} // namespace ovrptfct
