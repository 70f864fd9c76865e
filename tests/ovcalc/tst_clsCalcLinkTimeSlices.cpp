/*
 * Tests the linked time-slice pricing model, both through the engine and on a bare
 * clsCalcLinkTimeSlices. It covers reading a linked plan, charging a clock span, Calculate's raw
 * charge and formula text on minute offsets, and how many minutes an amount buys. Each _data slot
 * fills rows for the slot of the same name. Three of those slots pass the checks to a shared
 * fixture helper, so their columns must keep the names and types that helper reads. The direct
 * tests use TestEnvironment to record every message box, which lets them assert which place
 * reported an error and with what number.
 */
#include "ovcalc/clsCalcLinkTimeSlices.h"
#include "ovcalc/clsCalcMain.h"
#include "tests/ovcalc/CalcFixtures.h"
#include "tests/support/TestMain.h"

#include <QTest>

using namespace ovcalc;

// QtTest runs the private slots in declaration order, and each slot ending in _data supplies the
// rows for the slot without that suffix.
class TestCalcLinkTimeSlices : public QObject
{
    Q_OBJECT

private slots:
    void worksAsALinkedPlan()
    {
        clsCalcMain engine;
        const CalcNamePtr plan = calctest::planOf(engine, calctest::kLinkPlan);
        QCOMPARE(plan->CalcType(), ctLinkTimeSlices);
        // CalcItems is indexed from 1, so item(3) is the last of the three rows.
        QCOMPARE(plan->CalcItems()->count(), 3);
        // Only the last row is linked (to the first), so every row starts at 0.
        QCOMPARE(plan->CalcItems()->item(1)->StartMinutes(), 0);
        QCOMPARE(plan->CalcItems()->item(3)->StartMinutes(), 0);
    }

    void chargeForASpan_data()
    {
        // Start and end are clock texts, and charge is what the engine returns after rounding to
        // the cent.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<double>("charge");
        const QString demo = calctest::kLinkPlan;
        QTest::newRow("10 minutes: flat row 1") << demo << "10:00"
                                                << "10:10" << 0.5;
        // 45 minutes at the 0.025 a minute shown in the range trace below make 1.125. That is an
        // exact half, so it rounds to the even cent, 1.12.
        QTest::newRow("45 minutes: 1.125 to the even cent") << demo << "10:00"
                                                            << "10:45" << 1.12;
        // 150 minutes are two 60-minute cycles at 1.5 each plus 0.9 for the last 30 minutes, the
        // same sum the formula test shows.
        QTest::newRow("150 minutes: two cycles and row 2") << demo << "10:00"
                                                           << "12:30" << 3.9;
        // The end falls before the start, so the span wraps past midnight: 60 minutes, one cycle.
        QTest::newRow("exactly one cycle across midnight") << demo << "23:30"
                                                           << "00:30" << 1.5;
        QTest::newRow("61 minutes: a cycle and one flat minute") << demo << "10:00"
                                                                 << "11:01" << 2.0;
        // 120 minutes are exactly two cycles, 1.5 + 1.5, with nothing left over.
        QTest::newRow("an exact multiple ends with a whole cycle") << demo << "10:00"
                                                                   << "12:00" << 3.0;
        QTest::newRow("below the minimum") << demo << "10:00"
                                           << "10:05" << 0.5;

        // Example2: 5 min flat 0; 10 min flat 0.50; 20, 30, 50, 60 min at 2.00, 2.50, 4.00, 6.00 by
        // the minute; one cycle is 60 minutes for 6.00; minimum 1.
        const QString example = calctest::kExample2;
        QTest::newRow("Example2 free first row stays 0") << example << "10:00"
                                                         << "10:03" << 0.0;
        QTest::newRow("Example2 below the minimum") << example << "10:00"
                                                    << "10:08" << 1.0;
        QTest::newRow("Example2 inside row 3") << example << "10:00"
                                               << "10:15" << 1.5;
        QTest::newRow("Example2 inside row 5") << example << "10:00"
                                               << "10:45" << 3.6;
        QTest::newRow("Example2 one whole cycle") << example << "10:00"
                                                  << "11:00" << 6.0;
        // 90 minutes are one 60-minute cycle at 6.00 plus 30 minutes in row 4 at 2.50, making
        // 8.50.
        QTest::newRow("Example2 past the last row") << example << "10:00"
                                                    << "11:30" << 8.5;
        // 125 minutes are two cycles at 12.00 plus 5 minutes in the free first row.
        QTest::newRow("Example2 two cycles and a free rest") << example << "10:00"
                                                             << "12:05" << 12.0;
        // 23:30 to 00:40 is 70 minutes: one cycle at 6.00 plus row 2's flat 0.50.
        QTest::newRow("Example2 across midnight") << example << "23:30"
                                                  << "00:40" << 6.5;
    }

