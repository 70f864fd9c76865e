#pragma once

#include "ovrptfct/SessionsLayout.h"

namespace ovrptfct {

// The layout of "Customers Sessions": one line per session, totals and five figures of use.
class acrUserSessions : public SessionsLayout
{
public:
    explicit acrUserSessions(clsRPTFactory &factory);

protected:
    bool formatRow() override;
    void detailAfterPrint() override;
    QString totalTimeText() const override;
    double productivityHours() const override;
};

} // namespace ovrptfct
