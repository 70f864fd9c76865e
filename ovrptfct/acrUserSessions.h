#pragma once

#include "ovrptfct/ReportLayout.h"

#include <cstdint>

namespace ovrptfct {

// The layout of "Customers Sessions": one line per session, totals and five figures of use.
class acrUserSessions : public ReportLayout
{
public:
    explicit acrUserSessions(clsRPTFactory &factory);

    // Session time in minutes of a stored "H:MM" text: hours x 60 + minutes, whatever the
    // hours (a day's worth or more is still time spent, not a time of day).
    static int32_t minutesOf(const QString &totalTime);

protected:
    void reportStart() override;
    bool detailFormat() override;
    void detailAfterPrint() override;
    void groupFooterFormat() override;

private:
    bool formatRow();
    void mnGetPCNumbers();
    void setText(const char *field, const QString &text);
    QString text(const char *field);

    double m_totalCharge = 0;
    double m_totalGoods = 0;
    double m_totalPaid = 0;
    int16_t m_usersCount = 0;
    int32_t m_totalMinutes = 0;
    int16_t m_pcCount = 0;
};

} // namespace ovrptfct
