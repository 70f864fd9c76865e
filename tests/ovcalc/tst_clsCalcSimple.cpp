/*
 * Exercises the simple charge model, where each row of a plan bills either a flat amount or a
 * per-minute amount up to its end. It drives the model both through clsCalcMain, which holds plans
 * built from definition lines, and through clsCalcSimple directly. Data-driven slots feed
 * definition lines and spans to shared verifiers in calctest. Those verifiers check the charge for
 * a span, Calculate's charge and formula trace, and the minutes an amount buys along with the
 * amount actually taken. The remaining slots pin edge cases and check what gets reported through
 * the test environment's message box.
 */
#include "ovcalc/clsCalcMain.h"
#include "ovcalc/clsCalcSimple.h"
#include "tests/ovcalc/CalcFixtures.h"
#include "tests/support/TestMain.h"

#include <QTest>

using namespace ovcalc;

class TestCalcSimple : public QObject
{
    Q_OBJECT

private slots:
    void worksAsASimplePlan()
    {
        clsCalcMain engine;
        // The tests below rely on kSimplePlan having these rows: flat 1.00 to 30 minutes, 0.03 a
        // minute to 60, flat 3.00 to 120, and a last row of 5.00 per 240 minutes, as the charge
        // rows confirm.
        const CalcNamePtr plan = calctest::planOf(engine, calctest::kSimplePlan);
        QVERIFY(plan);
        QCOMPARE(plan->CalcType(), ctSimple);
        QCOMPARE(plan->MinCharge(), 0.5);
        QCOMPARE(plan->CalcItems()->count(), 4);
        // Items are numbered from 1, so item(4) is the last of the four.
        QVERIFY(plan->CalcItems()->item(4)->IsLast());
        QVERIFY(!plan->CalcItems()->item(3)->IsLast());
        // Rows of this model stand alone.
        QCOMPARE(plan->CalcItems()->item(2)->StartMinutes(), 0);
    }

    void chargeForASpan_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<double>("charge");
        const QString demo = calctest::kSimplePlan;
        // Start and end are clock times, and the span is the minutes between them.
        QTest::newRow("20 minutes: row 1 flat") << demo << "10:00"
                                                << "10:20" << 1.0;
        QTest::newRow("45 minutes: row 2 by the minute") << demo << "10:00"
                                                         << "10:45" << 1.35;
        QTest::newRow("90 minutes: row 3 flat") << demo << "10:00"
                                                << "11:30" << 3.0;
        // 300 minutes pass the last row's 240 and are billed at that row's rate: 300 * 5 / 240 =
        // 6.25.
        QTest::newRow("300 minutes: past the last row") << demo << "10:00"
                                                        << "15:00" << 6.25;
        // 23:30 to 00:15 wraps to 45 minutes, and 45 * 0.03 = 1.35.
        QTest::newRow("across midnight") << demo << "23:30"
                                         << "00:15" << 1.35;
        QTest::newRow("duration equal to a row's end") << demo << "10:00"
                                                       << "10:30" << 1.0;
        // Any minute into row 3, past 60, bills its full flat 3.00 rather than a share of it.
        QTest::newRow("61 minutes cost the whole flat row") << demo << "10:00"
                                                            << "11:01" << 3.0;
        // One minute lies in the flat first row, so it costs that row's 1.00, which is already
        // above the plan minimum of 0.5.
        QTest::newRow("one minute is the minimum") << demo << "10:00"
                                                   << "10:01" << 1.0;
        // With clock times, equal start and end give 0; Calculate below treats equal minutes as a
        // whole day instead.
        QTest::newRow("equal times cost nothing") << demo << "10:00"
                                                  << "10:00" << 0.0;

