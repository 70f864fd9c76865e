// The options dialog as the operator reaches it: the console started as the program starts it,
// with its real main window, staff logon, options, rate-plan editor, guard connection and test
// bench windows. The administrator changes the hall through Tools > Options... (a category
// priced in the editor, station 2's guard moved to a new address), presses OK, refreshes, and the
// console works with what was set; the staff account given a password and rights then logs on
// and finds the tabs it has no right to disabled.
#include "tests/ovpro/config/OptionsFixture.h"
#include "tests/ovpro/config/WindowChecks.h"
#include "tests/support/TestMain.h"
#include "tests/ovpro/core/StartupFixture.h"

#include "ovdblib/clsMain.h"
#include "common/ovComFuncs.h"
#include "ovdblib/clsRegMain.h"
#include "ovlogon/StaffPassword.h"
#include "ovlogon/frmOV_ProgramLogin.h"
#include "ovpro/ConsoleDialogs.h"
#include "ovpro/ConsoleWindows.h"
#include "ovpro/config/widgets/frmOV_Options.h"
#include "ovpro/config/widgets/frmOV_Rates.h"
#include "ovpro/config/widgets/frmOV_SettingsTest.h"
#include "ovpro/config/widgets/frmOV_WardenConfig.h"
#include "ovpro/core/clsItemSession.h"
#include "ovpro/core/modOV_CodeShare.h"
#include "ovpro/window/OneWinMenus.h"
#include "ovpro/window/OneWinControllers.h"
#include "ovpro/window/frmOV_OneWin.h"
#include "panes/ovan14/ctlOvan14.h"
#include "panes/ovpos/PosGrid.h"
#include "panes/ovpos/ucPOS.h"
#include "platform/files/RecordReader.h"
#include "platform/widgets/FlexGrid.h"
#include "tests/support/ConsoleFakes.h"
#include "tests/support/GuardPeer.h"
#include "tests/support/widgets/Children.h"
#include "tests/support/widgets/ModalDriver.h"
#include "tests/ovpro/window/WindowClicks.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using ovpro::config::frmOV_Options;
using ovpro::config::frmOV_Rates;
using ovpro::config::frmOV_SettingsTest;
using ovpro::config::frmOV_WardenConfig;
using testsupport::child;

namespace {

// Clicks a tick box cell as the operator does.
void clickTick(platform::FlexGrid *view, int row, bool ticked)
{
    const QModelIndex cell = view->model()->index(row, 1);
    view->setCurrentIndex(cell);
    QVERIFY(view->model()->setData(cell, ticked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole));
}

// The logon dialog: chooses the account and types its password.
std::unique_ptr<QTimer> logOnAs(const QString &account, const QString &password)
{
    return testsupport::whenModalShows<ovlogon::frmOV_ProgramLogin>([=](ovlogon::frmOV_ProgramLogin *dialog) {
        auto *accounts = child<QComboBox>(dialog, "cboLogonAccount");
        accounts->setCurrentIndex(accounts->findText(account));
        QTest::keyClicks(child<QLineEdit>(dialog, "txtPassword"), password);
        child<QPushButton>(dialog, "cmdOK")->click();
    });
}

// Starts the console of c with its real main window, the staff logon and the configuration
// dialogs, on a network that is not there; made is the window last made, by the start or by a
// start again later (both outlive the console).
void startWithTheRealWindow(startuptest::Console &c, testsupport::FakeNetworkState &network, ovpro::OneWinWindow *&made)
{
    network.connected = false;
    made = nullptr;
    c.setup.createMainWindow = [&](ovpro::modOV_Main &start) {
        auto window = std::make_unique<ovpro::OneWinWindow>(start, nullptr, network);
        made = window.get();
        return window;
    };
    ovlogon::installProgramLogin();
    ovpro::installConfigurationDialogs(c.start());
    c.start().Sub_Main();
}

QStringList sessionLines(const QString &log)
{
    QStringList lines;
    for (const QString &line : startuptest::fileLines(log))
        if (line.startsWith(QLatin1String("\"PC ")))
            lines << line;
    return lines;
}

// One Cola, the first goods row, typed into the panel's goods pane as the operator types it.
void sellOneCola(QWidget *panel)
{
    auto *pos = child<ovpos::ucPOS>(panel, "ucPOS1");
    QCOMPARE(pos->grid()->grid().TextMatrix(1, 1), QStringLiteral("Cola"));
    pos->grid()->grid().setRow(1);
    pos->grid()->grid().setCol(2);
    QTest::keyClicks(pos->grid(), QStringLiteral("1"));
    if (pos->grid()->isEditing())
        QTest::keyClick(pos->grid()->editor(), Qt::Key_Return);
}

// What the post-paid panel shows of its session: time used, time charge, goods and total.
QString shownOnThePanel(ovpro::frmOV_OneWin &window)
{
    QStringList shown;
    for (const char *name : { "lblTime", "lblTimeCharge", "lblTotalGoods", "lblTotal" })
        shown << child<QLabel>(window.ovaScreen(), name)->text();
    return shown.join(QLatin1Char(' '));
}

} // namespace