    void chargeForASpan() { calctest::verifyChargeForASpan(); }

    void calculateOfThePlan_data()
    {
        // Here start and end are minutes of the day (600 is 10:00), and formula is the text the
        // plan builds for the charge.
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<double>("charge");
        QTest::addColumn<QString>("formula");
        const QString demo = calctest::kLinkPlan;
        // Equal start and end mean a whole day: 24 cycles at 1.5 give 36.0, with one formula term
        // per cycle.
        QTest::newRow("equal times are 24 cycles")
            << demo << 600 << 600 << 36.0 << QStringList(24, QStringLiteral("1.5")).join(QStringLiteral(" + "));
        QTest::newRow("cycles and the rest joined") << demo << 600 << 750 << 3.9 << "1.5 + 1.5 + 0.9";
        QTest::newRow("total plus one minute") << demo << 600 << 661 << 2.0 << "1.5 + 0.5";
        // Calculate returns the unrounded 1.125; the rounding to 1.12 seen in the span test
        // happens in the engine, not in the plan.
        QTest::newRow("range trace") << demo << 600 << 645 << 1.125 << "45 * 0.025";
        // A whole cycle is the last row's, even when an earlier row ends at the same minute.
        QTest::newRow("total priced by the last row")
            << "Same,2,0=1I60I1I0I60I0I60@2I60I2I0I60I0I60" << 600 << 660 << 2.0 << "2";
        QTest::newRow("below the total by the first row")
            << "Same,2,0=1I60I1I0I60I0I60@2I60I2I0I60I0I60" << 600 << 630 << 1.0 << "1";
    }

    void calculateOfThePlan() { calctest::verifyCalculateOfThePlan(); }

    // An end of 0 after a later start is midnight and prices normally, whatever an earlier
    // calculation left behind.
    void anEndOfMidnightAlwaysPrices_data()
    {
        // A before of -1 skips the earlier calculation entirely.
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("start");
        QTest::addColumn<double>("charge");
        // 01:00 to midnight is 23 hours, the same 34.5 the engine gives for 23 * 60 minutes from
        // 01:00.
        QTest::newRow("01:00 to 00:00 after a calculation") << 10 << 60 << 34.5;
        QTest::newRow("00:00 to 00:00 before any calculation is no time at all") << -1 << 0 << 0.0;
        // 23:00 to midnight is 60 minutes, a single cycle.
        QTest::newRow("23:00 to 00:00 after a calculation") << 10 << 1380 << 1.5;
    }

    void anEndOfMidnightAlwaysPrices()
    {
        QFETCH(int, before);
        QFETCH(int, start);
        QFETCH(double, charge);
        clsCalcMain engine;
        const CalcNamePtr plan = calctest::planOf(engine, calctest::kLinkPlan);
        // The earlier Calculate over before minutes runs first, so the midnight end is priced on a
        // plan that has already been used.
        if (before >= 0)
            plan->Calculate(600, 600 + before);
        QCOMPARE(plan->Calculate(start, 0), charge);
        if (before >= 0)
            QCOMPARE(engine.DeriveSpanCharge(QStringLiteral("Link"), QStringLiteral("01:00"), 23 * 60), 34.5);
    }

