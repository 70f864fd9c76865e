// The rate-plan editor without its window: the grid of each rate model as loaded, as typed and
// sorted, the cells and keys it refuses, the validation of a day-time plan, what Apply writes
// into the engine, and a plan the engine refuses leaving the stored plan as it was.
#include "tests/ovpro/config/RatesFixture.h"
#include "tests/support/TestMain.h"

#include "ovdblib/clsMain.h"

#include <QTest>

using optionstest::Hall;
using ovpro::config::BillingTab;
using ratestest::Editor;
using ratestest::frmOV_RatesForm;
using ratestest::kDay;
using ratestest::kLink;
using ratestest::kStd;

namespace {

const QString kIncomplete = QStringLiteral("Incomplete settings. Last entry should be for 24:00");

// What the engine holds of a plan: model, minimum charge and rows.
QString stored(const ovcalc::CalcNamePtr &plan)
{
    return plan->GetValues() + QLatin1Char('=') + plan->GetCalcItemsValues();
}

} // namespace

class TestRatesEditor : public QObject
{
    Q_OBJECT

private slots:
    // Each model's grid as loaded: ends as minutes or times of day, the time slice (the end in
    // the simple and linked models, the band's length by day time), the rate per minute
    // rounded to three decimals in money form, "n/a" for a flat band. A first band ending at 0
    // and a band repeating the end before it are left out, and the rows numbered 1, 2, ...
    void loadsEachModel_data()
    {
        QTest::addColumn<QString>("plan");
        QTest::addColumn<QString>("endHeader");
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("simple") << kStd << "Minutes" << 0
                                << QStringList { "1|30|1|-|30|n/a|30", "2|60|1.8|x|60|0.03|60",
                                       "3|120|3|-|120|n/a|120" };
        QTest::newRow("day time: 2 over 480 minutes shows 0.00")
            << kDay << "hh:mm" << 1
            << QStringList { "1|08:00|2|x|08:00|0.00|480", "2|18:00|3|x|10:00|0.01|1080",
                   "3|24:00|4|-|06:00|n/a|1440" };
        QTest::newRow("linked time slices")
            << kLink << "Minutes" << 2
            << QStringList { "1|15|0.5|-|15|n/a|15", "2|30|0.9|x|30|0.03|30", "3|60|1.5|x|60|0.03|60" };
        QTest::newRow("an end of 0 first and a repeated end")
            << QStringLiteral("Odd,0,0=1I0I1I0I0I0I0@2I30I1I0I30I0I30@3I30I2I0I30I0I30@4I60I3I0I60I0I60") << "Minutes"
            << 0 << QStringList { "1|30|1|-|30|n/a|30", "2|60|3|-|60|n/a|60" };
        QTest::newRow("a new category") << QStringLiteral("New,0,0=") << "Minutes" << 0 << QStringList {};
    }
    void loadsEachModel()
    {
        QFETCH(QString, plan);
        QFETCH(QString, endHeader);
        QFETCH(int, option);
        QFETCH(QStringList, rows);
        Editor editor(plan);
        QVERIFY(editor.opened);
        QCOMPARE(editor.form->Caption(), plan.section(QLatin1Char(','), 0, 0));
        QCOMPARE(editor.rows(), rows);
        QCOMPARE(editor.grid().TextMatrix(0, frmOV_RatesForm::ColEnd), endHeader);
        QVERIFY(editor.form->optCalcType(option).Value());
        QVERIFY(!editor.form->TestAreaShown());
        QCOMPARE(editor.form->cmdTest.Caption(), QStringLiteral("<< Test"));
        QVERIFY(editor.env.messageBox.calls.isEmpty());
        QCOMPARE(editor.env.pointer.screen(), platform::PointerDefault);
    }

