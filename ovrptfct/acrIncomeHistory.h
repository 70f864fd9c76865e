#pragma once

#include "ovrptfct/ReportLayout.h"
#include "platform/vbrt/Currency.h"

#include <QDate>

namespace ovrptfct {

// The layout of "Income History": two lines per log date, the money and the hours, each with
// its bar; the bars reach the end of the chart column on the largest day of the range.
class acrIncomeHistory : public ReportLayout
{
public:
    explicit acrIncomeHistory(clsRPTFactory &factory);

    // RPTWhere: the range the largest day is looked for in (an invalid date leaves that end open).
    void setRPTWhere(const QDate &from, const QDate &to);

protected:
    void reportStart() override;
    bool formatRow() override;
    void groupFooterFormat() override;

private:
    // The largest day total and the largest day's hours of the range; -1 when there is none.
    double mdblGetMaxIncome();
    double mdblGetMaxTimeSpent();
    double maximum(const QString &sql, const char *name);
    void setBar(const QString &name, double value, double largest);

    QDate m_from;
    QDate m_to;
    double m_maxIncome = 0;
    double m_maxHours = 0;
    vbrt::Currency m_totalMoney;
    double m_totalHours = 0;
};

} // namespace ovrptfct
