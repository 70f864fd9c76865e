#pragma once

#include "ovrptfct/ReportLayout.h"

namespace ovrptfct {

// The layout of "Customers Sessions": one line per session, totals and five figures of use.
class acrUserSessions : public ReportLayout
{
public:
    explicit acrUserSessions(clsRPTFactory &factory);

protected:
    void reportStart() override;
    bool formatRow() override;
    void detailAfterPrint() override;
    void groupFooterFormat() override;

private:
    SessionTotals m_totals;
    int32_t m_pcCount = 0;
};

} // namespace ovrptfct