    // A typed end sorts its band into place, renumbers the rows and works out the slices again;
    // the current row follows the band. By day time the end is normalised ("12:5" is 12:05,
    // 24:00 and later are 24:00); a band ending where another does is dropped, and the current
    // row goes to the band that stays.
    void typedEndsAreSorted_data()
    {
        QTest::addColumn<QString>("plan");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("ends");
        QTest::addColumn<QStringList>("slices");
        QTest::addColumn<int>("current");
        QTest::newRow("simple: between two bands")
            << kStd << "45" << QStringList { "30", "45", "60", "120" } << QStringList { "30", "45", "60", "120" } << 2;
        QTest::newRow("linked: before the first band")
            << kLink << "10" << QStringList { "10", "15", "30", "60" } << QStringList { "10", "15", "30", "60" } << 1;
        QTest::newRow("day time: normalised") << kDay << "12:5" << QStringList { "08:00", "12:05", "18:00", "24:00" }
                                              << QStringList { "08:00", "04:05", "05:55", "06:00" } << 2;
        QTest::newRow("day time: past 24:00 meets the last band")
            << kDay << "25:10" << QStringList { "08:00", "18:00", "24:00" } << QStringList { "08:00", "10:00", "06:00" }
            << 3;
        QTest::newRow("simple: an end another band has")
            << kStd << "60" << QStringList { "30", "60", "120" } << QStringList { "30", "60", "120" } << 2;
    }
    void typedEndsAreSorted()
    {
        QFETCH(QString, plan);
        QFETCH(QString, typed);
        QFETCH(QStringList, ends);
        QFETCH(QStringList, slices);
        QFETCH(int, current);
        Editor editor(plan);
        const QString before = stored(editor.plan);
        editor.form->cmdAddRow.click();
        // A new band waits at the end, without an end, flat.
        QCOMPARE(editor.rows().constLast(), QStringLiteral("|||-||n/a|"));
        QVERIFY(editor.type(editor.grid().Rows() - 1, frmOV_RatesForm::ColEnd, typed));
        QCOMPARE(editor.column(frmOV_RatesForm::ColEnd), ends);
        QCOMPARE(editor.column(frmOV_RatesForm::ColTimeSlice), slices);
        QStringList numbers;
        for (int i = 1; i <= ends.size(); ++i)
            numbers << QString::number(i);
        QCOMPARE(editor.column(frmOV_RatesForm::ColRow), numbers);
        QCOMPARE(editor.grid().Row(), current);
        // Nothing reaches the engine before Apply.
        QCOMPARE(stored(editor.plan), before);
    }

    // An end of 0 typed on the first band takes that band away.
    void anEndOfZeroOnTheFirstBandRemovesIt()
    {
        Editor editor(kStd);
        QVERIFY(editor.type(1, frmOV_RatesForm::ColEnd, QStringLiteral("0")));
        QCOMPARE(editor.column(frmOV_RatesForm::ColEnd), QStringList({ "60", "120" }));
    }

    // A charge, and then the by-minute tick, give the band's rate at once.
    void chargeAndTickGiveTheRate()
    {
        Editor editor(kStd);
        QVERIFY(editor.type(3, frmOV_RatesForm::ColCharge, QStringLiteral("6")));
        QCOMPARE(editor.rows().at(2), QStringLiteral("3|120|6|-|120|n/a|120"));
        QVERIFY(optionstest::tickCell(editor.grid(), 3, frmOV_RatesForm::ColByMinute, true));
        QCOMPARE(editor.rows().at(2), QStringLiteral("3|120|6|x|120|0.05|120"));
        QVERIFY(optionstest::tickCell(editor.grid(), 3, frmOV_RatesForm::ColByMinute, false));
        QCOMPARE(editor.rows().at(2), QStringLiteral("3|120|6|-|120|n/a|120"));
    }

