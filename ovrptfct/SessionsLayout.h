#pragma once

#include "ovrptfct/ReportLayout.h"
#include "platform/vbrt/Currency.h"

#include <array>
#include <cstdint>

namespace ovrptfct {

// The totals under the sessions of a sessions report. Counts are 32-bit: a report holds every
// session of its range. Money is added as currency, to the cent however many sessions there are.
struct SessionTotals
{
    vbrt::Currency charge;
    vbrt::Currency goods;
    vbrt::Currency paid;
    int32_t sessions = 0;
    int32_t minutes = 0;

    // Adds one session; raises 6 when a total no longer fits, and then adds nothing.
    void add(double rowCharge, double rowGoods, double rowPaid, int32_t rowMinutes);
};

// Session time in minutes of a stored "H:MM" text: hours x 60 + minutes, whatever the hours (a
// day's worth or more is still time spent, not a time of day).
int32_t minutesOfTotalTime(const QString &totalTime);

// What the customer sessions and members sessions reports share: one line per session, the
// totals under their columns and five figures of how the hall was used, divided by every PC the
// Session table knows.
class SessionsLayout : public ReportLayout
{
public:
    // Where the totals stand: under the columns of the sessions count, time, goods, charge and
    // total paid, in that order.
    SessionsLayout(clsRPTFactory &factory, const char *moduleLabel, const QString &titleName, const QString &title,
        bool centred, std::span<const report::Column> columns, const std::array<int, 5> &totalColumns);

protected:
    void reportStart() override;
    void groupFooterFormat() override;

    // The footer's time and the hours productivity divides by.
    virtual QString totalTimeText() const = 0;
    virtual double productivityHours() const = 0;

    SessionTotals m_totals;

private:
    // The number of distinct PCs of the whole Session table (the range does not narrow it);
    // reported, and 0, when it cannot be read.
    int32_t mnGetPCNumbers();

    int32_t m_pcCount = 0;
};

} // namespace ovrptfct
