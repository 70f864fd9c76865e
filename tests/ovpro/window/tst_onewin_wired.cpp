// The console's own main window with all its pieces in place: the guard traffic, the selection,
// the member pane hosting, the menus and the commands working on one real window over a real
// hall (main and members databases, daily log, guards on loopback).
#include "MenuCaptionsTable.h"
#include "OneWinFixture.h"
#include "tests/ovprint/BillFixture.h"
#include "tests/ovprint/CalcTemplate.h"

#include "ovprint/widgets/QtPrintServices.h"
#include "ovpro/core/widgets/frmOV_About.h"
#include "tests/support/ProgramPath.h"
#include "tests/support/widgets/ModalDriver.h"

#include "ovpro/window/OneWinLayout.h"
#include "ovpro/window/OneWinMenus.h"
#include "ovpro/window/OneWinRules.h"
#include "panes/ovan14/ctlOvan14.h"
#include "panes/patronaccnt/ucPatronAccnt.h"
#include "platform/grid/FlexGridModel.h"
#include "platform/widgets/FlexGrid.h"
#include "tests/support/TestMain.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QMenuBar>
#include <QRandomGenerator>
#include <QScreen>
#include <QToolBar>

using onewintest::Hall;
using onewintest::Options;

namespace {

Options wiredHall(int stations = 4)
{
    Options o;
    o.stations = stations;
    return o;
}

void select(Hall &h, int row)
{
    h.w().fgSystems()->grid().setRow(row);
}

QString pictureOf(Hall &h, int row)
{
    return h.w().fgSystems()->grid().Cell(platform::flexcpPicture, row, 0).toString();
}

// The session lines of the daily log: every line but the date lines and the end total.
QStringList sessionLines(Hall &h)
{
    QStringList out;
    for (const QString &line : h.mainLog())
        if (line.startsWith(QLatin1String("\"PC ")))
            out << line;
    return out;
}

// A click as a real screen delivers it: the release is already waiting while the press is
// handled, so it may be taken in the middle of what the press started (the goods pane lets
// pending events run once while a station is loaded into the panel).
void clickAsOnScreen(QWidget *widget, Qt::MouseButton button, const QPoint &at)
{
    QTest::mouseMove(widget, at);
    QCoreApplication::postEvent(widget,
        new QMouseEvent(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier));
    QTest::mousePress(widget, button, {}, at);
    QCoreApplication::processEvents();
}

// Starts a post-paid session on the selected station, as the operator does on the panel.
void startPostPaid(Hall &h)
{
    Hall::consoletest_child<QPushButton>(h.w().ovaScreen(), "cmbStart")->click();
}

// Ends the post-paid session the panel shows, times it, prices it at the first rate plan and
// saves it with the panel's own buttons.
void endAndSave(Hall &h)
{
    auto *panel = h.w().ovaScreen();
    const auto button = [panel](const char *name) { return Hall::consoletest_child<QPushButton>(panel, name); };
    if (button("cmbFinish")->isEnabled() && panel->OW_EndTime().isEmpty())
        button("cmbFinish")->click();
    button("cmbTime")->click();
    auto *list = Hall::consoletest_child<QComboBox>(panel, "cboUser");
    const int index = list->findText(QStringLiteral("Example1"));
    list->setCurrentIndex(index);
    emit list->activated(index);
    button("cmbSave")->click();
}

} // namespace

class TestOneWinWired : public QObject
{
    Q_OBJECT

private slots:
    void menuBarCarriesTheCaptions_data() { onewintest::addMenuCaptionRows(); }

