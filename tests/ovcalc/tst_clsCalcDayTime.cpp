/*
 * Tests the day-time charge model, where a plan's rows are bands of the day linked into a ring so
 * that the band after the last is the first again. Each test builds either a whole engine from a
 * plan line, or a bare clsCalcDayTime from the rows alone; a plan line is a name, a model number
 * and the minimum, then "=" and the rows. Spans are priced three ways: from "H:MM" times through
 * clsCalcMain, between two minutes of the day through the plan's Calculate, and backwards from an
 * amount to minutes through DeriveTime. Each case checks the charge, the formula trace the plan
 * keeps and the error boxes the test environment caught. Expected values are worked from the band
 * layouts in the fixtures and traced in the data rows.
 */
#include "ovcalc/clsCalcDayTime.h"
#include "ovcalc/clsCalcMain.h"
#include "tests/ovcalc/CalcFixtures.h"
#include "tests/support/TestMain.h"

#include <QTest>

using namespace ovcalc;

class TestCalcDayTime : public QObject
{
    Q_OBJECT

private slots:
    // CreateCalcItems gives each band the end of the band before it as its start, so kDayPlan's
    // bands 1, 2 and 4 start at 0, 480 and 1080. Only band 4, the row numbered last, carries the
    // IsLast mark.
    void theBandsFormARing()
    {
        clsCalcMain engine;
        const CalcNamePtr plan = calctest::planOf(engine, calctest::kDayPlan);
        QCOMPARE(plan->CalcType(), ctDayTime);
        const CalcItemsPtr bands = plan->CalcItems();
        QCOMPARE(bands->count(), 4);
        // The first band's previous band is the last one, which ends at 24:00.
        QCOMPARE(bands->item(1)->StartMinutes(), 0);
        QCOMPARE(bands->item(2)->StartMinutes(), 480);
        QCOMPARE(bands->item(4)->StartMinutes(), 1080);
        QVERIFY(bands->item(4)->IsLast());

        // The first band follows the last one: here the day ends a minute early.
        clsCalcDayTime early;
        // The second band ends at 1439 and band 1 follows it, so band 1 starts at 1439; a start of
        // 0 only follows a band ending at 1440 or later.
        QVERIFY(early.CreateCalcItems(QStringLiteral("1I480I4I0I480I0I480@2I1439I6I1I959I0I1439")));
        QCOMPARE(early.CalcItems()->item(1)->StartMinutes(), 1439);
    }

    // After the plan goes out of scope, the weak pointer to band 2 must have expired. The prev and
    // next links of the ring must therefore not be what keeps the bands alive; otherwise band 2
    // would outlive its plan and this check would fail.
    void droppingThePlanFreesItsRing()
    {
        std::weak_ptr<clsCalcItem> band;
        {
            clsCalcDayTime plan;
            QVERIFY(plan.CreateCalcItems(calctest::kDayPlan.section(QLatin1Char('='), 1)));
            band = plan.CalcItems()->item(2);
            QVERIFY(!band.expired());
        }
        QVERIFY(band.expired());
    }

