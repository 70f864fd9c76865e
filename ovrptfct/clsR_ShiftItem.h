#pragma once

#include "ovrptfct/ReportClass.h"

namespace ovrptfct {

// "Staff Sign On/Off": the staff sign-on and sign-off lines of the range.
class clsR_ShiftItem : public ReportClass
{
public:
    explicit clsR_ShiftItem(clsRPTFactory &factory);

protected:
    QString selectFrom() const override;
    QString orderBy(int eSort) const override;
    std::unique_ptr<ReportLayout> makeLayout(db::Recordset rows) override;
};

} // namespace ovrptfct
