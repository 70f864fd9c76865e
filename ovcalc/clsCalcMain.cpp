#include "ovcalc/clsCalcMain.h"

#include "common/modErrorHandling.h"
#include "common/ovComFuncs.h"
#include "ovcalc/SafeToDouble.h"
#include "ovcalc/clsCalcDayTime.h"
#include "ovcalc/clsCalcLinkTimeSlices.h"
#include "ovcalc/clsCalcSimple.h"
#include "platform/Services.h"
#include "platform/vbrt/Convert.h"

#include <QStringList>
#include <QTime>

#include <algorithm>

namespace ovcalc {
namespace {

constexpr auto kLib = common::Deliverable::OVCalc;

const common::Module kModule(kLib, "clsCalcMain");

// Plans have always been loaded under this label; halls' support notes quote it.
constexpr const char *kLoadCalcElements = "LoadCalcElements";

// A new empty plan of a model; none for a number that is no model.
CalcNamePtr newPlan(double model)
{
    if (model == static_cast<double>(ctSimple))
        return std::make_shared<clsCalcSimple>();
    if (model == static_cast<double>(ctDayTime))
        return std::make_shared<clsCalcDayTime>();
    if (model == static_cast<double>(ctLinkTimeSlices))
        return std::make_shared<clsCalcLinkTimeSlices>();
    return nullptr;
}

// The minimum charge is the least a span costs, whichever road priced it; a charge of 0 or below
// (free, or a span the plan cannot price) is left as it is.
double raisedToTheMinimum(const ICalcName &plan, double charge)
{
    return charge > 0 && charge < plan.MinCharge() ? plan.MinCharge() : charge;
}

} // namespace

clsCalcMain::clsCalcMain()
{
    // Time texts are read with ":" between hours and minutes.
    common::InitTimeSeparator();
}

clsCalcMain::~clsCalcMain() = default;

vbrt::Collection<ICalcName> &clsCalcMain::plans() const
{
    if (!m_calcNames)
        vbrt::raise(vbrt::errnum::ObjectNotSet);
    return *m_calcNames;
}

void clsCalcMain::CreateCalcElement(const QString &sLine)
{
    common::Procedure proc = kModule.procedure(kLoadCalcElements);
    proc.run(
        [&] {
            if (!m_calcNames)
                m_calcNames = vbrt::makeCollection<ICalcName>();
            if (sLine.trimmed().isEmpty())
                return;

            proc.step("01");
            const QStringList pieces = sLine.split(TOKEN_CalcType());
            const QStringList head = vbrt::field(pieces, 0).split(TOKEN_CalcName());
            const QString name = vbrt::field(head, 0);
            proc.step("02");
            CalcNamePtr plan = newPlan(vbrt::Val(vbrt::field(head, 1)));
            if (!plan)
                vbrt::raise(vbrt::errnum::InvalidProcedureCall);
            proc.step("03");
            plan->setName(name);
            plan->setMinCharge(SafeToDouble(vbrt::field(head, 2)));
            proc.step("04");
            plan->CreateCalcItems(vbrt::field(pieces, 1));
            proc.step("05");
            plans().add(plan, name);
        },
        [&](const vbrt::VbError &error) {
            // A second plan of a name already held is dropped without a word; the first stays.
            return proc.currentStep() == QLatin1String("05") && error.number() == vbrt::errnum::DuplicateKey;
        });
}

CalcNamePtr clsCalcMain::GetCalcName(const QString &sName)
{
    CalcNamePtr result;
    common::Procedure proc = kModule.procedure("GetCalcName");
    proc.run([&] {
        vbrt::Collection<ICalcName> &all = plans();
        if (all.contains(sName)) {
            result = all.item(sName);
            return;
        }
        proc.step("01");
        CalcNamePtr plan = newPlan(ctSimple);
        plan->setName(sName);
        all.add(plan, sName);
        result = plan;
    });
    return result;
}

CalcNamePtr clsCalcMain::AddCalcName(const QString &sName, ECalcType eType)
{
    CalcNamePtr result;
    common::Procedure proc = kModule.procedure("AddCalcName");
    proc.run([&] {
        vbrt::Collection<ICalcName> &all = plans();
        proc.step("01");
        CalcNamePtr plan = newPlan(static_cast<int32_t>(eType));
        if (!plan)
            vbrt::raise(vbrt::errnum::InvalidProcedureCall);
        plan->setName(sName);
        proc.step("02");
        all.add(plan, sName);
        result = plan;
    });
    return result;
}

void clsCalcMain::RemoveCalcName(const CalcNamePtr &objName)
{
    common::ignoringErrors([&] {
        if (!objName)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        plans().remove(objName->Name());
    });
}

void clsCalcMain::RemoveCalcNameStr(const QString &sName)
{
    common::ignoringErrors([&] { plans().remove(sName); });
}

double clsCalcMain::DeriveSpanCharge(const QString &sCalcName, const QString &sStartTime, qint64 nMinutes)
{
    platform::HourglassScope hourglass;
    double result = 0.0;
    common::Procedure proc = kModule.procedure("DeriveSpanCharge");
    proc.run([&] {
        if (sCalcName.trimmed().isEmpty() || nMinutes <= 0)
            return;
        proc.step("01");
        const CalcNamePtr plan = plans().item(sCalcName);
        proc.step("02");
        constexpr qint64 day = 1440;
        const int32_t start = common::GetMinutesFromTime(sStartTime, kLib);
        // No session starts after 24:00.
        if (start >= 1441) {
            result = -1.0;
            return;
        }
        const qint64 days = nMinutes / day;
        // The minutes past the whole days end at this time of day (at the start: there are none).
        const auto end = static_cast<int32_t>((start + nMinutes % day - 1) % day + 1);
        proc.step("03");
        const double fullDay = plan->FullDayCharge();
        const double rest = end == start ? 0.0 : plan->Calculate(start, end);
        // A span the plan cannot price is not priced at all.
        if (rest < 0) {
            result = common::RoundValue(rest, 2);
            return;
        }
        // What is left after the whole days is priced from the start's time of day, and never
        // above a full day: a rest that begins late in the evening meets the same flat band at
        // both of its ends (23:38 to 23:37 the next day pays 23:00-24:00 twice), which would ask
        // more for less than a day than the whole day costs, and more than that amount buys.
        // The minimum charge is the whole span's, as an amount is raised to it before it buys any
        // time.
        const double charge = raisedToTheMinimum(*plan, static_cast<double>(days) * fullDay + std::min(rest, fullDay));
        proc.step("04");
        // Rounded as a number: money text would carry digit grouping that does not read back.
        result = common::RoundValue(charge, 2);
    });
    return result;
}

int32_t clsCalcMain::DeriveTimeFromCharge(const QString &sCalcName, double &dCharge, int32_t &lStartMinutes)
{
    platform::HourglassScope hourglass;
    int32_t result = 0;
    common::Procedure proc = kModule.procedure("DeriveTimeFromCharge");
    proc.run([&] {
        if (sCalcName.trimmed().isEmpty())
            return;
        proc.step("01");
        const CalcNamePtr plan = plans().item(sCalcName);
        proc.step("02");
        if (dCharge < plan->MinCharge())
            dCharge = plan->MinCharge();
        if (lStartMinutes < 0) {
            const QTime now = platform::clock().now().time();
            lStartMinutes = now.hour() * 60 + now.minute();
        }
        proc.step("03");
        result = plan->DeriveTime(dCharge, lStartMinutes);
        // What the minutes bought cost, as the same span costs by time: a few minutes that the
        // rows price below the minimum charge still cost the minimum.
        dCharge = raisedToTheMinimum(*plan, dCharge);
    });
    return result;
}

} // namespace ovcalc
