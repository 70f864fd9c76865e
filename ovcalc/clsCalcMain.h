#pragma once

#include "ovcalc/ECalcType.h"
#include "ovcalc/ICalcName.h"

#include "platform/vbrt/Collection.h"

#include <QString>

#include <cstdint>

namespace ovcalc {

// The charge engine: the hall's named rate plans, what a span of time costs on a plan, and how
// long an amount lasts. One engine is shared by every station panel and dialog of the console.
class clsCalcMain
{
public:
    clsCalcMain();
    ~clsCalcMain();
    clsCalcMain(const clsCalcMain &) = delete;
    clsCalcMain &operator=(const clsCalcMain &) = delete;

    // The plans keyed by name (case ignored); none before the first CreateCalcElement.
    vbrt::CollectionPtr<ICalcName> CalcNames() const { return m_calcNames; }

    // The separators of the plan line, for writers of plan text.
    QString TOKEN_CalcName() const { return QStringLiteral(","); }
    QString TOKEN_CalcType() const { return QStringLiteral("="); }

    // Reads one plan line ("name,type,minimum=row@row...") and adds its plan; a name already
    // present keeps the plan that came first.
    void CreateCalcElement(const QString &sLine);
    // The plan of that name; a missing name gets a new empty simple plan.
    CalcNamePtr GetCalcName(const QString &sName);
    // A new empty plan of that model under that name.
    CalcNamePtr AddCalcName(const QString &sName, ECalcType eType);
    void RemoveCalcName(const CalcNamePtr &objName);
    void RemoveCalcNameStr(const QString &sName);

    // The charge for a session from one "H:MM" time to another, at least the plan's minimum
    // charge, rounded to cents (an exact half to the even cent).
    double DeriveCharge(const QString &sCalcName, const QString &sStartTime, const QString &sEndTime);
    // The charge for a session of nMinutes from an "H:MM" start: each whole day at the plan's
    // charge for a full day, and the minutes left over priced from the start's time of day. A
    // longer span never costs less than a shorter one from the same start. The minimum charge
    // and the rounding are DeriveCharge's; minutes below 0 cost nothing.
    double DeriveSpanCharge(const QString &sCalcName, const QString &sStartTime, qint64 nMinutes);
    // The minutes that an amount buys from a start minute (below 0: now). The amount is raised
    // to the minimum charge first, and the amount actually taken is written back.
    int32_t DeriveTimeFromCharge(const QString &sCalcName, double &dCharge, int32_t &lStartMinutes);

private:
    vbrt::Collection<ICalcName> &plans() const;
    // A plan's charge from one minute of the day to another, before rounding: -1 from a start
    // after 24:00, 0 for equal minutes, at least the minimum charge when above 0.
    static double chargeWithinDay(ICalcName &plan, int32_t start, int32_t end);

    vbrt::CollectionPtr<ICalcName> m_calcNames;
};

} // namespace ovcalc