    // No charge before the band has an end; the time slice is never typed into; the computed
    // columns are passed by to the end and the charge; the keys each column takes.
    void cellsAndKeysRefused()
    {
        Editor editor(kDay);
        auto &grid = editor.grid();
        editor.form->cmdAddRow.click();
        const int added = grid.Rows() - 1;
        QVERIFY(!grid.requestEdit(added, frmOV_RatesForm::ColCharge));
        QVERIFY(grid.requestEdit(added, frmOV_RatesForm::ColEnd));
        QVERIFY(grid.requestEdit(1, frmOV_RatesForm::ColCharge));
        QVERIFY(!grid.requestEdit(1, frmOV_RatesForm::ColTimeSlice));
        QVERIFY(grid.requestEdit(1, frmOV_RatesForm::ColByMinute));

        grid.setRow(1);
        grid.setCol(frmOV_RatesForm::ColRate);
        QCOMPARE(grid.Col(), frmOV_RatesForm::ColCharge);
        grid.setCol(frmOV_RatesForm::ColTimeSlice);
        QCOMPARE(grid.Col(), frmOV_RatesForm::ColEnd);

        const auto typed = [&](int col, const QString &keys) {
            QString kept;
            for (const QChar key : keys) {
                const int k = grid.keyPressEdit(1, col, key.unicode());
                if (k != 0)
                    kept += QChar(k);
            }
            return kept;
        };
        QCOMPARE(typed(frmOV_RatesForm::ColEnd, QStringLiteral("1a:2.")), QStringLiteral("1:2"));
        // Every key reaches the charge: its reader refuses a text that is no amount, whole.
        QCOMPARE(typed(frmOV_RatesForm::ColCharge, QStringLiteral("1a:2.5")), QStringLiteral("1a:2.5"));
        QCOMPARE(grid.keyPressEdit(1, frmOV_RatesForm::ColEnd, 8), 8);
        editor.form->optCalcType_0.click();
        QCOMPARE(typed(frmOV_RatesForm::ColEnd, QStringLiteral("1a:2.")), QStringLiteral("12"));

        // So does every key the minimum charge box is given.
        editor.form->txtMinCharge.setText(QString());
        editor.form->txtMinCharge.type(QStringLiteral("1a,2.5"));
        QCOMPARE(editor.form->txtMinCharge.Text(), QStringLiteral("1a,2.5"));
    }

    // Choosing another model shows the plan as the engine holds it in that model: what was
    // typed is gone, and the try-out area closes.
    void anotherModelReloadsTheStoredRows()
    {
        Editor editor(kStd);
        QVERIFY(editor.addBand(QStringLiteral("45")));
        editor.form->cmdTest.click();
        QVERIFY(editor.form->TestAreaShown());
        editor.form->optCalcType_2.click();
        QCOMPARE(editor.form->CalcType(), ovcalc::ctLinkTimeSlices);
        QCOMPARE(editor.column(frmOV_RatesForm::ColEnd), QStringList({ "30", "60", "120" }));
        QVERIFY(!editor.form->TestAreaShown());
        QCOMPARE(editor.form->cmdTest.Caption(), QStringLiteral("<< Test"));
        editor.form->optCalcType_1.click();
        QCOMPARE(editor.column(frmOV_RatesForm::ColEnd), QStringList({ "00:30", "01:00", "02:00" }));
        QCOMPARE(editor.column(frmOV_RatesForm::ColTimeSlice), QStringList({ "00:30", "00:30", "01:00" }));
        QCOMPARE(editor.plan->CalcType(), ovcalc::ctSimple);
    }

    // A day-time plan must end at 24:00: otherwise Apply (and the close box) shows the message,
    // writes nothing, keeps the editor open and puts the current cell on the last band's end.
    // Without a band at all there is no end to read: the validation reports an error instead.
    // The other models end anywhere.
    void validation_data()
    {
        QTest::addColumn<QString>("plan");
        QTest::addColumn<int>("deleteRow");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("applied");
        QTest::newRow("day time ending at 24:00") << kDay << 0 << "" << true;
        QTest::newRow("day time ending at 18:00") << kDay << 3 << kIncomplete << false;
        QTest::newRow("day time without a band")
            << QStringLiteral("Night,1,0=") << 0 << "/frmRates:mbValidate" << false;
        QTest::newRow("simple ending at 60 minutes") << kStd << 3 << "" << true;
    }
    void validation()
    {
        QFETCH(QString, plan);
        QFETCH(int, deleteRow);
        QFETCH(QString, message);
        QFETCH(bool, applied);
        Editor editor(plan);
        const QString before = stored(editor.plan);
        if (deleteRow > 0) {
            editor.grid().setRow(deleteRow);
            editor.form->cmdDelRow.click();
        }
        bool refused = false;
        editor.form->Form_QueryUnload(refused, 0);
        QCOMPARE(refused, !applied);
        editor.env.messageBox.calls.clear();

        editor.form->cmdApply.click();
        QCOMPARE(editor.hidden(), applied);
        if (message.isEmpty()) {
            QVERIFY(editor.env.messageBox.calls.isEmpty());
            return;
        }
        QCOMPARE(editor.env.messageBox.calls.size(), 1);
        QVERIFY2(editor.env.messageBox.last().text.contains(message), qPrintable(editor.env.messageBox.last().text));
        QCOMPARE(editor.env.messageBox.last().title, QStringLiteral("Orvane Pro"));
        QCOMPARE(editor.env.messageBox.last().icon(),
            message == kIncomplete ? platform::vb::Exclamation : platform::vb::Critical);
        QCOMPARE(stored(editor.plan), before);
        if (message == kIncomplete) {
            QCOMPARE(editor.grid().Row(), editor.grid().Rows() - 1);
            QCOMPARE(editor.grid().Col(), frmOV_RatesForm::ColEnd);
        }
        QCOMPARE(editor.env.pointer.screen(), platform::PointerDefault);
    }

