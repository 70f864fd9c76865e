#include "ovcalc/clsCalcMain.h"
#include "common/ovComFuncs.h"
#include "tests/ovcalc/CalcFixtures.h"
#include "tests/support/TestMain.h"

#include <QTest>

using namespace ovcalc;

class TestCalcMain : public QObject
{
    Q_OBJECT

private:
    // The plan's line as the engine writes it.
    static QString lineOf(const CalcNamePtr &plan)
    {
        return plan->GetValues() + QLatin1Char('=') + plan->GetCalcItemsValues();
    }

private slots:
    void tokens()
    {
        clsCalcMain engine;
        QCOMPARE(engine.TOKEN_CalcName(), QStringLiteral(","));
        QCOMPARE(engine.TOKEN_CalcType(), QStringLiteral("="));
    }

    void readingAPlanLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<int>("rows");
        QTest::newRow("simple") << calctest::kSimplePlan << "Demo" << int(ctSimple) << 0.5 << 4;
        QTest::newRow("day-time") << calctest::kDayPlan << "Day" << int(ctDayTime) << 1.0 << 4;
        QTest::newRow("linked") << calctest::kLinkPlan << "Link" << int(ctLinkTimeSlices) << 0.5 << 3;
        QTest::newRow("old comma rows") << calctest::kExample3 << "Example3" << int(ctDayTime) << 1.0 << 9;
        QTest::newRow("name kept with its blanks") << " Night rate ,0,2=1I60I3I0I60I0I60"
                                                   << " Night rate " << int(ctSimple) << 2.0 << 1;
        QTest::newRow("further pieces ignored") << "Extra,2,0.25,x=1I60I3I0I60I0I60=junk"
                                                << "Extra" << int(ctLinkTimeSlices) << 0.25 << 1;
        QTest::newRow("grouped minimum") << "Big,0,1,000=1I60I3I0I60I0I60"
                                         << "Big" << int(ctSimple) << 1.0 << 1;
        QTest::newRow("minimum that is no number") << "Odd,0,abc=1I60I3I0I60I0I60"
                                                   << "Odd" << int(ctSimple) << 0.0 << 1;
        QTest::newRow("type digit with text") << "T,1 day,1=1I1440I5I0I1440I0I1440"
                                              << "T" << int(ctDayTime) << 1.0 << 1;
    }

    void readingAPlanLine()
    {
        testsupport::TestEnvironment env;
        QFETCH(QString, line);
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(double, minimum);
        QFETCH(int, rows);
        clsCalcMain engine;
        engine.CreateCalcElement(line);
        QCOMPARE(engine.CalcNames()->count(), 1);
        const CalcNamePtr plan = engine.CalcNames()->item(1);
        QCOMPARE(plan->Name(), name);
        QCOMPARE(int(plan->CalcType()), type);
        QCOMPARE(plan->MinCharge(), minimum);
        QCOMPARE(plan->CalcItems()->count(), rows);
        QVERIFY(env.messageBox.calls.isEmpty());
    }

    void linesThatAddNoPlan_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("number");
        QTest::newRow("empty line") << "" << 0;
        QTest::newRow("blank line") << "   " << 0;
        QTest::newRow("model 3") << "Bad,3,1=1I60I3I0I60I0I60" << int(vbrt::errnum::InvalidProcedureCall);
        QTest::newRow("model 1.5") << "Bad,1.5,1=1I60I3I0I60I0I60" << int(vbrt::errnum::InvalidProcedureCall);
        QTest::newRow("no model") << "Bad,,1=1I60I3I0I60I0I60" << 0;
        QTest::newRow("no rows part") << "Bad,0,1" << int(vbrt::errnum::SubscriptOutOfRange);
        QTest::newRow("no minimum") << "Bad,0=1I60I3I0I60I0I60" << int(vbrt::errnum::SubscriptOutOfRange);
        QTest::newRow("name only") << "Bad=1I60I3I0I60I0I60" << int(vbrt::errnum::SubscriptOutOfRange);
    }

    void linesThatAddNoPlan()
    {
        testsupport::TestEnvironment env;
        QFETCH(QString, line);
        QFETCH(int, number);
        clsCalcMain engine;
        engine.CreateCalcElement(line);
        QVERIFY(engine.CalcNames());
        if (number == 0 && !line.trimmed().isEmpty()) {
            // An empty model field reads as 0: a simple plan.
            QCOMPARE(engine.CalcNames()->count(), 1);
            return;
        }
        QCOMPARE(engine.CalcNames()->count(), 0);
        if (number == 0) {
            QVERIFY(env.messageBox.calls.isEmpty());
        } else {
            QCOMPARE(calctest::reportedPlaces(env), QStringList { QStringLiteral("clsCalcMain:LoadCalcElements") });
            QCOMPARE(calctest::reportedNumbers(env), QList<int> { number });
            QCOMPARE(env.messageBox.last().title, QStringLiteral("OV Calculation Lib."));
        }
    }

    void aPlanWhoseRowsFailIsStillAdded()
    {
        testsupport::TestEnvironment env;
        clsCalcMain engine;
        // Two rows numbered 1: the second is refused and the first is not marked last.
        engine.CreateCalcElement(QStringLiteral("Dup,0,0=1I30I1I0I30I0I30@1I60I2I0I60I0I60"));
        const CalcNamePtr plan = engine.GetCalcName(QStringLiteral("Dup"));
        QCOMPARE(plan->CalcItems()->count(), 1);
        QVERIFY(!plan->CalcItems()->item(1)->IsLast());
        QCOMPARE(calctest::reportedPlaces(env), QStringList { QStringLiteral("clsCalcSimple:CreateCalcItems") });
        QCOMPARE(calctest::reportedNumbers(env), QList<int> { vbrt::errnum::DuplicateKey });

        // No rows at all: nothing to mark as last.
        engine.CreateCalcElement(QStringLiteral("Empty,1,0="));
        QCOMPARE(engine.GetCalcName(QStringLiteral("Empty"))->CalcItems()->count(), 0);
        QCOMPARE(calctest::reportedPlaces(env).last(), QStringLiteral("clsCalcDayTime:CreateCalcItems"));
        QCOMPARE(engine.CalcNames()->count(), 2);
    }

    void aShortRowIsAddedUnderKeyZero()
    {
        testsupport::TestEnvironment env;
        clsCalcMain engine;
        engine.CreateCalcElement(QStringLiteral("Short,0,0=1I30I1.5I1"));
        const CalcItemsPtr rows = engine.GetCalcName(QStringLiteral("Short"))->CalcItems();
        QCOMPARE(rows->count(), 1);
        QCOMPARE(rows->keyAt(1), QStringLiteral("0"));
        QVERIFY(rows->item(1)->IsLast());
        QCOMPARE(calctest::reportedPlaces(env), QStringList { QStringLiteral("clsCalcItem:SetValues") });
    }

    void duplicatePlanNamesKeepTheFirst_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("same case") << "Day"
                                   << "Day";
        QTest::newRow("upper case second") << "Day"
                                           << "DAY";
        QTest::newRow("lower case second") << "Day"
                                           << "day";
        QTest::newRow("mixed") << "eVeNiNg"
                               << "EvEnInG";
    }

    void duplicatePlanNamesKeepTheFirst()
    {
        testsupport::TestEnvironment env;
        QFETCH(QString, first);
        QFETCH(QString, second);
        clsCalcMain engine;
        engine.CreateCalcElement(first + QStringLiteral(",0,1=1I60I3I0I60I0I60"));
        engine.CreateCalcElement(second + QStringLiteral(",1,2=1I1440I5I0I1440I0I1440"));
        QCOMPARE(engine.CalcNames()->count(), 1);
        const CalcNamePtr plan = engine.GetCalcName(second);
        QCOMPARE(plan->Name(), first);
        QCOMPARE(plan->CalcType(), ctSimple);
        QCOMPARE(plan->MinCharge(), 1.0);
        QVERIFY(env.messageBox.calls.isEmpty());
    }

    void thePlanTextReadsBackToTheSamePlan_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("simple") << calctest::kSimplePlan;
        QTest::newRow("day-time") << calctest::kDayPlan;
        QTest::newRow("linked") << calctest::kLinkPlan;
        QTest::newRow("Example1 from commas") << calctest::kExample1;
        QTest::newRow("Example2 from commas") << calctest::kExample2;
        QTest::newRow("Example3 from commas") << calctest::kExample3;
        QTest::newRow("awkward decimals") << "Odd,0,0.05=1I7I0.1I1I7I0I7@2I13I1234567.891I1I13I0I13@3I99I0.3I0I-4I0I99";
        QTest::newRow("tiny and large") << "Exp,2,1e-5=1I60I1E-05I1I60I0I60@2I120I12345678901234I1I120I0I120";
    }

    void thePlanTextReadsBackToTheSamePlan()
    {
        testsupport::TestEnvironment env;
        QFETCH(QString, line);
        clsCalcMain source;
        source.CreateCalcElement(line);
        const CalcNamePtr original = source.CalcNames()->item(1);
        const QString written = lineOf(original);
        QVERIFY(!written.contains(QLatin1Char(',')) || written.count(QLatin1Char(',')) == 2);

        clsCalcMain copy;
        copy.CreateCalcElement(written);
        const CalcNamePtr again = copy.CalcNames()->item(1);
        QCOMPARE(again->Name(), original->Name());
        QCOMPARE(again->CalcType(), original->CalcType());
        QCOMPARE(again->MinCharge(), original->MinCharge());
        QCOMPARE(again->CalcItems()->count(), original->CalcItems()->count());
        for (int i = 1; i <= original->CalcItems()->count(); ++i) {
            const CalcItemPtr a = original->CalcItems()->item(i);
            const CalcItemPtr b = again->CalcItems()->item(i);
            QCOMPARE(b->RowNumber(), a->RowNumber());
            QCOMPARE(b->EndMinutes(), a->EndMinutes());
            QCOMPARE(b->Charge(), a->Charge());
            QCOMPARE(b->By1Minute(), a->By1Minute());
            QCOMPARE(b->TimeSlice(), a->TimeSlice());
            QCOMPARE(b->RatePerMinute(), a->RatePerMinute());
            QCOMPARE(b->IsLast(), a->IsLast());
            QCOMPARE(b->StartMinutes(), a->StartMinutes());
        }
        QCOMPARE(lineOf(again), written);
        // And it prices the same.
        for (int start : { 0, 420, 600, 1380 })
            for (int end : { 0, 30, 610, 900, 1440 })
                QCOMPARE(again->Calculate(start, end), original->Calculate(start, end));
        QVERIFY(env.messageBox.calls.isEmpty());
    }

    void theHeadIsWrittenWithPlainNumbers()
    {
        clsCalcMain engine;
        engine.CreateCalcElement(QStringLiteral("Night,1,1234.5=1I1440I5I0I1440I0I1440"));
        QCOMPARE(engine.GetCalcName(QStringLiteral("Night"))->GetValues(), QStringLiteral("Night,1,1234.5"));
        QCOMPARE(engine.GetCalcName(QStringLiteral("Night"))->GetCalcItemsValues(),
            QStringLiteral("1I1440I5I0I1440I0.0035I1440"));
    }

    void beforeTheFirstLineThereAreNoPlans()
    {
        testsupport::TestEnvironment env;
        clsCalcMain engine;
        QVERIFY(!engine.CalcNames());
        QVERIFY(!engine.GetCalcName(QStringLiteral("Day")));
        QVERIFY(!engine.AddCalcName(QStringLiteral("Day"), ctSimple));
        QCOMPARE(engine.DeriveSpanCharge(QStringLiteral("Day"), QStringLiteral("10:00"), 60), 0.0);
        double charge = 3.0;
        int32_t start = -1;
        QCOMPARE(engine.DeriveTimeFromCharge(QStringLiteral("Day"), charge, start), 0);
        QCOMPARE(charge, 3.0);
        QCOMPARE(start, -1);
        engine.RemoveCalcNameStr(QStringLiteral("Day"));
        engine.RemoveCalcName(nullptr);
        QCOMPARE(calctest::reportedPlaces(env),
            (QStringList { QStringLiteral("clsCalcMain:GetCalcName"), QStringLiteral("clsCalcMain:AddCalcName"),
                QStringLiteral("clsCalcMain:DeriveSpanCharge"), QStringLiteral("clsCalcMain:DeriveTimeFromCharge") }));
        QCOMPARE(calctest::reportedNumbers(env), QList<int>(4, vbrt::errnum::ObjectNotSet));
        // A blank name asks nothing of the plans.
        QCOMPARE(engine.DeriveSpanCharge(QStringLiteral("  "), QStringLiteral("10:00"), 60), 0.0);
        QCOMPARE(env.messageBox.calls.size(), 4);
    }

    void getCalcNameCreatesAMissingPlan()
    {
        testsupport::TestEnvironment env;
        clsCalcMain engine;
        engine.CreateCalcElement(calctest::kDayPlan);
        const CalcNamePtr found = engine.GetCalcName(QStringLiteral("DAY"));
        QCOMPARE(found->Name(), QStringLiteral("Day"));
        const CalcNamePtr created = engine.GetCalcName(QStringLiteral("Weekend"));
        QVERIFY(created);
        QCOMPARE(created->Name(), QStringLiteral("Weekend"));
        QCOMPARE(created->CalcType(), ctSimple);
        QCOMPARE(created->MinCharge(), 0.0);
        QCOMPARE(created->CalcItems()->count(), 0);
        QCOMPARE(engine.CalcNames()->count(), 2);
        QCOMPARE(engine.CalcNames()->item(2), created);
        QCOMPARE(engine.GetCalcName(QStringLiteral("weekend")), created);
        QVERIFY(env.messageBox.calls.isEmpty());
    }

    void addingAndRemovingPlans()
    {
        testsupport::TestEnvironment env;
        clsCalcMain engine;
        engine.CreateCalcElement(calctest::kSimplePlan);

        const CalcNamePtr added = engine.AddCalcName(QStringLiteral("Late"), ctLinkTimeSlices);
        QCOMPARE(added->CalcType(), ctLinkTimeSlices);
        QCOMPARE(added->Name(), QStringLiteral("Late"));
        QCOMPARE(added->CalcItems()->count(), 0);
        QCOMPARE(engine.CalcNames()->count(), 2);
        QVERIFY(env.messageBox.calls.isEmpty());

        // A name already held, in any case.
        QVERIFY(!engine.AddCalcName(QStringLiteral("DEMO"), ctDayTime));
        QCOMPARE(calctest::reportedNumbers(env), QList<int> { vbrt::errnum::DuplicateKey });
        QCOMPARE(engine.GetCalcName(QStringLiteral("Demo"))->CalcType(), ctSimple);
        // A number that is no model.
        QVERIFY(!engine.AddCalcName(QStringLiteral("Other"), static_cast<ECalcType>(5)));
        QCOMPARE(calctest::reportedPlaces(env).last(), QStringLiteral("clsCalcMain:AddCalcName"));
        QCOMPARE(engine.CalcNames()->count(), 2);

        // The rate editor's change of model: out with the old plan, in with a new one.
        engine.RemoveCalcName(engine.GetCalcName(QStringLiteral("Demo")));
        const CalcNamePtr replaced = engine.AddCalcName(QStringLiteral("Demo"), ctDayTime);
        QVERIFY(replaced);
        QCOMPARE(engine.GetCalcName(QStringLiteral("Demo")), replaced);

        engine.RemoveCalcNameStr(QStringLiteral("late"));
        engine.RemoveCalcNameStr(QStringLiteral("missing"));
        QCOMPARE(engine.CalcNames()->count(), 1);
        QCOMPARE(env.messageBox.calls.size(), 2);
    }

    void deriveSpanChargeOnEveryModel_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("start");
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<double>("charge");
        for (const QString &line : { calctest::kSimplePlan, calctest::kDayPlan, calctest::kLinkPlan }) {
            const QByteArray model = line.section(QLatin1Char(','), 0, 0).toUtf8();
            QTest::newRow(model + " no minutes") << line << "10:00" << qint64(0) << 0.0;
            QTest::newRow(model + " minutes below none") << line << "10:00" << qint64(-30) << 0.0;
            QTest::newRow(model + " start after 24:00") << line << "24:01" << qint64(59) << -1.0;
            QTest::newRow(model + " start far after 24:00") << line << "30:00" << qint64(60) << -1.0;
        }
        QTest::newRow("start 24:00 is allowed") << calctest::kSimplePlan << "24:00" << qint64(60) << 1.8;
        QTest::newRow("one-digit hours") << calctest::kSimplePlan << "9:00" << qint64(45) << 1.35;
        QTest::newRow("past midnight") << calctest::kSimplePlan << "10:00" << qint64(1200) << 1200 * (5.0 / 240);
        QTest::newRow("start without a separator reads 0") << calctest::kSimplePlan << "1000" << qint64(45) << 1.35;
    }

    void deriveSpanChargeOnEveryModel()
    {
        testsupport::TestEnvironment env;
        QFETCH(QString, line);
        QFETCH(QString, start);
        QFETCH(qint64, minutes);
        QFETCH(double, charge);
        clsCalcMain engine;
        engine.CreateCalcElement(line);
        QCOMPARE(engine.DeriveSpanCharge(line.section(QLatin1Char(','), 0, 0), start, minutes), charge);
        QCOMPARE(env.pointer.screen(), platform::PointerDefault);
        if (start.contains(QLatin1Char(':'))) {
            QVERIFY(env.messageBox.calls.isEmpty());
        } else {
            QCOMPARE(calctest::reportedPlaces(env), QStringList { QStringLiteral("ovComFuncs:GetMinutesFromTime") });
            QCOMPARE(env.messageBox.last().title, QStringLiteral("OV Calculation Lib."));
        }
    }

    void theMinimumChargeAppliesOnlyToAPositiveCharge_data()
    {
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<double>("charge");
        QTest::newRow("0.40 raised to the minimum") << qint64(4) << 1.0;
        QTest::newRow("a free span stays free") << qint64(2) << 0.0;
        QTest::newRow("a refused span stays refused") << qint64(35) << -1.0;
        QTest::newRow("above the minimum untouched") << qint64(50) << 5.0;
    }

    void theMinimumChargeAppliesOnlyToAPositiveCharge()
    {
        QFETCH(qint64, minutes);
        QFETCH(double, charge);
        clsCalcMain engine;
        // 3 minutes free; up to 10 minutes at 0.10; up to 40 minutes by the minute with a slice of
        // 30 (so 31 to 40 minutes are refused); then 5.00 flat.
        engine.CreateCalcElement(
            QStringLiteral("Min,0,1=1I3I0I0I3I0I3@2I10I1I1I10I0I10@3I40I3I1I30I0I40@4I60I5I0I60I0I60"));
        QCOMPARE(engine.DeriveSpanCharge(QStringLiteral("Min"), QStringLiteral("10:00"), minutes), charge);
    }

    // Charges are rounded to cents as numbers, an exact half going to the even cent; money
    // text with digit grouping is never read back.
    void chargesAreRoundedToTheEvenCent_data()
    {
        QTest::addColumn<QString>("charge");
        QTest::addColumn<double>("rounded");
        QTest::newRow("1.125 down to even") << "1.125" << 1.12;
        QTest::newRow("1.375 up to even") << "1.375" << 1.38;
        QTest::newRow("0.125 down to even") << "0.125" << 0.12;
        QTest::newRow("2.675 up to even") << "2.675" << 2.68;
        QTest::newRow("1.005 down to even") << "1.005" << 1.0;
        QTest::newRow("not a half") << "1.1251" << 1.13;
        QTest::newRow("thousands") << "1234.5" << 1234.5;
        QTest::newRow("thousands with a half") << "1234.565" << 1234.56;
        QTest::newRow("millions") << "2500000.255" << 2500000.26;
    }

    void chargesAreRoundedToTheEvenCent()
    {
        QFETCH(QString, charge);
        QFETCH(double, rounded);
        clsCalcMain engine;
        engine.CreateCalcElement(QStringLiteral("Flat,0,0=1I60I%1I0I60I0I60").arg(charge));
        QCOMPARE(engine.DeriveSpanCharge(QStringLiteral("Flat"), QStringLiteral("10:00"), 30), rounded);
    }

    void aBankersHalfFromMinutesTimesRate()
    {
        clsCalcMain engine;
        // 55 x 0.025 = 1.375 and 45 x 0.025 = 1.125.
        engine.CreateCalcElement(QStringLiteral("Rate,0,0=1I60I1.5I1I60I0I60"));
        QCOMPARE(engine.DeriveSpanCharge(QStringLiteral("Rate"), QStringLiteral("10:00"), 55), 1.38);
        QCOMPARE(engine.DeriveSpanCharge(QStringLiteral("Rate"), QStringLiteral("10:00"), 45), 1.12);
    }

    void unknownPlanNames()
    {
        testsupport::TestEnvironment env;
        clsCalcMain engine;
        engine.CreateCalcElement(calctest::kSimplePlan);
        QCOMPARE(engine.DeriveSpanCharge(QStringLiteral("Nope"), QStringLiteral("10:00"), 60), 0.0);
        double charge = 0.2;
        int32_t start = -1;
        QCOMPARE(engine.DeriveTimeFromCharge(QStringLiteral("Nope"), charge, start), 0);
        QCOMPARE(charge, 0.2);
        QCOMPARE(start, -1);
        QCOMPARE(calctest::reportedPlaces(env),
            (QStringList {
                QStringLiteral("clsCalcMain:DeriveSpanCharge"), QStringLiteral("clsCalcMain:DeriveTimeFromCharge") }));
        QCOMPARE(calctest::reportedNumbers(env), QList<int>(2, vbrt::errnum::InvalidProcedureCall));
        QCOMPARE(env.pointer.screen(), platform::PointerDefault);
    }

    void deriveTimeFromChargeArguments_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<double>("amountAfter");
        QTest::addColumn<int>("startAfter");
        // The clock reads 14:37:50.
        QTest::newRow("blank name changes nothing") << " " << 0.0 << -1 << 0 << 0.0 << -1;
        QTest::newRow("nothing raised to the minimum") << "Day" << 0.0 << 600 << 40 << 1.0 << 600;
        QTest::newRow("negative raised to the minimum") << "Day" << -4.0 << 600 << 40 << 1.0 << 600;
        QTest::newRow("start below 0 is now") << "Day" << 2.0 << -1 << 60 << 2.0 << 877;
        QTest::newRow("start 0 is midnight") << "Day" << 4.0 << 0 << 480 << 4.0 << 0;
    }

    void deriveTimeFromChargeArguments()
    {
        testsupport::TestEnvironment env;
        env.clock.set(QDateTime(QDate(2026, 3, 2), QTime(14, 37, 50)));
        QFETCH(QString, name);
        QFETCH(double, amount);
        QFETCH(int, start);
        QFETCH(int, minutes);
        QFETCH(double, amountAfter);
        QFETCH(int, startAfter);
        clsCalcMain engine;
        engine.CreateCalcElement(calctest::kDayPlan);
        double charge = amount;
        int32_t startMinute = start;
        QCOMPARE(engine.DeriveTimeFromCharge(name, charge, startMinute), minutes);
        QCOMPARE(charge, amountAfter);
        QCOMPARE(startMinute, startAfter);
        QVERIFY(env.messageBox.calls.isEmpty());
        QCOMPARE(env.pointer.screen(), platform::PointerDefault);
    }

    // A session begun and ended at 00:00 lasted no time: every model prices the span from 00:00
    // (or 24:00, the next day's 00:00) to 00:00 as no minutes, never as a whole day, and the
    // engine charges nothing for it.
    void aSpanFromMidnightToMidnightIsNoTime_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<double>("noTime"); // what the plan asks for no minutes
        QTest::addColumn<double>("wholeDay");
        QTest::newRow("simple: the first row's flat charge, not 1440 minutes") << calctest::kSimplePlan << 1.0 << 30.0;
        QTest::newRow("simple, the sample Example1") << calctest::kExample1 << 0.0 << 54.0;
        QTest::newRow("linked time slices: no minutes, not 24 cycles") << calctest::kLinkPlan << 0.0 << 36.0;
        QTest::newRow("linked time slices, the sample Example2") << calctest::kExample2 << 0.0 << 144.0;
        QTest::newRow("day-time: no band, not the 32.00 of a whole day") << calctest::kDayPlan << 0.0 << 32.0;
        QTest::newRow("day-time, the sample Example3") << calctest::kExample3 << 0.0 << 85.0;
    }
    void aSpanFromMidnightToMidnightIsNoTime()
    {
        QFETCH(QString, line);
        QFETCH(double, noTime);
        QFETCH(double, wholeDay);
        testsupport::TestEnvironment env;
        clsCalcMain engine;
        const CalcNamePtr plan = calctest::planOf(engine, line);
        const QString name = plan->Name();
        // The same span at another hour is a whole day to the plan.
        QCOMPARE(plan->Calculate(600, 600), wholeDay);
        QCOMPARE(plan->Calculate(0, 0), noTime);
        QCOMPARE(plan->Calculate(1440, 0), noTime);
        QCOMPARE(engine.DeriveSpanCharge(name, QStringLiteral("00:00"), 0), 0.0);
        // An end of 0 after any other start is still midnight at the end of the day.
        QCOMPARE(plan->Calculate(1, 0), plan->Calculate(1, 1440));
        QVERIFY(calctest::reportedPlaces(env).isEmpty());
    }

    // A session of a day and more costs its whole days at the plan's charge for a day (54.00 on
    // Example1, 32.00 on the day-time plan, 36.00 on the linked one) and the minutes left over
    // from the start's time of day; the times of day alone would drop every whole day.
    void aDayAndMoreIsPricedWhole_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("start");
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<double>("charge");
        const QString e1 = calctest::kExample1;
        // Example1 past 320 minutes: 12.00 for every 320 minutes, by the minute.
        QTest::newRow("Example1, a minute short of a day") << e1 << "10:00" << qint64(1439) << 53.96;
        QTest::newRow("Example1, a day") << e1 << "10:00" << qint64(1440) << 54.0;
        QTest::newRow("Example1, a day and a free minute") << e1 << "10:00" << qint64(1441) << 54.0;
        QTest::newRow("Example1, a day and an hour") << e1 << "10:00" << qint64(1500) << 58.0;
        QTest::newRow("Example1, two days") << e1 << "10:00" << qint64(2880) << 108.0;
        QTest::newRow("Example1, the most a pre-paid panel counts")
            << e1 << "10:00" << qint64(32767) << 22 * 54.0 + 40.76;
        QTest::newRow("Example1, from 24:00") << e1 << "24:00" << qint64(1500) << 58.0;
        // From 09:00 the day-time plan's 40.00 buys 1725 minutes; they cost 40.00 again.
        QTest::newRow("day-time from 09:00, a day") << calctest::kDayPlan << "09:00" << qint64(1440) << 32.0;
        QTest::newRow("day-time from 09:00, what 40.00 buys") << calctest::kDayPlan << "09:00" << qint64(1725) << 40.0;
        QTest::newRow("day-time from 09:00, the most a pre-paid panel counts")
            << calctest::kDayPlan << "09:00" << qint64(32767) << 22 * 32.0 + 30.5;
        // From 07:00 the rows would sell the flat night band twice in 1439 minutes (36.00): no
        // part of a day costs more than the day's 32.00.
        QTest::newRow("day-time from 07:00, a minute short of a day")
            << calctest::kDayPlan << "07:00" << qint64(1439) << 32.0;
        QTest::newRow("day-time from 07:00, a day") << calctest::kDayPlan << "07:00" << qint64(1440) << 32.0;
        QTest::newRow("day-time from 07:00, a day and two hours")
            << calctest::kDayPlan << "07:00" << qint64(1560) << 37.5;
        QTest::newRow("day-time from 07:00, two days") << calctest::kDayPlan << "07:00" << qint64(2880) << 64.0;
        // Example3's day is 85.00; from 23:38 the rows would sell its flat 23:00-24:00 band at
        // both ends of the day (90.00).
        const QString e3 = calctest::kExample3;
        QTest::newRow("Example3 from 23:38, a minute short of a day") << e3 << "23:38" << qint64(1439) << 85.0;
        QTest::newRow("Example3 from 23:38, a day") << e3 << "23:38" << qint64(1440) << 85.0;
        QTest::newRow("Example3 from 23:38, a day and a minute") << e3 << "23:38" << qint64(1441) << 90.0;
        QTest::newRow("Example3 from 23:38, two days") << e3 << "23:38" << qint64(2880) << 170.0;
        QTest::newRow("Example3 from 07:06, a day") << e3 << "07:06" << qint64(1440) << 85.0;
        // The minimum charge (1.00) is the whole span's: ten minutes past a day add their 0.50,
        // as 144.01 buys them for 144.50; ten minutes alone are raised to it.
        QTest::newRow("Example2, a day and ten minutes") << calctest::kExample2 << "10:00" << qint64(1450) << 144.5;
        QTest::newRow("Example2, ten minutes") << calctest::kExample2 << "10:00" << qint64(10) << 1.0;
        QTest::newRow("linked, a day") << calctest::kLinkPlan << "10:00" << qint64(1440) << 36.0;
        QTest::newRow("linked, a day and a minute") << calctest::kLinkPlan << "10:00" << qint64(1441) << 36.5;
        QTest::newRow("linked, two days") << calctest::kLinkPlan << "10:00" << qint64(2880) << 72.0;
        // Within a day the span is the plan's own from start to end.
        QTest::newRow("day-time across midnight") << calctest::kDayPlan << "23:00" << qint64(120) << 5.67;
        QTest::newRow("no minutes") << e1 << "10:00" << qint64(0) << 0.0;
        QTest::newRow("a start after 24:00") << e1 << "24:01" << qint64(1500) << -1.0;
    }
    void aDayAndMoreIsPricedWhole()
    {
        testsupport::TestEnvironment env;
        QFETCH(QString, line);
        QFETCH(QString, start);
        QFETCH(qint64, minutes);
        QFETCH(double, charge);
        clsCalcMain engine;
        engine.CreateCalcElement(line);
        QCOMPARE(engine.DeriveSpanCharge(line.section(QLatin1Char(','), 0, 0), start, minutes), charge);
        QVERIFY(env.messageBox.calls.isEmpty());
        QCOMPARE(env.pointer.screen(), platform::PointerDefault);
    }

    // Past a day the price never falls below what the day less a minute cost: every sample plan
    // and the worked plans, every minute of the second and the third day; the plans that price
    // the time of day from starts on band borders and off them, those that price a duration
    // alone from a start whose day ends with the span and one whose span runs past midnight.
    // (Within a day a plan's own rows may ask less for a longer time.)
    void aDayAndMoreNeverCostsLessThanTheDayBefore_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("start");
        const auto add = [](const QString &line, std::initializer_list<const char *> starts) {
            for (const char *start : starts)
                QTest::addRow("%s from %s", qPrintable(line.section(QLatin1Char(','), 0, 0)), start)
                    << line << QString::fromLatin1(start);
        };
        for (const QString &line : { calctest::kExample3, calctest::kDayPlan })
            add(line, { "00:00", "07:00", "07:30", "09:00", "23:59" });
        for (const QString &line :
            { calctest::kExample1, calctest::kExample2, calctest::kSimplePlan, calctest::kLinkPlan })
            add(line, { "00:00", "23:59" });
    }
    void aDayAndMoreNeverCostsLessThanTheDayBefore()
    {
        testsupport::TestEnvironment env;
        QFETCH(QString, line);
        QFETCH(QString, start);
        clsCalcMain engine;
        engine.CreateCalcElement(line);
        const QString name = line.section(QLatin1Char(','), 0, 0);
        constexpr qint64 day = 1440;
        for (qint64 days = 1; days <= 2; ++days) {
            const double dayLessAMinute = engine.DeriveSpanCharge(name, start, days * day - 1);
            QVERIFY(dayLessAMinute > 0);
            for (qint64 minutes = days * day; minutes < (days + 1) * day; ++minutes) {
                const double charge = engine.DeriveSpanCharge(name, start, minutes);
                if (charge < dayLessAMinute)
                    QFAIL(qPrintable(QStringLiteral("%1 minutes cost %2, %3 minutes %4")
                                         .arg(days * day - 1)
                                         .arg(dayLessAMinute)
                                         .arg(minutes)
                                         .arg(charge)));
            }
        }
        QVERIFY(env.messageBox.calls.isEmpty());
    }

    // One price for one span, on the sample plans of a new hall and the worked plans, from
    // starts all through the day (every 37th minute, and 23:38 and 07:06 where Example3's day
    // was sold above its price; a plan that prices a duration alone from a few of them, its
    // spans ending before midnight and past it), over two days (every fifth minute, and every
    // minute of the hour before each day's end and the half hour after it): the minutes an
    // amount buys cost what was taken for them; a span of up to n whole days costs no more than
    // n full days, and one past them no less than any span of up to n days; a day more costs a
    // full day more (the minimum charge is the whole span's); and on the plans whose rows never
    // ask less for a longer time, no minute more ever costs less.
    void oneSpanHasOnePrice_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<double>("fullDay");
        QTest::addColumn<bool>("risingRows");
        // Example1, Example2 and the worked simple and linked plans ask less for a minute past a
        // row's end than for the row (31 minutes on Example1 cost 2.17, 30 minutes 3.00).
        QTest::newRow("Example1") << calctest::kExample1 << 54.0 << false;
        QTest::newRow("Example2") << calctest::kExample2 << 144.0 << false;
        QTest::newRow("Example3") << calctest::kExample3 << 85.0 << true;
        QTest::newRow("simple") << calctest::kSimplePlan << 30.0 << false;
        QTest::newRow("day-time") << calctest::kDayPlan << 32.0 << true;
        QTest::newRow("linked") << calctest::kLinkPlan << 36.0 << false;
    }
    void oneSpanHasOnePrice()
    {
        testsupport::TestEnvironment env;
        QFETCH(QString, line);
        QFETCH(double, fullDay);
        QFETCH(bool, risingRows);
        clsCalcMain engine;
        engine.CreateCalcElement(line);
        const QString name = line.section(QLatin1Char(','), 0, 0);
        const double minimum = engine.GetCalcName(name)->MinCharge();
        constexpr qint64 day = 1440;

        // Amounts from a few cents to two and a half days, and those about one and two days.
        QList<double> amounts;
        for (int sixteenth = 1; sixteenth <= 40; ++sixteenth)
            amounts << common::RoundValue(fullDay * sixteenth / 16, 2);
        for (double near : { fullDay, 2 * fullDay })
            amounts << near - 0.01 << near << near + 0.01;
        amounts << 0.01 << 0.5 << 1.0 << 1.5 << 2.5 << 4.99;

        // The minutes of a day looked at, and the same a day later.
        QList<qint64> spans;
        for (qint64 minutes = 0; minutes < day; ++minutes) {
            if (minutes % 5 == 0 || minutes <= 30 || minutes >= day - 60)
                spans << minutes;
        }
        const qsizetype oneDay = spans.size();
        for (qsizetype i = 0; i < oneDay; ++i)
            spans << day + spans.at(i);
        spans << 2 * day;

        QStringList unlike;
        QList<int32_t> starts;
        if (engine.GetCalcName(name)->CalcType() == ctDayTime) {
            for (int32_t start = 0; start <= day; start += 37)
                starts << start;
        } else {
            // The time of day plays no part in the price but where the span's days end.
            starts << 0 << 20 * 37 << 38 * 37;
        }
        starts << 23 * 60 + 38 << 7 * 60 + 6;
        for (const int32_t start : std::as_const(starts)) {
            const QString startText = common::TwoDigits(start / 60) + QLatin1Char(':') + common::TwoDigits(start % 60);
            const auto fail = [&](const QString &what) {
                QFAIL(qPrintable(QStringLiteral("%1 from %2: %3").arg(name, startText, what)));
            };
            QList<double> price;
            for (const qint64 minutes : std::as_const(spans))
                price << engine.DeriveSpanCharge(name, startText, minutes);

            double most = 0;
            double mostUpToTheDays = 0;
            for (qsizetype i = 1; i < spans.size(); ++i) {
                const qint64 minutes = spans.at(i);
                const qint64 wholeDays = (minutes + day - 1) / day;
                if (spans.at(i - 1) % day == 0)
                    mostUpToTheDays = most;
                const double charge = price.at(i);
                if (charge > wholeDays * fullDay)
                    return fail(QStringLiteral("%1 minutes cost %2, more than %3 full days")
                                    .arg(minutes)
                                    .arg(charge)
                                    .arg(wholeDays));
                if (charge < mostUpToTheDays)
                    return fail(QStringLiteral("%1 minutes cost %2, a span of up to %3 days %4")
                                    .arg(minutes)
                                    .arg(charge)
                                    .arg(wholeDays - 1)
                                    .arg(mostUpToTheDays));
                if (i >= oneDay) {
                    const double dayLess = price.at(i - oneDay);
                    if (dayLess == minimum ? charge > dayLess + fullDay
                                           : charge != common::RoundValue(dayLess + fullDay, 2))
                        return fail(
                            QStringLiteral("%1 minutes cost %2, a day less %3").arg(minutes).arg(charge).arg(dayLess));
                }
                if (risingRows && charge < price.at(i - 1))
                    return fail(QStringLiteral("%1 minutes cost %2, %3 minutes %4")
                                    .arg(minutes)
                                    .arg(charge)
                                    .arg(spans.at(i - 1))
                                    .arg(price.at(i - 1)));
                most = std::max(most, charge);
            }

            for (const double amount : std::as_const(amounts)) {
                double taken = amount;
                int32_t from = start;
                const qint64 bought = engine.DeriveTimeFromCharge(name, taken, from);
                if (bought <= 0)
                    return fail(QStringLiteral("%1 buys %2 minutes for %3").arg(amount).arg(bought).arg(taken));
                const double charge = engine.DeriveSpanCharge(name, startText, bought);
                if (charge != taken && unlike.size() < 5)
                    unlike << QStringLiteral("from %1 %2 buys %3 minutes for %4, and they cost %5")
                                  .arg(startText)
                                  .arg(amount)
                                  .arg(bought)
                                  .arg(taken)
                                  .arg(charge);
            }
        }
        QVERIFY2(unlike.isEmpty(), qPrintable(unlike.join(QStringLiteral("; "))));
        QVERIFY(env.messageBox.calls.isEmpty());
    }
};

ORVANE_TEST_GUILESS_MAIN(TestCalcMain)
#include "tst_clsCalcMain.moc"