    void menuBarCarriesTheCaptions()
    {
        QFETCH(QString, menu);
        QFETCH(QString, control);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        Hall h(wiredHall());
        QVERIFY(h.w().Initialise());
        QMenu *found = nullptr;
        for (QAction *title : h.w().menuBar()->actions())
            if (title->menu() && title->text() == menu)
                found = title->menu();
        QVERIFY2(found, qPrintable(menu));
        QList<QAction *> items;
        for (QAction *action : found->actions())
            if (action->objectName() == control)
                items << action;
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first()->text(), caption);
        QCOMPARE(items.first()->shortcut().toString(), shortcut);
        // One command, one action: what the option flags enable is what the operator clicks.
        QCOMPARE(h.w().findChildren<QAction *>(control).size(), 1);
    }

    // One toolbar, shown, whose guard button follows the guard setting like the menus do.
    void oneToolbarFollowingTheGuardSetting_data()
    {
        QTest::addColumn<bool>("useWarden");
        QTest::newRow("guard on") << true;
        QTest::newRow("guard off") << false;
    }
    void oneToolbarFollowingTheGuardSetting()
    {
        QFETCH(bool, useWarden);
        Options o = wiredHall();
        o.useWarden = useWarden;
        Hall h(o);
        QVERIFY(h.w().Initialise());
        h.w().show();
        const auto bars = h.w().findChildren<QToolBar *>();
        QCOMPARE(bars.size(), 1);
        QVERIFY(bars.first()->isVisible());
        QCOMPARE(h.w().menus()->tbrOV_Main_Button(QStringLiteral("WardenConfig"))->isEnabled(), useWarden);
        QCOMPARE(h.w().menus()->mnuActionLockSelected->isEnabled(), useWarden);
    }

    // A guard's unlock report on a free station opens a session in the grid; selecting the
    // row shows it on the panel. A report for a station the hall does not have changes nothing.
    void unlockReportOverUdpOpensASession()
    {
        Hall h(wiredHall());
        h.console.env.clock.set(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
        QVERIFY(h.w().Initialise());
        h.listen();
        h.console.root().GuardLink();

        QVERIFY(h.peers[3]->send(QStringLiteral("3|2|15|-|-|0|-|h|a"), h.consolePort));
        QVERIFY(QTest::qWaitFor([&] { return h.station(3).InUse(); }, 3000));
        QCOMPARE(h.station(3).StartTime(), QStringLiteral("09:45"));
        QCOMPARE(pictureOf(h, 3), ovpro::onewin::StationPictureKey(ovpro::onewin::picActive));
        QCOMPARE(h.w().statusPanelText(3), QStringLiteral("PC in Use: 1"));

        select(h, 3);
        QVERIFY(h.w().ovaScreen()->InUse());
        QCOMPARE(h.w().ovaScreen()->OW_StartTime(), QStringLiteral("09:45"));

        QVERIFY(h.peers[2]->send(QStringLiteral("9|2|15|-|-|0|-|h|a"), h.consolePort));
        QVERIFY(h.peers[2]->send(QStringLiteral("2|5|0|-|-|0|-|h|a"), h.consolePort));
        // The ping answer behind the stray line shows both have been handled.
        QVERIFY(h.peers[2]->waitForLines(1));
        QCOMPARE(h.w().statusPanelText(3), QStringLiteral("PC in Use: 1"));
        QVERIFY(h.console.env.messageBox.calls.isEmpty());
    }

    // A window closed by code takes no guard line any more, neither while it is on its way out
    // nor once it is gone.
    void unloadedWindowTakesNoGuardLines()
    {
        Hall h(wiredHall());
        QVERIFY(h.w().Initialise());
        guardlink::clsWardenMsg unlock;
        unlock.Reset();
        unlock.setPCNo(QStringLiteral("3"));
        unlock.setStatus(guardlink::wmDeactive);
        unlock.setMinutes(15);
        emit h.console.root().WardenMsgArrived(unlock);
        QVERIFY(h.station(3).InUse());
        h.station(3).setInUse(false);

        h.w().Unload();
        emit h.console.root().WardenMsgArrived(unlock);
        QVERIFY(!h.station(3).InUse());
        QPointer<ovpro::frmOV_OneWin> window = h.window.release();
        QTRY_VERIFY(!window);
        emit h.console.root().WardenMsgArrived(unlock);
        QVERIFY(h.console.env.messageBox.calls.isEmpty());
    }

    // The member the operator picks on the pane is charged minutes and money once, when the
    // session is saved with the panel's Save; moving the selection away and back charges
    // nothing more.
    void memberChargedOnceThroughTheRealSave()
    {
        Options o = wiredHall();
        o.members = true;
        Hall h(o);
        h.console.env.clock.set(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
        QVERIFY(h.w().Initialise());
        h.w().show();
        auto *pane = h.w().ucPatronAccnt1();
        QVERIFY(pane->isVisible());

        select(h, 2);
        startPostPaid(h);
        QVERIFY(h.station(2).InUse());
        pane->FetchMember(QStringLiteral("1"));
        QCOMPARE(h.station(2).MemberID(), QStringLiteral("1"));
        h.console.env.clock.advanceSeconds(30 * 60);
        select(h, 3);
        QCOMPARE(pane->MemberID(), QString());
        select(h, 2);
        QCOMPARE(pane->MemberID(), QStringLiteral("1"));

        endAndSave(h);
        QVERIFY(!h.station(2).InUse());
        const auto account
            = [&](const char *sql) { return testsupport::dbpeek::rows(h.membersPath, QString::fromLatin1(sql), {}); };
        const QString total = h.w().ovaScreen()->OW_TotalAll();
        QCOMPARE(account("SELECT COUNT(*) FROM Transactions WHERE Comments='PC 2'"), QList<QStringList> { { "1" } });
        QCOMPARE(account("SELECT MinutesUsed FROM Members WHERE ID='1'"), QList<QStringList> { { "30" } });
        const QString balance = account("SELECT Ballance FROM Accounts WHERE Member_ID='1'").value(0).value(0);
        QVERIFY2(balance.toDouble() < 40, qPrintable(balance + QLatin1Char('/') + total));

        select(h, 1);
        select(h, 2);
        QCOMPARE(account("SELECT COUNT(*) FROM Transactions WHERE Comments='PC 2'"), QList<QStringList> { { "1" } });
        QCOMPARE(account("SELECT Ballance FROM Accounts WHERE Member_ID='1'"), QList<QStringList> { { balance } });
        const QStringList lines = sessionLines(h);
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().endsWith(QStringLiteral(",1\"")));
    }

    // With spreadsheet bills on, a session saved on the panel prints through the hall's template
    // in LibreOffice Calc, started by the console's own print services; with no printer set up
    // the bill is a PDF in the bills folder, and it carries what the daily log booked.
    void savedSessionPrintsThroughTheTemplate()
    {
        Options o = wiredHall();
        o.printServices = [] { return ovprint::makeQtPrintServices(); };
        Hall h(o);
        const QString workbook = platform::joinPath(h.console.env.dllFolder(), QStringLiteral("Bill.xlsx"));
        const QString made = calctemplate::makeWorkbook(workbook);
        QVERIFY2(made.isEmpty(), qPrintable(made));
        BillFixture::saveCellMap(QStringLiteral("Bill.xlsx"),
            { { 1, QStringLiteral("B3") }, { 4, QStringLiteral("B6") }, { 11, QStringLiteral("B13") },
                { 14, QStringLiteral("B15") } });
        const auto settings = h.console.root().OV_RegSettings()->OVRegItem();
        settings->setUsePrint(true);
        settings->setAskBeforePrint(false);
        const auto print = settings->OVPrint();
        print->setDontUseExcel(false);
        print->setTemplate(QStringLiteral("Bill.xlsx"));
        print->setIsVertical(true);
        print->setDefaultPrinter(QStringLiteral("Counter printer"));
        h.console.env.clock.set(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
        QVERIFY(h.w().Initialise());
        h.w().show();

        select(h, 2);
        startPostPaid(h);
        h.console.env.clock.advanceSeconds(90 * 60);
        endAndSave(h);

        QCOMPARE(h.console.env.messageBox.calls.size(), 0);
        QVERIFY(h.console.root().OVPrint()->IsExcelInstalled());
        QVERIFY(!print->DontUseExcel());
        const QStringList lines = sessionLines(h);
        QCOMPARE(lines.size(), 1);
        // The booked line: "PC 2, 10:00,11:30,01:30||Example1:<charge>, <total>,"
        const QStringList booked = lines.first().mid(1).split(QLatin1Char('|'));
        const QStringList times = booked.value(0).split(QLatin1Char(','));
        const QStringList user = booked.value(2).split(QLatin1Char(','));
        QCOMPARE(times.size(), 4);
        QCOMPARE(times.value(0), QStringLiteral("PC 2"));
        const QString folder = platform::joinPath(h.console.env.programFolder(), QStringLiteral("Bills"));
        const QStringList pdfs = calctemplate::pdfFiles(folder);
        QCOMPARE(pdfs.size(), 1);
        const QStringList text = calctemplate::billText(pdfs.first());
        const QStringList expected { QStringLiteral("Station: PC 2"), QStringLiteral("Times: PC 2"),
            times.value(1).trimmed(), times.value(2).trimmed(), times.value(3).trimmed(),
            QStringLiteral("Plan: ") + user.value(0).section(QLatin1Char(':'), 0, 0),
            QStringLiteral("Total: ") + user.value(1).trimmed() };
        QVERIFY2(
            text.contains(expected.value(0)) && text.contains(expected.value(5)) && text.contains(expected.value(6)),
            qPrintable(text.join(QLatin1Char('\n'))));
        // The vertical layout: one time to a line, under the station.
        QCOMPARE(text.mid(text.indexOf(expected.value(1)), 4), expected.mid(1, 4));
    }

    // Help, About: the about box, whose "System Info..." starts the desktop's system-information
    // program.
    void aboutBoxFromTheHelpMenu()
    {
        Hall h(wiredHall());
        QVERIFY(h.w().Initialise());
        testsupport::ProgramPath programs({ QStringLiteral("hardinfo") });
        bool shown = false;
        const auto answer = testsupport::whenModalShows<ovpro::frmOV_About>([&](ovpro::frmOV_About *about) {
            shown = true;
            about->findChild<QPushButton *>(QStringLiteral("cmdSysInfo"))->click();
            about->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        });
        h.console.env.processes.calls.clear();
        h.w().menus()->mnuAbout->trigger();
        QVERIFY(shown);
        QCOMPARE(h.console.env.messageBox.calls.size(), 0);
        QCOMPARE(h.console.env.processes.calls.size(), 1);
        QCOMPARE(h.console.env.processes.calls.first().program, programs.path(QStringLiteral("hardinfo")));
    }

    // Fifty guards talk to the window for 300 rounds of 20 lines with valid lines, broken lines
    // and lines for other stations, while the operator saves the sessions their guards report
    // locked through the panel and the control timer ticks. No box comes up, and every saved
    // session is in the daily log once.
    void fiftyGuardsForThreeHundredRounds()
    {
        constexpr int Stations = 50;
        constexpr int Rounds = 300;
        Hall h(wiredHall(Stations));
        h.console.root().OV_RegSettings()->OVRegItem()->setAutorecoveryMin(1);
        h.console.root().OV_RegSettings()->OVRegItem()->setPingPeriod(1);
        QVERIFY(h.w().Initialise());
        h.listen();
        h.console.root().GuardLink();
        QRandomGenerator random(20261214);
        const auto randomLine = [&](int n) {
            const QString pc = QString::number(n);
            switch (random.bounded(10)) {
            case 0:
                return QStringLiteral("garbage without fields");
            case 1:
                return pc + QStringLiteral("|77|1|-|-|0|-|h|a");
            case 2:
                return QString::number(random.bounded(Stations + 5)) + QStringLiteral("|2|5|-|-|0|-|h|a");
            case 3:
                return pc + QStringLiteral("|x|y|z");
            case 4:
                return QString(5000, QLatin1Char('|'));
            case 5:
                return pc + QStringLiteral("|5|0|-|-|0|-|h|a");
            case 6:
            case 7:
                return pc + QStringLiteral("|1|-|-|-|0|-|h|a");
            default:
                return pc + QStringLiteral("|2|%1|-|-|0|-|h|a").arg(random.bounded(120));
            }
        };

        QStringList saved;
        for (int round = 0; round < Rounds; ++round) {
            for (int i = 0; i < 20; ++i) {
                const int n = 1 + random.bounded(Stations);
                h.peers[size_t(n)]->send(randomLine(n), h.consolePort);
            }
            // The lines are queued as they are sent; a turn of the event loop reads them.
            QTest::qWait(1);
            for (int n = 1; n <= Stations; ++n) {
                if (!h.station(n).InUse() || h.station(n).WardenStatus() != guardlink::wmActive)
                    continue;
                select(h, n);
                endAndSave(h);
                if (!h.station(n).InUse())
                    saved << sessionLines(h).constLast();
            }
            h.console.env.clock.advanceSeconds(30);
            h.w().controllers().timer.tmrControl_Timer();
            h.clearGuardLines();
        }

        QVERIFY2(saved.size() > 10, qPrintable(QString::number(saved.size())));
        QCOMPARE(h.console.env.messageBox.calls.size(), 0);
        const QStringList daily = sessionLines(h);
        QCOMPARE(daily.size(), saved.size());
        for (const QString &line : saved)
            QCOMPARE(daily.count(line), saved.count(line));
    }

    // The window comes back where the operator left it, however often the console starts again,
    // and a place off every screen is brought back onto one.
    void windowComesBackWhereItWas_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::newRow("on the screen") << 750 << 600;
        QTest::newRow("off every screen") << -60000 << -45000;
    }
    void windowComesBackWhereItWas()
    {
        QFETCH(int, left);
        QFETCH(int, top);
        Hall h(wiredHall());
        const auto settings = h.console.root().OV_RegSettings()->OVRegItem();
        settings->setFormLeft(left);
        settings->setFormTop(top);
        settings->setFormWidth(10000);
        settings->setFormHeight(8000);
        QVERIFY(h.w().Initialise());
        h.w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.w()));
        const QRect first = h.w().frameGeometry();
        const QRect screen = h.w().screen()->availableGeometry();
        QVERIFY2(screen.contains(first),
            qPrintable(
                QStringLiteral("%1,%2 %3x%4").arg(first.x()).arg(first.y()).arg(first.width()).arg(first.height())));

        // Ten starts, each saving the place where the one before came up.
        h.w().windowLayout()->mSaveWindowPosition();
        for (int start = 0; start < 10; ++start) {
            ovpro::frmOV_OneWin next(h.console.root());
            QVERIFY(next.Initialise());
            next.show();
            QVERIFY(QTest::qWaitForWindowExposed(&next));
            QCOMPARE(next.frameGeometry(), first);
            next.windowLayout()->mSaveWindowPosition();
        }
    }

    // The check box of a free station with a guard ticks by mouse, Space and F2, and the Action
    // menu's Lock selected then locks that PC only. A station in use cannot be ticked.
    void checkBoxesTickForTheGuardCommands_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("inUse");
        QTest::newRow("click") << "click" << false;
        QTest::newRow("Space") << "space" << false;
        QTest::newRow("F2") << "f2" << false;
        QTest::newRow("a station in use stays unticked") << "click" << true;
    }
    void checkBoxesTickForTheGuardCommands()
    {
        QFETCH(QString, how);
        QFETCH(bool, inUse);
        Hall h(wiredHall());
        QVERIFY(h.w().Initialise());
        h.w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.w()));
        h.listen();
        if (inUse) {
            select(h, 2);
            startPostPaid(h);
            select(h, 1);
        }
        auto *view = h.w().fgSystems();
        auto &grid = view->grid();
        if (how == QLatin1String("click")) {
            clickAsOnScreen(view->viewport(), Qt::LeftButton, view->visualRect(view->model()->index(2, 1)).center());
        } else {
            grid.setRow(2);
            grid.setCol(1);
            view->setFocus();
            QTest::keyClick(view, how == QLatin1String("space") ? Qt::Key_Space : Qt::Key_F2);
        }
        const auto ticked = [&] { return grid.Cell(platform::flexcpChecked, 2, 1).toInt() == platform::flexChecked; };
        QCOMPARE(ticked(), !inUse);
        if (inUse)
            return;

        emit h.w().menus()->mnuAction->aboutToShow();
        QVERIFY(h.w().menus()->mnuActionLockSelected->isEnabled());
        h.clearGuardLines();
        h.console.env.messageBox.expect(platform::vb::ResultYes);
        h.w().menus()->mnuActionLockSelected->trigger();
        const QStringList lines = h.guardLines(1);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith(QStringLiteral("PC 2: 2|1|")), qPrintable(lines.first()));
        QVERIFY(!ticked());
    }

    // A right click on a row not yet selected selects it and opens the pop-up menu with that
    // station's commands, not those of the station selected before.
    void popUpFollowsTheRowRightClicked_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("clicked");
        QTest::addColumn<bool>("clickedInUse");
        QTest::newRow("a free station after one in use") << 1 << 3 << false;
        QTest::newRow("a station in use after a free one") << 3 << 1 << true;
    }
    void popUpFollowsTheRowRightClicked()
    {
        QFETCH(int, before);
        QFETCH(int, clicked);
        QFETCH(bool, clickedInUse);
        Hall h(wiredHall());
        QVERIFY(h.w().Initialise());
        h.w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.w()));
        select(h, 1);
        startPostPaid(h);
        select(h, before);

        auto *view = h.w().fgSystems();
        clickAsOnScreen(view->viewport(), Qt::RightButton, view->visualRect(view->model()->index(clicked, 2)).center());
        const auto *menus = h.w().menus();
        QTRY_VERIFY(menus->mnuPopUp->isVisible());
        QVERIFY(menus->mnuPopUp->isEnabled());
        QCOMPARE(h.stations().mnSelectedStation(), clicked);
        QCOMPARE(menus->mnuPopUpSwitchMode->isEnabled(), !clickedInUse);
        QCOMPARE(menus->mnuPopUpEnd->isEnabled(), clickedInUse);
        if (!clickedInUse)
            QVERIFY(menus->mnuPopUpStart->isEnabled());
        menus->mnuPopUp->hide();
    }

    // The grid's time of a post-paid session stops where the session ended.
    void timeColumnStopsAtEnd()
    {
        Hall h(wiredHall());
        h.console.env.clock.set(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
        QVERIFY(h.w().Initialise());
        select(h, 1);
        startPostPaid(h);
        const auto timeShown = [&] {
            // The grid times are written on every second tick.
            h.w().controllers().timer.tmrControl_Timer();
            h.w().controllers().timer.tmrControl_Timer();
            return h.w().fgSystems()->grid().TextMatrix(1, 4);
        };
        h.console.env.clock.advanceMinutes(20);
        const QString atEnd = timeShown();
        QVERIFY(!atEnd.isEmpty());
        Hall::consoletest_child<QPushButton>(h.w().ovaScreen(), "cmbFinish")->click();
        h.console.env.clock.advanceMinutes(30);
        QCOMPARE(timeShown(), atEnd);
    }

    // A hall that starts on the pre-paid panels shows every station's panel, stacked; only the
    // one in front has its controls, and a station's panel gets them when it is selected.
    void prePaidHallBuildsThePanelInFrontOnly()
    {
        Options o = wiredHall();
        o.blueDefault = false;
        Hall h(o);
        QVERIFY(h.w().Initialise());
        h.w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.w()));
        const auto controls = [&](int16_t element) {
            return h.w().ovaB4Screen(element)->findChild<QGroupBox *>(QStringLiteral("fraPC"));
        };
        QVERIFY(controls(0));
        for (int16_t element = 1; element < 4; ++element) {
            QVERIFY(h.w().ovaB4Screen(element)->isVisible());
            QVERIFY(!controls(element));
        }
        select(h, 3);
        QVERIFY(controls(2));
        QCOMPARE(controls(2)->title(), QStringLiteral("PC 3"));
        QVERIFY(!controls(1));
    }

    // The "%" box ticked for one station's Save is not ticked on the next station's panel.
    void discountBoxStaysWithItsStation()
    {
        Hall h(wiredHall());
        QVERIFY(h.w().Initialise());
        for (int n : { 1, 2 }) {
            select(h, n);
            startPostPaid(h);
        }
        select(h, 1);
        auto *box = Hall::consoletest_child<QCheckBox>(h.w().ovaScreen(), "chkAddDiscount");
        box->setChecked(true);
        select(h, 2);
        QVERIFY(!box->isChecked());
    }

    // After a transfer the old station shows its guard's picture again and the transfer list
    // names no destination any more.
    void transferLeavesTheListClear()
    {
        Hall h(wiredHall());
        QVERIFY(h.w().Initialise());
        h.w().show();
        select(h, 1);
        startPostPaid(h);
        QComboBox *list = &h.w().cboTransfer();
        QVERIFY(list->isEnabled());
        list->showPopup();
        list->hidePopup();
        const int index = list->findText(QStringLiteral("PC 3"));
        QVERIFY(index >= 0);
        list->setCurrentIndex(index);
        h.console.env.messageBox.expect(platform::vb::ResultYes);
        emit list->activated(index);
        QVERIFY(h.station(3).InUse());
        QVERIFY(!h.station(1).InUse());
        QCOMPARE(pictureOf(h, 1), ovpro::onewin::StationPictureKey(ovpro::onewin::picNotUsedShielded));
        QCOMPARE(list->currentText(), QString());
    }

    // Twelve stations, three in use, with the menus and the toolbar: the console as it starts.
    void screenshot()
    {
        Options o = wiredHall(12);
        o.members = true;
        o.useBookmark = true;
        Hall h(o);
        h.console.root().OV_RegSettings()->OVRegItem()->setFormWidth(14400);
        h.console.root().OV_RegSettings()->OVRegItem()->setFormHeight(9600);
        QVERIFY(h.w().Initialise());
        h.w().show();
        for (int n : { 2, 5, 9 }) {
            select(h, n);
            h.w().ovaScreen()->Start();
        }
        select(h, 5);
        QCoreApplication::processEvents();
        QCOMPARE(h.w().statusPanelText(3), QStringLiteral("PC in Use: 3"));
        QVERIFY(h.w().grab().save(QStringLiteral("/tmp/onewin_wired.png")));
        // The station commands as the operator opens them.
        QMenu *action = h.w().menus()->mnuAction;
        action->popup(h.w().mapToGlobal(QPoint(120, 20)));
        QVERIFY(QTest::qWaitForWindowExposed(action));
        QVERIFY(action->grab().save(QStringLiteral("/tmp/onewin_wired_menu.png")));
        action->hide();
    }
};

ORVANE_TEST_MAIN(TestOneWinWired)
#include "tst_onewin_wired.moc"