    // Apply writes the grid into the engine: the rows as the engine writes them back, the
    // minimum charge as the number shown ("1,000.00" is 1000). The same model keeps the plan
    // object; another model puts a new plan of that model in its place, under the same name.
    void applyWritesThePlan_data()
    {
        QTest::addColumn<QString>("plan");
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("charge");
        QTest::addColumn<QString>("written");
        QTest::newRow("simple, a band added")
            << kStd << 0 << "1,000.00"
            << "45"
            << "1.5"
            << "Std,0,1000=1I30I1I0I30I0.0333I30@2I45I1.5I0I45I0.0333I45@3I60I1.8I1I60I0.03I60@4I120I3I0I120I0.025I120";
        QTest::newRow("day time, a band added")
            << kDay << 1 << "0.00"
            << "20:00"
            << "1"
            << "Day,1,0=1I480I2I1I480I0.0042I480@2I1080I3I1I600I0.005I1080@3I1200I1I0I120I0.0083I1200"
               "@4I1440I4I0I240I0.0167I1440";
        QTest::newRow("linked, made simple")
            << kLink << 0 << "0.50"
            << "120"
            << "2.5"
            << "Link,0,0.5=1I15I0.5I0I15I0.0333I15@2I30I0.9I1I30I0.03I30@3I60I1.5I1I60I0.025I60"
               "@4I120I2.5I0I120I0.0208I120";
        QTest::newRow("simple, made day time")
            << kStd << 1 << "0.50"
            << "24:00"
            << "9"
            << "Std,1,0.5=1I30I1I0I30I0.0333I30@2I60I1.8I1I30I0.06I60@3I120I3I0I60I0.05I120"
               "@4I1440I9I0I1320I0.0068I1440";
    }
    void applyWritesThePlan()
    {
        QFETCH(QString, plan);
        QFETCH(int, model);
        QFETCH(QString, minimum);
        QFETCH(QString, end);
        QFETCH(QString, charge);
        QFETCH(QString, written);
        Editor editor(plan);
        const ovcalc::CalcNamePtr before = editor.plan;
        editor.form->optCalcType(model).click();
        editor.form->txtMinCharge.setText(minimum);
        QVERIFY(editor.addBand(end));
        const int band = editor.column(frmOV_RatesForm::ColEnd).indexOf(end) + 1;
        QVERIFY(band > 0);
        QVERIFY(editor.type(band, frmOV_RatesForm::ColCharge, charge));
        editor.form->cmdApply.click();

        QVERIFY(editor.hidden());
        const ovcalc::CalcNamePtr after = editor.engine->GetCalcName(editor.plan->Name());
        QCOMPARE(after, editor.form->CalcName());
        QCOMPARE(after == before, model == before->CalcType());
        QCOMPARE(int(after->CalcType()), model);
        QCOMPARE(after->GetValues() + QLatin1Char('=') + after->GetCalcItemsValues(), written);
        QCOMPARE(editor.engine->CalcNames()->count(), 1);
        QVERIFY(editor.env.messageBox.calls.isEmpty());
    }

    // A plan of 1000 shows its minimum charge as 1,000.00; the editor opened on it again shows
    // what Apply wrote.
    void minimumChargeRoundTrips()
    {
        Editor editor(QStringLiteral("Big,0,1000=1I60I10I0I60I0.1667I60"));
        QCOMPARE(editor.form->txtMinCharge.Text(), QStringLiteral("1,000.00"));
        editor.form->cmdApply.click();
        QCOMPARE(editor.plan->MinCharge(), 1000.0);
        editor.open();
        QCOMPARE(editor.form->txtMinCharge.Text(), QStringLiteral("1,000.00"));
        QCOMPARE(editor.rows(), QStringList { "1|60|10|-|60|n/a|60" });
    }