    // These rows are priced through clsCalcMain::DeriveSpanCharge, which gets its minutes from
    // minutesFromTo. With kDayPlan, 09:00-10:00 is 60 x 0.025 = 1.5, and 11:00-13:00 is 1.5 + 60 x
    // 12/360 = 3.5. For 23:00-01:00, 60 x 10/360 plus the flat 4 is 5.666..., and the expected
    // 5.67 shows the charge comes back rounded to two places.
    void chargeForASpan_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<double>("charge");
        const QString demo = calctest::kDayPlan;
        QTest::newRow("inside band 2") << demo << "09:00"
                                       << "10:00" << 1.5;
        QTest::newRow("band 2 into band 3") << demo << "11:00"
                                            << "13:00" << 3.5;
        QTest::newRow("flat band 1 into band 2") << demo << "07:00"
                                                 << "09:00" << 5.5;
        QTest::newRow("across midnight") << demo << "23:00"
                                         << "01:00" << 5.67;
        // Both midnight rows give 0 minutes: (1440 - 0) mod 1440 and (0 - 1440) mod 1440. The
        // session is therefore priced as nothing, not as a day and not as the minimum.
        QTest::newRow("00:00 to 24:00") << demo << "00:00"
                                        << "24:00" << 0.0;
        QTest::newRow("24:00 to 00:00") << demo << "24:00"
                                        << "00:00" << 0.0;
        // Crossing two borders: 60 x 0.025 + the whole 12 of band 3 + 60 x 10/360 = 15.17.
        QTest::newRow("two borders") << demo << "11:00"
                                     << "19:00" << 15.17;
        QTest::newRow("end 00:00 is midnight") << demo << "22:00"
                                               << "00:00" << 3.33;
        // A single minute in a flat band costs that band's whole charge of 4.
        QTest::newRow("short span in a flat band") << demo << "03:00"
                                                   << "03:01" << 4.0;
        QTest::newRow("end past midnight") << demo << "23:00"
                                           << "25:00" << 5.67;
        // 20 x 0.025 = 0.50 is below the plan's minimum of 1.00, which the engine applies after
        // pricing the span.
        QTest::newRow("below the minimum") << demo << "09:00"
                                           << "09:20" << 1.0;