    void timeForAnAmount_data()
    {
        // Amount is what is offered, minutes is what it should buy, and taken is the amount
        // written back: what those minutes actually cost.
        QTest::addColumn<QString>("line");
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<double>("taken");
        const QString demo = calctest::kLinkPlan;
        QTest::newRow("1.00 on row 3") << demo << 1.0 << 40 << 1.0;
        QTest::newRow("4.00: two cycles and 40 minutes") << demo << 4.0 << 160 << 4.0;
        // 1.6 buys one cycle of 60 minutes for 1.5 and then the first row's 15 minutes at a flat
        // 0.5. That is 75 minutes for 2.0, more than was offered.
        QTest::newRow("1.60: a cycle and flat row 1") << demo << 1.6 << 75 << 2.0;
        // More than a day's worth is cut back to 1440 minutes at the full day's 36.0.
        QTest::newRow("40.00: cut back to one day") << demo << 40.0 << 1440 << 36.0;
        // Even nothing buys the first row's 15 minutes, taken at its flat 0.5.
        QTest::newRow("nothing buys flat row 1") << demo << 0.0 << 15 << 0.5;
        // A negative amount buys no minutes and is written back unchanged.
        QTest::newRow("negative") << demo << -1.0 << 0 << -1.0;
        // 24 cycles plus a rest: the cycles alone do not pass a day.
        QTest::newRow("36.50: a day and a flat row") << demo << 36.5 << 1455 << 36.5;

        const QString example = calctest::kExample2;
        // Row 5 sells 50 minutes for 4.00, or 0.08 a minute, so 38 minutes cost 3.04.
        QTest::newRow("Example2 3.00 on row 5") << example << 3.0 << 38 << 3.04;
        // 7.00 buys a 60-minute cycle at 6.00 plus row 2's 10 minutes at 0.50: 70 minutes for
        // 6.50.
        QTest::newRow("Example2 7.00: a cycle and 10 minutes priced again") << example << 7.0 << 70 << 6.5;
        QTest::newRow("Example2 0.40: flat row 2") << example << 0.4 << 10 << 0.5;
        // Row 6 is the first to reach these amounts, but the minutes it counts are row 5's, which
        // sells them for less: the minutes cost what they cost by time.
        QTest::newRow("Example2 4.99: 50 minutes at row 5's 4.00") << example << 4.99 << 50 << 4.0;
        // 41 minutes at row 5's 0.08 a minute cost 3.28.
        QTest::newRow("Example2 4.01: 41 minutes at row 5's rate") << example << 4.01 << 41 << 3.28;
        QTest::newRow("Example2 5.50: row 6's own minutes") << example << 5.5 << 55 << 5.5;
    }

    void timeForAnAmount() { calctest::verifyTimeForAnAmount(); }

    void theEngineRaisesAnAmountToTheMinimumFirst()
    {
        clsCalcMain engine;
        engine.CreateCalcElement(calctest::kExample2);
        // Example2's minimum is 1, so the engine must lift 0.5 to 1.0 before the plan looks it up,
        // and the caller's amount shows the raised value afterwards.
        double charge = 0.5;
        int32_t start = 600;
        QCOMPARE(engine.DeriveTimeFromCharge(QStringLiteral("Example2"), charge, start), 10);
        QCOMPARE(charge, 1.0);
    }

