// "1. General": load from the settings and strings, the input rules of its Apply button, and
// what the apply step writes and hands back.
#include "tests/ovpro/config/OptionsFixture.h"
#include "tests/support/TestMain.h"

#include "ovpro/core/clsOV_Strings.h"

#include <QTest>

using optionstest::Hall;
using ovpro::config::TextBox;

// Each slot builds its own Hall, so settings, strings and message-box calls set in one case never
// reach another. Each slot ending in _data feeds rows through QFETCH to the slot of the same name.
class TestOptionsGeneral : public QObject
{
    Q_OBJECT

private slots:
    // Two loads are traced. With 0 minutes recovery is off, so the box reads 0 and the minutes
    // text is empty and locked. With 10 minutes the box reads 1 and shows "10" unlocked. A stored
    // blue default of true selects pay-after, and false selects pre-paid.
    void loadsAndHandsBack_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("blueDefault");
        QTest::addColumn<int>("recoveryBox");
        QTest::addColumn<QString>("minutesText");
        QTest::addColumn<bool>("minutesLocked");
        QTest::addColumn<bool>("prePaidChosen");
        QTest::newRow("recovery off, pay after") << 0 << true << 0 << "" << true << false;
        QTest::newRow("every 10 minutes, pre-paid") << 10 << false << 1 << "10" << false << true;
    }
    void loadsAndHandsBack()
    {
        QFETCH(int, minutes);
        QFETCH(bool, blueDefault);
        QFETCH(int, recoveryBox);
        QFETCH(QString, minutesText);
        QFETCH(bool, minutesLocked);
        QFETCH(bool, prePaidChosen);
        Hall hall;
        hall.settings().setAutorecoveryMin(int16_t(minutes));
        hall.settings().setBlueDefault(blueDefault);
        // Both rows hide the patron account, so the last checks of the box and of the handed-back
        // value do not depend on the row.
        hall.settings().setHidePatronAccnt(true);
        // The sign is set on the strings object, not the settings, and the tab must read it from
        // there.
        hall.console.root().OV_Options()->Strings()->setSign(QStringLiteral("EUR"));
        auto &form = hall.open();
        auto &tab = form.general();
        QCOMPARE(tab.txtCurrencySign.Text(), QStringLiteral("EUR"));
        // No station count is set here, so the expected 12 is the count the fixture starts with;
        // stationCountApplied relies on the same 12.
        QCOMPARE(tab.txtArrMax.Text(), QStringLiteral("12"));
        QCOMPARE(int(tab.chkAutorecovery.Value()), recoveryBox);
        QCOMPARE(tab.txtAutorecovery.Text(), minutesText);
        // A locked minutes box must also look greyed: ButtonFace when locked, WindowBackground
        // when editable.
        QCOMPARE(tab.txtAutorecovery.Locked(), minutesLocked);
        QCOMPARE(tab.txtAutorecovery.BackColor().value(),
            minutesLocked ? platform::vbcolor::ButtonFace : platform::vbcolor::WindowBackground);
        QCOMPARE(tab.optMoneyB4.Value(), prePaidChosen);
        QCOMPARE(tab.optMoneyAfter.Value(), !prePaidChosen);
        QVERIFY(tab.chkHidePatronAccnt.Ticked());

        // Apply runs with 5, not General's own 0, and the General values handed back must still
        // match what was loaded.
        hall.apply(5);
        QCOMPARE(int(form.AutorecoveryMin()), minutes);
        QCOMPARE(form.B4AsDefault(), prePaidChosen);
        QVERIFY(form.HideMemDBAccount());
    }

    // The tab's own Apply button after each input: enabled, or not for a missing sign or station
    // count; every text stays as typed.
    void inputRules_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("applyEnabled");
        // A single station keeps the tab's Apply enabled. A count below 2 is refused only at apply
        // time, as stationCountApplied shows, so typing checks that a count is present, not its
        // range.
        QTest::newRow("one station: Apply says it is refused") << "txtArrMax"
                                                               << "1"
                                                               << "1" << true;
        QTest::newRow("no station count") << "txtArrMax"
                                          << ""
                                          << "" << false;
        QTest::newRow("two stations") << "txtArrMax"
                                      << "2"
                                      << "2" << true;
        // Letters are not filtered while typing: "12x" stays in the box and Apply stays enabled.
        QTest::newRow("count with a trailing letter") << "txtArrMax"
                                                      << "12x"
                                                      << "12x" << true;
        QTest::newRow("no currency sign") << "txtCurrencySign"
                                          << ""
                                          << "" << false;
        QTest::newRow("75 minutes: kept as typed, for Apply to refuse") << "txtAutorecovery"
                                                                        << "75"
                                                                        << "75" << true;
        QTest::newRow("59 minutes") << "txtAutorecovery"
                                    << "59"
                                    << "59" << true;
    }
    void inputRules()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(bool, applyEnabled);
        Hall hall;
        hall.settings().setAutorecoveryMin(5);
        auto &form = hall.open();
        // Picks the box by its name; any name other than the first two falls through to the
        // minutes box.
        TextBox &target = box == QLatin1String("txtArrMax") ? form.general().txtArrMax
            : box == QLatin1String("txtCurrencySign")       ? form.general().txtCurrencySign
                                                            : form.general().txtAutorecovery;
        target.setText(text);
        QCOMPARE(target.Text(), shown);
        // Button 0 is the General tab's own Apply.
        QCOMPARE(form.cmdApply(0).Enabled(), applyEnabled);
    }

    // The count applied, whichever tab's Apply runs: a count the tab's own button refuses
    // (empty, below 2) leaves the stored count, so no station record is dropped at the next
    // load; one that is not a whole number in digits is refused.
    void stationCountApplied_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        // Each refused row expects 12, the count stored before the form opened; only "16" and "2"
        // replace it.
        QTest::newRow("16") << "16" << 16;
        QTest::newRow("12x is refused") << "12x" << 12;
        QTest::newRow("2") << "2" << 2;
        QTest::newRow("1 keeps 12") << "1" << 12;
        QTest::newRow("1.6 is refused") << "1.6" << 12;
        QTest::newRow("0 is refused") << "0" << 12;
        QTest::newRow("empty is refused") << "" << 12;
    }
    void stationCountApplied()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        Hall hall;
        auto &form = hall.open();
        form.general().txtArrMax.setText(text);
        // Apply runs with 4 to show that the count is written whichever Apply runs.
        hall.apply(4);
        QCOMPARE(int(hall.console.root().OV_Options()->Strings()->ArrMax()), count);
    }

    void currencySignIsTrimmed_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // The stored sign is the trimmed text: three blanks become an empty sign, and " EUR "
        // becomes "EUR".
        QTest::newRow("blanks only") << "   "
                                     << "";
        QTest::newRow("outer blanks") << " EUR "
                                      << "EUR";
    }
    void currencySignIsTrimmed()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        Hall hall;
        auto &form = hall.open();
        form.general().txtCurrencySign.setText(typed);
        hall.apply(1);
        QCOMPARE(hall.console.root().OV_Options()->Strings()->Sign(), stored);
    }

    // Without a spreadsheet application the receipt set-up stays disabled while the other
    // print options follow the print box.
    void printOptionsFollowThePrintBox()
    {
        Hall hall;
        hall.settings().setUsePrint(false);
        auto &form = hall.open();
        auto &tab = form.general();
        // The seven controls that must all switch with the print box; QVERIFY2 names the failing
        // one through objectName.
        const QList<ovpro::config::FormControl *> options
            = { &tab.fraPrint, &tab.cmdSelectPrinter, &tab.chkAskBeforePrint, &tab.chkDontUseExcel,
                  &tab.chkHideDontPrintReciept, &tab.lblReceiptTab_0, &tab.lblDefaultAlignment };
        for (auto *control : options)
            QVERIFY2(!control->Enabled(), qPrintable(control->objectName()));
        // Page set-up stays disabled both before and after the click, unlike the seven controls
        // above.
        QVERIFY(!tab.cmdPageSetup.Enabled());

        tab.chkUsePrint.click();
        for (auto *control : options)
            QVERIFY2(control->Enabled(), qPrintable(control->objectName()));
        QVERIFY(!tab.cmdPageSetup.Enabled());

        // UsePrint is handed back from the box state at apply time, which the click above has
        // ticked.
        hall.apply();
        QVERIFY(form.UsePrint());
        // The grey state counts as not ticked.
        tab.chkAskBeforePrint.setValue(ovpro::config::vbGrayed);
        hall.apply();
        QVERIFY(!form.AskBeforePrint());
    }

    // With auto-recovery ticked the minutes are a whole number below 60 in digits. Any other
    // text, none included, is refused with a plain message, even one too large to read, which
    // stops no handler: the box keeps it, and the minutes handed back stay those stored.
    void autorecoveryMinutes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("minutes");
        QTest::newRow("30") << "30" << false << 30;
        // Each refused row expects 5, the minutes stored before opening, to be handed back.
        QTest::newRow("empty while ticked") << "" << true << 5;
        // A number that overflows when read is refused the same way as bad text, with the same
        // message.
        QTest::newRow("too large to read") << "9e999" << true << 5;
        QTest::newRow("a trailing letter") << "5x" << true << 5;
        QTest::newRow("below zero") << "-5" << true << 5;
    }
    void autorecoveryMinutes()
    {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        QFETCH(int, minutes);
        Hall hall;
        hall.settings().setAutorecoveryMin(5);
        auto &form = hall.open();
        form.general().txtAutorecovery.setText(typed);
        QCOMPARE(form.general().txtAutorecovery.Text(), typed);
        // Typing alone raises no message; the check runs only when apply runs, and then exactly
        // once.
        QVERIFY(hall.console.env.messageBox.calls.isEmpty());
        hall.apply(5);
        QCOMPARE(hall.console.env.messageBox.calls.size(), refused ? 1 : 0);
        if (refused) {
            QCOMPARE(hall.console.env.messageBox.last().text,
                QStringLiteral("\"Save information every ... minutes\" must be a whole number from 1 to 59."));
        }
        // For "30" the typed minutes are handed back; for every refused row the stored 5 is.
        QCOMPARE(int(form.AutorecoveryMin()), minutes);
    }

    // Apply follows the difference from the loaded value, not any click. Ticking enables it, and
    // ticking back to the stored state disables it again.
    void memberPaneBoxEnablesApplyOnlyWhenChanged()
    {
        Hall hall;
        hall.settings().setHidePatronAccnt(false);
        auto &form = hall.open();
        form.general().chkHidePatronAccnt.click();
        QVERIFY(form.cmdApply(0).Enabled());
        form.general().chkHidePatronAccnt.click();
        QVERIFY(!form.cmdApply(0).Enabled());
    }
};

// The moc include after this line compiles the meta-object code for a Q_OBJECT class declared in
// this .cpp file.
ORVANE_TEST_GUILESS_MAIN(TestOptionsGeneral)
#include "tst_options_general.moc"