class TestConsoleOptions : public QObject
{
    Q_OBJECT

private slots:
    void theAdministratorChangesTheHall()
    {
        startuptest::Console c;
        c.env.pump.processRealEvents = true;
        const quint16 guardPort = testsupport::GuardPeer::freePort();
        const quint16 consolePort = testsupport::GuardPeer::freePort();
        c.setup.rootSetup.guardEndpoints = { QStringLiteral("127.0.0.1"), consolePort, guardPort };
        const QString database = platform::joinPath(c.env.dllFolder(), QStringLiteral("ovdb21.mdb"));
        testsupport::dbpeek::exec(database, QStringLiteral("UPDATE Account SET Password=? WHERE Account_ID=1"),
            { ovlogon::hashPassword(QStringLiteral("secret")) });
        testsupport::dbpeek::exec(
            database, QStringLiteral("UPDATE StringData SET StringDesc='12' WHERE StringID=9"), {});
        {
            ovdblib::clsRegMain settings;
            settings.GetRegSettings(ovdblib::eOrvane);
            const auto item = settings.OVRegItem();
            item->setUseWardenGeneral(true);
            item->setNetworkConnectionMode(1);
            item->setUsePrint(false);
            item->setBlueDefault(true);
            item->setHidePatronAccnt(true);
            settings.SaveRegSettings(ovdblib::eOrvane);
        }

        testsupport::FakeNetworkState network;
        ovpro::OneWinWindow *made = nullptr;
        startWithTheRealWindow(c, network, made);
        QVERIFY(made && made->window());
        QPointer<ovpro::frmOV_OneWin> first = made->window();
        QCOMPARE(first->controllers().stations.oneWindow()->OWMembers()->count(), 12);
        // Station 2's guard is at an address the hall moves it away from.
        {
            const auto data = c.start().Main()->OV_Options()->OVDBLib();
            data->PCItems()->item(QStringLiteral("PC 2"))->setIPAddress(QStringLiteral("127.0.0.39"));
            QVERIFY(data->Update_PCItems());
        }

        // Tools > Options..., as the administrator.
        c.env.messageBox.expect(platform::vb::ResultOK);
        auto logon = logOnAs(QStringLiteral("Admin"), QStringLiteral("secret"));
        bool scripted = false;
        auto options = testsupport::whenModalShows<frmOV_Options>([&](frmOV_Options *dialog) {
            const windowcheck::LeftOpen guard(dialog);
            QApplication::setActiveWindow(dialog);
            QTabWidget *tabs = dialog->tabs();
            // The station count.
            auto *stations = child<QLineEdit>(dialog, "txtArrMax");
            stations->selectAll();
            QTest::keyClicks(stations, QStringLiteral("16"));
            // A goods item and a category with its price.
            tabs->setCurrentIndex(1);
            child<QPushButton>(dialog, "cmdAddRow_0")->click();
            auto *goods = child<platform::FlexGrid>(dialog, "fgPointOfSales");
            windowcheck::typeIntoCell(goods, 1, 1, QStringLiteral("Cola"));
            windowcheck::typeIntoCell(goods, 1, 2, QStringLiteral("1.5"));
            child<QPushButton>(dialog, "cmdAddRow_1")->click();
            auto *categories = child<platform::FlexGrid>(dialog, "fgCalcNames");
            windowcheck::typeIntoCell(categories, 4, 0, QStringLiteral("VIP"));
            // Its one rate in the rate-plan editor: 3 for up to an hour.
            bool rated = false;
            auto editor = testsupport::whenModalShows<frmOV_Rates>([&](frmOV_Rates *rates) {
                const windowcheck::LeftOpen guard(rates);
                QCOMPARE(rates->windowTitle(), QStringLiteral("VIP"));
                child<QPushButton>(rates, "cmdAddRow")->click();
                auto *matrix = child<platform::FlexGrid>(rates, "fgChargeMatrix");
                windowcheck::typeIntoCell(matrix, 1, 1, QStringLiteral("60"));
                windowcheck::typeIntoCell(matrix, 1, 2, QStringLiteral("3"));
                child<QPushButton>(rates, "cmdApply")->click();
                rated = true;
            });
            QTest::mouseClick(categories->viewport(), Qt::LeftButton, {}, categories->cellButtonRect(4, 1).center());
            QVERIFY(rated);
            // Station 2's guard address, typed in the guard connection dialog.
            tabs->setCurrentIndex(2);
            bool moved = false;
            auto connections = testsupport::whenModalShows<frmOV_WardenConfig>([&](frmOV_WardenConfig *warden) {
                const windowcheck::LeftOpen guard(warden);
                auto *grid = child<platform::FlexGrid>(warden, "fgConfig");
                QCOMPARE(grid->grid().TextMatrix(2, 1), QStringLiteral("127.0.0.39"));
                grid->grid().setRow(2);
                grid->grid().setCol(1);
                grid->setFocus();
                QTest::keyClick(grid, Qt::Key_1);
                auto *cell = grid->findChild<QLineEdit *>();
                QVERIFY(cell);
                cell->selectAll();
                QTest::keyClicks(cell, QStringLiteral("127.0.0.40"));
                QTest::keyClick(cell, Qt::Key_Return);
                QTRY_COMPARE(grid->grid().TextMatrix(2, 1), QStringLiteral("127.0.0.40"));
                child<QPushButton>(warden, "cmdOK")->click();
                moved = true;
            });
            child<QPushButton>(dialog, "cmdWardenConfig")->click();
            QVERIFY(moved);
            QApplication::setActiveWindow(dialog);
            // A staff account: a password, the console without the Billing and Logons tabs.
            tabs->setCurrentIndex(3);
            auto *accounts = child<QComboBox>(dialog, "cboLogonAccount");
            accounts->setCurrentIndex(2);
            emit accounts->activated(2);
            auto *password = child<QLineEdit>(dialog, "txtPassword");
            password->setFocus();
            QTest::keyClicks(password, QStringLiteral("Sup3r"));
            accounts->setFocus();
            auto *programs = child<platform::FlexGrid>(dialog, "fgPrograms");
            clickTick(programs, 1, true);
            auto *rights = child<platform::FlexGrid>(dialog, "fgOptions");
            clickTick(rights, 2, false);
            clickTick(rights, 4, false);
            child<QPushButton>(dialog, "cmdApply_3")->click();
            // The test bench comes up; its panels offer the categories the data service holds, not
            // yet the one added in the open dialog.
            QStringList benchCategories;
            auto bench = testsupport::whenModalShows<frmOV_SettingsTest>([&](frmOV_SettingsTest *test) {
                const windowcheck::LeftOpen guard(test);
                auto *list = child<QComboBox>(test->postPaidPanel(), "cboUser");
                for (int i = 0; i < list->count(); ++i)
                    benchCategories << list->itemText(i);
                child<QPushButton>(test, "cmdExit")->click();
            });
            child<QPushButton>(dialog, "cmdConfigurationTest")->click();
            QCOMPARE(benchCategories, QStringList({ "Example1", "Example2", "Example3" }));
            QApplication::setActiveWindow(dialog);
            child<QPushButton>(dialog, "cmdOK")->click();
            scripted = true;
        });
        first->menus()->mnuOptions->trigger();
        QVERIFY(scripted);
        QCOMPARE(c.env.messageBox.calls.size(), 1);
        QVERIFY(c.env.messageBox.last().text.startsWith(QStringLiteral("Some changes will take effect")));

        // Stored: the count, the goods, the category, the account with the hash of its password.
        QCOMPARE(
            testsupport::dbpeek::column(database, QStringLiteral("SELECT StringDesc FROM StringData WHERE StringID=9")),
            QStringList { "16" });
        QCOMPARE(testsupport::dbpeek::rows(
                     database, QStringLiteral("SELECT Goods_ID, Goods_Caption, Goods_Rate FROM Goods")),
            QList<QStringList>({ { "1", "Cola", "1.5" } }));
        QCOMPARE(testsupport::dbpeek::column(
                     database, QStringLiteral("SELECT CalcData FROM CalcNames WHERE CalcName='VIP'")),
            QStringList { "0,0=1I60I3I0I60I0.05I60" });
        const QString stored = testsupport::dbpeek::value(
            database, QStringLiteral("SELECT Password FROM Account WHERE Account_ID=3"), {})
                                   .toString();
        QVERIFY(ovlogon::isPasswordHash(stored));
        QVERIFY(ovlogon::passwordMatches(stored, QStringLiteral("SUP3R")));

        // File > Refresh, as the note says: the window comes back with sixteen stations.
        first->menus()->mnuRefresh->trigger();
        QTRY_VERIFY(made->window() && made->window() != first.data());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ovpro::frmOV_OneWin *window = made->window();
        QCOMPARE(window->controllers().stations.oneWindow()->OWMembers()->count(), 16);
        QCOMPARE(window->fgSystems()->grid().Rows(), 17);

        // A session started on station 2 reaches its guard at the new address, not the old.
        testsupport::GuardPeer station2(QStringLiteral("127.0.0.40"), guardPort);
        testsupport::GuardPeer oldPlace(QStringLiteral("127.0.0.39"), guardPort);
        window->fgSystems()->grid().setRow(2);
        auto *panel = window->ovaScreen();
        child<QPushButton>(panel, "cmbStart")->click();
        QVERIFY(station2.waitForLines(1));
        QCOMPARE(station2.lines(), QStringList { QStringLiteral("2|2|0|-|-|0|-|vm|192.0.2.2") });
        oldPlace.collect();
        QCOMPARE(oldPlace.datagrams().size(), 0);

        // The goods item is sold on the panel, and the new category prices the session.
        sellOneCola(panel);
        c.env.clock.advanceMinutes(30);
        child<QPushButton>(panel, "cmbFinish")->click();
        child<QPushButton>(panel, "cmbTime")->click();
        auto *categoryList = child<QComboBox>(panel, "cboUser");
        const int vip = categoryList->findText(QStringLiteral("VIP"));
        QVERIFY(vip >= 0);
        categoryList->setCurrentIndex(vip);
        emit categoryList->activated(vip);
        child<QPushButton>(panel, "cmbSave")->click();
        const QStringList lines = sessionLines(c.dailyLog());
        QVERIFY(!lines.isEmpty());
        QVERIFY2(lines.constLast().startsWith(QStringLiteral("\"PC 2, 10:00,10:30,00:30|1.5|VIP:")),
            qPrintable(lines.constLast()));
        QVERIFY2(lines.constLast().contains(QStringLiteral("3, ")), qPrintable(lines.constLast()));
        QVERIFY2(lines.constLast().contains(QStringLiteral("4.5")), qPrintable(lines.constLast()));

        // The supervisor logs on with the new password: the tabs he has no right to are off.
        auto supervisor = logOnAs(QStringLiteral("Supervisor"), QStringLiteral("Sup3r"));
        QList<bool> enabled;
        auto opened = testsupport::whenModalShows<frmOV_Options>([&](frmOV_Options *dialog) {
            for (int i = 0; i < dialog->tabs()->count(); ++i)
                enabled << dialog->tabs()->isTabEnabled(i);
            child<QPushButton>(dialog, "cmdCancel")->click();
        });
        window->menus()->mnuOptions->trigger();
        QCOMPARE(enabled, QList<bool>({ true, false, true, false, true, true }));
    }

