#pragma once

#include "common/modErrorHandling.h"
#include "ovcalc/ICalcName.h"

namespace ovcalc {

// What the three rate models share: the plain fields, the plan and rows texts, and the row
// look-ups and minute search the models price with.
class CalcNameBase : public ICalcName
{
public:
    QString Formula() const override { return m_formula.text(); }
    CalcItemsPtr CalcItems() const override { return m_items; }
    void setCalcItems(const CalcItemsPtr &items) override { m_items = items; }
    QString Name() const override { return m_name; }
    void setName(const QString &name) override { m_name = name; }
    ECalcType CalcType() const override { return m_type; }
    double MinCharge() const override { return m_minCharge; }
    void setMinCharge(double value) override { m_minCharge = value; }

    bool CreateCalcItems(const QString &sCalcSettings) override;
    QString GetCalcItemsValues() override;
    QString GetValues() override;
    // A span of 1440 minutes priced by the rows, as the models that price by duration count it.
    double FullDayCharge() override;

protected:
    CalcNameBase(ECalcType type, QString label);

    // The models that link their rows do it here, while adding and once all rows are in.
    virtual void linkAdded(const CalcItemPtr &row);
    virtual void linkEnds(const CalcItemPtr &last);

    common::Procedure procedure(const char *name) const;

    // The rows; a plan whose collection was taken away fails as an unset object.
    vbrt::Collection<clsCalcItem> &rows() const;
    // By row number (the key "1", "2", ...): a number no row has raises 5.
    const CalcItemPtr &rowNumbered(int number) const;
    // By position, 1-based: a missing position raises 5.
    const CalcItemPtr &rowAt(int position) const;
    // The first row in position order whose charge reaches the amount; none when no row does.
    CalcItemPtr firstRowReaching(double amount) const;

    struct Reached
    {
        int32_t minutes = 0;
        double charge = 0.0;
    };
    // The first count of minutes, from 1 up, at which base + the row's charge for that many
    // minutes reaches target, and that charge (the row keeps its trace); 0 minutes and no
    // charge when base reaches the target already. The caller has chosen the row because base
    // + its whole charge reaches the target, so a row with a positive time slice ends the
    // count by its time slice; a row whose time slice is 0 or less has no rate, and the count
    // stops at `limit` minutes with the charge found there.
    static Reached minutesReaching(clsCalcItem &row, double base, double target, int32_t limit);

    // Money rounded to cents, an exact half going to the even cent.
    static double roundMoney(double value);

    // Where a span of the day that starts at lStartMinutes ends, in minutes from the start's
    // midnight. An end of 0 is midnight at the end of the day only when the span starts after
    // 00:00: from 00:00, or from 24:00 (the next day's 00:00), to 00:00 is no time at all, and
    // the result is the start. Any other end not after the start is on the next day.
    static qint64 spanEnd(int32_t lStartMinutes, int32_t lEndMinutes);

    FormulaText m_formula;

private:
    ECalcType m_type;
    QString m_label;
    QString m_name;
    double m_minCharge = 0.0;
    CalcItemsPtr m_items;
};

} // namespace ovcalc
