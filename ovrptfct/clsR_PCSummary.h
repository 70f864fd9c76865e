#pragma once

#include "ovrptfct/ReportClass.h"

namespace ovrptfct {

// "PC Summary": per PC the hours, goods, charge, total paid and money per hour of the range.
// Its query runs at CreateReport only, as every report's does: a report object made and then
// created reads the sessions once.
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