    // A price the post-paid panel showed after Time, changed under it in Tools > Options... by
    // the administrator: Example1's 60- and 120-minute rows re-priced at 8 and 9, the Cola sold
    // re-priced at 2.50, or Example1 removed. PC 2's session, ended 10:00-11:06 and priced at
    // Example1's £6.00 with a Cola at £1.50, comes back from File > Refresh priced again where
    // the operator sees it, Save on (the Cola sold keeps the price it was sold at); with its plan
    // gone, timed no longer: Save off until Time and a plan price it again. Without a Refresh the
    // console prices by what it read at its start.
    // Whatever the road, the Save books the amounts the panel showed when it was clicked.
    void aPriceChangedAfterTimeIsShownBeforeItIsBooked_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("refresh");
        // Time used, time charge, goods and total, once the change is made (and refreshed).
        QTest::addColumn<QString>("shown");
        QTest::newRow("Example1 re-priced, then File > Refresh: priced again at £9.00")
            << "plan" << true << QString::fromUtf8("01:06 £9.00 £1.50 £10.50");
        QTest::newRow("the Cola re-priced, then File > Refresh: sold at the price it was sold at")
            << "goods" << true << QString::fromUtf8("01:06 £6.00 £1.50 £7.50");
        QTest::newRow("Example1 removed, then File > Refresh: timed no longer")
            << "removed" << true << QString::fromUtf8(" £0.00 £1.50 £1.50");
        QTest::newRow("nothing changed, then File > Refresh: as priced")
            << "none" << true << QString::fromUtf8("01:06 £6.00 £1.50 £7.50");
        QTest::newRow("Example1 re-priced, no Refresh: as priced, by the plans read at the start")
            << "plan" << false << QString::fromUtf8("01:06 £6.00 £1.50 £7.50");
    }
    void aPriceChangedAfterTimeIsShownBeforeItIsBooked()
    {
        QFETCH(QString, change);
        QFETCH(bool, refresh);
        QFETCH(QString, shown);
        startuptest::Console c;
        const QString database = platform::joinPath(c.env.dllFolder(), QStringLiteral("ovdb21.mdb"));
        testsupport::dbpeek::exec(database, QStringLiteral("UPDATE Account SET Password=? WHERE Account_ID=1"),
            { ovlogon::hashPassword(QStringLiteral("secret")) });
        testsupport::dbpeek::exec(database,
            QStringLiteral("INSERT INTO Goods (Goods_ID, Goods_Caption, Goods_Rate) VALUES (1, 'Cola', 1.5)"), {});
        {
            ovdblib::clsRegMain settings;
            settings.GetRegSettings(ovdblib::eOrvane);
            const auto item = settings.OVRegItem();
            item->setUsePrint(false);
            item->setBlueDefault(true);
            item->setHidePatronAccnt(true);
            settings.SaveRegSettings(ovdblib::eOrvane);
        }
        c.env.clock.set(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
        testsupport::FakeNetworkState network;
        ovpro::OneWinWindow *made = nullptr;
        startWithTheRealWindow(c, network, made);
        QVERIFY(made && made->window());
        QPointer<ovpro::frmOV_OneWin> first = made->window();

        // PC 2: started, a Cola sold, ended 66 minutes on, timed and priced at Example1.
        selectStation(*first, 2);
        clickOnThePanel(*first, "cmbStart");
        sellOneCola(first->ovaScreen());
        c.env.clock.advanceMinutes(66);
        endAndPrice(*first);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(shownOnThePanel(*first), QString::fromUtf8("01:06 £6.00 £1.50 £7.50"));

        // Tools > Options..., as the administrator.
        auto logon = logOnAs(QStringLiteral("Admin"), QStringLiteral("secret"));
        c.env.messageBox.answerAllWith(platform::vb::ResultOK);
        bool changed = false;
        auto options = testsupport::whenModalShows<frmOV_Options>([&](frmOV_Options *dialog) {
            const windowcheck::LeftOpen guard(dialog);
            QApplication::setActiveWindow(dialog);
            dialog->tabs()->setCurrentIndex(1);
            auto *categories = child<platform::FlexGrid>(dialog, "fgCalcNames");
            QCOMPARE(categories->grid().TextMatrix(1, 0), QStringLiteral("Example1"));
            if (change == QLatin1String("plan")) {
                bool rated = false;
                auto editor = testsupport::whenModalShows<frmOV_Rates>([&](frmOV_Rates *rates) {
                    const windowcheck::LeftOpen guard(rates);
                    auto *matrix = child<platform::FlexGrid>(rates, "fgChargeMatrix");
                    QCOMPARE(matrix->grid().TextMatrix(6, 1), QStringLiteral("60"));
                    QCOMPARE(matrix->grid().TextMatrix(7, 1), QStringLiteral("120"));
                    windowcheck::typeIntoCell(matrix, 6, 2, QStringLiteral("8"));
                    windowcheck::typeIntoCell(matrix, 7, 2, QStringLiteral("9"));
                    child<QPushButton>(rates, "cmdApply")->click();
                    rated = true;
                });
                QTest::mouseClick(
                    categories->viewport(), Qt::LeftButton, {}, categories->cellButtonRect(1, 1).center());
                QVERIFY(rated);
                QApplication::setActiveWindow(dialog);
            } else if (change == QLatin1String("goods")) {
                windowcheck::typeIntoCell(
                    child<platform::FlexGrid>(dialog, "fgPointOfSales"), 1, 2, QStringLiteral("2.5"));
            } else if (change == QLatin1String("removed")) {
                QTest::mouseClick(categories->viewport(), Qt::LeftButton, {},
                    categories->visualRect(categories->model()->index(1, 0)).center());
                QCOMPARE(categories->grid().Row(), 1);
                child<QPushButton>(dialog, "cmdRemoveRow_1")->click();
                QCOMPARE(categories->grid().TextMatrix(1, 0), QStringLiteral("Example2"));
            }
            child<QPushButton>(dialog, "cmdApply_1")->click();
            child<QPushButton>(dialog, "cmdOK")->click();
            changed = !dialog->isVisible();
        });
        first->menus()->mnuOptions->trigger();
        QVERIFY(changed);
        if (change == QLatin1String("goods"))
            QCOMPARE(testsupport::dbpeek::column(database, QStringLiteral("SELECT Goods_Rate FROM Goods")),
                QStringList { QStringLiteral("2.5") });
        c.env.messageBox.calls.clear();

        ovpro::frmOV_OneWin *window = first.data();
        if (refresh) {
            first->menus()->mnuRefresh->trigger();
            QTRY_VERIFY(made->window() && made->window() != first.data());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            window = made->window();
            selectStation(*window, 2);
        }
        auto *save = child<QPushButton>(window->ovaScreen(), "cmbSave");
        QCOMPARE(shownOnThePanel(*window), shown);
        const bool timed = !shown.startsWith(QLatin1Char(' '));
        QCOMPARE(save->isEnabled(), timed);
        if (!timed) {
            // Timed again and priced by the first plan the list holds now.
            clickOnThePanel(*window, "cmbTime");
            auto *plans = child<QComboBox>(window->ovaScreen(), "cboUser");
            QVERIFY(plans->isEnabled() && plans->findText(QStringLiteral("Example1")) < 0);
            plans->setFocus();
            QTest::keyClick(plans, Qt::Key_Down);
            QCOMPARE(plans->currentText(), QStringLiteral("Example2"));
        }

        // Booked: what the panel showed at the click.
        const QString atClick = shownOnThePanel(*window);
        clickOnThePanel(*window, "cmbSave");
        QStringList booked;
        for (const QString &line : sessionLines(c.dailyLog())) {
            ovpro::clsItemSession session;
            QVERIFY(session.SetUp(platform::RecordReader::unquoteLine(line)));
            if (session.PC_No() != QLatin1String("PC 2"))
                continue;
            const QString sign = QString::fromUtf8("£");
            booked << session.TotalTime() + QLatin1Char(' ') + sign
                    + common::FormatMoney(session.UserCharge().toDouble()) + QLatin1Char(' ') + sign
                    + common::FormatMoney(session.TotalGoods().toDouble()) + QLatin1Char(' ') + sign
                    + common::FormatMoney(session.Total().toDouble());
        }
        QCOMPARE(booked, QStringList { atClick });
        QVERIFY(!window->controllers().stations.oneWindow()->OWMembers()->item(2)->InUse());
        QCOMPARE(c.env.messageBox.calls.size(), 0);
    }

    // Advanced > Browse for the copy's folder after midnight, before anything wrote the new day:
    // the name offered is that of the file the records go to, and asking for it rolls no day, so
    // opening the dialog and browsing writes no line into any log.
    void browsingForTheCopyFolderWritesNoLog_data()
    {
        QTest::addColumn<bool>("resetAtMidnight");
        QTest::addColumn<QString>("offered");
        QTest::newRow("reset at midnight: today's file") << true << "15-12-2026.txt";
        QTest::newRow("no reset: the file the console started with") << false << "14-12-2026.txt";
    }
    void browsingForTheCopyFolderWritesNoLog()
    {
        QFETCH(bool, resetAtMidnight);
        QFETCH(QString, offered);
        startuptest::Console c;
        const QString database = platform::joinPath(c.env.dllFolder(), QStringLiteral("ovdb21.mdb"));
        testsupport::dbpeek::exec(
            database, QStringLiteral("UPDATE Account SET Password=? WHERE Account_ID=1"), { QStringLiteral("secret") });
        const QString copyFolder = c.env.path(QStringLiteral("copy"));
        QVERIFY(QDir().mkpath(copyFolder));
        testsupport::dbpeek::exec(
            database, QStringLiteral("UPDATE StringData SET StringDesc=? WHERE StringID=2"), { copyFolder });
        testsupport::dbpeek::exec(
            database, QStringLiteral("UPDATE StringData SET StringDesc='1' WHERE StringID=3"), {});
        {
            ovdblib::clsRegMain settings;
            settings.GetRegSettings(ovdblib::eOrvane);
            settings.OVRegItem()->setResetLogAtMidnight(resetAtMidnight);
            settings.SaveRegSettings(ovdblib::eOrvane);
        }
        testsupport::FakeNetworkState network;
        ovpro::OneWinWindow *made = nullptr;
        startWithTheRealWindow(c, network, made);
        QVERIFY(made && made->window());
        const QStringList logs = QDir(c.env.programFolder()).entryList({ QStringLiteral("*.txt") }, QDir::Files);
        const QString started = c.dailyLog();
        const QStringList startedLines = startuptest::fileLines(started);
        QVERIFY(!startedLines.isEmpty());
        c.env.clock.set(QDateTime(QDate(2026, 12, 15), QTime(0, 5, 0)));

        // Tools > Options..., as the administrator; the file dialog is cancelled.
        auto logon = logOnAs(QStringLiteral("Admin"), QStringLiteral("secret"));
        c.env.fileDialog.expect(QString());
        bool browsed = false;
        auto options = testsupport::whenModalShows<frmOV_Options>([&](frmOV_Options *dialog) {
            const windowcheck::LeftOpen guard(dialog);
            QApplication::setActiveWindow(dialog);
            dialog->tabs()->setCurrentIndex(4);
            auto *browse = child<QPushButton>(dialog, "cmdBrowse");
            QTest::mouseClick(browse, Qt::LeftButton);
            browsed = true;
            child<QPushButton>(dialog, "cmdCancel")->click();
        });
        made->window()->menus()->mnuOptions->trigger();
        QVERIFY(browsed);

        QCOMPARE(c.env.fileDialog.requests.size(), 1);
        QCOMPARE(c.env.fileDialog.requests.first().fileName, offered);
        QCOMPARE(startuptest::fileLines(started), startedLines);
        QCOMPARE(QDir(c.env.programFolder()).entryList({ QStringLiteral("*.txt") }, QDir::Files), logs);
        QCOMPARE(QDir(copyFolder).entryList(QDir::Files), QStringList { QFileInfo(started).fileName() });
        QCOMPARE(c.env.messageBox.calls.size(), 0);
    }

    // A currency sign stored as NULL (a main database edited by hand) is read as no sign: the
    // console starts without a word, and the options dialog shows the sign box empty and
    // stores the sign typed into it.
    void aSignStoredAsNullIsReadAsNone()
    {
        startuptest::Console c;
        const QString database = platform::joinPath(c.env.dllFolder(), QStringLiteral("ovdb21.mdb"));
        testsupport::dbpeek::exec(
            database, QStringLiteral("UPDATE Account SET Password=? WHERE Account_ID=1"), { QStringLiteral("secret") });
        testsupport::dbpeek::exec(
            database, QStringLiteral("UPDATE StringData SET StringDesc=NULL WHERE StringID=8"), {});
        ovpro::installConfigurationDialogs(c.start());
        c.start().Sub_Main();
        QStringList boxes;
        for (const auto &call : c.env.messageBox.calls)
            boxes << call.text;
        QCOMPARE(boxes.join(QStringLiteral(" / ")), QString());
        QVERIFY(!c.start().Ended());
        QVERIFY(c.start().Main());

        QVERIFY(c.start().LogonMain()->GetAllLogons());
        c.env.messageBox.answerAllWith(platform::vb::ResultOK);
        QString shown = QStringLiteral("not shown");
        auto options = testsupport::whenModalShows<frmOV_Options>([&](frmOV_Options *dialog) {
            const windowcheck::LeftOpen guard(dialog);
            QApplication::setActiveWindow(dialog);
            auto *sign = child<QLineEdit>(dialog, "txtCurrencySign");
            shown = sign->text();
            sign->setFocus();
            QTest::keyClicks(sign, QStringLiteral("\u00a3"));
            child<QPushButton>(dialog, "cmdApply_0")->click();
            child<QPushButton>(dialog, "cmdOK")->click();
        });
        QVERIFY(ovpro::ShowFormOptions(*c.start().Main(), c.start().Forms(), 1));
        QCOMPARE(shown, QString());
        QCOMPARE(
            testsupport::dbpeek::column(database, QStringLiteral("SELECT StringDesc FROM StringData WHERE StringID=8")),
            QStringList { QStringLiteral("\u00a3") });
    }
};

ORVANE_TEST_MAIN(TestConsoleOptions)
#include "tst_console_options.moc"
