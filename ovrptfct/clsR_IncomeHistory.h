#pragma once

#include "ovrptfct/ReportClass.h"

namespace ovrptfct {

// "Income History": per imported log date the day's takings and hours, each with a bar scaled to
// the largest day of the range, then the totals and the money per hour.
class clsR_IncomeHistory : public ReportClass
{
public:
    explicit clsR_IncomeHistory(clsRPTFactory &factory);

protected:
    QString selectFrom() const override;
    QString groupBy() const override;
    QString orderBy(int eSort) const override;
    std::unique_ptr<ReportLayout> makeLayout(db::Recordset rows) override;
};

} // namespace ovrptfct
