#pragma once

#include "ovrptfct/ReportLayout.h"
#include "platform/vbrt/Currency.h"

namespace ovrptfct {

// The layout both summaries share, one line per PC or per billing category: hours used, goods,
// charge, total paid and money per hour, with their totals below.
class SummaryLayout : public ReportLayout
{
public:
    // The first column names the line ("PC No" / fldPCNo, "User Category" / fldUserCategory).
    SummaryLayout(clsRPTFactory &factory, const char *moduleLabel, const QString &title, const char *keyCaption,
        const char *keyField, const char *keyColumn);

protected:
    void groupHeaderFormat() override;
    bool formatRow() override;
    void groupFooterFormat() override;

    // How a row's money is read: as it is, or with an empty value read as 0.
    virtual double moneyOf(const QString &column) const { return numberOf(column); }

private:
    const char *m_keyField;
    const char *m_keyColumn;
    vbrt::Currency m_totalCharge;
    vbrt::Currency m_totalGoods;
    vbrt::Currency m_totalPaid;
    vbrt::Currency m_totalHours;
};

} // namespace ovrptfct
