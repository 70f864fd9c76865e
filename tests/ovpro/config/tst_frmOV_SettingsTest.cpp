// The configuration test bench, opened from the options dialog with its real window and real
// station panels: sessions on both panels priced with the options being edited and logged in
// its boxes as the console would write them, with nothing sent or written; the copy of the log
// left out, the panel it opens on, the don't-run-guard option, its size.
#include "tests/ovpro/config/OptionsFixture.h"
#include "tests/ovpro/config/WindowChecks.h"
#include "tests/support/TestMain.h"

#include "ovpro/config/frmOV_RatesForm.h"
#include "ovpro/config/widgets/frmOV_SettingsTest.h"
#include "ovpro/core/clsOV_Strings.h"
#include "panes/ovan14/ctlOvan14.h"
#include "panes/ovan21/ucB4Screen.h"
#include "platform/widgets/TwoPositionSwitch.h"
#include "platform/widgets/VbGraphics.h"
#include "tests/support/widgets/Children.h"
#include "tests/support/widgets/ModalDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using optionstest::Hall;
using ovpro::config::frmOV_OptionsForm;
using ovpro::config::frmOV_SettingsTest;
using ovpro::config::frmOV_SettingsTestForm;
using testsupport::child;

namespace {

// The options dialog of a hall whose PC 1 has its guard at a loopback address, and the bench
// it opens with the bench's real window.
class Bench
{
public:
    explicit Bench(const std::function<void(Hall &)> &prepare = {})
    {
        auto &settings = hall.settings();
        settings.setUseWardenGeneral(true);
        settings.setNetworkConnectionMode(1);
        settings.setBlueDefault(true);
        hall.data().PCItems()->item(QStringLiteral("PC 1"))->setIPAddress(guard.address());
        if (prepare)
            prepare(hall);
        hall.settingsTest = [this] {
            return std::make_unique<frmOV_SettingsTestForm>(hall.console.root(), [this](frmOV_SettingsTestForm &form) {
                auto made = std::make_unique<frmOV_SettingsTest>(form);
                window = made.get();
                bench = &form;
                return made;
            });
        };
    }

    // Opens the options dialog, lets edit change it, presses "Test Configuration..." and runs
    // drive while the bench is shown; Exit closes it.
    void run(const std::function<void(frmOV_OptionsForm &)> &edit, const std::function<void()> &drive)
    {
        auto &form = hall.open();
        if (edit)
            edit(form);
        bool driven = false;
        auto driver = testsupport::whenModalShows<frmOV_SettingsTest>([&](frmOV_SettingsTest *) {
            const windowcheck::LeftOpen guard(window);
            drive();
            driven = true;
            child<QPushButton>(window, "cmdExit")->click();
        });
        form.cmdConfigurationTest.click();
        QVERIFY(driven);
        QVERIFY(!window || !window->isVisible());
    }

    QString log() const { return child<QPlainTextEdit>(window, "txtLog")->toPlainText(); }
    QString copy() const { return child<QPlainTextEdit>(window, "txtCopyOfLogFile")->toPlainText(); }
    ovan14::ctlOvan14 *postPaid() const { return window->postPaidPanel(); }
    ovan21::ucB4Screen *prePaid() const { return window->prePaidPanel(); }