        // Example3: 00-07 flat 10; 07-10 8.00 and 10-12 12.00 by the minute; 12-15 flat 6;
        // 15-18 18.00, 18-21 16.00, 21-22 5.00 by the minute; 22-23 and 23-24 flat 5; minimum 1.
        const QString example = calctest::kExample3;
        // 30 x 12/120 = 3.0.
        QTest::newRow("Example3 inside one band") << example << "10:30"
                                                  << "11:00" << 3.0;
        // 60 x 8/180 + 60 x 0.1 = 2.67 + 6 = 8.67.
        QTest::newRow("Example3 across one border") << example << "09:00"
                                                    << "11:00" << 8.67;
        // 60 x 0.1 + the flat 6 of band 4 + 60 x 0.1 = 18.
        QTest::newRow("Example3 across two borders") << example << "11:00"
                                                     << "16:00" << 18.0;
        QTest::newRow("Example3 flat band") << example << "12:30"
                                            << "12:40" << 6.0;
        // 22:00-23:00 and 23:00-24:00 are flat 5 each, and 00:00-07:00 is flat 10, each charged
        // whole: 20.
        QTest::newRow("Example3 across midnight") << example << "22:30"
                                                  << "01:00" << 20.0;
        QTest::newRow("Example3 past the last band") << example << "23:00"
                                                     << "25:00" << 15.0;
        QTest::newRow("Example3 below the minimum") << example << "10:00"
                                                    << "10:05" << 1.0;
        // 16 + 5 + 5 + 5 = 31.
        QTest::newRow("Example3 whole evening") << example << "18:00"
                                                << "24:00" << 31.0;
    }

    void chargeForASpan() { calctest::verifyChargeForASpan(); }

    // These rows call the plan's Calculate directly with minutes of the day, so no minimum applies
    // and the trace can be compared. band4 is band 4's rate, 10/360 a minute, kept unrounded so
    // the sums match exactly.
    void calculateOfThePlan_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<double>("charge");
        QTest::addColumn<QString>("formula");
        const QString demo = calctest::kDayPlan;
        const double band4 = 10.0 / 360;
        // A start equal to the end, other than midnight, goes round a whole day from 10:00. The
        // parts are 120 x 0.025 to noon, then 12, 10, the flat 4, and 120 x 0.025 back to 10:00,
        // 32 in all.
        QTest::newRow("equal times other than midnight: a full day")
            << demo << 600 << 600 << 32.0 << "120 * 0.025 + 12 + 10 + 4 + 120 * 0.025";
        QTest::newRow("three parts joined")
            << demo << 660 << 1140 << 1.5 + 12.0 + 60 * band4 << "60 * 0.025 + 12 + 60 * 0.0277777777777778";
        // 1380 to 60 crosses midnight: 60 x 10/360 for 23:00-24:00 is joined with the flat 4 of
        // band 1, and both parts appear in the trace.
        QTest::newRow("past midnight joins both days")
            << demo << 1380 << 60 << 60 * band4 + 4.0 << "60 * 0.0277777777777778 + 4";
        // Only the part after midnight keeps its trace.
        QTest::newRow("end above 1440") << demo << 1380 << 1500 << 60 * band4 + 4.0 << "4";
        // 600 to 3000 costs 25 to the first midnight (3 + 12 + 10), 32 for the whole second day,
        // and 4 for the first 120 minutes of the third day.
        QTest::newRow("more than a day") << demo << 600 << 3000 << 25.0 + 32.0 + 4.0 << "4";
        // 600 to 2880 ends exactly at the second midnight. The expected 25 and empty trace show
        // that the following 00:00-24:00 day adds nothing.
        QTest::newRow("to 48:00: the second day is 00:00 to 24:00") << demo << 600 << 2880 << 25.0 << "";
    }

    void calculateOfThePlan() { calctest::verifyCalculateOfThePlan(); }

    // A span that starts at 24:00 is priced from 00:00 of the next day, not 1 below it.
    void aStartOf2400IsMidnightOfTheNextDay_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("sameAsFromMidnightTo");
        QTest::addColumn<double>("charge");
        // 24:00 to 01:00 is priced as 00:00 to 01:00, which is the flat 4 of band 1.
        QTest::newRow("into a flat first band") << calctest::kDayPlan << "01:00"
                                                << "01:00" << 4.0;
        // 24:00 to 09:00 is the flat 4 + 60 x 0.025 = 5.5.
        QTest::newRow("into a by-minute band") << calctest::kDayPlan << "09:00"
                                               << "09:00" << 5.5;
        QTest::newRow("Example3 into the first band") << calctest::kExample3 << "01:00"
                                                      << "01:00" << 10.0;
        // 00:00 to 16:00 on Example3 is 10 + 8 + 12 + 6 + 60 x 0.1 = 42.
        QTest::newRow("Example3 into the afternoon") << calctest::kExample3 << "16:00"
                                                     << "16:00" << 42.0;
        // minutesFromTo("24:00", "25:00") is 60 minutes, so this row equals 00:00 to 01:00.
        QTest::newRow("end written past midnight") << calctest::kDayPlan << "25:00"
                                                   << "01:00" << 4.0;
    }

    // Each row is priced twice, once from 24:00 and once from 00:00. Both must give the same
    // charge without any error box.
    void aStartOf2400IsMidnightOfTheNextDay()
    {
        testsupport::TestEnvironment env;
        QFETCH(QString, line);
        QFETCH(QString, end);
        QFETCH(QString, sameAsFromMidnightTo);
        QFETCH(double, charge);
        clsCalcMain engine;
        engine.CreateCalcElement(line);
        const QString name = line.section(QLatin1Char(','), 0, 0);
        QCOMPARE(engine.DeriveSpanCharge(name, QStringLiteral("24:00"), calctest::minutesFromTo("24:00", end)), charge);
        QCOMPARE(engine.DeriveSpanCharge(
                     name, QStringLiteral("00:00"), calctest::minutesFromTo("00:00", sameAsFromMidnightTo)),
            charge);
        QVERIFY(env.messageBox.calls.isEmpty());
    }

    // The columns hold an amount, a start as a minute of the day, the minutes DeriveTime returns,
    // and the charge it leaves in its in/out argument. That charge is what the minutes actually
    // cost, which exceeds the amount when a flat band is taken whole.
    void timeForAnAmount_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<double>("taken");
        const QString demo = calctest::kDayPlan;
        QTest::newRow("2.00 from 09:00 inside band 2") << demo << 2.0 << 540 << 80 << 2.0;
        // The rest of band 2 (180 minutes) costs 4.5; the 5.5 left buys 165 minutes at 12/360 a
        // minute, 345 in all.
        QTest::newRow("10.00 from 09:00 into band 3") << demo << 10.0 << 540 << 345 << 10.0;
        QTest::newRow("26.50 from 09:00 is exactly to midnight") << demo << 26.5 << 540 << 900 << 26.5;
        // 26.5 reaches midnight, and the 3.5 left is short of flat band 1. The band is still taken
        // whole at 4, giving 900 + 480 = 1380 minutes for 30.5.
        QTest::newRow("30.00 from 09:00 takes flat band 1 whole") << demo << 30.0 << 540 << 1380 << 30.5;
        // A whole day costs 32, leaving 8. Of that, 4.5 buys 180 minutes to noon and 3.5 buys 105
        // at 12/360 a minute, giving 1440 + 285 = 1725.
        QTest::newRow("40.00 from 09:00: a day and more") << demo << 40.0 << 540 << 1725 << 40.0;
        QTest::newRow("64.00 from 09:00: two whole days") << demo << 64.0 << 540 << 2880 << 64.0;
        QTest::newRow("32.00 is one whole day") << demo << 32.0 << 540 << 1440 << 32.0;
        QTest::newRow("2.00 from 08:00") << demo << 2.0 << 480 << 80 << 2.0;
        // A zero or negative amount buys no minutes and leaves the amount as it was.
        QTest::newRow("nothing") << demo << 0.0 << 540 << 0 << 0.0;
        QTest::newRow("negative amount") << demo << -1.0 << 540 << 0 << -1.0;
        QTest::newRow("just above the charge to midnight") << demo << 26.6 << 540 << 1380 << 30.5;
        QTest::newRow("to the end of the start band") << demo << 4.5 << 540 << 180 << 4.5;
        // A start of 1440 lies in no band, so it is reported once and nothing is counted to
        // midnight. Then 4 buys flat band 1 (480 minutes) and 2 buys 80 minutes of band 2, giving
        // 560.
        QTest::newRow("from 24:00 nothing to midnight") << demo << 6.0 << 1440 << 560 << 6.0;

        const QString example = calctest::kExample3;
        QTest::newRow("Example3 inside one band") << example << 3.0 << 600 << 30 << 3.0;
        QTest::newRow("Example3 across bands") << example << 20.0 << 600 << 320 << 20.0;
        // Example3's day costs 85, leaving 15. Band 3 takes 12 for 120 minutes, and flat band 4 is
        // taken whole at 6 for 180 minutes, giving 1740 minutes for 103.
        QTest::newRow("Example3 more than a day") << example << 100.0 << 600 << 1740 << 103.0;
        // From 23:30, flat band 9 is taken whole at 5 for 30 minutes, then flat band 1 at 10 for
        // 420 minutes: 450 minutes for 15.
        QTest::newRow("Example3 across midnight") << example << 12.0 << 1410 << 450 << 15.0;
        QTest::newRow("Example3 the rest of a flat band") << example << 10.0 << 360 << 60 << 10.0;

        // A flat band is charged whole and buys up to its own end, not a full time slice past a
        // start inside it.
        QTest::newRow("flat band: Example3 5.00 at 06:00") << example << 5.0 << 360 << 60 << 10.0;
        QTest::newRow("flat band: worked plan 1.00 at 07:00") << demo << 1.0 << 420 << 60 << 4.0;
        QTest::newRow("flat band: worked plan 1.00 at 00:00 is the whole band") << demo << 1.0 << 0 << 480 << 4.0;
        QTest::newRow("flat band: Example3 2.00 at 22:30") << example << 2.0 << 1350 << 30 << 5.0;
    }

    // Besides the conversion itself, a result that stays within one day is priced again with
    // Calculate, passing an end of 1440 as 0, and must cost exactly what was taken.
    void timeForAnAmount()
    {
        testsupport::TestEnvironment env;
        QFETCH(QString, line);
        QFETCH(double, amount);
        QFETCH(int, start);
        QFETCH(int, minutes);
        QFETCH(double, taken);
        clsCalcMain engine;
        const CalcNamePtr plan = calctest::planOf(engine, line);
        double charge = amount;
        QCOMPARE(plan->DeriveTime(charge, start), minutes);
        QCOMPARE(charge, taken);
        // Only a start that no band holds is reported.
        QCOMPARE(env.messageBox.calls.size(), start == 1440 ? 1 : 0);
        // Within the day, what the minutes cost is what was taken.
        if (minutes > 0 && start < 1440 && start + minutes <= 1440)
            QCOMPARE(plan->Calculate(start, (start + minutes) % 1440), taken);
    }

    // Each DeriveTime call replaces the plan's trace. For 10.00 from 09:00, the band 3 part of 5.5
    // is written before the band 2 part of 4.5; an amount used up in one band leaves a single
    // term.
    void traceOfAConversion()
    {
        clsCalcMain engine;
        const CalcNamePtr plan = calctest::planOf(engine, calctest::kDayPlan);
        double charge = 10.0;
        plan->DeriveTime(charge, 540);
        QCOMPARE(plan->Formula(), QStringLiteral("5.5 + 4.5"));
        charge = 2.0;
        plan->DeriveTime(charge, 540);
        QCOMPARE(plan->Formula(), QStringLiteral("2"));
        // Stopping before any search leaves it empty.
        charge = 26.5;
        plan->DeriveTime(charge, 540);
        QCOMPARE(plan->Formula(), QString());
    }

    // DeriveTimeFromCharge raises a zero amount to Example3's minimum of 1.00 before converting,
    // and writes the raised amount back into charge.
    void theEngineRaisesAnAmountToTheMinimumFirst()
    {
        clsCalcMain engine;
        engine.CreateCalcElement(calctest::kExample3);
        double charge = 0.0;
        int32_t start = 600;
        // 1.00 at 0.10 a minute.
        QCOMPARE(engine.DeriveTimeFromCharge(QStringLiteral("Example3"), charge, start), 10);
        QCOMPARE(charge, 1.0);
    }

    // Searches that could never end stop: a day that costs nothing, a band without rate.
    void boundedSearches_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<double>("taken");
        // A day whose bands cost 0 or less would never use up the amount, so nothing is converted
        // and the 5 stays.
        QTest::newRow("free day: nothing converted")
            << "1I720I0I0I720I0I720@2I1440I0I1I720I0I1440" << 5.0 << 600 << 0 << 5.0;
        QTest::newRow("negative day: nothing converted") << "1I1440I-3I1I1440I0I1440" << 5.0 << 600 << 0 << 5.0;
        // 1.00 buys the rest of band 1; the count in band 2 (no rate) stops at midnight,
        // having priced nothing more.
        QTest::newRow("band without rate ends at its end")
            << "1I600I1I0I600I0I600@2I1440I5I1I0I0I1440" << 3.0 << 540 << 900 << 1.0;
    }

    // A bare clsCalcDayTime is built from rows alone, so no minimum is applied. None of these
    // cases may show an error box.
    void boundedSearches()
    {
        testsupport::TestEnvironment env;
        QFETCH(QString, rows);
        QFETCH(double, amount);
        QFETCH(int, start);
        QFETCH(int, minutes);
        QFETCH(double, taken);
        clsCalcDayTime plan;
        QVERIFY(plan.CreateCalcItems(rows));
        double charge = amount;
        QCOMPARE(plan.DeriveTime(charge, start), minutes);
        QCOMPARE(charge, taken);
        QVERIFY(env.messageBox.calls.isEmpty());
    }

    // 1e12 buys more minutes than the result can hold. DeriveTime reports Overflow from itself,
    // returns 0 and leaves the amount unchanged.
    void aHugeAmountOverflowsTheMinutesAndChangesNothing()
    {
        testsupport::TestEnvironment env;
        clsCalcMain engine;
        const CalcNamePtr plan = calctest::planOf(engine, calctest::kDayPlan);
        double charge = 1e12;
        QCOMPARE(plan->DeriveTime(charge, 600), 0);
        QCOMPARE(charge, 1e12);
        QCOMPARE(calctest::reportedPlaces(env), QStringList { QStringLiteral("clsCalcDayTime:DeriveTime") });
        QCOMPARE(calctest::reportedNumbers(env), QList<int> { vbrt::errnum::Overflow });
    }

    void bandsThatStopBeforeMidnight()
    {
        testsupport::TestEnvironment env;
        clsCalcDayTime plan;
        QVERIFY(plan.CreateCalcItems(QStringLiteral("1I480I4I0I480I0I480@2I720I6I1I240I0.025I720")));
        // A start after the last band: reported, counted as nothing to midnight, then band 1.
        double charge = 2.0;
        // From 800, the 640 minutes to midnight are charged nothing, then flat band 1 is taken
        // whole at 4 for 480 minutes, so the charge rises from 2 to 4.
        QCOMPARE(plan.DeriveTime(charge, 800), 640 + 480);
        QCOMPARE(charge, 4.0);
        QCOMPARE(calctest::reportedPlaces(env), QStringList { QStringLiteral("clsCalcDayTime:mdGetChargeTo24Hours") });
        // A span past the last band cannot be priced, and the walk does not go round for ever.
        QCOMPARE(plan.Calculate(600, 780), -1.0);
        // The count stays at the one box from the conversion, because the walk that gives -1 shows
        // none.
        QCOMPARE(env.messageBox.calls.size(), 1);
    }

    void rowsNotNumberedInOrder()
    {
        testsupport::TestEnvironment env;
        clsCalcDayTime plan;
        // Row 4 in second place would follow position 3, which is not there.
        QVERIFY(!plan.CreateCalcItems(QStringLiteral("1I480I4I0I480I0I480@4I1440I6I1I960I0I1440")));
        QCOMPARE(calctest::reportedPlaces(env), QStringList { QStringLiteral("clsCalcDayTime:CreateCalcItems") });
        // The refused build still leaves both rows in the list, and row 2 does not carry the last
        // mark.
        QCOMPARE(plan.CalcItems()->count(), 2);
        QVERIFY(!plan.CalcItems()->item(2)->IsLast());

        // Row 3 in second place builds; band look-ups by number report at the gap and that part
        // counts 0.
        QVERIFY(plan.CreateCalcItems(QStringLiteral("1I480I4I0I480I0I480@3I1440I6I1I960I0I1440")));
        // Numbering the second row 3 builds without a further box; the gap only shows when a band
        // is looked up by number.
        QCOMPARE(env.messageBox.calls.size(), 1);
        QCOMPARE(plan.Calculate(600, 700), 0.0);
        QCOMPARE(calctest::reportedPlaces(env).last(), QStringLiteral("clsCalcDayTime:mdDeriveSameDayCharge"));
        QCOMPARE(calctest::reportedNumbers(env).last(), vbrt::errnum::InvalidProcedureCall);
    }

    // A plan never given rows: Calculate gives 0 and GetCalcItemsValues gives an empty string,
    // each with its own box, and the pointer shape is back to the default afterwards.
    void aPlanWithoutRows()
    {
        testsupport::TestEnvironment env;
        clsCalcDayTime plan;
        QCOMPARE(plan.Calculate(600, 660), 0.0);
        QCOMPARE(calctest::reportedPlaces(env), QStringList { QStringLiteral("clsCalcDayTime:mdDeriveSameDayCharge") });
        QCOMPARE(plan.GetCalcItemsValues(), QString());
        QCOMPARE(calctest::reportedPlaces(env).last(), QStringLiteral("clsCalcDayTime:GetCalcItemsValues"));
        QCOMPARE(env.pointer.screen(), platform::PointerDefault);
    }
};

ORVANE_TEST_GUILESS_MAIN(TestCalcDayTime)
#include "tst_clsCalcDayTime.moc"
