#pragma once

#include "ovrptfct/ReportClass.h"

namespace ovrptfct {

// "Customers Sessions": every saved session of the range, with totals and how well the hall
// was used.
class clsR_UserSession : public ReportClass
{
public:
    explicit clsR_UserSession(clsRPTFactory &factory);

protected:
    QString selectFrom() const override;
    QString orderBy(int eSort) const override;
    std::unique_ptr<ReportLayout> makeLayout(db::Recordset rows) override;
};

} // namespace ovrptfct
