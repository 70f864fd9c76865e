// Charge spans: the charge engine on spans far beyond a day, where counting minute by minute
// would take millions of steps. The minute a sum buys inside one slice of a million minutes
// (clsCalcSimple), against a plain halving search of the same minutes at the same rate; and the
// charge of two thousand million one-minute slices (clsCalcLinkTimeSlices), against the same
// product worked out directly.

#include "bench/Measures.h"

#include "common/ovComFuncs.h"
#include "ovcalc/clsCalcLinkTimeSlices.h"
#include "ovcalc/clsCalcSimple.h"

namespace bench {
namespace {

// The least whole minute in [1, slice] whose charge reaches the amount.
int plainSearch(double amount, int slice, double rate)
{
    int low = 1;
    int high = slice;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (middle * rate >= amount)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

} // namespace

void chargeSpans(Report &report)
{
    constexpr int kSlice = 1000000;
    constexpr double kRate = 1000.0 / kSlice;
    ovcalc::clsCalcSimple simple;
    simple.CreateCalcItems(QStringLiteral("1I1000000I1000I1I1000000I0I1000000"));
    int minutes = 0;
    int plainMinutes = 0;
    const double ours = medianMs(9, [&] {
        double charge = 999.9985;
        minutes = simple.DeriveTime(charge, 0);
    });
    const double raw = medianMs(9, [&] { plainMinutes = plainSearch(999.9985, kSlice, kRate); });
    report.line(QStringLiteral("DeriveTime in a slice of a million minutes"), ours,
        QStringLiteral("plain halving search"), raw,
        minutes == plainMinutes ? QStringLiteral("minute %1").arg(minutes)
                                : QStringLiteral("minute %1, plain %2 (differ!)").arg(minutes).arg(plainMinutes));

    ovcalc::clsCalcLinkTimeSlices slices;
    slices.CreateCalcItems(QStringLiteral("1I1I0.01I0I1I0I1"));
    constexpr int kEnd = 2000000000;
    double charge = 0;
    double plainCharge = 0;
    const double oursSpan = medianMs(9, [&] { charge = slices.Calculate(0, kEnd); });
    // Read through a volatile so the product is worked out on every run.
    volatile int end = kEnd;
    const double rawSpan = medianMs(9, [&] { plainCharge = common::RoundValue(end * 0.01, 2); });
    report.line(QStringLiteral("Calculate over 2,000,000,000 one-minute slices"), oursSpan,
        QStringLiteral("slices x charge"), rawSpan,
        qRound64(charge * 100) == qRound64(plainCharge * 100)
            ? QStringLiteral("%1").arg(charge, 0, 'f', 2)
            : QStringLiteral("%1, plain %2 (differ!)").arg(charge, 0, 'f', 2).arg(plainCharge, 0, 'f', 2));
}

} // namespace bench
