#pragma once

#include "ovcalc/FormulaText.h"
#include "platform/vbrt/Collection.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace ovcalc {

class CalcNameBase;
class clsCalcDayTime;
class clsCalcLinkTimeSlices;
class clsCalcSimple;

// One rate row of a plan: a band that ends at EndMinutes (a duration, or a time of day in the
// day-time model) and charges Charge flat or by the minute. Its text form is seven fields
// separated by "I", for example 3I120I2.5I1I60I0.0417I120.
//
// The neighbour links do not own: the plan's row collection does, so a day-time ring of rows
// is freed with its plan. A link whose row has gone reads as no row.
class clsCalcItem
{
public:
    QString Formula() const { return m_formula.text(); }

    void setPrevCalc(const std::shared_ptr<clsCalcItem> &row) { m_prev = row; }
    void setNextCalc(const std::shared_ptr<clsCalcItem> &row) { m_next = row; }

    int16_t RowNumber() const { return m_rowNumber; }
    void setRowNumber(int16_t value) { m_rowNumber = value; }
    bool IsLast() const { return m_isLast; }
    void setIsLast(bool value) { m_isLast = value; }

    bool By1Minute() const { return m_by1Minute; }
    int32_t EndMinutes() const { return m_endMinutes; }
    // 0 without a previous row or when the previous row ends at 1440 (the ring's last band);
    // otherwise where the previous row ends.
    int32_t StartMinutes() const;
    double Charge() const { return m_charge; }
    double RatePerMinute() const { return m_ratePerMinute; }
    int32_t TimeSlice() const { return m_timeSlice; }

    // Fills the row from one row text ("I" fields, or "," fields in older texts).
    void SetValues(const QString &sCalcSettings);
    // The row text, always in the "I" form.
    QString GetValues();

    // The charge for that many minutes in this row; -1 when a row that is not the last is asked
    // for more minutes than its time slice.
    double Calculate(int32_t lngMinutes);
    // The charge from one minute of the day to another, starting here and going on through the
    // following rows.
    double CalculateLoop(int32_t lStartMinutes, int32_t lEndMinutes);

private:
    friend class CalcNameBase;
    friend class clsCalcDayTime;
    friend class clsCalcLinkTimeSlices;
    friend class clsCalcSimple;

    std::shared_ptr<clsCalcItem> PrevCalc() const { return m_prev.lock(); }
    std::shared_ptr<clsCalcItem> NextCalc() const { return m_next.lock(); }

    // What Calculate gives for that many minutes, without touching the trace. The minute
    // searches of the models probe with it; Calculate itself is built on it.
    double chargeFor(int64_t minutes) const;
    double mdblCalcByMinute(int32_t lngMinutes);

    int16_t m_rowNumber = 0;
    int32_t m_endMinutes = 0;
    double m_charge = 0.0;
    bool m_by1Minute = false;
    int32_t m_timeSlice = 0;
    double m_ratePerMinute = 0.0;
    bool m_isLast = false;
    std::weak_ptr<clsCalcItem> m_prev;
    std::weak_ptr<clsCalcItem> m_next;
    FormulaText m_formula;
};

using CalcItemPtr = std::shared_ptr<clsCalcItem>;
using CalcItemsPtr = vbrt::CollectionPtr<clsCalcItem>;

} // namespace ovcalc
