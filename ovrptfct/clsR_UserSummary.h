#pragma once

#include "ovrptfct/ReportClass.h"

namespace ovrptfct {

// "Customers Summary": per billing category the hours, goods, charge, total paid and money per
// hour of the range.
class clsR_UserSummary : public ReportClass
{
public:
    explicit clsR_UserSummary(clsRPTFactory &factory);

protected:
    QString selectFrom() const override;
    QString groupBy() const override;
    QString orderBy(int eSort) const override;
    std::unique_ptr<ReportLayout> makeLayout(db::Recordset rows) override;
};

} // namespace ovrptfct
