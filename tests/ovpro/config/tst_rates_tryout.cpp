// The rate-plan editor's try-out panels without a window: a post-paid session priced as the
// console prices it (DeriveSpanCharge of the plan as saved), a pre-paid purchase by time or by
// money, the boxes that exclude each other, and the area shown and hidden.
#include "tests/ovpro/config/RatesFixture.h"
#include "tests/support/TestMain.h"

#include "common/ovComFuncs.h"

#include <QTest>

using ratestest::Editor;
using ratestest::frmOV_RatesForm;
using ratestest::kDay;
using ratestest::kLink;
using ratestest::kStd;

namespace {

// The price of a span as the console would charge it with the plan as stored: the plan's text
// read into an engine of its own.
double consolePrice(const ovcalc::CalcNamePtr &plan, const QString &start, const QString &duration)
{
    ovcalc::clsCalcMain console;
    console.CreateCalcElement(plan->GetValues() + QLatin1Char('=') + plan->GetCalcItemsValues());
    return console.DeriveSpanCharge(plan->Name(), start, common::GetMinutesFromTime(duration));
}

void priceSpan(frmOV_RatesForm &form, const QString &start, const QString &end)
{
    form.txtStart_0.setText(start);
    form.txtEnd.setText(end);
    form.cmdTime.click();
}

} // namespace

class TestRatesTryOut : public QObject
{
    Q_OBJECT

private slots:
    // The post-paid panel prices a span with the plan the engine holds, not the rows being
    // typed: before Apply the price is the stored plan's; after Apply the editor opened again
    // prices with the saved plan. Either way it is what the console charges for that span
    // (DeriveSpanCharge), a span past midnight included.
    void postPaidPriceIsTheSavedPlansCharge_data()
    {
        QTest::addColumn<QString>("plan");
        QTest::addColumn<int>("band");
        QTest::addColumn<QString>("charge");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("duration");
        QTest::newRow("simple, 45 minutes") << kStd << 2 << "2.4"
                                            << "10:00"
                                            << "10:45"
                                            << "00:45";
        QTest::newRow("simple, 23:30 to 00:30") << kStd << 2 << "2.4"
                                                << "23:30"
                                                << "00:30"
                                                << "01:00";
        QTest::newRow("day time, across two bands") << kDay << 1 << "4"
                                                    << "07:00"
                                                    << "09:30"
                                                    << "02:30";
        QTest::newRow("day time, 17:00 to 01:00") << kDay << 3 << "6"
                                                  << "17:00"
                                                  << "01:00"
                                                  << "08:00";
        QTest::newRow("linked, 20 minutes") << kLink << 2 << "1.2"
                                            << "10:00"
                                            << "10:20"
                                            << "00:20";
    }
    void postPaidPriceIsTheSavedPlansCharge()
    {
        QFETCH(QString, plan);
        QFETCH(int, band);
        QFETCH(QString, charge);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, duration);
        Editor editor(plan);
        const double stored = consolePrice(editor.plan, start, duration);
        QVERIFY(editor.type(band, frmOV_RatesForm::ColCharge, charge));
        editor.form->cmdTest.click();
        priceSpan(*editor.form, start, end);
        QCOMPARE(editor.form->txtTotalTime.Text(), duration);
        QCOMPARE(editor.form->txtCharge.Text(), common::FormatMoney(stored));
        QVERIFY(!editor.form->txtFormula.Text().isEmpty());

