#pragma once

#include "ovrptfct/ReportClass.h"

namespace ovrptfct {

// "Active Members Sessions": the sessions of the range paid through a member account, with the
// members' names, totals and the hall's usage figures.
class clsR_ActiveMembers : public ReportClass
{
public:
    explicit clsR_ActiveMembers(clsRPTFactory &factory);

protected:
    QString selectFrom() const override;
    QString fixedCondition() const override;
    QString orderBy(int eSort) const override;
    std::unique_ptr<ReportLayout> makeLayout(db::Recordset rows) override;
};

} // namespace ovrptfct