    // Cancel writes nothing, whatever was changed.
    void cancelWritesNothing()
    {
        Editor editor(kStd);
        const QString before = stored(editor.plan);
        editor.form->optCalcType_2.click();
        editor.form->txtMinCharge.setText(QStringLiteral("7"));
        QVERIFY(editor.addBand(QStringLiteral("240")));
        editor.form->cmdCancel.click();
        QVERIFY(editor.hidden());
        QCOMPARE(editor.form->CalcName(), editor.plan);
        QCOMPARE(stored(editor.engine->GetCalcName(QStringLiteral("Std"))), before);
    }

    // Apply builds the new plan apart, and only a plan the engine could build replaces the
    // category's: rows the engine refuses (two new bands without an end share the row number
    // 0), or no band at all, leave the engine holding the old plan object with its model,
    // minimum charge and rows, and the editor open.
    void aRefusedPlanLeavesTheStoredPlan_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("blankBands");
        QTest::addColumn<bool>("deleteAll");
        QTest::addColumn<QString>("place");
        QTest::newRow("another model, rows the engine refuses") << 2 << 2 << false << "CreateCalcItems";
        QTest::newRow("the same model, rows the engine refuses") << 0 << 2 << false << "CreateCalcItems";
        QTest::newRow("another model, no band at all") << 2 << 0 << true << "frmRates:cmdApply_Click";
    }
    void aRefusedPlanLeavesTheStoredPlan()
    {
        QFETCH(int, model);
        QFETCH(int, blankBands);
        QFETCH(bool, deleteAll);
        QFETCH(QString, place);
        Editor editor(kStd);
        const QString before = stored(editor.plan);
        editor.form->optCalcType(model).click();
        editor.form->txtMinCharge.setText(QStringLiteral("9"));
        for (int i = 0; i < blankBands; ++i)
            editor.form->cmdAddRow.click();
        while (deleteAll && editor.grid().Rows() > 1) {
            editor.grid().setRow(1);
            editor.form->cmdDelRow.click();
        }
        editor.form->cmdApply.click();

        QVERIFY(!editor.hidden());
        QCOMPARE(editor.env.messageBox.calls.size(), 1);
        QVERIFY2(editor.env.messageBox.last().text.contains(place), qPrintable(editor.env.messageBox.last().text));
        QCOMPARE(editor.form->CalcName(), editor.plan);
        QCOMPARE(editor.engine->GetCalcName(QStringLiteral("Std")), editor.plan);
        QCOMPARE(stored(editor.plan), before);
        QCOMPARE(editor.env.pointer.screen(), platform::PointerDefault);
    }

    // Through the Billing tab: the category whose new plan was refused is still there after
    // the editor, and the dialog hands it back with its old model, minimum charge and rates.
    void aRefusedPlanKeepsTheCategory()
    {
        Hall hall;
        hall.ratesEditor = [&hall] {
            return std::make_unique<frmOV_RatesForm>([&hall](frmOV_RatesForm &form) {
                auto view = std::make_unique<optionstest::ScriptedView>(hall.viewCalls);
                view->script = [&form] {
                    form.optCalcType_0.click();
                    form.cmdAddRow.click();
                    form.cmdAddRow.click();
                    form.cmdApply.click();
                    form.cmdCancel.click();
                };
                return view;
            });
        };
        hall.console.env.messageBox.answerAllWith(platform::vb::ResultOK);
        auto &form = hall.open();
        const ovcalc::CalcNamePtr plan = form.billing().CalcMain()->GetCalcName(QStringLiteral("Example2"));
        QVERIFY(plan->CalcType() != ovcalc::ctSimple);
        const QString before = stored(plan);
        form.billing().fgCalcNames.grid().clickCellButton(2, BillingTab::ColEditCharges);
        QCOMPARE(hall.viewCalls, QStringList({ "show", "hide" }));
        hall.apply(1);
        QCOMPARE(optionstest::columnTexts(form.billing().fgCalcNames.grid(), BillingTab::ColCategoryName),
            QStringList({ "Example1", "Example2", "Example3" }));
        QCOMPARE(form.billing().CalcMain()->GetCalcName(QStringLiteral("Example2")), plan);
        QCOMPARE(QStringLiteral("Example2,") + form.Users()->item(QStringLiteral("Example2"))->CalcData(), before);
    }
};

ORVANE_TEST_GUILESS_MAIN(TestRatesEditor)
#include "tst_rates_editor.moc"
