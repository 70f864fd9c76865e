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

    // The charge for a session of nMinutes from an "H:MM" start, whichever road asks (a time
    // typed, an amount's time, a guard's report, a restore): each whole day at the plan's charge
    // for a full day, and the minutes left over priced from the start's time of day, never above
    // a full day. So a span of up to n whole days never costs more than n full days, one past
    // them never less, and the minutes an amount buys cost what DeriveTimeFromCharge took for
    // them. At least the plan's minimum charge when above 0, rounded to cents (an exact half to
    // the even cent); minutes below 0 cost nothing.
    double DeriveSpanCharge(const QString &sCalcName, const QString &sStartTime, qint64 nMinutes);
    // The minutes that an amount buys from a start minute (below 0: now). The amount is raised
    // to the minimum charge first, and the amount actually taken is written back.
    int32_t DeriveTimeFromCharge(const QString &sCalcName, double &dCharge, int32_t &lStartMinutes);

private:
    vbrt::Collection<ICalcName> &plans() const;

    vbrt::CollectionPtr<ICalcName> m_calcNames;
};

} // namespace ovcalc
