#pragma once

#include "ovcalc/clsCalcMain.h"
#include "tests/support/TestEnvironment.h"

#include <QStringList>
#include <QTest>

// Plans and helpers shared by the charge engine's tests.
namespace calctest {

// The simple model's worked plan: minimum 0.50; 30 min flat 1.00, 60 min 1.80 by the minute,
// 120 min flat 3.00, 240 min 5.00 by the minute.
inline const QString kSimplePlan
    = QStringLiteral("Demo,0,0.5=1I30I1I0I30I0.0333I30@2I60I1.8I1I60I0.03I60@3I120I3I0I120I0.025I120"
                     "@4I240I5I1I240I0.0208I240");

// The day-time model's worked plan: minimum 1.00; 00-08 flat 4.00, 08-12 6.00, 12-18 12.00 and
// 18-24 10.00 by the minute; a full day costs 32.00.
inline const QString kDayPlan
    = QStringLiteral("Day,1,1=1I480I4I0I480I0I480@2I720I6I1I240I0.025I720@3I1080I12I1I360I0.0333I1080"
                     "@4I1440I10I1I360I0.0278I1440");

// The linked model's worked plan: minimum 0.50; 15 min flat 0.50, 30 min 0.90 and 60 min 1.50
// by the minute; one cycle is 60 minutes for 1.50.
inline const QString kLinkPlan
    = QStringLiteral("Link,2,0.5=1I15I0.5I0I15I0I15@2I30I0.9I1I30I0.03I30@3I60I1.5I1I60I0.025I60");

// The sample billing categories written into a new database: name, ",", stored plan data.
inline const QString kExample1
    = QStringLiteral("Example1,0,1=1,5,0,0,5,0,5@2,10,1,1,10,0.1,10@3,20,2,1,20,0.1,20@4,30,3,1,30,0.1,30"
                     "@5,50,3.5,1,50,0.07,50@6,60,4,1,60,0.067,60@7,120,6,0,120,0.05,120@8,180,8,0,180,0.044,180"
                     "@9,240,10,0,240,0.042,240@10,320,12,1,320,0.038,320");
inline const QString kExample2
    = QStringLiteral("Example2,2,1=1,5,0,0,5,0,5@2,10,0.5,0,10,0.05,10@3,20,2,1,20,0.1,20@4,30,2.5,1,30,0.083,30"
                     "@5,50,4,1,50,0.08,50@6,60,6,1,60,0.1,60");
inline const QString kExample3
    = QStringLiteral("Example3,1,1=1,420,10,0,420,0.024,420@2,600,8,1,180,0.044,600@3,720,12,1,120,0.1,720"
                     "@4,900,6,0,180,0.033,900@5,1080,18,1,180,0.1,1080@6,1260,16,1,180,0.089,1260"
                     "@7,1320,5,1,60,0.083,1320@8,1380,5,0,60,0.083,1380@9,1440,5,0,60,0.083,1440");

// The minutes of a session from an "H:MM" start to the next "H:MM" end, as the operator reads
// them off the two times: equal times are no time, an end not after the start is on the next
// day, and an end written past 24:00 counts on from the start's midnight.
inline qint64 minutesFromTo(const QString &start, const QString &end)
{
    const auto minutesOf = [](const QString &text) {
        return text.section(QLatin1Char(':'), 0, 0).toInt() * 60 + text.section(QLatin1Char(':'), 1, 1).toInt();
    };
    constexpr qint64 day = 1440;
    return ((minutesOf(end) - minutesOf(start)) % day + day) % day;
}

// The body of every model's table of spans (columns line, start, end, charge): the plan
// loaded, the session from start to end priced through the engine, and no error box on the way.
inline void verifyChargeForASpan()
{
    testsupport::TestEnvironment env;
    QFETCH(QString, line);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(double, charge);
    ovcalc::clsCalcMain engine;
    engine.CreateCalcElement(line);
    QCOMPARE(engine.DeriveSpanCharge(line.section(QLatin1Char(','), 0, 0), start, minutesFromTo(start, end)), charge);
    QVERIFY(env.messageBox.calls.isEmpty());
}

// The places ("label:procedure") of the error boxes shown so far, in order.
inline QStringList reportedPlaces(const testsupport::TestEnvironment &env)
{
    QStringList places;
    for (const auto &call : env.messageBox.calls) {
        const QStringList lines = call.text.split(QStringLiteral("\r\n"));
        const QString stepLine = lines.value(1);
        places << stepLine.mid(stepLine.indexOf(QLatin1Char('/')) + 1);
    }
    return places;
}

// The error numbers of the boxes shown so far, in order.
inline QList<int> reportedNumbers(const testsupport::TestEnvironment &env)
{
    QList<int> numbers;
    for (const auto &call : env.messageBox.calls)
        numbers << call.text.section(QStringLiteral("\r\n"), 0, 0).toInt();
    return numbers;
}

// An engine holding the given plan lines.
inline void load(ovcalc::clsCalcMain &engine, const QStringList &lines)
{
    for (const QString &line : lines)
        engine.CreateCalcElement(line);
}

// The plan of a line on its own.
inline ovcalc::CalcNamePtr planOf(ovcalc::clsCalcMain &engine, const QString &line)
{
    engine.CreateCalcElement(line);
    return engine.GetCalcName(line.section(QLatin1Char(','), 0, 0));
}

// The body of every model's table of plan calculations (columns line, start, end, charge,
// formula): the charge between two minutes of the day before the minimum charge rule, and the
// trace the plan keeps of it.
inline void verifyCalculateOfThePlan()
{
    QFETCH(QString, line);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(double, charge);
    QFETCH(QString, formula);
    ovcalc::clsCalcMain engine;
    const ovcalc::CalcNamePtr plan = planOf(engine, line);
    QCOMPARE(plan->Calculate(start, end), charge);
    QCOMPARE(plan->Formula(), formula);
}

// The body of the tables of amounts (columns line, amount, minutes, taken): the minutes an
// amount buys from 10:00, and the amount the plan actually takes for them.
inline void verifyTimeForAnAmount()
{
    QFETCH(QString, line);
    QFETCH(double, amount);
    QFETCH(int, minutes);
    QFETCH(double, taken);
    ovcalc::clsCalcMain engine;
    const ovcalc::CalcNamePtr plan = planOf(engine, line);
    double charge = amount;
    QCOMPARE(plan->DeriveTime(charge, 600), minutes);
    QCOMPARE(charge, taken);
}

} // namespace calctest