        editor.form->cmdApply.click();
        QVERIFY(editor.hidden());
        const double saved = consolePrice(editor.engine->GetCalcName(editor.plan->Name()), start, duration);
        QVERIFY2(saved != stored, "the edited band prices the span");
        editor.open();
        editor.form->cmdTest.click();
        priceSpan(*editor.form, start, end);
        QCOMPARE(editor.form->txtCharge.Text(), common::FormatMoney(saved));
        QVERIFY(editor.env.messageBox.calls.isEmpty());
    }

    // Equal start and end: no time, and the minimum charge as the charge.
    void anEmptySpanCostsTheMinimum()
    {
        Editor editor(QStringLiteral("Min,0,1.25=1I60I2I0I60I0.0333I60"));
        priceSpan(*editor.form, QStringLiteral("10:00"), QStringLiteral("10:00"));
        QCOMPARE(editor.form->txtTotalTime.Text(), QStringLiteral("00:00"));
        QCOMPARE(editor.form->txtCharge.Text(), QStringLiteral("1.25"));
    }

    // The pre-paid panel: a time buys its price from the start (past midnight the end comes
    // round again); money buys the minutes the plan gives for it, at least the minimum charge,
    // and the amount becomes what those minutes cost. The money box's grouped form is its
    // number.
    void prePaid_data()
    {
        QTest::addColumn<QString>("plan");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("bought");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("endTime");
        QTest::newRow("02:00 from 23:00") << kStd << "23:00"
                                          << "02:00"
                                          << ""
                                          << "02:00"
                                          << "3.00"
                                          << "01:00";
        QTest::newRow("00:45 by day time, across two bands") << kDay << "07:30"
                                                             << "00:45"
                                                             << ""
                                                             << "00:45"
                                                             << "0.20"
                                                             << "08:15";
        QTest::newRow("money for 50 minutes") << kStd << "10:00"
                                              << ""
                                              << "1.5"
                                              << "00:50"
                                              << "1.50"
                                              << "10:50";
        QTest::newRow("money below the minimum") << kLink << "10:00"
                                                 << ""
                                                 << "0.2"
                                                 << "00:15"
                                                 << "0.50"
                                                 << "10:15";
        QTest::newRow("1,500.00 is 1500") << QStringLiteral("Big,0,0=1I600I1500I1I600I2.5I600") << "10:00"
                                          << ""
                                          << "1,500.00"
                                          << "10:00"
                                          << "1,500.00"
                                          << "20:00";
        QTest::newRow("nothing asked") << kStd << "10:00"
                                       << ""
                                       << ""
                                       << "00:00"
                                       << "0.00"
                                       << "00:00";
    }
    void prePaid()
    {
        QFETCH(QString, plan);
        QFETCH(QString, start);
        QFETCH(QString, time);
        QFETCH(QString, money);
        QFETCH(QString, bought);
        QFETCH(QString, paid);
        QFETCH(QString, endTime);
        Editor editor(plan);
        auto &form = *editor.form;
        form.txtStart_1.setText(start);
        form.txtTimeToUse.setText(time);
        form.txtMoneyToSpend.setText(money);
        form.cmdCalcPrePaid.click();
        QCOMPARE(form.txtPrePiadTime.Text(), bought);
        QCOMPARE(form.txtPrePaidMoney.Text(), paid);
        QCOMPARE(form.txtEndTime.Text(), endTime);
        QCOMPARE(form.txtFormula.Text(), editor.plan->Formula());
        QVERIFY(editor.env.messageBox.calls.isEmpty());
    }

    // An empty start is now; Start and End stamp the clock's time.
    void startsDefaultToNow()
    {
        Editor editor(kStd);
        auto &form = *editor.form;
        editor.env.clock.advanceMinutes(75);
        form.cmdCalcPrePaid.click();
        QCOMPARE(form.txtStart_1.Text(), QStringLiteral("11:15"));
        form.cmdStart.click();
        QCOMPARE(form.txtStart_0.Text(), QStringLiteral("11:15"));
        editor.env.clock.advanceMinutes(30);
        form.cmdEnd.click();
        QCOMPARE(form.txtEnd.Text(), QStringLiteral("11:45"));
    }

    // Leaving a box puts its text in shape: times as two-digit hours and minutes, an empty
    // start as now, an empty end as 00:00, money in money form (and a text that is no amount
    // taken away).
    void leavingABoxNormalises_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("left");
        QTest::newRow("start 9:5") << "txtStart_0"
                                   << "9:5"
                                   << "09:05";
        QTest::newRow("start empty") << "txtStart_1"
                                     << ""
                                     << "10:00";
        QTest::newRow("end empty") << "txtEnd"
                                   << ""
                                   << "00:00";
        QTest::newRow("end past 24:00") << "txtEnd"
                                        << "26:10"
                                        << "24:00";
        QTest::newRow("time 1:30") << "txtTimeToUse"
                                   << "1:30"
                                   << "01:30";
        QTest::newRow("money 1500") << "txtMoneyToSpend"
                                    << "1500"
                                    << "1,500.00";
        QTest::newRow("money not a number") << "txtMoneyToSpend"
                                            << "abc"
                                            << "";
        QTest::newRow("money, a leading point") << "txtMoneyToSpend"
                                                << ".5"
                                                << "0.50";
        QTest::newRow("money, a comma for the point") << "txtMoneyToSpend"
                                                      << "2,5"
                                                      << "";
        QTest::newRow("money, an exponent") << "txtMoneyToSpend"
                                            << "1e3"
                                            << "";
    }
    void leavingABoxNormalises()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, left);
        Editor editor(kStd);
        ovpro::config::TextBox *target = nullptr;
        for (ovpro::config::TextBox *candidate : { &editor.form->txtStart_0, &editor.form->txtStart_1,
                 &editor.form->txtEnd, &editor.form->txtTimeToUse, &editor.form->txtMoneyToSpend }) {
            if (candidate->objectName() == box)
                target = candidate;
        }
        QVERIFY(target);
        target->setText(typed);
        target->loseFocus();
        QCOMPARE(target->Text(), left);
        QVERIFY(editor.env.messageBox.calls.isEmpty());
    }

    // Time and money exclude each other: text in one locks the other and greys it until the
    // first is emptied.
    void timeAndMoneyExcludeEachOther()
    {
        Editor editor(kStd);
        auto &form = *editor.form;
        form.txtTimeToUse.type(QStringLiteral("1"));
        QVERIFY(form.txtMoneyToSpend.Locked());
        QCOMPARE(form.txtMoneyToSpend.BackColor(), platform::vbcolor::ButtonFace);
        form.txtMoneyToSpend.type(QStringLiteral("5"));
        QCOMPARE(form.txtMoneyToSpend.Text(), QString());
        form.txtTimeToUse.type(QStringLiteral("\b"));
        QVERIFY(!form.txtMoneyToSpend.Locked());
        QCOMPARE(form.txtMoneyToSpend.BackColor(), platform::vbcolor::WindowBackground);
        form.txtMoneyToSpend.type(QStringLiteral("5"));
        QVERIFY(form.txtTimeToUse.Locked());
        QCOMPARE(form.txtTimeToUse.BackColor(), platform::vbcolor::ButtonFace);
    }

    // Test shows the panels and the trace, and hides them again.
    void testShowsAndHidesTheArea()
    {
        Editor editor(kStd);
        auto &form = *editor.form;
        QVERIFY(!form.fraTest.Visible() && !form.fraPrePaidTest.Visible() && !form.txtFormula.Visible());
        form.cmdTest.click();
        QCOMPARE(form.cmdTest.Caption(), QStringLiteral(">> Test"));
        QVERIFY(form.fraTest.Visible() && form.fraPrePaidTest.Visible() && form.txtFormula.Visible());
        form.cmdTest.click();
        QCOMPARE(form.cmdTest.Caption(), QStringLiteral("<< Test"));
        QVERIFY(!form.fraTest.Visible() && !form.fraPrePaidTest.Visible() && !form.txtFormula.Visible());
    }
};

ORVANE_TEST_GUILESS_MAIN(TestRatesTryOut)
#include "tst_rates_tryout.moc"