    // Loops that could never end stop at the first pass that gains nothing.
    void boundedLoops_data()
    {
        // A charge of -1 marks a span the plan refuses; 0 minutes with taken equal to amount means
        // the amount bought nothing.
        QTest::addColumn<QString>("rows");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<double>("charge");
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<double>("taken");
        QTest::newRow("last row ends at 0") << "1I0I1I0I0I0I0" << 600 << 660 << -1.0 << 5.0 << 0 << 5.0;
        QTest::newRow("last row ends below 0") << "1I-30I1I0I0I0I-30" << 600 << 660 << -1.0 << 5.0 << 0 << 5.0;
        QTest::newRow("free cycle") << "1I30I0I0I30I0I30@2I60I0I1I60I0I60" << 600 << 660 << 0.0 << 5.0 << 0 << 5.0;
        QTest::newRow("negative cycle") << "1I60I-1I0I60I0I60" << 600 << 660 << -1.0 << 5.0 << 0 << 5.0;
        QTest::newRow("row without rate ends the count at its end")
            << "1I60I2I1I0I0I60" << 600 << 630 << 0.0 << 1.0 << 60 << 0.0;
    }

    void boundedLoops()
    {
        // TestEnvironment records message boxes, so the last check proves these cases end without
        // reporting any error.
        testsupport::TestEnvironment env;
        QFETCH(QString, rows);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(double, charge);
        QFETCH(double, amount);
        QFETCH(int, minutes);
        QFETCH(double, taken);
        clsCalcLinkTimeSlices plan;
        QVERIFY(plan.CreateCalcItems(rows));
        QCOMPARE(plan.Calculate(start, end), charge);
        double value = amount;
        QCOMPARE(plan.DeriveTime(value, 0), minutes);
        QCOMPARE(value, taken);
        QVERIFY(env.messageBox.calls.isEmpty());
    }

    void aPlanWithoutRows()
    {
        testsupport::TestEnvironment env;
        // With no rows, Calculate refuses the span with -1 and DeriveTime buys nothing, leaving
        // the amount untouched. Each call reports under its own place name.
        clsCalcLinkTimeSlices plan;
        QCOMPARE(plan.Calculate(600, 660), -1.0);
        QCOMPARE(calctest::reportedPlaces(env),
            QStringList { QStringLiteral("clsCalcLinkTimeSlices:mdDeriveSameRangeCharge") });
        double charge = 2.0;
        QCOMPARE(plan.DeriveTime(charge, 0), 0);
        QCOMPARE(charge, 2.0);
        QCOMPARE(calctest::reportedPlaces(env).last(), QStringLiteral("clsCalcLinkTimeSlices:DeriveTime"));
    }

    void rowsNotNumberedInOrder()
    {
        testsupport::TestEnvironment env;
        clsCalcLinkTimeSlices plan;
        QVERIFY(plan.CreateCalcItems(QStringLiteral("1I15I0.5I0I15I0I15@3I60I1.5I1I60I0I60")));
        // 30 minutes: number 2 is missing; 90 minutes: a whole cycle, then the missing number.
        QCOMPARE(plan.Calculate(600, 630), 0.0);
        QCOMPARE(plan.Calculate(600, 690), 1.5);
        // Both spans report the gap in numbering from the same place, as an invalid procedure
        // call.
        QCOMPARE(calctest::reportedPlaces(env),
            (QStringList { QStringLiteral("clsCalcLinkTimeSlices:mdDeriveSameRangeCharge"),
                QStringLiteral("clsCalcLinkTimeSlices:mdDeriveSameRangeCharge") }));
        QCOMPARE(calctest::reportedNumbers(env).first(), vbrt::errnum::InvalidProcedureCall);
    }

    // Two thousand million minutes of one-minute slices: the charge is exact and the formula
    // text stays short (bench/ measures how long the charge takes).
    void aSpanOfMillionsOfMinutes()
    {
        clsCalcLinkTimeSlices plan;
        QVERIFY(plan.CreateCalcItems(QStringLiteral("1I1I0.01I0I1I0I1")));
        // 2,000,000,000 one-minute slices at 0.01 each come to exactly 20,000,000.
        QCOMPARE(plan.Calculate(0, 2000000000), 20000000.0);
        QVERIFY(plan.Formula().size() < 200000);
    }
};

// The moc file included just after supplies the meta-object code QtTest needs to find the private
// slots.
ORVANE_TEST_GUILESS_MAIN(TestCalcLinkTimeSlices)
#include "tst_clsCalcLinkTimeSlices.moc"
