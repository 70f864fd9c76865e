/*
 * Tests the single charge row (clsCalcItem) and the number parser it reads with. SafeToDouble is
 * checked on its accepted and rejected text; SetValues on reading the seven "I"-separated fields
 * or the old comma form, and on what it keeps and reports when it cannot finish. GetValues is
 * checked on writing a row back, and Calculate on pricing a number of minutes in one row. Rows
 * linked by prev and next pointers are checked on finding their start and on walking a span across
 * borders with CalculateLoop. Rows come from the row helper as standalone items, or from a
 * clsCalcDayTime plan when the walk needs a linked ring.
 */
#include "ovcalc/SafeToDouble.h"
#include "ovcalc/clsCalcDayTime.h"
#include "ovcalc/clsCalcItem.h"
#include "tests/ovcalc/CalcFixtures.h"
#include "tests/support/TestMain.h"

#include <QTest>

using namespace ovcalc;

class TestCalcItem : public QObject
{
    Q_OBJECT

private:
    // The row made here has no previous or next row, so its start reads as 0 and CalculateLoop
    // cannot hand on from it.
    static CalcItemPtr row(const QString &text, bool last = false)
    {
        auto item = std::make_shared<clsCalcItem>();
        item->SetValues(text);
        item->setIsLast(last);
        return item;
    }

private slots:
    // An expected 0 marks text that SafeToDouble will not read whole: blanks, letters, a second
    // point, trailing characters, a leading comma, a bare sign, or a value beyond double range.
    // Comma-grouped thousands, surrounding blanks, an exponent and a bare fraction are accepted.
    void safeToDouble_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("blanks") << "   " << 0.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("two points") << "1.2.3" << 0.0;
        QTest::newRow("grouped thousands") << "1,234.5" << 1234.5;
        QTest::newRow("blanks around") << "  2.5 " << 2.5;
        QTest::newRow("negative") << "-0.75" << -0.75;
        QTest::newRow("exponent") << "1.5e2" << 150.0;
        QTest::newRow("bare fraction") << ".5" << 0.5;
        QTest::newRow("trailing point") << "3." << 3.0;
        QTest::newRow("trailing garbage") << "12x" << 0.0;
        QTest::newRow("comma first") << ",5" << 0.0;
        QTest::newRow("too large for a double") << "1e400" << 0.0;
        QTest::newRow("sign alone") << "-" << 0.0;
    }

    void safeToDouble()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(SafeToDouble(text), value);
    }

    // As the rows show, the field order is row number, a display field, charge, by-minute flag,
    // time slice, a stored rate and end minutes. The end comes from the seventh field, and the
    // rate is recomputed as charge / time slice, so the second and sixth fields do not matter.
    void setValuesReadsTheSevenFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rowNumber");
        QTest::addColumn<int>("endMinutes");
        QTest::addColumn<double>("charge");
        QTest::addColumn<bool>("byMinute");
        QTest::addColumn<int>("timeSlice");
        QTest::addColumn<double>("rate");
        QTest::newRow("I form") << "3I120I2.5I1I60I0.0417I120" << 3 << 120 << 2.5 << true << 60 << 2.5 / 60;
        QTest::newRow("old comma form") << "1,30,1,0,30,0,30" << 1 << 30 << 1.0 << false << 30 << 1.0 / 30;
        QTest::newRow("display fields ignored")
            << "2I07:00I10I0I420In/aI420" << 2 << 420 << 10.0 << false << 420 << 10.0 / 420;
        // By1Minute holds only when the flag reads as 1 (written 1 or 1.0); 2 and an empty field
        // both mean flat.
        QTest::newRow("by minute written 1.0") << "1I60I1.5I1.0I60I0I60" << 1 << 60 << 1.5 << true << 60 << 0.025;
        QTest::newRow("2 is not by minute") << "1I60I1.5I2I60I0I60" << 1 << 60 << 1.5 << false << 60 << 0.025;
        QTest::newRow("empty flag is not by minute") << "1I60I1.5II60I0I60" << 1 << 60 << 1.5 << false << 60 << 0.025;
        // A time slice of 0 or below leaves the rate at 0 instead of dividing by it.
        QTest::newRow("time slice 0 has no rate") << "1I60I1.5I1I0I0I60" << 1 << 60 << 1.5 << true << 0 << 0.0;
        QTest::newRow("negative time slice has no rate") << "1I60I1.5I1I-5I0I60" << 1 << 60 << 1.5 << true << -5 << 0.0;
        // Whole-number fields round halves to even: 2.5, 30.5 and 44.5 become 2, 30 and 44, while
        // 3.5, 31.5 and 45.5 become 4, 32 and 46.
        QTest::newRow("halves round to even") << "2.5I0I1I0I30.5I0I44.5" << 2 << 44 << 1.0 << false << 30 << 1.0 / 30;
        QTest::newRow("halves round up to even")
            << "3.5I0I1I0I31.5I0I45.5" << 4 << 46 << 1.0 << false << 32 << 1.0 / 32;
        QTest::newRow("grouped charge") << "1I60I1,250I0I60I0I60" << 1 << 60 << 1250.0 << false << 60 << 1250.0 / 60;
        // Only the leading number of each field is taken: "7 row" gives 7, "1 yes" sets the flag
        // and "90 end" the end.
        QTest::newRow("leading numbers") << "7 rowI0I2I1 yesI30 minI0I90 end" << 7 << 90 << 2.0 << true << 30
                                         << 2.0 / 30;
    }

    void setValuesReadsTheSevenFields()
    {
        testsupport::TestEnvironment env;
        QFETCH(QString, text);
        QFETCH(int, rowNumber);
        QFETCH(int, endMinutes);
        QFETCH(double, charge);
        QFETCH(bool, byMinute);
        QFETCH(int, timeSlice);
        QFETCH(double, rate);
        const CalcItemPtr item = row(text);
        QCOMPARE(item->RowNumber(), rowNumber);
        QCOMPARE(item->EndMinutes(), endMinutes);
        QCOMPARE(item->Charge(), charge);
        QCOMPARE(item->By1Minute(), byMinute);
        QCOMPARE(item->TimeSlice(), timeSlice);
        QCOMPARE(item->RatePerMinute(), rate);
        QVERIFY(env.messageBox.calls.isEmpty());
        QCOMPARE(env.pointer.screen(), platform::PointerDefault);
    }

    // With fewer than seven fields, the charge and flag are kept when present, but row number,
    // end, slice and rate stay 0. The end is read from the missing seventh field before the rest,
    // so even six fields stop there. Each case shows exactly one SubscriptOutOfRange box.
    void setValuesWithMissingFieldsKeepsWhatItRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("byMinute");
        QTest::addColumn<double>("charge");
        QTest::newRow("four fields") << "5I30I1.5I1" << true << 1.5;
        QTest::newRow("six fields") << "5I30I1.5I1I30I0.05" << true << 1.5;
        QTest::newRow("two fields") << "5I30" << false << 0.0;
        QTest::newRow("empty text") << "" << false << 0.0;
        // A lower-case i keeps the text from being read as the old "," form.
        QTest::newRow("lower-case i blocks the comma form") << "5,30,1.5,1,30,0i,30" << false << 0.0;
    }

    void setValuesWithMissingFieldsKeepsWhatItRead()
    {
        testsupport::TestEnvironment env;
        QFETCH(QString, text);
        QFETCH(bool, byMinute);
        QFETCH(double, charge);
        const CalcItemPtr item = row(text);
        QCOMPARE(item->By1Minute(), byMinute);
        QCOMPARE(item->Charge(), charge);
        QCOMPARE(item->RowNumber(), 0);
        QCOMPARE(item->EndMinutes(), 0);
        QCOMPARE(item->TimeSlice(), 0);
        QCOMPARE(item->RatePerMinute(), 0.0);
        QCOMPARE(calctest::reportedPlaces(env), QStringList { QStringLiteral("clsCalcItem:SetValues") });
        QCOMPARE(calctest::reportedNumbers(env), QList<int> { vbrt::errnum::SubscriptOutOfRange });
        QCOMPARE(env.messageBox.last().title, QStringLiteral("OV Calculation Lib."));
    }

    // 40000 is too large for the row number, so Overflow is reported. The end, already read, stays
    // 30 and the row number stays 0.
    void setValuesReportsANumberTooLargeForItsField()
    {
        testsupport::TestEnvironment env;
        const CalcItemPtr item = row(QStringLiteral("40000I30I1I0I30I0I30"));
        QCOMPARE(calctest::reportedNumbers(env), QList<int> { vbrt::errnum::Overflow });
        QCOMPARE(item->EndMinutes(), 30);
        QCOMPARE(item->RowNumber(), 0);
    }

    void getValuesWritesTheIForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("rate to four places") << "1I3I1I1I3I0I3"
                                             << "1I3I1I1I3I0.3333I3";
        QTest::newRow("old form rewritten") << "1,30,1,0,30,0,30"
                                            << "1I30I1I0I30I0.0333I30";
        QTest::newRow("display fields refilled") << "2I07:00I10I0I420In/aI420"
                                                 << "2I420I10I0I420I0.0238I420";
        QTest::newRow("plain decimals") << "4I240I1234.5I1I240I0I240"
                                        << "4I240I1234.5I1I240I5.1438I240";
        QTest::newRow("half rate to even") << "1I8I1I1I8I0I8"
                                           << "1I8I1I1I8I0.125I8";
        QTest::newRow("no time slice") << "1I60I2I1I0I9I60"
                                       << "1I60I2I1I0I0I60";
    }

    void getValuesWritesTheIForm()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QCOMPARE(row(text)->GetValues(), written);
        // And what is written reads back to the same row.
        QCOMPARE(row(written)->GetValues(), written);
    }

    // A by-minute row charges minutes x rate, but exactly its time slice costs the stated charge;
    // a flat row charges its charge for any minutes up to the slice. More minutes than the slice
    // give -1 and an empty trace, unless the row is last: then 70 x 0.025 = 1.75, and the flat row
    // stays 3.
    void calculate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("last");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<double>("charge");
        QTest::addColumn<QString>("formula");
        const QString byMinute = QStringLiteral("1I60I1.5I1I60I0.025I60");
        const QString flat = QStringLiteral("1I120I3I0I120I0.025I120");
        QTest::newRow("whole slice is the charge") << byMinute << false << 60 << 1.5 << "1.5";
        QTest::newRow("part of the slice") << byMinute << false << 45 << 1.125 << "45 * 0.025";
        QTest::newRow("beyond the slice refused") << byMinute << false << 70 << -1.0 << "";
        QTest::newRow("beyond the slice on the last row") << byMinute << true << 70 << 1.75 << "70 * 0.025";
        // Zero and negative minutes are not refused on a by-minute row; they price as 0 and -10 x
        // 0.025 = -0.25.
        QTest::newRow("no minutes") << byMinute << false << 0 << 0.0 << "0 * 0.025";
        QTest::newRow("negative minutes priced") << byMinute << false << -10 << -0.25 << "-10 * 0.025";
        QTest::newRow("flat for one minute") << flat << false << 1 << 3.0 << "3";
        QTest::newRow("flat for the whole slice") << flat << false << 120 << 3.0 << "3";
        QTest::newRow("flat beyond the slice refused") << flat << false << 121 << -1.0 << "";
        QTest::newRow("flat beyond the slice on the last row") << flat << true << 500 << 3.0 << "3";
    }

    void calculate()
    {
        QFETCH(QString, text);
        QFETCH(bool, last);
        QFETCH(int, minutes);
        QFETCH(double, charge);
        QFETCH(QString, formula);
        const CalcItemPtr item = row(text, last);
        QCOMPARE(item->Calculate(minutes), charge);
        QCOMPARE(item->Formula(), formula);
    }

    void wholeSliceIsExactlyTheCharge()
    {
        // 60 x (0.95 / 60) is not 0.95 in binary; the whole slice must cost the stated charge.
        const CalcItemPtr item = row(QStringLiteral("1I60I0.95I1I60I0I60"));
        QVERIFY(60 * item->RatePerMinute() != 0.95);
        QCOMPARE(item->Calculate(60), 0.95);
    }

    // StartMinutes is the previous row's end, or 0 when that end is 1440 or past it (1500). A row
    // with no previous row starts at 0.
    void startMinutesFollowsThePreviousRow_data()
    {
        QTest::addColumn<int>("previousEnd");
        QTest::addColumn<int>("start");
        QTest::newRow("after a row ending at 24:00") << 1440 << 0;
        QTest::newRow("after a row ending at 23:59") << 1439 << 1439;
        QTest::newRow("after a row ending at 08:00") << 480 << 480;
        QTest::newRow("after a row ending past midnight") << 1500 << 0;
    }

    void startMinutesFollowsThePreviousRow()
    {
        QFETCH(int, previousEnd);
        QFETCH(int, start);
        const CalcItemPtr previous = row(QStringLiteral("1I0I1I0I10I0I%1").arg(previousEnd));
        const CalcItemPtr item = row(QStringLiteral("2I0I1I0I10I0I1440"));
        QCOMPARE(item->StartMinutes(), 0);
        item->setPrevCalc(previous);
        QCOMPARE(item->StartMinutes(), start);
    }

    // The link to the previous row does not keep that row alive: once its only owner goes out of
    // scope, the start falls back to 0.
    void aLinkToADroppedRowReadsAsNone()
    {
        const CalcItemPtr item = row(QStringLiteral("2I0I1I0I10I0I1440"));
        {
            const CalcItemPtr previous = row(QStringLiteral("1I0I1I0I10I0I600"));
            item->setPrevCalc(previous);
            QCOMPARE(item->StartMinutes(), 600);
        }
        QCOMPARE(item->StartMinutes(), 0);
    }

    // CalculateLoop(start, end) prices the part of the span inside this band, then hands the rest,
    // starting at the band's end, to the next band, joining the traces with " + ". An empty or
    // reversed span gives -1.
    void calculateLoopWalksTheBands_data()
    {
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<double>("charge");
        QTest::addColumn<QString>("formula");
        QTest::newRow("inside one band") << 2 << 540 << 600 << 1.5 << "60 * 0.025";
        // From band 2, 660-780 is 60 x 0.025 to 12:00, then 60 x 12/360 in band 3, 3.5 in all.
        QTest::newRow("across one border") << 2 << 660 << 780 << 1.5 + 2.0 << "60 * 0.025 + 60 * 0.0333333333333333";
        QTest::newRow("flat band then by the minute") << 1 << 420 << 540 << 5.5 << "4 + 60 * 0.025";
        QTest::newRow("two borders, middle band whole")
            << 2 << 660 << 1140 << 1.5 + 12.0 + 60 * (10.0 / 360) << "60 * 0.025 + 12 + 60 * 0.0277777777777778";
        QTest::newRow("empty span") << 2 << 600 << 600 << -1.0 << "";
        QTest::newRow("start after end") << 2 << 700 << 600 << -1.0 << "";
        // The span leaves a band only through its end; the part after it starts at that end.
        QTest::newRow("ending on the border") << 2 << 600 << 720 << 3.0 << "120 * 0.025";
    }

    // The bands come from a kDayPlan ring so the walk can follow the next links. The trace is
    // compared only where one is expected.
    void calculateLoopWalksTheBands()
    {
        QFETCH(int, band);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(double, charge);
        QFETCH(QString, formula);
        clsCalcDayTime plan;
        QVERIFY(plan.CreateCalcItems(calctest::kDayPlan.section(QLatin1Char('='), 1)));
        const CalcItemPtr item = plan.CalcItems()->item(band);
        QCOMPARE(item->CalculateLoop(start, end), charge);
        if (!formula.isEmpty())
            QCOMPARE(item->Formula(), formula);
    }

    // Band 1 covers 0-600 but its slice is 300, so its 600-minute part is refused as -1. Band 2
    // adds 100 x 8/840, and the sum keeps the -1, about -0.048.
    void calculateLoopAddsARefusedPartLikeAnyOther()
    {
        // A band whose time slice is shorter than the band refuses its part (-1), and the sum
        // takes the -1 in.
        clsCalcDayTime plan;
        QVERIFY(plan.CreateCalcItems(QStringLiteral("1I600I5I1I300I0I600@2I1440I8I1I840I0I1440")));
        const CalcItemPtr first = plan.CalcItems()->item(1);
        QCOMPARE(first->CalculateLoop(0, 700), -1.0 + 100 * (8.0 / 840));
    }

    // Here first points on to second, but second has no next row. From first, 420-480 is the flat
    // 4; second's part then fails with ObjectNotSet and counts 0, so the sum is 4. Starting in
    // second, the walk gives 0, and each failure shows its own box.
    void calculateLoopWithoutANextRowReportsAndCountsZero()
    {
        testsupport::TestEnvironment env;
        const CalcItemPtr first = row(QStringLiteral("1I480I4I0I480I0I480"));
        const CalcItemPtr second = row(QStringLiteral("2I720I6I1I240I0I720"));
        first->setNextCalc(second);
        second->setPrevCalc(first);
        // The row that cannot hand on fails and gives 0; the row before it still adds its part.
        QCOMPARE(first->CalculateLoop(420, 800), 4.0);
        QCOMPARE(calctest::reportedPlaces(env), QStringList { QStringLiteral("clsCalcItem:CalculateLoop") });
        QCOMPARE(calctest::reportedNumbers(env), QList<int> { vbrt::errnum::ObjectNotSet });
        // Failing in the first row, the whole walk gives 0.
        QCOMPARE(second->CalculateLoop(500, 800), 0.0);
        QCOMPARE(env.messageBox.calls.size(), 2);
    }

    // Band 2 ends at 720 and hands on to band 1, which ends at 480, so 780 is never reached. The
    // walk stops and gives -1 without showing a box.
    void calculateLoopRoundARingThatNeverReachesTheEndGivesUp()
    {
        // Bands that stop at 12:00: a span to 13:00 would be handed round the ring for ever.
        testsupport::TestEnvironment env;
        clsCalcDayTime plan;
        QVERIFY(plan.CreateCalcItems(QStringLiteral("1I480I4I0I480I0I480@2I720I6I1I240I0I720")));
        const CalcItemPtr second = plan.CalcItems()->item(2);
        QCOMPARE(second->CalculateLoop(600, 780), -1.0);
        QVERIFY(env.messageBox.calls.isEmpty());
    }
};

ORVANE_TEST_GUILESS_MAIN(TestCalcItem)
#include "tst_clsCalcItem.moc"