    Hall hall;
    testsupport::GuardPeer guard { QStringLiteral("127.0.0.51"), hall.console.setup.guardEndpoints.remotePort };
    // Gone with the bench once it has closed.
    QPointer<frmOV_SettingsTest> window;
    frmOV_SettingsTestForm *bench = nullptr;
};

void choose(QComboBox *list, const QString &text)
{
    const int index = list->findText(text);
    QVERIFY(index >= 0);
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// A post-paid session of 30 minutes in a category, saved.
void postPaidSession(Hall &hall, ovan14::ctlOvan14 *panel, const QString &category)
{
    child<QPushButton>(panel, "cmbStart")->click();
    hall.console.env.clock.advanceMinutes(30);
    child<QPushButton>(panel, "cmbFinish")->click();
    child<QPushButton>(panel, "cmbTime")->click();
    choose(child<QComboBox>(panel, "cboUser"), category);
    child<QPushButton>(panel, "cmbSave")->click();
}

// A pre-paid session: 30 minutes bought in a category, started, used up and saved.
void prePaidSession(Hall &hall, ovan21::ucB4Screen *panel, const QString &category)
{
    choose(child<QComboBox>(panel, "cboUser"), category);
    child<QRadioButton>(panel, "optTime")->click();
    child<QLineEdit>(panel, "txt1stValue")->setText(QStringLiteral("0"));
    child<QLineEdit>(panel, "txt2ndValue")->setText(QStringLiteral("30"));
    child<QPushButton>(panel, "cmdReady")->click();
    child<QPushButton>(panel, "cmdAction")->click();
    hall.console.env.clock.advanceMinutes(30);
    // The panel's own timer sees the time used up and ends the session.
    QTRY_VERIFY(child<QPushButton>(panel, "cmbSave")->isEnabled());
    child<QPushButton>(panel, "cmbSave")->click();
}

QStringList programFolder(const Hall &hall)
{
    return QDir(hall.console.env.programFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestFrmOVSettingsTest : public QObject
{
    Q_OBJECT

private slots:
    // The currency sign and a category's rates changed in the open dialog price the sessions
    // on both panels (the console's own engine still has the stored rates). Save puts the
    // panel's session line in both boxes; Start and Clear put their comment lines in the copy's
    // box only. Nothing goes to the guard of PC 1, and nothing reaches the disk.
    void sessionsArePricedByTheOptionsBeingEdited()
    {
        Bench bench([](Hall &hall) {
            hall.settings().setWriteLogOnStart(true);
            hall.settings().setWriteLogOnClear(true);
            const auto strings = hall.console.root().OV_Options()->Strings();
            strings->setLogFileCopy(hall.console.env.path(QStringLiteral("copy")));
            strings->setCreateLogFileCopy(1);
            // The rate-plan editor doubles the 30-minute band of Example1.
            hall.ratesEditor = [&hall] {
                return std::make_unique<ovpro::config::frmOV_RatesForm>([&hall](ovpro::config::frmOV_RatesForm &form) {
                    auto view = std::make_unique<optionstest::ScriptedView>(hall.viewCalls);
                    view->script = [&form] {
                        optionstest::editCell(form.fgChargeMatrix.grid(), 4, ovpro::config::frmOV_RatesForm::ColCharge,
                            QStringLiteral("6"));
                        form.cmdApply.click();
                    };
                    return view;
                });
            };
        });
        const auto live = bench.hall.console.root().OVCalculation();
        QCOMPARE(live->DeriveSpanCharge(QStringLiteral("Example1"), QStringLiteral("10:00"), 30), 3.0);

        bench.run(
            [](frmOV_OptionsForm &form) {
                form.general().txtCurrencySign.setText(QStringLiteral("$"));
                form.billing().fgCalcNames.grid().clickCellButton(1, ovpro::config::BillingTab::ColEditCharges);
            },
            [&] {
                QVERIFY(bench.postPaid()->isVisible());
                QVERIFY(!bench.prePaid()->isVisible());
                QVERIFY(bench.window->findChild<QWidget *>(QStringLiteral("fraCopyOfLogfile"))->isVisible());
                const QByteArray disk = bench.hall.diskState();
                const QStringList files = programFolder(bench.hall);

                postPaidSession(bench.hall, bench.postPaid(), QStringLiteral("Example1"));
                child<QPushButton>(bench.postPaid(), "cmbClear")->click();
                child<platform::TwoPositionSwitch>(bench.window, "ucSwitch")->setFocus();
                QTest::keyClick(child<platform::TwoPositionSwitch>(bench.window, "ucSwitch"), Qt::Key_Space);
                QVERIFY(bench.prePaid()->isVisible());
                QVERIFY(!bench.postPaid()->isVisible());
                prePaidSession(bench.hall, bench.prePaid(), QStringLiteral("Example1"));

                const QString postLine = QStringLiteral("PC 1, 10:00,10:30,00:30||Example1:$6, $6");
                const QString preLine = QStringLiteral("PC 1, 00:30,00:00,00:30||Example1:$6, $6");
                QCOMPARE(bench.log(), postLine + QLatin1Char('\n') + preLine + QLatin1Char('\n'));
                QCOMPARE(
                    bench.bench->txtLog.Text(), postLine + QStringLiteral("\r\n") + preLine + QStringLiteral("\r\n"));
                QCOMPARE(bench.copy(),
                    QStringList(
                        { QStringLiteral("****** 10:00 PC 1 was started: PC 1, 10:00,--:--,||Unknown:$0, $0"), postLine,
                            QStringLiteral("****** 10:30 PC 1 was cleared: ") + postLine,
                            QStringLiteral("****** 10:30 PC 1 was started: PC 1, 00:30,00:30,00:00||Example1:$0, $0"),
                            preLine, QString() })
                        .join(QLatin1Char('\n')));

                QCOMPARE(bench.hall.diskState(), disk);
                QCOMPARE(programFolder(bench.hall), files);
                bench.guard.collect();
                QCOMPARE(bench.guard.datagrams().size(), 0);
            });
        QCOMPARE(live->DeriveSpanCharge(QStringLiteral("Example1"), QStringLiteral("10:00"), 30), 3.0);
    }

    // Without a copy of the log the copy's frame is hidden, the window shorter (Exit right under
    // the log box), and Start and Clear lines show nowhere.
    void withoutACopyOfTheLog()
    {
        Bench bench([](Hall &hall) {
            hall.settings().setWriteLogOnStart(true);
            hall.settings().setWriteLogOnClear(true);
            hall.console.root().OV_Options()->Strings()->setCreateLogFileCopy(0);
        });
        bench.run({}, [&] {
            QCOMPARE(bench.bench->MinimumHeight(), 5895);
            QVERIFY(!bench.window->findChild<QWidget *>(QStringLiteral("fraCopyOfLogfile"))->isVisible());
            postPaidSession(bench.hall, bench.postPaid(), QStringLiteral("Example1"));
            child<QPushButton>(bench.postPaid(), "cmbClear")->click();
            QCOMPARE(bench.log(), QStringLiteral("PC 1, 10:00,10:30,00:30||Example1:£3, £3\n"));
            QVERIFY(!bench.bench->txtCopyOfLogFile.Text().contains(QStringLiteral("******")));
        });
    }

    // Pre-paid as the default payment opens the bench on the pre-paid panel; the switch then
    // shows the post-paid one.
    void opensOnTheDefaultPanel()
    {
        Bench bench([](Hall &hall) { hall.settings().setBlueDefault(false); });
        bench.run({}, [&] {
            auto *lever = child<platform::TwoPositionSwitch>(bench.window, "ucSwitch");
            QVERIFY(lever->isPrePaid());
            QVERIFY(bench.prePaid()->isVisible() && !bench.postPaid()->isVisible());
            QTest::mouseClick(lever, Qt::LeftButton);
            QVERIFY(lever->isPostPaid());
            QVERIFY(bench.postPaid()->isVisible() && !bench.prePaid()->isVisible());
        });
    }

    // The pre-paid panel's don't-run-guard option: off whenever the guard is not in use,
    // otherwise as the Advanced tab says.
    void dontRunGuardOption_data()
    {
        QTest::addColumn<bool>("useGuard");
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("guard in use") << true << false << true;
        QTest::newRow("guard in use, option disabled") << true << true << false;
        QTest::newRow("guard not in use") << false << false << false;
    }
    void dontRunGuardOption()
    {
        QFETCH(bool, useGuard);
        QFETCH(bool, disabled);
        QFETCH(bool, enabled);
        Bench bench([&](Hall &hall) {
            hall.settings().setUseWardenGeneral(useGuard);
            hall.settings().setDisableDontRunWarden(disabled);
            hall.settings().setBlueDefault(false);
        });
        bench.run({}, [&] {
            choose(child<QComboBox>(bench.prePaid(), "cboUser"), QStringLiteral("Example1"));
            child<QRadioButton>(bench.prePaid(), "optTime")->click();
            QCOMPARE(child<QCheckBox>(bench.prePaid(), "chkDontWarden")->isEnabled(), enabled);
        });
    }

    // The window never gets narrower than 6525 twips nor lower than its least height (with the
    // copy of the log, 7240 twips); it shows whole, with the panels' texts uncut.
    void windowShowsWhole()
    {
        Bench bench([](Hall &hall) {
            const auto strings = hall.console.root().OV_Options()->Strings();
            strings->setLogFileCopy(hall.console.env.path(QStringLiteral("copy")));
            strings->setCreateLogFileCopy(1);
        });
        bench.run({}, [&] {
            QWidget *window = bench.window;
            QCOMPARE(window->windowTitle(), QStringLiteral("Configuration Test"));
            QVERIFY(window->minimumWidth() >= platform::twipsToPixelsX(6525, window));
            QVERIFY(window->minimumHeight() >= platform::twipsToPixelsY(7240, window));
            window->resize(100, 100);
            QCOMPARE(window->size(), window->minimumSize());
            QVERIFY(QTest::qWaitForWindowExposed(window));
            QVERIFY(window->grab().save(QDir::current().filePath(QStringLiteral("settings_test.png"))));
            // The station panels lay out their own insides, as they do in the console.
            QStringList cut = windowcheck::clipped(window);
            for (QWidget *panel : { static_cast<QWidget *>(bench.postPaid()), static_cast<QWidget *>(bench.prePaid()) })
                for (const QString &inside : windowcheck::clipped(panel))
                    cut.removeAll(inside);
            QCOMPARE(cut, QStringList());
        });
    }
};

ORVANE_TEST_MAIN(TestFrmOVSettingsTest)
#include "tst_frmOV_SettingsTest.moc"
