#pragma once

#include "ovrptfct/ReportClass.h"

namespace ovrptfct {

// "PC Summary": per PC the hours, goods, charge, total paid and money per hour of the range.
// A new report object already queries every session, unsorted.
class clsR_PCSummary : public ReportClass
{
public:
    explicit clsR_PCSummary(clsRPTFactory &factory);

protected:
    QString selectFrom() const override;
    QString groupBy() const override;
    QString orderBy(int eSort) const override;
    std::unique_ptr<ReportLayout> makeLayout(db::Recordset rows) override;
};

} // namespace ovrptfct