        // Example1: 5 min flat 0; 10, 20, 30 min at 0.10; 50 min 3.50; 60 min 4.00 by the minute;
        // 120, 180, 240 min flat 6, 8, 10; 320 min 12.00 by the minute; minimum 1.
        const QString example = calctest::kExample1;
        // 3 minutes sit in the free 5-minute row, and the 0 is kept rather than lifted to the
        // minimum of 1.
        QTest::newRow("Example1 free first row stays 0") << example << "10:00"
                                                         << "10:03" << 0.0;
        // 7 * 0.10 = 0.70, which is raised to the minimum of 1.00.
        QTest::newRow("Example1 below the minimum") << example << "10:00"
                                                    << "10:07" << 1.0;
        QTest::newRow("Example1 inside row 3") << example << "10:00"
                                               << "10:15" << 1.5;
        // 3.50 over 50 minutes is 0.07 a minute, and 45 * 0.07 = 3.15.
        QTest::newRow("Example1 inside row 5") << example << "10:00"
                                               << "10:45" << 3.15;
        // 59 * 4.00 / 60 = 3.9333, expected here at two decimals as 3.93.
        QTest::newRow("Example1 part of row 6") << example << "10:00"
                                                << "10:59" << 3.93;
        QTest::newRow("Example1 whole row 6") << example << "10:00"
                                              << "11:00" << 4.0;
        QTest::newRow("Example1 just into flat row 7") << example << "10:00"
                                                       << "11:01" << 6.0;
        QTest::newRow("Example1 flat row 8") << example << "10:00"
                                             << "12:10" << 8.0;
        // 300 and then 400 minutes at the last row's 12.00 per 320 give 11.25 and 15.00.
        QTest::newRow("Example1 inside the last row") << example << "10:00"
                                                      << "15:00" << 11.25;
        QTest::newRow("Example1 past the last row") << example << "10:00"
                                                    << "16:40" << 15.0;
        // 23:50 to 00:20 is 30 minutes at 0.10, which is 3.00.
        QTest::newRow("Example1 across midnight") << example << "23:50"
                                                  << "00:20" << 3.0;
    }

    void chargeForASpan() { calctest::verifyChargeForASpan(); }

    // Start and end are minutes since midnight here, so 600 is 10:00; the formula column is the
    // text trace that Calculate builds.
    void calculateOfThePlan_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<double>("charge");
        QTest::addColumn<QString>("formula");
        const QString demo = calctest::kSimplePlan;
        // Equal minutes bill 1440 minutes, the whole day, at the last row's 5/240 a minute, and
        // the trace shows that rate as a decimal.
        QTest::newRow("equal times are a whole day")
            << demo << 600 << 600 << 1440 * (5.0 / 240) << "1440 * 0.0208333333333333";
        QTest::newRow("by-minute row trace") << demo << 600 << 645 << 45 * 0.03 << "45 * 0.03";
        // A flat row's trace shows only its amount.
        QTest::newRow("flat row trace") << demo << 600 << 690 << 3.0 << "3";
        // 1410 is 23:30 and 15 is 00:15, so the span wraps to 45 minutes.
        QTest::newRow("end before start runs past midnight") << demo << 1410 << 15 << 45 * 0.03 << "45 * 0.03";
        // A by-minute row that is not the last, with a time slice shorter than its end.
        QTest::newRow("between slice and end is refused")
            << "Short,0,0=1I60I2I1I30I0I60@2I120I3I0I120I0I120" << 600 << 645 << -1.0 << "";
    }

    void calculateOfThePlan() { calctest::verifyCalculateOfThePlan(); }

    // An amount is turned into the minutes it buys, and taken is the amount after it is set to
    // what those minutes cost.
    void timeForAnAmount_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<double>("taken");
        const QString demo = calctest::kSimplePlan;
        // 1.20 / 0.03 = 40 minutes exactly.
        QTest::newRow("1.20 on the by-minute row") << demo << 1.2 << 40 << 1.2;
        // 2.50 goes past row 2's 1.80 into flat row 3, so it buys all 120 minutes and takes the
        // whole 3.00.
        QTest::newRow("2.50 buys the whole flat row") << demo << 2.5 << 120 << 3.0;
        // 8.00 exceeds the last row's 5.00, so the minutes stop at 240 and only 5.00 is taken.
        QTest::newRow("8.00 is capped at the last row") << demo << 8.0 << 240 << 5.0;
        QTest::newRow("exactly a row's charge") << demo << 1.8 << 60 << 1.8;
        // 1.21 / 0.03 = 40.33, rounded up to 41 minutes, which cost 41 * 0.03 = 1.23.
        QTest::newRow("rounded up to the minute") << demo << 1.21 << 41 << 1.23;
        // On a first row billed by the minute, a zero or negative amount buys nothing and takes
        // nothing.
        QTest::newRow("nothing on a by-minute first row") << "ByMinute,0,0=1I60I1.8I1I60I0I60" << 0.0 << 0 << 0.0;
        QTest::newRow("negative on a by-minute first row") << "ByMinute,0,0=1I60I1.8I1I60I0I60" << -2.0 << 0 << 0.0;
        // On a flat first row even 0 buys that whole row: 30 minutes for 1.00.
        QTest::newRow("nothing on a flat first row") << demo << 0.0 << 30 << 1.0;

        const QString example = calctest::kExample1;
        QTest::newRow("Example1 2.50 by the minute") << example << 2.5 << 25 << 2.5;
        // 3.20 / 0.07 = 45.7, rounded up to 46 minutes, which cost 3.22.
        QTest::newRow("Example1 3.20 in row 5") << example << 3.2 << 46 << 3.22;
        QTest::newRow("Example1 5.00 buys flat row 7") << example << 5.0 << 120 << 6.0;
        QTest::newRow("Example1 20.00 capped at the last row") << example << 20.0 << 320 << 12.0;
        // 0 buys the free 5-minute row and takes 0, because no minimum is applied on this path.
        QTest::newRow("Example1 0 on the free first row") << example << 0.0 << 5 << 0.0;
    }

    void timeForAnAmount() { calctest::verifyTimeForAnAmount(); }

    void theEngineRaisesAnAmountToTheMinimumFirst_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<double>("taken");
        QTest::newRow("0.20 on the worked plan") << calctest::kSimplePlan << 0.2 << 30 << 1.0;
        // 0.50 is lifted to Example1's minimum of 1.00, which at 0.10 buys 10 minutes; the same
        // amount without the engine would buy only 5.
        QTest::newRow("Example1 0.50 raised to 1") << calctest::kExample1 << 0.5 << 10 << 1.0;
        QTest::newRow("Example1 nothing raised to 1") << calctest::kExample1 << 0.0 << 10 << 1.0;
    }

    void theEngineRaisesAnAmountToTheMinimumFirst()
    {
        QFETCH(QString, line);
        QFETCH(double, amount);
        QFETCH(int, minutes);
        QFETCH(double, taken);
        clsCalcMain engine;
        engine.CreateCalcElement(line);
        // DeriveTimeFromCharge rewrites charge with the amount taken, so it is compared after the
        // call.
        double charge = amount;
        int32_t start = 600;
        // The plan is named by the part of the line before the first comma.
        QCOMPARE(engine.DeriveTimeFromCharge(line.section(QLatin1Char(','), 0, 0), charge, start), minutes);
        QCOMPARE(charge, taken);
    }

    void aRowWithoutRateEndsTheMinuteCountAtItsEnd_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<double>("taken");
        // The count would never reach a positive amount on a rate of 0.
        QTest::newRow("last row with time slice 0") << "1I30I2I1I0I0I30" << 1.0 << 30 << 0.0;
        QTest::newRow("last row with negative time slice") << "1I45I2I1I-5I0I45" << 1.0 << 45 << 0.0;
        // A zero slice on a row that is not last refuses the count: the minutes stop at that row's
        // end of 30 and charge comes back as -1.
        QTest::newRow("inner row with time slice 0 refuses") << "1I30I2I1I0I0I30@2I60I9I0I60I0I60" << 1.0 << 30 << -1.0;
        QTest::newRow("row ending at 0") << "1I0I2I1I0I0I0" << 1.0 << 0 << 0.0;
    }

    // These rows are built straight into clsCalcSimple and counted from start 0.
    void aRowWithoutRateEndsTheMinuteCountAtItsEnd()
    {
        testsupport::TestEnvironment env;
        QFETCH(QString, rows);
        QFETCH(double, amount);
        QFETCH(int, minutes);
        QFETCH(double, taken);
        clsCalcSimple plan;
        QVERIFY(plan.CreateCalcItems(rows));
        double charge = amount;
        QCOMPARE(plan.DeriveTime(charge, 0), minutes);
        QCOMPARE(charge, taken);
        // None of these cases reports through the message box, not even the refused one.
        QVERIFY(env.messageBox.calls.isEmpty());
    }

    // A slice of a million minutes at a tiny rate: the minute bought is found at either end of
    // it (counting minute by minute would take a million charges; bench/ measures the search).
    void aLongTimeSliceIsSearched()
    {
        clsCalcSimple plan;
        QVERIFY(plan.CreateCalcItems(QStringLiteral("1I1000000I1000I1I1000000I0I1000000")));
        // One amount lands just short of the whole slice's cost and the other just after its
        // start; both the minutes and the rewritten charge are checked.
        double charge = 999.9985;
        QCOMPARE(plan.DeriveTime(charge, 0), 999999);
        QCOMPARE(charge, 1000.0);
        charge = 0.0015;
        QCOMPARE(plan.DeriveTime(charge, 0), 2);
        QCOMPARE(charge, 0.0);
    }

    // The rows are numbered 1 and 3, leaving a gap at 2.
    void rowsNotNumberedInOrder()
    {
        testsupport::TestEnvironment env;
        clsCalcSimple plan;
        QVERIFY(plan.CreateCalcItems(QStringLiteral("1I30I1I0I30I0I30@3I60I2I0I60I0I60")));
        // The band search reaches number 2, which no row has.
        QCOMPARE(plan.Calculate(600, 650), 0.0);
        // The failure is reported once, from clsCalcSimple:Calculate, as an invalid procedure
        // call.
        QCOMPARE(calctest::reportedPlaces(env), QStringList { QStringLiteral("clsCalcSimple:Calculate") });
        QCOMPARE(calctest::reportedNumbers(env), QList<int> { vbrt::errnum::InvalidProcedureCall });
        // A span that the first row holds is found before the gap.
        QCOMPARE(plan.Calculate(600, 620), 1.0);
        // DeriveTime walks by position and does not mind.
        double charge = 1.5;
        // 1.5 passes row 1's 1.00 and lands in the second row by position, buying its 60 minutes
        // for 2.00.
        QCOMPARE(plan.DeriveTime(charge, 0), 60);
        QCOMPARE(charge, 2.0);
        // Only the single report from the failed Calculate is on record.
        QCOMPARE(env.messageBox.calls.size(), 1);
    }

    void aPlanWithoutRows()
    {
        testsupport::TestEnvironment env;
        clsCalcSimple plan;
        QCOMPARE(plan.Calculate(600, 660), 0.0);
        double charge = 2.5;
        // Without rows, DeriveTime returns 0 minutes and leaves the amount as it was; each of the
        // two calls reports once, in call order.
        QCOMPARE(plan.DeriveTime(charge, 0), 0);
        QCOMPARE(charge, 2.5);
        QCOMPARE(calctest::reportedPlaces(env),
            (QStringList { QStringLiteral("clsCalcSimple:Calculate"), QStringLiteral("clsCalcSimple:DeriveTime") }));
    }
};

ORVANE_TEST_GUILESS_MAIN(TestCalcSimple)
#include "tst_clsCalcSimple.moc"
