#pragma once

#include "ovcalc/ECalcType.h"
#include "ovcalc/clsCalcItem.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace ovcalc {

// One rate plan (a billing category): a name, a rate model, a minimum charge and its rows.
// The three models implement it; callers see only this interface.
class ICalcName
{
public:
    virtual ~ICalcName() = default;

    // The readable trace of the plan's last calculation.
    virtual QString Formula() const = 0;
    // The rows keyed by their row number as text, in plan-text order.
    virtual CalcItemsPtr CalcItems() const = 0;
    virtual void setCalcItems(const CalcItemsPtr &items) = 0;
    virtual QString Name() const = 0;
    virtual void setName(const QString &name) = 0;
    virtual ECalcType CalcType() const = 0;

    // Replaces the rows by those of a rows text (row texts joined by "@").
    virtual bool CreateCalcItems(const QString &sCalcSettings) = 0;
    // The rows text.
    virtual QString GetCalcItemsValues() = 0;
    // The head of the plan text: name, type digit and minimum charge joined by ",".
    virtual QString GetValues() = 0;

    // The charge from one minute of the day to another, before the minimum charge rule.
    virtual double Calculate(int32_t lStartMinutes, int32_t lEndMinutes) = 0;
    // The minutes that an amount buys from a start minute; the amount actually taken is
    // written back to dCharge.
    virtual int32_t DeriveTime(double &dCharge, int32_t lStartMinutes) = 0;
    // What a whole day costs on the plan: each whole day of a span is charged this, as the
    // amounts that buy a day and more are counted, and no part of a day costs more.
    virtual double FullDayCharge() = 0;

    virtual double MinCharge() const = 0;
    virtual void setMinCharge(double value) = 0;
};

using CalcNamePtr = std::shared_ptr<ICalcName>;

} // namespace ovcalc
