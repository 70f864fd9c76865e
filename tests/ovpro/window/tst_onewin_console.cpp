// The console started as the program starts it, with its real main window: the window's own
// Exit command runs the orderly exit, which ends the console and lets go of the window.
#include "tests/ovpro/core/StartupFixture.h"

#include "common/ovComFuncs.h"
#include "ovpro/ConsoleWindows.h"
#include "ovpro/core/ConsoleInstall.h"
#include "ovdblib/clsOVRegItem.h"
#include "ovlogimp/ReportsDatabase.h"
#include "ovlogimp/clsLogAnalysis.h"
#include "ovpro/core/clsItemSession.h"
#include "ovpro/core/clsOV_Main.h"
#include "ovpro/core/clsOneWindow.h"
#include "ovdblib/MainDatabase.h"
#include "ovpro/window/OneWinControllers.h"
#include "ovpro/window/OneWinMenus.h"
#include "ovpro/window/OneWinRules.h"
#include "ovpro/window/OneWinStations.h"
#include "ovpro/window/frmOV_OneWin.h"
#include "panes/discount/frmDiscount.h"
#include "panes/ovan14/ctlOvan14.h"
#include "panes/ovan21/ucB4Screen.h"
#include "ovrptfct/OVReportTypes.h"
#include "ovrptfct/clsRPTFactory.h"
#include "platform/grid/FlexGridModel.h"
#include "platform/net/NetworkState.h"
#include "platform/settings/SettingsStore.h"
#include "platform/files/RecordReader.h"
#include "platform/report/BandLog.h"
#include "platform/report/BandReport.h"
#include "platform/files/WriteWatch.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/FormatCurrency.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/TwoPositionSwitch.h"
#include "platform/widgets/WidgetServices.h"
#include "panes/patronaccnt/ucPatronAccnt.h"
#include "patronstore/clsMemberFactory.h"
#include "tests/support/ConsoleFakes.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/DatabasePeek.h"
#include "tests/support/FileLines.h"
#include "tests/support/FullDisk.h"
#include "tests/support/GuardPeer.h"
#include "tests/support/RecordingViewer.h"
#include "tests/support/TestMain.h"
#include "tests/support/widgets/ModalDriver.h"
#include "tests/ovpro/window/MemberOne.h"
#include "tests/ovpro/window/RecoveryHall.h"
#include "tests/ovpro/window/WindowClicks.h"

#include <QAction>
#include <QCloseEvent>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <numeric>

#include <memory>
#include <optional>
#include <vector>

using namespace platform::vb;

namespace {

// The update check finds no connection and asks nothing.
struct Offline : testsupport::FakeNetworkState
{
    Offline() { connected = false; }
};

// Guards on loopback that answer the console's pings at the console's next pump, as real guards
// answer before the console gets round to reading: the pump lets nothing else run, so the
// answers wait in the console's socket until the test lets events run.
class AnsweringGuards : public platform::IPump
{
public:
    AnsweringGuards(int stations, quint16 guardPort, quint16 consolePort)
        : m_consolePort(consolePort)
    {
        for (int n = 1; n <= stations; ++n)
            m_peers.push_back(std::make_unique<testsupport::GuardPeer>(address(n), guardPort));
    }
    static QString address(int n) { return QStringLiteral("127.0.0.%1").arg(10 + n); }
    void pump() override
    {
        for (size_t i = 0; i < m_peers.size(); ++i) {
            auto &peer = *m_peers[i];
            peer.collect();
            for (const QString &line : peer.lines())
                if (line.section(QLatin1Char('|'), 1, 1) == QLatin1String("5"))
                    peer.send(QStringLiteral("%1|1|0|-|-|0|-|h|a").arg(i + 1), m_consolePort);
            peer.clear();
        }
    }

private:
    quint16 m_consolePort;
    std::vector<std::unique_ptr<testsupport::GuardPeer>> m_peers;
};

// A console started as the program starts it, with its real main window: made, the last one
// the start-up made.
struct RealConsole
{
    RealConsole()
    {
        c.setup.createMainWindow = [this](ovpro::modOV_Main &start) {
            auto window = std::make_unique<ovpro::OneWinWindow>(start, members, network);
            made = window.get();
            return window;
        };
    }
    startuptest::Console c;
    Offline network;
    // The members service the windows share, as the program makes it; none by default.
    patronstore::HostPtr members;
    ovpro::OneWinWindow *made = nullptr;
};

const QString kSettingsApp = QStringLiteral("Quenlaris\\Orvane\\P");

// The operator ticks "%" on the post-paid panel, for a discount at its Save.
void tickDiscount(ovpro::frmOV_OneWin &window)
{
    auto *addDiscount = window.ovaScreen()->findChild<QCheckBox *>(QStringLiteral("chkAddDiscount"));
    QVERIFY(addDiscount);
    QStyleOptionButton option;
    option.initFrom(addDiscount);
    QTest::mouseClick(addDiscount, Qt::LeftButton, {},
        addDiscount->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, addDiscount).center());
    QVERIFY(addDiscount->isChecked());
}

// The operator's part in the discount dialog: each entry ("%=50" for "Disc %", "Amount=5" for
// the amount box) typed over its box's text and left with Tab, then OK when it is enabled (else
// Cancel). Gives what went wrong on the way, then the amount off and the "Out" shown at the end.
QStringList answerDiscount(panes::frmDiscount *dialog, const QStringList &entries)
{
    QStringList seen;
    const auto box = [dialog](const char *name) { return dialog->findChild<QLineEdit *>(QLatin1String(name)); };
    auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"));
    QApplication::setActiveWindow(dialog);
    if (!QTest::qWaitForWindowActive(dialog))
        seen << QStringLiteral("the dialog is not active");
    for (const QString &entry : entries) {
        QLineEdit *typedInto
            = box(entry.section(QLatin1Char('='), 0, 0) == QLatin1String("%") ? "txtDiscount" : "txtDiscAmt");
        QTest::mouseClick(typedInto, Qt::LeftButton);
        QTest::keyClick(typedInto, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(typedInto, entry.section(QLatin1Char('='), 1));
        QTest::keyClick(typedInto, Qt::Key_Tab);
        if (!QTest::qWaitFor([ok] { return QApplication::focusWidget() == ok; }))
            seen << QStringLiteral("the focus stayed after ") + entry;
    }
    seen << box("txtDiscAmt")->text() << dialog->findChild<QLabel *>(QStringLiteral("lblTotal"))->text();
    if (ok->isEnabled())
        QTest::mouseClick(ok, Qt::LeftButton);
    else
        dialog->reject();
    return seen;
}

// The session running on station 2 sold a drink, ended 20 minutes on and paid with the buttons
// of its panel, pre-paid or the post-paid one.
template <typename Console> void payStation2(Console &c, ovpro::frmOV_OneWin &window, bool prePaid)
{
    if (prePaid) {
        QCOMPARE(
            recoveryhall::sellGoods(*window.ovaB4Screen(1)->goodsPane(), QStringLiteral("Cola"), QStringLiteral("1")),
            QString());
        c.env.clock.advanceMinutes(20);
        payPrePaidByHand(window, 2);
    } else {
        QCOMPARE(
            recoveryhall::sellGoods(*window.ovaScreen()->goodsPane(), QStringLiteral("Coffee"), QStringLiteral("1")),
            QString());
        c.env.clock.advanceMinutes(20);
        endAndPrice(window);
        clickOnThePanel(window, "cmbSave");
    }
}

// The operator types a member's identifier into the member pane's member row and presses
// Return; the edit ends with the events that posts, delivered here.
void typeMemberID(ovpro::frmOV_OneWin &window, const QString &id)
{
    patronaccnt::ucPatronAccnt *pane = window.ucPatronAccnt1();
    QVERIFY(pane && pane->isVisible());
    platform::FlexGrid *members = pane->memberGrid();
    // The editor of an earlier edit is gone first, so that the keys reach this one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    members->setFocus();
    members->setCurrentIndex(members->model()->index(1, 0));
    QTest::keyClick(members, Qt::Key_F2);
    auto *idEditor = members->findChild<QComboBox *>(QStringLiteral("idEditor"));
    QVERIFY(idEditor);
    QTest::keyClick(idEditor, Qt::Key_A, Qt::ControlModifier);
    if (id.isEmpty())
        QTest::keyClick(idEditor, Qt::Key_Delete);
    QTest::keyClicks(idEditor, id);
    QTest::keyClick(idEditor, Qt::Key_Return);
    QCoreApplication::sendPostedEvents();
}

// The member is looked up for the selected station, as typed.
void lookUpMember(ovpro::frmOV_OneWin &window, const QString &id)
{
    typeMemberID(window, id);
    QTRY_COMPARE(window.ucPatronAccnt1()->MemberID(), id);
}

// Member 1's session started on station 2: pre-paid for 30 minutes, or post-paid.
void startMemberOneOnStation2(ovpro::frmOV_OneWin &window, bool prePaid)
{
    selectStation(window, 2);
    if (prePaid) {
        QTest::mouseClick(window.ucSwitch(), Qt::LeftButton);
        QVERIFY(window.ucSwitch()->isPrePaid());
    }
    lookUpMember(window, QStringLiteral("1"));
    if (prePaid)
        startPrePaidByHand(window, 2, QStringLiteral("30"));
    else
        clickOnThePanel(window, "cmbStart");
}

// A post-paid session started on station 2: member 1's, or a walk-in's.
void startPostPaidOnStation2(ovpro::frmOV_OneWin &window, bool member)
{
    if (member) {
        startMemberOneOnStation2(window, false);
        return;
    }
    selectStation(window, 2);
    clickOnThePanel(window, "cmbStart");
}

// The members program beside the console, on its own connection to the members file: it deletes
// a member and adds him again as its forms do.
struct MembersProgram
{
    explicit MembersProgram(const QString &path)
        : factory(patronstore::createMemberFactory(host))
    {
        connected = factory->ConnectTo(path);
    }
    // The member found by his identifier, then deleted with his account.
    bool deleteMember(const QString &id) { return factory->ValidateMemberID(id, deleted) && factory->Delete(deleted); }
    // The member deleted last added again as he was, his account with the balance it had.
    bool putBack() { return deleted && factory->InsertNew(deleted); }

    patronstore::HostPtr host = patronstore::PatronStoreHost::create();
    std::shared_ptr<patronstore::clsMemberFactory> factory;
    patronstore::MemberPtr deleted;
    bool connected = false;
};

// The member row the pane shows: identifier, first and last name.
QStringList memberRow(ovpro::frmOV_OneWin &window)
{
    const platform::FlexGridModel &grid = window.ucPatronAccnt1()->memberGrid()->grid();
    return { grid.TextMatrix(1, 0), grid.TextMatrix(1, 1), grid.TextMatrix(1, 2) };
}

// Member 1's balance and his transactions in the members file.
QPair<double, int> accountOfMemberOne(const onewintest::MemberOne &memberFile)
{
    const QVariantList one { QStringLiteral("1") };
    return { testsupport::dbpeek::value(
                 memberFile.path, QStringLiteral("SELECT Ballance FROM Accounts WHERE Member_ID=?"), one)
                 .toDouble(),
        testsupport::dbpeek::value(memberFile.path,
            QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE AccountNo IN (SELECT AccountNo FROM Accounts "
                           "WHERE Member_ID=?)"),
            one)
            .toInt() };
}

// The session lines of the day's log, unquoted.
QStringList sessionLinesOf(const QString &path)
{
    QStringList lines;
    for (const QString &line : testsupport::fileLines(path)) {
        ovpro::clsItemSession session;
        const QString text = platform::RecordReader::unquoteLine(line);
        if (session.SetUp(text))
            lines << text;
    }
    return lines;
}

// The day's log holds one session line, naming member 1, and his account went down by that
// line's total once, from balanceBefore, with one transaction more: transactionsAfter.
void bookedOnceToMemberOne(
    const QString &dailyLog, const onewintest::MemberOne &memberFile, double balanceBefore, int transactionsAfter)
{
    const QStringList booked = sessionLinesOf(dailyLog);
    QCOMPARE(booked.size(), 1);
    QCOMPARE(booked.constFirst().section(QLatin1Char(','), -1), QStringLiteral("1"));
    ovpro::clsItemSession session;
    QVERIFY(session.SetUp(booked.constFirst()));
    QVERIFY(session.Total() > vbrt::Currency());
    QCOMPARE(accountOfMemberOne(memberFile),
        qMakePair((vbrt::Currency::fromDouble(balanceBefore) - session.Total()).toDouble(), transactionsAfter));
}

// The member a station's record in the recovery file names; "-" when the file has no record of
// the station.
QString recoveredMember(int station)
{
    const QString path = ovpro::clsOneWindow::ARFilePath();
    for (const QString &record : platform::RecordReader::readAll(path, platform::RecordReader::Mode::Line)) {
        ovpro::RecoveryRecord read;
        try {
            read = ovpro::ReadRecoveryRecord(record);
        } catch (const vbrt::VbError &) {
            continue;
        }
        if (!read.isTotal && read.station == station)
            return read.fields.value(read.prePaid ? 4 : 10);
    }
    return QStringLiteral("-");
}

// A post-paid session of that many minutes on the selected station, started, ended, timed and
// paid with the panel's own buttons.
void payPostPaid(startuptest::Console &c, ovpro::frmOV_OneWin &window, int minutes)
{
    clickOnThePanel(window, "cmbStart");
    c.env.clock.advanceMinutes(minutes);
    endAndPrice(window);
    clickOnThePanel(window, "cmbSave");
}

// The amounts of the day's log lines: what each "End Total" line holds, and what each session
// line charged.
struct DayBooks
{
    explicit DayBooks(const QString &dailyLog)
    {
        for (const QString &line : testsupport::fileLines(dailyLog)) {
            const QString text = platform::RecordReader::unquoteLine(line);
            ovpro::clsItemSession session;
            if (text.startsWith(QLatin1String("End Total ")))
                endTotals << vbrt::Val(text.mid(10));
            else if (session.SetUp(text))
                sessions << session.Total().toDouble();
        }
    }
    static double sum(const QList<double> &amounts) { return std::accumulate(amounts.cbegin(), amounts.cend(), 0.0); }
    QList<double> endTotals;
    QList<double> sessions;
};

// Member 1 in the console's members file, the members service the program makes over it, and
// the member pane shown.
onewintest::MemberOne withMemberOne(RealConsole &console)
{
    auto &c = console.c;
    onewintest::MemberOne memberFile(
        platform::joinPath(c.env.dllFolder(), QString::fromLatin1(patronstore::MembersDatabaseFileName)));
    console.members = memberFile.host;
    c.components.Register(QString::fromLatin1(patronstore::MemberFactoryProgID),
        [host = memberFile.host] { return patronstore::createMemberFactory(host); });
    platform::SaveSetting(
        kSettingsApp, QStringLiteral("Settings"), QStringLiteral("HidePatronAccnt"), QStringLiteral("False"));
    return memberFile;
}

// The texts of the boxes shown so far.
QStringList boxTexts(const testsupport::FakeMessageBox &boxes)
{
    QStringList texts;
    for (const auto &call : boxes.calls)
        texts << call.text;
    return texts;
}

// The console killed and started again as the program starts: what it does first at each start,
// then the start-up, with a members service of its own. False when it did not come up.
bool startedAgainAfterAKill(RealConsole &console)
{
    auto &c = console.c;
    c.dropStart();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    console.members = patronstore::PatronStoreHost::create();
    c.components.Register(QString::fromLatin1(patronstore::MemberFactoryProgID),
        [host = console.members] { return patronstore::createMemberFactory(host); });
    ovpro::InstallDefaults();
    c.start().Sub_Main();
    return !c.start().Ended() && console.made->window();
}

// The stations' guards on, at static addresses: each of stations 1 to 3 names its guard's
// loopback address. Gives the port the console listens on.
quint16 withGuards(RealConsole &console)
{
    const quint16 consolePort = testsupport::GuardPeer::freePort();
    console.c.setup.rootSetup.guardEndpoints
        = guardlink::GuardEndpoints { QStringLiteral("127.0.0.1"), consolePort, testsupport::GuardPeer::freePort() };
    recoveryhall::placeGuards(3);
    platform::SaveSetting(
        kSettingsApp, QStringLiteral("Settings"), QStringLiteral("UseWardenGeneral"), QStringLiteral("True"));
    platform::SaveSetting(
        kSettingsApp, QStringLiteral("Settings"), QStringLiteral("ConnectionMode"), QStringLiteral("1"));
    return consolePort;
}

// The console started, its window shown and active; none when it did not come up so.
ovpro::frmOV_OneWin *startedWindow(RealConsole &console)
{
    console.c.start().Sub_Main();
    ovpro::frmOV_OneWin *window = console.c.start().Ended() ? nullptr : console.made->window();
    if (!window || !window->isVisible())
        return nullptr;
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window) ? window : nullptr;
}

// The guard of the station reports a session it opened that many minutes ago: pre-paid on
// "Example1" (or the plan named) with that time limit, or post-paid (a limit of 0). True once the console has read
// the report.
bool guardUnlocks(
    quint16 consolePort, int station, int timeLimit, int minutes = 0, const QString &plan = QStringLiteral("Example1"))
{
    const QString line = QStringLiteral("%1|2|%2|-|%3|%4|-|client|%5")
                             .arg(station)
                             .arg(minutes)
                             .arg(timeLimit > 0 ? plan : QStringLiteral("-"))
                             .arg(timeLimit)
                             .arg(recoveryhall::guardAddress(station));
    testsupport::GuardPeer guard(recoveryhall::guardAddress(station));
    return guard.isBound() && guard.send(line, consolePort) && testsupport::GuardPeer::waitUntilRead(consolePort);
}

// A pre-paid sale as the operator types it: the station, how many rows down the plan list its
// plan is, the plan's name, by amount or by time, and the two boxes.
struct PrePaidSale
{
    int station = 0;
    int planRowsDown = 0;
    QString plan;
    bool byAmount = false;
    QString first;
    QString second;
};

// Sells it on the station's own panel: picks the plan, types the boxes, Ready (which must show the
// time and the charge given), Start, and the clock runs to time up. Gives the panel, or none with
// the test failed.
void sellPrePaidToTimeUp(startuptest::Console &c, ovpro::frmOV_OneWin &window, const PrePaidSale &sale,
    const QString &bought, const QString &charge, ovan21::ucB4Screen *&panel)
{
    panel = nullptr;
    selectStation(window, sale.station);
    QTest::mouseClick(window.ucSwitch(), Qt::LeftButton);
    QVERIFY(window.ucSwitch()->isPrePaid());
    ovan21::ucB4Screen *shown = window.ovaB4Screen(static_cast<int16_t>(sale.station - 1));
    QVERIFY(shown && shown->isVisible());
    auto *plans = shown->findChild<QComboBox *>(QStringLiteral("cboUser"));
    QVERIFY(plans && plans->isEnabled());
    plans->setFocus();
    for (int down = 0; down < sale.planRowsDown; ++down)
        QTest::keyClick(plans, Qt::Key_Down);
    QCOMPARE(plans->currentText(), sale.plan);
    QTest::mouseClick(
        shown->findChild<QRadioButton *>(sale.byAmount ? QStringLiteral("optMoney") : QStringLiteral("optTime")),
        Qt::LeftButton);
    typeOver(shown->findChild<QLineEdit *>(QStringLiteral("txt1stValue")), sale.first);
    typeOver(shown->findChild<QLineEdit *>(QStringLiteral("txt2ndValue")), sale.second);
    const auto button = [shown](const char *name) { return shown->findChild<QPushButton *>(QLatin1String(name)); };
    QTest::mouseClick(button("cmdReady"), Qt::LeftButton);
    const auto label = [shown](const char *name) { return shown->findChild<QLabel *>(QLatin1String(name))->text(); };
    QCOMPARE(label("lblB4Time"), bought);
    QCOMPARE(label("lblTotalTimeCharge"), charge);

    // Started, and run to its end on the clock: the time bought is used.
    QVERIFY(button("cmdAction")->isEnabled());
    QTest::mouseClick(button("cmdAction"), Qt::LeftButton);
    c.env.clock.advanceMinutes(common::GetMinutesFromTime(bought));
    shown->tmrB4Timer_Timer();
    QCOMPARE(shown->TimeUsed(), bought);
    panel = shown;
}

// The session lines of the day's log, read as the reports read them.
QList<ovpro::clsItemSession> loggedSessions(const QString &dailyLog)
{
    QList<ovpro::clsItemSession> sessions;
    for (const QString &line : testsupport::fileLines(dailyLog)) {
        ovpro::clsItemSession session;
        if (session.SetUp(platform::RecordReader::unquoteLine(line)))
            sessions << session;
    }
    return sessions;
}

// The session lines of every day's log in the program folder: a console started again, or one
// saving after midnight, may book in a later day's log than the one it started with.
QList<ovpro::clsItemSession> loggedSessionsOfEveryDay(const QString &programFolder)
{
    QList<ovpro::clsItemSession> sessions;
    for (const QString &day : QDir(programFolder).entryList({ QStringLiteral("*-*-*.txt") }, QDir::Files))
        sessions << loggedSessions(platform::joinPath(programFolder, day));
    return sessions;
}

// The recovery file's record of the station, empty when it holds none.
QString recoveryRecord(int station)
{
    if (!QFile::exists(ovpro::clsOneWindow::ARFilePath()))
        return {};
    const QStringList records
        = platform::RecordReader::readAll(ovpro::clsOneWindow::ARFilePath(), platform::RecordReader::Mode::Line)
              .filter(QRegularExpression(QStringLiteral("^%1@").arg(station)));
    return records.isEmpty() ? QString() : records.constFirst();
}

// The operator ticks the station's box in the grid.
void tickStation(ovpro::frmOV_OneWin &window, int station)
{
    platform::FlexGrid *grid = window.fgSystems();
    const QPoint at = grid->visualRect(grid->model()->index(station, ovpro::onewincols::ColCheck)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(grid->grid().Cell(platform::flexcpChecked, station, ovpro::onewincols::ColCheck).toInt(),
        int(platform::flexChecked));
}

// A session of 2 paid on PC 2, a break in the console's run ("refresh", "save and exit", "exit"
// or "killed"), a session of 1 paid on PC 3 and File > Exit, answering the end-of-shift question
// with eosAnswer.
void runAcrossABreak(RealConsole &console, const QString &pause, int eosAnswer)
{
    auto &c = console.c;
    // The recovery file follows every payment, as it does for a hall with auto-recovery on.
    platform::SaveSetting(
        kSettingsApp, QStringLiteral("Settings"), QStringLiteral("Autorecovery"), QStringLiteral("5"));
    c.start().Sub_Main();
    QVERIFY(console.made && console.made->window());
    const QString sign = c.start().Main()->OV_Options()->Strings()->Sign();

    ovpro::frmOV_OneWin *window = console.made->window();
    // Twenty minutes on the first plan cost 2, ten cost 1.
    selectStation(*window, 2);
    payPostPaid(c, *window, 20);
    QCOMPARE(window->statusPanelText(2), QStringLiteral("Total:") + sign + QStringLiteral("2"));

    if (pause == QLatin1String("refresh")) {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_R, Qt::ControlModifier);
        QVERIFY(QTest::qWaitFor([&] { return console.made->window() && console.made->window() != window; }, 3000));
    } else {
        if (pause != QLatin1String("killed")) {
            // No end-of-shift report then.
            c.env.messageBox.expect(ResultYes);
            c.env.messageBox.expect(ResultNo);
            QAction *command
                = pause == QLatin1String("exit") ? window->menus()->mnuExit : window->menus()->mnuFileSaveExit;
            command->trigger();
            QVERIFY(c.start().Ended());
        }
        // Killed: the root object and the window go without a word, as with the process.
        c.dropStart();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        c.start().Sub_Main();
    }
    QVERIFY(!c.start().Ended());
    window = console.made->window();
    QVERIFY(window);

    selectStation(*window, 3);
    payPostPaid(c, *window, 10);
    const QString takings = pause == QLatin1String("exit") ? QStringLiteral("1") : QStringLiteral("3");
    QCOMPARE(window->statusPanelText(2), QStringLiteral("Total:") + sign + takings);
    c.env.messageBox.expect(ResultYes);
    c.env.messageBox.expect(eosAnswer);
    // "End of Shift report created in: ..."
    if (eosAnswer == ResultYes)
        c.env.messageBox.expect(ResultOK);
    window->menus()->mnuExit->trigger();
    QVERIFY(c.start().Ended());
}

} // namespace

class TestOneWinConsole : public QObject
{
    Q_OBJECT

private slots:
    // Exit from the window's File menu with a session running: the orderly exit ends the
    // console, the recovery file stays deleted, the end total is logged and the window goes.
    // Declined at the staff question, the console runs on with its session recoverable.
    void exitFromTheMenu_data()
    {
        QTest::addColumn<bool>("staffSignedOn");
        QTest::newRow("nobody signed on: the console ends") << false;
        QTest::newRow("staff signed on, exit declined: the console runs on") << true;
    }
    void exitFromTheMenu()
    {
        QFETCH(bool, staffSignedOn);
        RealConsole console;
        auto &c = console.c;
        auto &made = console.made;
        c.start().Sub_Main();
        QVERIFY(!c.start().Ended());
        QVERIFY(made);
        QPointer<ovpro::frmOV_OneWin> window = made->window();
        QVERIFY(window && window->isVisible());

        window->findChild<QPushButton *>(QStringLiteral("cmbStart"))->click();
        QVERIFY(window->controllers().stations.oneWindow()->OWMembers()->item(1)->InUse());
        window->controllers().stations.oneWindow()->AutoSave();
        QVERIFY(QFile::exists(ovpro::clsOneWindow::ARFilePath()));

        c.env.messageBox.expect(ResultYes);
        if (staffSignedOn) {
            c.start().Main()->OV_RegSettings()->OVRegItem()->setSignOnStaff(QStringLiteral("Ann"));
            c.env.messageBox.expect(ResultNo);
        }
        window->menus()->mnuExit->trigger();

        QCOMPARE(c.start().Ended(), !staffSignedOn);
        QCOMPARE(QFile::exists(ovpro::clsOneWindow::ARFilePath()), staffSignedOn);
        QCOMPARE(c.env.messageBox.calls.size(), staffSignedOn ? 2 : 1);
        QCOMPARE(c.env.messageBox.calls.first().text,
            QStringLiteral(
                "Do you wish to exit?\r\nPC 1 is in use: its session is not kept (Save and exit keeps it)."));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (staffSignedOn) {
            QVERIFY(window && window->isVisible());
            QVERIFY(window->controllers().stations.oneWindow()->OWMembers()->item(1)->InUse());
            return;
        }
        QCOMPARE(c.events.list.constLast(), QStringLiteral("end"));
        QVERIFY(startuptest::fileLines(c.dailyLog()).constLast().contains(QStringLiteral("End Total ")));
        QVERIFY(window.isNull());
    }

    // File > Exit says which stations are in use and that their sessions go with it: a station
    // paid for is none of them. No leaves every session running and in the recovery file; Yes
    // ends the console as Exit does, the recovery file gone.
    void exitNamesTheStationsInUse_data()
    {
        QTest::addColumn<bool>("postPaidOn2");
        QTest::addColumn<bool>("prePaidOn5");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        const QString exitQ = QStringLiteral("Do you wish to exit?");
        const QString both = exitQ
            + QStringLiteral("\r\nPC 2, PC 5 are in use: their sessions are not kept (Save and exit keeps them).");
        QTest::newRow("PC 3 paid, none in use: the plain question, Yes ends")
            << false << false << int(ResultYes) << exitQ;
        QTest::newRow("PC 2 running post-paid, No: it runs on")
            << true << false << int(ResultNo)
            << exitQ + QStringLiteral("\r\nPC 2 is in use: its session is not kept (Save and exit keeps it).");
        QTest::newRow("PC 5 running pre-paid, No: it runs on")
            << false << true << int(ResultNo)
            << exitQ + QStringLiteral("\r\nPC 5 is in use: its session is not kept (Save and exit keeps it).");
        QTest::newRow("PC 2 and PC 5 running, No: both run on") << true << true << int(ResultNo) << both;
        QTest::newRow("PC 2 and PC 5 running, Yes: the console ends without them")
            << true << true << int(ResultYes) << both;
    }
    void exitNamesTheStationsInUse()
    {
        QFETCH(bool, postPaidOn2);
        QFETCH(bool, prePaidOn5);
        QFETCH(int, answer);
        QFETCH(QString, question);
        RealConsole console;
        auto &c = console.c;
        // The recovery file follows every change of a station.
        platform::SaveSetting(
            kSettingsApp, QStringLiteral("Settings"), QStringLiteral("Autorecovery"), QStringLiteral("5"));
        ovpro::frmOV_OneWin *window = startedWindow(console);
        QVERIFY(window);
        selectStation(*window, 3);
        payPostPaid(c, *window, 20);
        if (postPaidOn2) {
            selectStation(*window, 2);
            clickOnThePanel(*window, "cmbStart");
        }
        if (prePaidOn5) {
            selectStation(*window, 5);
            QTest::mouseClick(window->ucSwitch(), Qt::LeftButton);
            QVERIFY(window->ucSwitch()->isPrePaid());
            startPrePaidByHand(*window, 5, QStringLiteral("60"));
            // The pre-paid panel's station is saved once the panel is done with its Start.
            QTRY_VERIFY(!recoveryRecord(5).isEmpty());
        }
        c.env.messageBox.expect(answer);
        // PC 3's sale makes the shift one to report on: no report.
        if (answer == ResultYes)
            c.env.messageBox.expect(ResultNo);

        window->menus()->mnuExit->trigger();

        QCOMPARE(c.env.messageBox.calls.value(0).text, question);
        QCOMPARE(c.env.messageBox.pendingAnswers(), 0);
        QCOMPARE(c.start().Ended(), answer == ResultYes);
        if (answer == ResultYes) {
            QVERIFY(!QFile::exists(ovpro::clsOneWindow::ARFilePath()));
            return;
        }
        QCOMPARE(c.env.messageBox.calls.size(), 1);
        QCOMPARE(console.made->window(), window);
        for (const auto &[station, running] : { std::pair { 2, postPaidOn2 }, std::pair { 5, prePaidOn5 } }) {
            QCOMPARE(window->controllers().stations.oneWindow()->OWMembers()->item(station)->InUse(), running);
            QCOMPARE(recoveryRecord(station).isEmpty(), !running);
        }
    }

    // "Do you wish to exit?", a real box, names PC 2 and PC 4 in use; while it is open PC 7's
    // guard reports a customer logged on. Yes then does not exit but asks again, naming the
    // stations in use now; No leaves all three running. By File > Exit and by the window's close
    // box alike; with nothing changed while it is open, Yes exits at once.
    void theExitQuestionAnswersWhatItNamed_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("logsOn");
        QTest::newRow("File > Exit, PC 7 logs on while asked: asked again, No keeps them") << "menu" << true;
        QTest::newRow("the close box, PC 7 logs on while asked: asked again, No keeps them") << "close box" << true;
        QTest::newRow("File > Exit, nothing changes while asked: Yes exits") << "menu" << false;
    }
    void theExitQuestionAnswersWhatItNamed()
    {
        QFETCH(QString, way);
        QFETCH(bool, logsOn);
        RealConsole console;
        auto &c = console.c;
        const quint16 consolePort = withGuards(console);
        recoveryhall::placeGuards(7);
        c.env.pump.processRealEvents = true;
        // The questions are the program's own boxes, each open until the operator answers it.
        testsupport::useRealBoxes({ .messages = true });
        ovpro::frmOV_OneWin *window = startedWindow(console);
        QVERIFY(window);
        const auto station = [&](int n) { return window->controllers().stations.oneWindow()->OWMembers()->item(n); };
        for (int n : { 2, 4 }) {
            selectStation(*window, n);
            clickOnThePanel(*window, "cmbStart");
        }
        QVERIFY(station(2)->InUse() && station(4)->InUse());

        QStringList asked;
        bool answering = false;
        bool reported = !logsOn;
        QTimer operatorAnswers;
        QObject::connect(&operatorAnswers, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || answering)
                return;
            answering = true;
            asked << box->text();
            if (!reported)
                reported = guardUnlocks(consolePort, 7, 0) && QTest::qWaitFor([&] { return station(7)->InUse(); });
            box->button(asked.size() == 1 ? QMessageBox::Yes : QMessageBox::No)->click();
            answering = false;
        });
        operatorAnswers.start(10);
        if (way == QLatin1String("menu")) {
            window->menus()->mnuExit->trigger();
        } else {
            // What the window system sends the window when its close box is clicked.
            QCloseEvent closeBox;
            QCoreApplication::sendEvent(window->windowHandle(), &closeBox);
        }
        operatorAnswers.stop();

        QVERIFY(reported);
        const QString exitQ = QStringLiteral("Do you wish to exit?\r\n");
        const QString sessionsGo
            = QStringLiteral(" are in use: their sessions are not kept (Save and exit keeps them).");
        QStringList questions { exitQ + QStringLiteral("PC 2, PC 4") + sessionsGo };
        if (logsOn)
            questions << exitQ + QStringLiteral("PC 2, PC 4, PC 7") + sessionsGo;
        QCOMPARE(asked, questions);
        QCOMPARE(c.start().Ended(), !logsOn);
        if (!logsOn)
            return;
        QCOMPARE(console.made->window(), window);
        QVERIFY(window->isVisible());
        for (int n : { 2, 4, 7 })
            QVERIFY2(station(n)->InUse(), qPrintable(QStringLiteral("PC %1").arg(n)));
    }

    // A shift log the console could not have left (lines before its opening, an End Total that
    // is no money) is told once in words at the start, kept whole as "sft.bad" and a new shift
    // begun; a shift log a crash broke off goes on, and one an exit closed begins a new shift,
    // without a word.
    void aDamagedShiftLogIsToldAndKept_data()
    {
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("goesOn");
        const QString opening = QStringLiteral("#2026-12-14 08:00:00#");
        const QString pc5 = QStringLiteral("\"PC 5, 08:10,08:50,00:40|,,|Example1:£4, £4,\"");
        QTest::newRow("no opening line: told, kept, a new shift")
            << QStringList { pc5 } << "it does not begin with the date and time its shift began" << false;
        QTest::newRow("ending in End Total abc: told, kept, a new shift")
            << QStringList { opening, pc5, QStringLiteral("\"End Total abc\"") }
            << "its line \"End Total abc\" is no amount of money" << false;
        QTest::newRow("whole, broken off by a crash: it goes on") << QStringList { opening, pc5 } << QString() << true;
        QTest::newRow("whole, closed by an exit: a new shift")
            << QStringList { opening, pc5, QStringLiteral("\"END TOTAL 4\"") } << QString() << false;
    }
    void aDamagedShiftLogIsToldAndKept()
    {
        QFETCH(QStringList, left);
        QFETCH(QString, damage);
        QFETCH(bool, goesOn);
        RealConsole console;
        auto &c = console.c;
        const QString shiftLog = platform::joinPath(c.env.dllFolder(), QStringLiteral("sft.tmp"));
        const QString kept = platform::joinPath(c.env.dllFolder(), QStringLiteral("sft.bad"));
        const QByteArray bytes = left.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
        {
            QFile file(shiftLog);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(bytes), bytes.size());
        }
        if (!damage.isEmpty())
            c.env.messageBox.expect(ResultOK);

        ovpro::frmOV_OneWin *window = startedWindow(console);
        QVERIFY(window);
        QCOMPARE(c.env.messageBox.pendingAnswers(), 0);
        QCOMPARE(c.env.messageBox.calls.size(), damage.isEmpty() ? 0 : 1);
        if (!damage.isEmpty()) {
            QCOMPARE(c.env.messageBox.last().text,
                QDir::toNativeSeparators(shiftLog) + QStringLiteral(" is damaged: ") + damage
                    + QStringLiteral(".\r\nIt is kept as sft.bad, and a new shift begins."));
            QFile file(kept);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), bytes);
        } else {
            QVERIFY(!QFileInfo::exists(kept));
        }

        // The shift's next sale follows PC 5's in the shift that goes on, or opens a new one.
        selectStation(*window, 2);
        payPostPaid(c, *window, 20);
        const QStringList shift = testsupport::fileLines(shiftLog);
        QCOMPARE(shift.size(), goesOn ? left.size() + 1 : 2);
        if (goesOn)
            QCOMPARE(shift.mid(0, left.size()), left);
        else
            QVERIFY2(QRegularExpression(QStringLiteral("^#2026-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d#$"))
                         .match(shift.constFirst())
                         .hasMatch(),
                qPrintable(shift.constFirst()));
        QVERIFY(shift.constLast().startsWith(QLatin1String("\"PC 2, ")));

        // Told once: the next start finds a whole shift log.
        const int told = c.env.messageBox.calls.size();
        QVERIFY(startedAgainAfterAKill(console));
        QCOMPARE(c.env.messageBox.calls.size(), told);
    }

    // An End Total line that is no money in today's log, as a hand may leave one after PC 5's
    // £7.50: the start tells it once in words, the line stays where it is, and it closes nothing:
    // the Exit's End Total counts PC 5, and nothing before the last End Total that is money. A
    // row is the amount of the line; a real one closes PC 5, and nothing is told.
    void aDaysEndTotalOfNoMoneyIsToldAndClosesNothing_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("told");
        QTest::addColumn<double>("exitCounts");
        QTest::newRow("End Total abc") << "abc" << true << 7.5;
        QTest::newRow("End Total 1e3") << "1e3" << true << 7.5;
        QTest::newRow("End Total NaN") << "NaN" << true << 7.5;
        QTest::newRow("End Total 7.5, money: a close, no word") << "7.5" << false << 0.0;
    }
    void aDaysEndTotalOfNoMoneyIsToldAndClosesNothing()
    {
        QFETCH(QString, amount);
        QFETCH(bool, told);
        QFETCH(double, exitCounts);
        RealConsole console;
        auto &c = console.c;
        const QString dayLog = c.dailyLog();
        const QString line = QStringLiteral("\"End Total %1\"").arg(amount);
        const QStringList left { c.env.clock.now().toString(QStringLiteral("#yyyy-MM-dd 08:00:00#")),
            QStringLiteral("\"PC 3, 08:00,08:30,00:30|,,|Example1:£4, £4,\""), QStringLiteral("\"End Total 4\""),
            QStringLiteral("\"PC 5, 08:10,08:50,00:40|,,|Example1:£7.50, £7.50,\""), line };
        const QByteArray bytes = left.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
        {
            QFile file(dayLog);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(bytes), bytes.size());
        }
        if (told)
            c.env.messageBox.expect(ResultOK);

        ovpro::frmOV_OneWin *window = startedWindow(console);
        QVERIFY(window);
        QCOMPARE(boxTexts(c.env.messageBox),
            told ? QStringList { QDir::toNativeSeparators(dayLog) + QStringLiteral(" is damaged: its line \"End Total ")
                + amount
                + QStringLiteral("\" is no amount of money.\r\nSuch a line stays where it is and "
                                 "closes no takings: the next End Total counts the sales before "
                                 "it.") }
                 : QStringList());

        // Exit, with no station in use and nothing sold this shift: one question, nothing told again.
        const int shown = c.env.messageBox.calls.size();
        c.env.messageBox.expect(ResultYes);
        window->menus()->mnuExit->trigger();
        QVERIFY(c.start().Ended());
        QCOMPARE(c.env.messageBox.calls.size(), shown + 1);
        QCOMPARE(c.env.messageBox.pendingAnswers(), 0);
        const QStringList lines = testsupport::fileLines(dayLog);
        QCOMPARE(lines.mid(0, left.size()), left);
        const QString last = platform::RecordReader::unquoteLine(lines.constLast());
        QVERIFY2(last.startsWith(QLatin1String("End Total ")) && vbrt::Val(last.mid(10)) == exitCounts,
            qPrintable(lines.join(QLatin1Char('\n'))));
    }

    // The guards answer the pings of the window's start at once: their answers reach the
    // stations, because the console keeps the one guard link it pinged through.
    void guardAnswersToTheFirstPingsArrive()
    {
        RealConsole console;
        auto &c = console.c;
        auto &made = console.made;
        const quint16 guardPort = testsupport::GuardPeer::freePort();
        const quint16 consolePort = testsupport::GuardPeer::freePort();
        c.setup.rootSetup.guardEndpoints
            = guardlink::GuardEndpoints { QStringLiteral("127.0.0.1"), consolePort, guardPort };
        const QString mainPath
            = platform::joinPath(platform::dllFolder(), QLatin1String(ovdblib::MainDatabaseFileName));
        testsupport::dbpeek::exec(
            mainPath, QStringLiteral("UPDATE StringData SET StringDesc=? WHERE StringID=?"), { "2", 9 });
        for (int n = 1; n <= 2; ++n)
            testsupport::dbpeek::exec(mainPath, QStringLiteral("INSERT INTO PCItems VALUES (?, ?, '', ' ')"),
                { QStringLiteral("PC %1").arg(n), AnsweringGuards::address(n) });
        platform::SaveSetting(QStringLiteral("Quenlaris\\Orvane\\P"), QStringLiteral("Settings"),
            QStringLiteral("UseWardenGeneral"), QStringLiteral("True"));
        platform::SaveSetting(QStringLiteral("Quenlaris\\Orvane\\P"), QStringLiteral("Settings"),
            QStringLiteral("ConnectionMode"), QStringLiteral("1"));
        AnsweringGuards guards(2, guardPort, consolePort);
        platform::services().pump = &guards;
        c.start().Sub_Main();
        platform::services().pump = &c.env.pump;
        QVERIFY(!c.start().Ended());
        QVERIFY(made && made->window());
        const auto &grid = made->window()->fgSystems()->grid();
        const QString answered = ovpro::onewin::StationPictureKey(ovpro::onewin::picNotUsedShielded);
        for (int n = 1; n <= 2; ++n)
            QTRY_COMPARE(grid.Cell(platform::flexcpPicture, n, 0).toString(), answered);
        QVERIFY(c.env.messageBox.calls.isEmpty());
    }

    // A currency sign stored as a digit, which the General tab would refuse:
    // the console says so once as it starts, naming the field (not again at a Refresh), and
    // shows and logs every amount without a sign, so that the day's log reads as the session
    // was paid. The stored sign stays for the operator to put right.
    void aStoredSignTheGeneralTabRefusesIsNoSign()
    {
        RealConsole console;
        auto &c = console.c;
        const QString mainPath
            = platform::joinPath(platform::dllFolder(), QLatin1String(ovdblib::MainDatabaseFileName));
        testsupport::dbpeek::exec(
            mainPath, QStringLiteral("UPDATE StringData SET StringDesc=? WHERE StringID=?"), { "1", 8 });
        c.env.messageBox.expect(ResultOK);
        c.start().Sub_Main();
        QVERIFY(!c.start().Ended());
        QVERIFY(console.made && console.made->window());
        const auto &boxes = c.env.messageBox.calls;
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().text,
            QStringLiteral("\"Currency sign\" (stored: 1) must be at most 8 characters, with no digit and none of "
                           "\" . , - + | @.\r\nAmounts are shown and logged without a sign until it is put right in "
                           "Tools > OV Configurations..., \"1. General\"."));
        QCOMPARE(boxes.first().icon(), Exclamation);
        QCOMPARE(boxes.first().title, QStringLiteral("Orvane Pro"));

        ovpro::frmOV_OneWin *window = console.made->window();
        window->menus()->mnuRefresh->trigger();
        QVERIFY(QTest::qWaitFor([&] { return console.made->window() && console.made->window() != window; }, 3000));
        QCOMPARE(boxes.size(), 1);
        window = console.made->window();

        // Twenty minutes on the first plan cost 2.
        selectStation(*window, 2);
        payPostPaid(c, *window, 20);
        QCOMPARE(window->statusPanelText(2), QStringLiteral("Total:2"));
        c.env.messageBox.expect(ResultYes);
        c.env.messageBox.expect(ResultNo);
        window->menus()->mnuExit->trigger();
        QVERIFY(c.start().Ended());

        QStringList charged;
        for (const QString &line : startuptest::fileLines(c.dailyLog())) {
            const QString text = platform::RecordReader::unquoteLine(line);
            if (text.startsWith(QLatin1String("PC 2, ")))
                charged << text.section(QStringLiteral("||"), 1);
        }
        QCOMPARE(charged, QStringList { QStringLiteral("Example1:2, 2,") });
        const DayBooks day(c.dailyLog());
        QCOMPARE(day.sessions, QList<double> { 2.0 });
        QCOMPARE(day.endTotals, QList<double> { 2.0 });
        QCOMPARE(
            testsupport::dbpeek::value(mainPath, QStringLiteral("SELECT StringDesc FROM StringData WHERE StringID=8"))
                .toString(),
            QStringLiteral("1"));
    }

    // A main database the console opens but cannot use (a file of no bytes, a table gone): the
    // start-up reports what failed, ends with "Fatal Error. Quitting" and runs the orderly exit,
    // whatever is missing. The two tables the data service makes again do not stop it.
    void unusableDatabaseEndsTheStartUpInOrder_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("runs");
        QTest::newRow("a file of no bytes") << "" << false;
        for (const char *table : { "PCItems", "Goods", "StringData" })
            QTest::newRow(qPrintable(QStringLiteral("no %1 table").arg(QLatin1String(table))))
                << QStringLiteral("DROP TABLE %1").arg(QLatin1String(table)) << false;
        QTest::newRow("no settings strings") << "DELETE FROM StringData" << false;
        QTest::newRow("no CalcNames table: made again") << "DROP TABLE CalcNames" << true;
        QTest::newRow("no Hooks table: made again") << "DROP TABLE Hooks" << true;
    }
    void unusableDatabaseEndsTheStartUpInOrder()
    {
        QFETCH(QString, damage);
        QFETCH(bool, runs);
        RealConsole console;
        auto &c = console.c;
        const QString mainPath
            = platform::joinPath(platform::dllFolder(), QLatin1String(ovdblib::MainDatabaseFileName));
        if (damage.isEmpty()) {
            QFile file(mainPath);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        } else {
            testsupport::dbpeek::exec(mainPath, QStringList { damage });
        }
        c.env.messageBox.answerAllWith(ResultOK);

        c.start().Sub_Main();

        if (runs) {
            QVERIFY(!c.start().Ended());
            QVERIFY(console.made->window()->isVisible());
            return;
        }
        QVERIFY(c.start().Ended());
        QCOMPARE(c.events.list.constLast(), QStringLiteral("end"));
        QStringList texts;
        for (const auto &call : c.env.messageBox.calls)
            texts << call.text;
        QVERIFY2(texts.contains(QStringLiteral("Fatal Error. Quitting")), qPrintable(texts.join(QLatin1String(" | "))));
    }

    // Refresh from the window's File menu: the console starts again with a new window that
    // recovers the running session, and the old window goes.
    void refreshFromTheMenuBuildsANewWindow()
    {
        RealConsole console;
        auto &c = console.c;
        auto &made = console.made;
        c.start().Sub_Main();
        QPointer<ovpro::frmOV_OneWin> old = made->window();
        QVERIFY(old);
        old->findChild<QPushButton *>(QStringLiteral("cmbStart"))->click();

        old->menus()->mnuRefresh->trigger();
        QVERIFY(QTest::qWaitFor([&] { return made->window() && made->window() != old.data(); }, 3000));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(old.isNull());
        QVERIFY(!c.start().Ended());
        QVERIFY(made->window()->isVisible());
        QVERIFY(made->window()->controllers().stations.oneWindow()->OWMembers()->item(1)->InUse());
        QVERIFY(c.env.messageBox.calls.isEmpty());
    }

    // A day's takings across a break in the console's run: whatever the break, the day's "End
    // Total" lines add up to the sessions the day's log holds, and the status bar went on from
    // the takings before it. A Refresh and a console killed leave their takings in the recovery
    // file, for the next run's "End Total" line; Save and exit writes its own, and the next run
    // repeats none of them.
    void theDaysEndTotalsAddUpToItsSessions_data()
    {
        QTest::addColumn<QString>("pause");
        QTest::newRow("File > Refresh (Ctrl+R)") << "refresh";
        QTest::newRow("File > Save and Exit, then a start") << "save and exit";
        QTest::newRow("the console killed, then a start") << "killed";
    }
    void theDaysEndTotalsAddUpToItsSessions()
    {
        QFETCH(QString, pause);
        RealConsole console;
        runAcrossABreak(console, pause, ResultNo);
        if (QTest::currentTestFailed())
            return;

        const DayBooks day(console.c.dailyLog());
        QCOMPARE(day.sessions.size(), 2);
        QCOMPARE(DayBooks::sum(day.sessions), 3.0);
        QCOMPARE(DayBooks::sum(day.endTotals), 3.0);
    }

    // The shift goes on across a Refresh, and across a console killed and started again: the
    // end-of-shift report made at Exit lists the sessions of before the break and of after it.
    // The first start after an orderly exit begins a new shift.
    void theEndOfShiftReportListsTheWholeShift_data()
    {
        QTest::addColumn<QString>("pause");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("File > Refresh (Ctrl+R)") << "refresh" << QStringList { "PC 2", "PC 3" };
        QTest::newRow("the console killed, then a start") << "killed" << QStringList { "PC 2", "PC 3" };
        QTest::newRow("File > Exit, then a start: a new shift") << "exit" << QStringList { "PC 3" };
    }
    void theEndOfShiftReportListsTheWholeShift()
    {
        QFETCH(QString, pause);
        QFETCH(QStringList, listed);
        RealConsole console;
        auto &c = console.c;
        c.setup.forms.createLogReport = [&c] { return std::make_unique<ovpro::LogReportWindow>(c.start()); };
        runAcrossABreak(console, pause, ResultYes);
        if (QTest::currentTestFailed())
            return;

        const QStringList reports
            = QDir(c.env.dllFolder()).entryList({ QStringLiteral("EOS_*.sft") }, QDir::Files, QDir::Name);
        QCOMPARE(reports.size(), 1);
        platform::FlexGridModel report;
        report.LoadGrid(platform::joinPath(c.env.dllFolder(), reports.first()), platform::flexFileAll);
        const QRegularExpression station(QStringLiteral("^PC \\d+$"));
        QStringList stations;
        for (int row = 0; row < report.Rows(); ++row)
            for (int col = 0; col < report.Cols(); ++col)
                if (station.match(report.TextMatrix(row, col)).hasMatch())
                    stations << report.TextMatrix(row, col);
        QCOMPARE(stations.join(QLatin1String(", ")), listed.join(QLatin1String(", ")));
        // The next shift starts empty: its log holds its opening alone, Exit's End Total went into
        // the shift the report was made of.
        QCOMPARE(testsupport::fileLines(platform::joinPath(c.env.dllFolder(), QStringLiteral("sft.tmp"))).size(), 1);
    }

    // An end-of-shift report of a shift log that holds no date line (the disk was full when the
    // shift began) is named after the daily log the console writes into, as the file the daily
    // report reads; making it, after midnight, writes no line into any log.
    void anEndOfShiftReportWithoutADateIsNamedAfterTheLogOfItsLines_data()
    {
        QTest::addColumn<bool>("resetAtMidnight");
        QTest::addColumn<QString>("report");
        QTest::newRow("no reset at midnight: the file the console started with")
            << false << "EOS_14-12-2026_9h5m3s.sft";
        QTest::newRow("reset at midnight: today's file, no day rolled") << true << "EOS_15-12-2026_9h5m3s.sft";
    }
    void anEndOfShiftReportWithoutADateIsNamedAfterTheLogOfItsLines()
    {
        QFETCH(bool, resetAtMidnight);
        QFETCH(QString, report);
        RealConsole console;
        auto &c = console.c;
        c.setup.forms.createLogReport = [&c] { return std::make_unique<ovpro::LogReportWindow>(c.start()); };
        platform::SaveSetting(kSettingsApp, QStringLiteral("AdvancedOptions"), QStringLiteral("ResetLogAtMidnight"),
            resetAtMidnight ? QStringLiteral("True") : QStringLiteral("False"));
        c.start().Sub_Main();
        QVERIFY(console.made && console.made->window());
        ovpro::frmOV_OneWin *window = console.made->window();
        selectStation(*window, 2);
        payPostPaid(c, *window, 20);
        const QString shift = platform::joinPath(c.env.dllFolder(), QStringLiteral("sft.tmp"));
        QStringList shiftLines = testsupport::fileLines(shift);
        QVERIFY(shiftLines.size() >= 2 && shiftLines.first().startsWith(QLatin1Char('#')));
        shiftLines.removeFirst();
        {
            QFile file(shift);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write((shiftLines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        }
        const QStringList logs = QDir(c.env.programFolder()).entryList({ QStringLiteral("*.txt") }, QDir::Files);
        const QString day = c.dailyLog();
        const QStringList dayLines = testsupport::fileLines(day);
        c.env.clock.set(QDateTime(QDate(2026, 12, 15), QTime(9, 5, 3)));

        // "End of Shift report created in: ..."
        c.env.messageBox.expect(ResultOK);
        window->menus()->mnuStaffEndOfShift->trigger();

        QCOMPARE(c.env.messageBox.calls.size(), 1);
        QCOMPARE(
            QDir(c.env.dllFolder()).entryList({ QStringLiteral("EOS_*.sft") }, QDir::Files), QStringList { report });
        QCOMPARE(testsupport::fileLines(day), dayLines);
        QCOMPARE(QDir(c.env.programFolder()).entryList({ QStringLiteral("*.txt") }, QDir::Files), logs);
    }

    // A discount granted at a post-paid Save is booked as the dialog shows it when OK is pressed:
    // the operator selects a box's text, types over it and leaves it with Tab, as often as he
    // likes; the day's log gets the "Out" the dialog shows last, and the percentage only when an
    // amount comes off.
    void discountBookedAsShown_data()
    {
        QTest::addColumn<QString>("goods");
        QTest::addColumn<QString>("quantity");
        // Each entry as "box=text": "%" for "Disc %", "Amount" for the amount box.
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("amountOff");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("logged");
        const QString tea = QStringLiteral("Tea");
        const QString undiscounted = QStringLiteral("Example1:£0, £10,");
        QTest::newRow("Tea x5, Disc % 50, then 0: no discount, 10.00 out")
            << tea << QStringLiteral("5") << QStringList { "%=50", "%=0" } << QStringLiteral("0.00")
            << QStringLiteral("10.00") << undiscounted;
        QTest::newRow("a sandwich of 3.75, 10 %: 0.38 off, 3.37 out and logged")
            << QStringLiteral("Sandwich") << QStringLiteral("1") << QStringList { "%=10" } << QStringLiteral("0.38")
            << QStringLiteral("3.37") << QStringLiteral("Example1%10:£0, £3.37,");
        QTest::newRow("Tea x5, Amount 5, then 0: no discount, 10.00 out")
            << tea << QStringLiteral("5") << QStringList { "Amount=5", "Amount=0" } << QStringLiteral("0.00")
            << QStringLiteral("10.00") << undiscounted;
    }
    void discountBookedAsShown()
    {
        QFETCH(QString, goods);
        QFETCH(QString, quantity);
        QFETCH(QStringList, entries);
        QFETCH(QString, amountOff);
        QFETCH(QString, out);
        QFETCH(QString, logged);
        RealConsole console;
        auto &c = console.c;
        const QString mainPath
            = platform::joinPath(platform::dllFolder(), QLatin1String(ovdblib::MainDatabaseFileName));
        testsupport::dbpeek::exec(mainPath, QStringLiteral("INSERT INTO Goods VALUES (?, ?, ?)"), { 1, "Tea", 2.0 });
        testsupport::dbpeek::exec(
            mainPath, QStringLiteral("INSERT INTO Goods VALUES (?, ?, ?)"), { 2, "Sandwich", 3.75 });
        c.start().Sub_Main();
        QVERIFY(!c.start().Ended());
        ovpro::frmOV_OneWin *window = console.made->window();
        QVERIFY(window && window->isVisible());

        selectStation(*window, 2);
        clickOnThePanel(*window, "cmbStart");
        QCOMPARE(recoveryhall::sellGoods(*window->ovaScreen()->goodsPane(), goods, quantity), QString());
        endAndPrice(*window);
        if (QTest::currentTestFailed())
            return;
        tickDiscount(*window);
        if (QTest::currentTestFailed())
            return;

        QStringList seen;
        const auto answer = testsupport::whenModalShows<panes::frmDiscount>(
            [&](panes::frmDiscount *dialog) { seen = answerDiscount(dialog, entries); });
        clickOnThePanel(*window, "cmbSave");

        QStringList booked;
        for (const QString &line : startuptest::fileLines(c.dailyLog())) {
            const QString text = platform::RecordReader::unquoteLine(line);
            if (text.startsWith(QLatin1String("PC 2, ")))
                booked << text.section(QLatin1Char('|'), -1);
        }
        QCOMPARE(booked, QStringList { logged });
        QCOMPARE(seen, (QStringList { amountOff, out }));
        QCOMPARE(window->statusPanelText(2), QStringLiteral("Total:£") + QString::number(out.toDouble()));
        QVERIFY(c.env.messageBox.calls.isEmpty());
    }

    // Refresh again and again on a busy hall, where it once crashed: post-paid sessions with
    // goods paid with a discount, one left running, a pre-paid one counting down, the member
    // pane showing member 1 topped up, and the question about the recovery file (it reads as four
    // hours old) answered Yes in a real box, once the control timer's half minute is over. The
    // window the Refresh left behind, its root object gone, gets no tick nor panel event while
    // the box is open. Every Refresh brings back the stations in use and lets the old window go.
    void refreshAgainAndAgainOnABusyHall()
    {
        RealConsole console;
        auto &c = console.c;
        const onewintest::MemberOne memberFile = withMemberOne(console);
        recoveryhall::stockGoods();
        c.env.pump.processRealEvents = true;
        // The boxes are the program's own, answered Yes (or OK) as they come.
        testsupport::useRealBoxes({ .messages = true });
        QStringList asked;
        // The window a Refresh leaves behind, and the ticks of its control timer since.
        QPointer<QTimer> leftBehind;
        int ticksBehind = 0;
        QTimer operatorAnswers;
        QObject::connect(&operatorAnswers, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // The operator takes his time over a box: what still ticks behind it ticks first.
            if (leftBehind && leftBehind->isActive() && ticksBehind == 0)
                return;
            asked << box->text();
            QAbstractButton *yes = box->button(QMessageBox::Yes);
            (yes ? yes : box->button(QMessageBox::Ok))->click();
        });
        operatorAnswers.start(10);
        const QString recoveryFile = platform::joinPath(c.env.programFolder(), QStringLiteral("arf.dat"));

        c.start().Sub_Main();
        QVERIFY(!c.start().Ended());
        for (int round = 1; round <= 16; ++round) {
            ovpro::frmOV_OneWin *window = console.made->window();
            QVERIFY(window && window->isVisible());
            const auto station
                = [&window](int n) { return window->controllers().stations.oneWindow()->OWMembers()->item(n); };

            selectStation(*window, 3);
            clickOnThePanel(*window, "cmbStart");
            QCOMPARE(
                recoveryhall::sellGoods(*window->ovaScreen()->goodsPane(), QStringLiteral("Cola"), QStringLiteral("2")),
                QString());
            c.env.clock.advanceMinutes(20);
            endAndPrice(*window);
            tickDiscount(*window);
            if (QTest::currentTestFailed())
                return;
            const auto discount = testsupport::whenModalShows<panes::frmDiscount>(
                [](panes::frmDiscount *dialog) { answerDiscount(dialog, { QStringLiteral("%=10") }); });
            clickOnThePanel(*window, "cmbSave");
            QVERIFY(!station(3)->InUse());

            if (!station(1)->InUse()) {
                selectStation(*window, 1);
                clickOnThePanel(*window, "cmbStart");
            }
            if (!station(2)->InUse())
                QCOMPARE(recoveryhall::startPrePaid(*window, 2, QStringLiteral("9"), QStringLiteral("0")), QString());
            selectStation(*window, 1);
            patronaccnt::ucPatronAccnt *pane = window->ucPatronAccnt1();
            QVERIFY(pane && pane->isVisible());
            pane->FetchMember(QStringLiteral("1"));
            platform::FlexGrid *account = pane->accountGrid();
            account->setFocus();
            account->setCurrentIndex(account->model()->index(1, 3));
            QTest::keyClick(account, Qt::Key_5);
            auto *amount = account->findChild<QLineEdit *>(QStringLiteral("amountEditor"));
            QVERIFY(amount);
            QTest::keyClick(amount, Qt::Key_Return);
            c.env.clock.advanceMinutes(5);

            QApplication::setActiveWindow(window);
            QVERIFY(QTest::qWaitForWindowActive(window));
            const qsizetype askedBefore = asked.size();
            QPointer<ovpro::frmOV_OneWin> old = window;
            // The control timer's half minute, made short: it is over before the question is.
            leftBehind = window->tmrControl();
            leftBehind->setInterval(1);
            ticksBehind = 0;
            QObject::connect(leftBehind, &QTimer::timeout, &operatorAnswers, [&ticksBehind] { ++ticksBehind; });
            // Where the operator's focus is; a key given to no widget would run the events the
            // Refresh leaves before the file's time is set.
            QTest::keyClick(
                QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_R, Qt::ControlModifier);
            QVERIFY(old);
            // Written by the Refresh a moment ago, the file reads as written four hours ago.
            c.env.clock.setFileTime(recoveryFile, c.env.clock.now().addSecs(-4 * 3600));
            QVERIFY2(QTest::qWaitFor([&] { return console.made->window() && console.made->window() != window; }, 30000),
                qPrintable(QStringLiteral("round %1, asked: %2").arg(round).arg(asked.join(QLatin1String(" | ")))));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(old.isNull());
            QCOMPARE(ticksBehind, 0);
            QCOMPARE(asked.mid(askedBefore).join(QLatin1String(" | ")),
                QStringLiteral("Auto-recovery file is more than 3 hours old.\r\nSome information could be out of "
                               "date and may be loaded incorrectly. Proceed?"));
            window = console.made->window();
            QVERIFY(window->isVisible());
            QVERIFY(station(1)->InUse());
            QVERIFY(station(2)->InUse());
        }
        QVERIFY(!c.start().Ended());
    }

    // A window a step opens (the Save's discount window and the negative-balance question on PC 1,
    // the Transfer question of PC 1, the Add Time box of PC 2's pre-paid panel) is left open while
    // PC 3's pre-paid hour runs out, or while PC 3's guard reports its PC locked: the step works
    // on its own station as it stood, and PC 3 comes forward once the window has closed. With no
    // window open, PC 3 comes forward at once, and PC 1, selected again, is booked as shown.
    void aWindowLeftOpenKeepsItsStation_data()
    {
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("event");
        for (const char *opened :
            { "discount window", "negative-balance question", "Transfer question", "Add Time box" }) {
            QTest::addRow("the %s left open while PC 3's hour runs out", opened) << opened << "runs out";
            QTest::addRow("the %s left open while PC 3's guard reports its PC locked", opened) << opened << "locked";
        }
        QTest::newRow("no window open while PC 3's hour runs out") << "nothing"
                                                                   << "runs out";
    }
    void aWindowLeftOpenKeepsItsStation()
    {
        QFETCH(QString, opened);
        QFETCH(QString, event);
        const bool transfer = opened == QLatin1String("Transfer question");
        const bool belowZero = opened == QLatin1String("negative-balance question");
        const bool addTime = opened == QLatin1String("Add Time box");
        RealConsole console;
        auto &c = console.c;
        const onewintest::MemberOne memberFile = withMemberOne(console);
        // Member 1 has 1.00 left: PC 1's hour takes him below zero.
        if (belowZero)
            testsupport::dbpeek::exec(memberFile.path,
                QStringLiteral("UPDATE Accounts SET Ballance=? WHERE Member_ID=?"), { 1.0, QStringLiteral("1") });
        const quint16 consolePort = withGuards(console);
        testsupport::GuardPeer pc2(recoveryhall::guardAddress(2), c.setup.rootSetup.guardEndpoints.remotePort);
        testsupport::GuardPeer pc3(recoveryhall::guardAddress(3), c.setup.rootSetup.guardEndpoints.remotePort);
        c.env.pump.processRealEvents = true;
        // The boxes are the program's own windows, each open until the operator answers it.
        testsupport::useRealBoxes({ .messages = true, .inputs = true });
        c.env.clock.set(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
        ovpro::frmOV_OneWin *window = startedWindow(console);
        QVERIFY(window);
        const auto station = [&](int n) { return window->controllers().stations.oneWindow()->OWMembers()->item(n); };
        const platform::FlexGridModel &grid = window->fgSystems()->grid();
        const auto prePaidHere = [&](int n) {
            selectStation(*window, n);
            QTest::mouseClick(window->ucSwitch(), Qt::LeftButton);
            QVERIFY(window->ucSwitch()->isPrePaid());
        };

        // PC 3 on a pre-paid hour; member 1's where a transfer could carry him off with it.
        prePaidHere(3);
        if (transfer)
            lookUpMember(*window, QStringLiteral("1"));
        startPrePaidByHand(*window, 3, QStringLiteral("60"));
        if (QTest::currentTestFailed())
            return;
        if (addTime) {
            // PC 2 on a pre-paid hour and a half.
            prePaidHere(2);
            startPrePaidByHand(*window, 2, QStringLiteral("90"));
        } else {
            // PC 1 post-paid from 10:00, member 1's where his balance is asked about.
            selectStation(*window, 1);
            if (belowZero)
                lookUpMember(*window, QStringLiteral("1"));
            clickOnThePanel(*window, "cmbStart");
        }
        if (QTest::currentTestFailed())
            return;
        c.env.clock.advanceMinutes(59);
        // Time is added to a countdown that has counted.
        if (addTime)
            QTRY_COMPARE(window->ovaB4Screen(1)->TxtValue2nd(), QStringLiteral("31"));
        QVERIFY(pc2.isBound() && pc3.isBound());
        pc2.collect();
        pc3.collect();
        pc2.clear();
        pc3.clear();

        // PC 3's event, taken up by the console while the operator has not answered yet.
        bool happened = false;
        const auto pc3Event = [&] {
            if (event == QLatin1String("runs out")) {
                c.env.clock.advanceMinutes(2);
            } else {
                testsupport::GuardPeer guard(recoveryhall::guardAddress(3));
                QVERIFY(guard.isBound());
                QVERIFY(guard.send(
                    QStringLiteral("3|1|0|-|-|0|-|client|%1").arg(recoveryhall::guardAddress(3)), consolePort));
                QVERIFY(testsupport::GuardPeer::waitUntilRead(consolePort));
            }
            happened = QTest::qWaitFor(
                [&] { return station(3)->WardenStatus() == guardlink::wmActive && !window->ovaB4Screen(2)->CanEnd(); },
                20000);
        };
        QStringList asked;
        bool answering = false;
        QTimer operatorAnswers;
        QObject::connect(&operatorAnswers, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || answering)
                return;
            answering = true;
            asked << box->text();
            if (!happened && asked.size() == 1)
                pc3Event();
            QAbstractButton *yes = box->button(QMessageBox::Yes);
            (yes ? yes : box->button(QMessageBox::Ok))->click();
            answering = false;
        });
        operatorAnswers.start(10);

        std::unique_ptr<QTimer> answer;
        if (transfer) {
            QComboBox &list = window->cboTransfer();
            QVERIFY(list.isEnabled());
            list.showPopup();
            const int index = list.findText(QStringLiteral("PC 2"));
            QVERIFY(index >= 0);
            QAbstractItemView *items = list.view();
            QTest::mouseClick(
                items->viewport(), Qt::LeftButton, {}, items->visualRect(items->model()->index(index, 0)).center());
        } else if (addTime) {
            answer = testsupport::whenModalShows<QInputDialog>([&](QInputDialog *box) {
                pc3Event();
                box->setTextValue(QStringLiteral("30"));
                box->accept();
            });
            auto *button = window->ovaB4Screen(1)->findChild<QPushButton *>(QStringLiteral("cmdAddTime"));
            QVERIFY(button && button->isEnabled());
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            endAndPrice(*window);
            if (QTest::currentTestFailed())
                return;
            if (opened == QLatin1String("nothing")) {
                pc3Event();
                QVERIFY(happened);
                QCOMPARE(grid.Row(), 3);
                selectStation(*window, 1);
            }
            const QString shown = window->ovaScreen()->findChild<QLabel *>(QStringLiteral("lblTotal"))->text();
            QVERIFY2(shown.endsWith(QLatin1String("3.93")), qPrintable(shown));
            if (!belowZero) {
                tickDiscount(*window);
                answer = testsupport::whenModalShows<panes::frmDiscount>([&](panes::frmDiscount *dialog) {
                    if (!happened)
                        pc3Event();
                    const QStringList seen = answerDiscount(dialog, { QStringLiteral("%=10") });
                    QCOMPARE(seen, (QStringList { QStringLiteral("0.39"), QStringLiteral("3.54") }));
                });
            }
            clickOnThePanel(*window, "cmbSave");
        }
        QVERIFY(happened);
        // PC 3 comes forward once nothing is open; the operator took PC 1 back before its Save.
        if (opened == QLatin1String("nothing")) {
            QCOMPARE(grid.Row(), 1);
        } else {
            QTRY_COMPARE(grid.Row(), 3);
            QVERIFY(window->ovaB4Screen(2)->isVisible());
            QVERIFY(!window->ovaScreen()->isVisible());
        }

        const QStringList booked = sessionLinesOf(c.dailyLog());
        if (transfer || addTime) {
            QVERIFY(booked.isEmpty());
            QCOMPARE(asked,
                transfer ? QStringList { QStringLiteral("Transfer user from PC 1 to PC 2 ?\r\nPC 1 will be cleared.") }
                         : QStringList());
        }
        if (transfer) {
            QVERIFY(!station(1)->InUse());
            QVERIFY(station(2)->InUse());
            QVERIFY(!station(2)->LocalDefault());
            QCOMPARE(station(2)->StartTime(), QStringLiteral("10:00"));
            QCOMPARE(station(2)->MemberID(), QString());
            QCOMPARE(station(3)->MemberID(), QStringLiteral("1"));
            return;
        }
        if (addTime) {
            // PC 2's guard is told its new time, and PC 3's, once locked, is never unlocked.
            const auto told = [](testsupport::GuardPeer &guard, const char *what) {
                guard.collect();
                return guard.lines().filter(QRegularExpression(QLatin1String(what)));
            };
            QTRY_VERIFY(!told(pc2, "^2\\|2\\|").isEmpty());
            QVERIFY2(told(pc3, "^3\\|2\\|").isEmpty(), qPrintable(pc3.lines().join(QLatin1Char('\n'))));
            QCOMPARE(station(2)->EndTime(), QStringLiteral("2:00"));
            return;
        }
        QCOMPARE(booked.size(), 1);
        const QString line = booked.constFirst();
        QVERIFY2(line.startsWith(QLatin1String("PC 1, 10:00,10:59,00:59|")), qPrintable(line));
        if (belowZero) {
            QCOMPARE(asked,
                QStringList { QStringLiteral("Are you sure you want to create negative balance for this member?") });
            QVERIFY2(line.endsWith(QStringLiteral("£3.93,1")), qPrintable(line));
            QCOMPARE(accountOfMemberOne(memberFile), qMakePair(1.0 - 3.93, 2));
            const QString details = testsupport::dbpeek::value(memberFile.path,
                QStringLiteral("SELECT Comments FROM Transactions ORDER BY Transact_ID DESC LIMIT 1"), {})
                                        .toString();
            QVERIFY2(details.contains(QLatin1String("PC 1")), qPrintable(details));
        } else {
            QCOMPARE(asked, QStringList());
            QVERIFY2(line.endsWith(QStringLiteral("|Example1%10:£3.93, £3.54,")), qPrintable(line));
        }
    }

    // PC 3's pre-paid half hour, member 1's, from 10:00:26: 11 s before it is up the operator
    // clicks Add Time on its panel and leaves the box, a real one, open 20 minutes. The time runs
    // out when it is up, the box still open: PC 3's guard is told to lock it then. 30 typed then
    // unlocks PC 3 for 30 minutes more, counted on from the session's start, locked when they are
    // up, and the session is booked and debited for its hour; Escape leaves it ended as it was,
    // booked and debited for its half hour.
    void aStationsTimeRunsOutWithItsOwnAddTimeBoxOpen_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("booked");
        QTest::newRow("30 typed: 30 more from then, the hour charged") << "30"
                                                                       << "PC 3, 01:00,00:00,01:00||Example1:£4, £4,1";
        QTest::newRow("Escape: ended when it was up, the half hour charged")
            << ""
            << "PC 3, 00:30,00:00,00:30||Example1:£3, £3,1";
    }
    void aStationsTimeRunsOutWithItsOwnAddTimeBoxOpen()
    {
        QFETCH(QString, answer);
        QFETCH(QString, booked);
        RealConsole console;
        auto &c = console.c;
        const onewintest::MemberOne memberFile = withMemberOne(console);
        withGuards(console);
        testsupport::GuardPeer pc3(recoveryhall::guardAddress(3), c.setup.rootSetup.guardEndpoints.remotePort);
        QVERIFY(pc3.isBound());
        c.env.pump.processRealEvents = true;
        // The Add Time box is the program's own, open until the operator answers it.
        testsupport::useRealBoxes({ .inputs = true });
        c.env.clock.set(QDateTime(QDate(2026, 12, 16), QTime(10, 0, 26)));
        ovpro::frmOV_OneWin *window = startedWindow(console);
        QVERIFY(window);
        const auto pc3Record = window->controllers().stations.oneWindow()->OWMembers()->item(3);
        const QPair<double, int> account = accountOfMemberOne(memberFile);
        selectStation(*window, 3);
        QTest::mouseClick(window->ucSwitch(), Qt::LeftButton);
        QVERIFY(window->ucSwitch()->isPrePaid());
        lookUpMember(*window, QStringLiteral("1"));
        startPrePaidByHand(*window, 3, QStringLiteral("30"));
        if (QTest::currentTestFailed())
            return;
        ovan21::ucB4Screen *panel = window->ovaB4Screen(2);
        // 10:30:15, 11 s left.
        c.env.clock.advanceSeconds(29 * 60 + 49);
        QTRY_COMPARE(panel->TxtValue2nd(), QStringLiteral("00"));
        QVERIFY(panel->CanEnd());
        const auto told = [&pc3](const char *what) {
            pc3.collect();
            return pc3.lines().filter(QRegularExpression(QLatin1String(what)));
        };
        const auto lockedNow = [&] {
            return pc3Record->WardenStatus() == guardlink::wmActive && !panel->CanEnd() && !told("^3\\|1\\|").isEmpty();
        };
        pc3.collect();
        pc3.clear();

        bool lockedWhileOpen = false;
        auto operatorAnswers = testsupport::whenModalShows<QInputDialog>([&](QInputDialog *box) {
            c.env.clock.advanceMinutes(20);
            lockedWhileOpen = QTest::qWaitFor(lockedNow, 20000);
            pc3.clear();
            if (answer.isEmpty()) {
                box->reject();
                return;
            }
            box->setTextValue(answer);
            box->accept();
        });
        auto *addTime = panel->findChild<QPushButton *>(QStringLiteral("cmdAddTime"));
        QVERIFY(addTime && addTime->isEnabled());
        QTest::mouseClick(addTime, Qt::LeftButton);
        QVERIFY(lockedWhileOpen);

        if (answer.isEmpty()) {
            // Nothing added: the panel stays ended, and the PC locked.
            QVERIFY(!panel->isCountingDown());
            QVERIFY(!panel->CanEnd());
            QCOMPARE(told("^3\\|"), QStringList());
        } else {
            // 30 minutes more of an hour, and the lock when they are up.
            QTRY_COMPARE(told("^3\\|").size(), 1);
            QVERIFY2(told("^3\\|").constFirst().startsWith(QLatin1String("3|2|30|-|Example1|60|")),
                qPrintable(told("^3\\|").constFirst()));
            QVERIFY(panel->CanEnd());
            pc3.clear();
            c.env.clock.advanceMinutes(29);
            QTRY_COMPARE(panel->TxtValue2nd(), QStringLiteral("01"));
            QVERIFY(panel->CanEnd());
            c.env.clock.advanceMinutes(1);
            QTRY_VERIFY(lockedNow());
        }
        auto *save = panel->findChild<QPushButton *>(QStringLiteral("cmbSave"));
        QVERIFY(save && save->isEnabled());
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(boxTexts(c.env.messageBox), QStringList());
        QCOMPARE(sessionLinesOf(c.dailyLog()), QStringList { booked });
        bookedOnceToMemberOne(c.dailyLog(), memberFile, account.first, account.second + 1);
    }

    // An event that came while a window or a step was open over the console (a guard's report, a
    // pre-paid hour running out) is applied once nothing is open, to the station as it stands
    // then. PC 1's lock reported while its own Save asks (the discount window, the negative-balance
    // question) brings nothing of the saved session back onto the panel to be booked again; PC 3's
    // hour running out while its own Transfer question is open leaves the ended session where it
    // is, refused in the transfer's words; PC 3 cleared by Reset all meanwhile is not brought
    // forward. A menu dropped down holds events back as a window does; a step that lets events run
    // (a transfer telling the guards) holds back what comes meanwhile; and what waited comes
    // forward in the order it came.
    void anEventThatWaitedMeetsTheStationAsItStands_data()
    {
        QTest::addColumn<QString>("opened");
        QTest::newRow("PC 1's lock reported while its discount window is open, 10 % and OK: booked once, left saved")
            << "discount window";
        QTest::newRow("PC 1's lock reported while its member's negative-balance question is open, Yes: booked once, "
                      "left saved")
            << "negative-balance question";
        QTest::newRow("PC 3's hour runs out while its own Transfer question is open, Yes: refused, nothing moves")
            << "PC 3's Transfer question";
        QTest::newRow("PC 3's hour runs out while the Reset all question is open, Yes: PC 3 cleared is not brought "
                      "forward")
            << "Reset all question";
        QTest::newRow(
            "PC 3's, then PC 4's hour runs out while the File menu is dropped down: they come forward in that "
            "order once it closes")
            << "File menu";
        QTest::newRow("PC 1's lock reported while its Transfer question is open, PC 3's hour running out while the "
                      "guards are told, Yes: the session runs on PC 2, PC 3 comes forward after the transfer")
            << "PC 1's Transfer question";
    }
    void anEventThatWaitedMeetsTheStationAsItStands()
    {
        QFETCH(QString, opened);
        const bool discount = opened == QLatin1String("discount window");
        const bool belowZero = opened == QLatin1String("negative-balance question");
        const bool ownTransfer = opened == QLatin1String("PC 3's Transfer question");
        const bool resetAll = opened == QLatin1String("Reset all question");
        const bool fileMenu = opened == QLatin1String("File menu");
        const bool pc1Transfer = opened == QLatin1String("PC 1's Transfer question");
        RealConsole console;
        auto &c = console.c;
        // Member 1, with 1.00 left, where his balance is asked about.
        std::optional<onewintest::MemberOne> memberFile;
        if (belowZero) {
            memberFile.emplace(withMemberOne(console));
            testsupport::dbpeek::exec(memberFile->path,
                QStringLiteral("UPDATE Accounts SET Ballance=? WHERE Member_ID=?"), { 1.0, QStringLiteral("1") });
        }
        const quint16 consolePort = withGuards(console);
        testsupport::GuardPeer pc2(recoveryhall::guardAddress(2), c.setup.rootSetup.guardEndpoints.remotePort);
        QVERIFY(pc2.isBound());
        c.env.pump.processRealEvents = true;
        // The boxes are the program's own windows, each open until the operator answers it.
        testsupport::useRealBoxes({ .messages = true, .inputs = true });
        c.env.clock.set(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
        ovpro::frmOV_OneWin *window = startedWindow(console);
        QVERIFY(window);
        const auto station = [&](int n) { return window->controllers().stations.oneWindow()->OWMembers()->item(n); };
        platform::FlexGridModel &grid = window->fgSystems()->grid();
        const auto prePaidHour = [&](int n, const char *minutes) {
            selectStation(*window, n);
            QTest::mouseClick(window->ucSwitch(), Qt::LeftButton);
            QVERIFY(window->ucSwitch()->isPrePaid());
            startPrePaidByHand(*window, n, QLatin1String(minutes));
        };
        // The station's pre-paid time runs out on the clock: its panel ends and its guard is told.
        const auto runsOut = [&](int n, int minutes) {
            c.env.clock.advanceMinutes(minutes);
            return QTest::qWaitFor(
                [&] {
                    return station(n)->WardenStatus() == guardlink::wmActive
                        && !window->ovaB4Screen(static_cast<int16_t>(n - 1))->CanEnd();
                },
                20000);
        };
        // The station's guard reports its PC locked: the customer logged off.
        const auto reportsLock = [&](int n) {
            testsupport::GuardPeer guard(recoveryhall::guardAddress(n));
            return guard.isBound()
                && guard.send(
                    QStringLiteral("%1|1|60|-|-|0|-|client|%2").arg(n).arg(recoveryhall::guardAddress(n)), consolePort)
                && testsupport::GuardPeer::waitUntilRead(consolePort);
        };
        // What waited has had its turn once a call posted after it has.
        const auto waitedHadItsTurn = [] {
            auto turned = std::make_shared<bool>(false);
            QTimer::singleShot(0, [turned] { *turned = true; });
            return QTest::qWaitFor([turned] { return *turned; });
        };
        const auto panelButton = [&](const char *name) {
            return window->ovaScreen()->findChild<QPushButton *>(QLatin1String(name))->isEnabled();
        };
        const auto pickFromTheTransferList = [&](const QString &entry) {
            QComboBox &list = window->cboTransfer();
            QVERIFY(list.isEnabled());
            list.showPopup();
            const int index = list.findText(entry);
            QVERIFY(index >= 0);
            QAbstractItemView *items = list.view();
            QTest::mouseClick(
                items->viewport(), Qt::LeftButton, {}, items->visualRect(items->model()->index(index, 0)).center());
        };
        const auto openMenu = [&](QMenu *menu) {
            QMenuBar *bar = window->menuBar();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
            QTRY_VERIFY(QApplication::activePopupWidget() == menu);
        };
        QList<int> broughtForward;
        QObject::connect(
            &grid, &platform::FlexGridModel::AfterRowColChange, window, [&](int oldRow, int, int newRow, int) {
                if (newRow != oldRow)
                    broughtForward.push_back(newRow);
            });

        // The operator reads each box as it opens; what happens while the first is open happens,
        // then Yes (or OK).
        QStringList asked;
        std::function<void()> whileAsked;
        bool answering = false;
        QTimer operatorAnswers;
        QObject::connect(&operatorAnswers, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || answering)
                return;
            answering = true;
            asked << box->text();
            if (const auto meanwhile = std::exchange(whileAsked, {}))
                meanwhile();
            QAbstractButton *yes = box->button(QMessageBox::Yes);
            (yes ? yes : box->button(QMessageBox::Ok))->click();
            answering = false;
        });
        operatorAnswers.start(10);

        if (discount || belowZero) {
            // PC 1 post-paid from 10:00, ended and priced at 10:55; its Save asks.
            selectStation(*window, 1);
            if (belowZero)
                lookUpMember(*window, QStringLiteral("1"));
            clickOnThePanel(*window, "cmbStart");
            c.env.clock.advanceMinutes(55);
            endAndPrice(*window);
            if (QTest::currentTestFailed())
                return;
            const QString shown = window->ovaScreen()->findChild<QLabel *>(QStringLiteral("lblTotal"))->text();
            QVERIFY2(shown.endsWith(QLatin1String("3.67")), qPrintable(shown));
            // The report comes a minute on, while the operator has not answered yet.
            bool reported = false;
            const auto pc1Locks = [&] {
                c.env.clock.advanceMinutes(1);
                reported = reportsLock(1) && station(1)->EndTime() == QLatin1String("10:56");
            };
            std::unique_ptr<QTimer> answer;
            if (discount) {
                tickDiscount(*window);
                answer = testsupport::whenModalShows<panes::frmDiscount>([&](panes::frmDiscount *dialog) {
                    pc1Locks();
                    const QStringList seen = answerDiscount(dialog, { QStringLiteral("%=10") });
                    QCOMPARE(seen, (QStringList { QStringLiteral("0.37"), QStringLiteral("3.30") }));
                });
            } else {
                whileAsked = pc1Locks;
            }
            clickOnThePanel(*window, "cmbSave");
            QVERIFY(reported);
            QVERIFY(waitedHadItsTurn());

            // Booked once as shown, and the panel stays saved, as it does when PC 1 is selected again:
            // nothing left to end, price or save a second time.
            const QStringList booked = sessionLinesOf(c.dailyLog());
            QCOMPARE(booked.size(), 1);
            QVERIFY2(booked.constFirst().startsWith(QLatin1String("PC 1, 10:00,10:55,00:55|")),
                qPrintable(booked.constFirst()));
            QVERIFY2(booked.constFirst().endsWith(discount ? QStringLiteral("|Example1%10:£3.67, £3.3,")
                                                           : QStringLiteral("|Example1:£3.67, £3.67,1")),
                qPrintable(booked.constFirst()));
            QCOMPARE(asked,
                belowZero ? QStringList { QStringLiteral(
                    "Are you sure you want to create negative balance for this member?") }
                          : QStringList());
            for (const int shownAgain : { 0, 1 }) {
                if (shownAgain) {
                    selectStation(*window, 2);
                    selectStation(*window, 1);
                }
                QCOMPARE(grid.Row(), 1);
                QVERIFY(!panelButton("cmbFinish") && !panelButton("cmbTime") && !panelButton("cmbSave"));
                QCOMPARE(window->statusPanelText(3), QStringLiteral("PC in Use: 0"));
            }
            QVERIFY(!station(1)->InUse());
            QCOMPARE(sessionLinesOf(c.dailyLog()).size(), 1);
            if (belowZero)
                QCOMPARE(accountOfMemberOne(*memberFile), qMakePair(1.0 - 3.67, 2));
            return;
        }

        // PC 3 on a pre-paid hour from 10:00 (and PC 4 on an hour and a half); PC 1, post-paid,
        // selected, running where it is transferred.
        prePaidHour(3, "60");
        if (fileMenu)
            prePaidHour(4, "90");
        if (!ownTransfer) {
            selectStation(*window, 1);
            if (pc1Transfer)
                clickOnThePanel(*window, "cmbStart");
        }
        if (QTest::currentTestFailed())
            return;
        c.env.clock.advanceMinutes(59);
        broughtForward.clear();
        pc2.collect();
        pc2.clear();
        const int selected = grid.Row();

        if (fileMenu) {
            // Nothing moves while the menu is down.
            openMenu(window->menus()->mnuFile);
            QVERIFY(runsOut(3, 2));
            QVERIFY(runsOut(4, 30));
            QCOMPARE(grid.Row(), 1);
            QVERIFY(window->ovaScreen()->isVisible());
            QTest::keyClick(window->menus()->mnuFile, Qt::Key_Escape);
            QTRY_COMPARE(grid.Row(), 4);
            QCOMPARE(broughtForward, (QList<int> { 3, 4 }));
            QVERIFY(window->ovaB4Screen(3)->isVisible());
            QVERIFY(!window->ovaScreen()->isVisible());
            return;
        }

        bool happened = false;
        if (resetAll) {
            whileAsked = [&] { happened = runsOut(3, 2); };
            openMenu(window->menus()->mnuAction);
            QMenu *action = window->menus()->mnuAction;
            QTest::mouseClick(
                action, Qt::LeftButton, {}, action->actionGeometry(window->menus()->mnuActionResetAll).center());
            QVERIFY(happened);
            QVERIFY(waitedHadItsTurn());
            QCOMPARE(asked, QStringList { QStringLiteral("Are you sure you want to reset all active PC-panels?") });
            QVERIFY(!station(3)->InUse());
            QCOMPARE(grid.Row(), 1);
            QVERIFY(broughtForward.isEmpty());
            QVERIFY(window->ovaScreen()->isVisible());
            return;
        }

        if (ownTransfer) {
            whileAsked = [&] { happened = runsOut(3, 2); };
        } else {
            // PC 1's guard reports its lock while the question is open; PC 3's hour runs out while
            // the transfer lets events run, telling the guards.
            whileAsked = [&] {
                if (!reportsLock(1) || station(1)->EndTime() != QLatin1String("10:59"))
                    return;
                c.env.pump.at(c.env.pump.calls + 1, [&] { happened = runsOut(3, 2); });
            };
        }
        pickFromTheTransferList(QStringLiteral("PC 2"));
        QVERIFY(happened);
        QVERIFY(waitedHadItsTurn());
        pc2.collect();
        QVERIFY(sessionLinesOf(c.dailyLog()).isEmpty());
        if (ownTransfer) {
            // The ended session stays on PC 3, which its guard locked; PC 2 stays free, its guard
            // told nothing.
            QCOMPARE(asked,
                (QStringList { QStringLiteral("Transfer user from PC 3 to PC 2 ?\r\nPC 3 will be cleared."),
                    QStringLiteral("You have to selected a different PC-panel.") }));
            QVERIFY(station(3)->InUse());
            QVERIFY(station(3)->LocalDefault());
            QVERIFY(!station(2)->InUse());
            QVERIFY2(pc2.lines().isEmpty(), qPrintable(pc2.lines().join(QLatin1Char('\n'))));
            QCOMPARE(grid.Row(), selected);
            QCOMPARE(window->ovaB4Screen(2)->TimeUsed(), QStringLiteral("01:00"));
            return;
        }
        // The session runs on PC 2 as it ran on PC 1, whose guard locked it; PC 3, ended meanwhile,
        // comes forward once the transfer is over, on its own panel, which no switch may change.
        QCOMPARE(asked, QStringList { QStringLiteral("Transfer user from PC 1 to PC 2 ?\r\nPC 1 will be cleared.") });
        QVERIFY(!station(1)->InUse());
        QVERIFY(station(2)->InUse());
        QVERIFY(!station(2)->LocalDefault());
        QCOMPARE(station(2)->StartTime(), QStringLiteral("10:00"));
        QCOMPARE(station(2)->EndTime(), QString());
        QCOMPARE(pc2.lines().filter(QRegularExpression(QStringLiteral("^2\\|2\\|"))).size(), 1);
        QTRY_COMPARE(grid.Row(), 3);
        QCOMPARE(broughtForward, QList<int> { 3 });
        QVERIFY(window->ovaB4Screen(2)->isVisible());
        QVERIFY(!window->ovaScreen()->isVisible());
        QVERIFY(!window->ucSwitch()->isEnabled());
    }

    // The console's start records the suite's programs that lie beside it where its add-ins
    // list looks for them ("Quenlaris\Install"), so a fresh hall's View menu offers them, and
    // choosing one starts it. A record an installer or the owner made stays as it is (an entry
    // emptied of its name stays hidden), and a file that cannot run is no program.
    void programsBesideTheConsoleAreOffered_data()
    {
        // Beside the console: name, or name and ":not runnable".
        QTest::addColumn<QStringList>("beside");
        // Made before the start: section, key and value joined by "|".
        QTest::addColumn<QStringList>("made");
        // The View menu's add-in items, "caption>target"; "<install>" stands for the folder.
        QTest::addColumn<QStringList>("offered");

        QTest::newRow("a fresh hall: the three programs beside the console")
            << QStringList { "ovmemdb", "ovlogview", "ovlivupd" } << QStringList {}
            << QStringList { "Members><install>/ovmemdb", "Log viewer><install>/ovlogview",
                   "Live update><install>/ovlivupd" };
        QTest::newRow("only the members program beside it")
            << QStringList { "ovmemdb" } << QStringList {} << QStringList { "Members><install>/ovmemdb" };
        QTest::newRow("nothing beside it: nothing offered") << QStringList {} << QStringList {} << QStringList {};
        QTest::newRow("a file that cannot run is no program") << QStringList { "ovmemdb:not runnable",
            "ovlogview" } << QStringList {} << QStringList { "Log viewer><install>/ovlogview" };
        QTest::newRow("an installer's record stays")
            << QStringList { "ovmemdb", "ovlogview" }
            << QStringList { "OVMemDB|Name|Membership", "OVMemDB|Path|/opt/orvane/memdb" }
            << QStringList { "Membership>/opt/orvane/memdb", "Log viewer><install>/ovlogview" };
        QTest::newRow("an entry the owner emptied of its name stays hidden") << QStringList { "ovmemdb",
            "ovlogview" } << QStringList { "OVLogViewer|Name|" } << QStringList { "Members><install>/ovmemdb" };
    }
    void programsBesideTheConsoleAreOffered()
    {
        QFETCH(QStringList, beside);
        QFETCH(QStringList, made);
        QFETCH(QStringList, offered);
        RealConsole console;
        auto &c = console.c;
        const QString install = platform::installFolder();
        for (const QString &entry : beside) {
            QFile file(platform::joinPath(install, entry.section(QLatin1Char(':'), 0, 0)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("#!/bin/sh\n");
            file.close();
            if (!entry.contains(QLatin1Char(':')))
                QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeUser));
        }
        for (const QString &record : made)
            platform::SaveSetting(QStringLiteral("Quenlaris\\Install"), record.section(QLatin1Char('|'), 0, 0),
                record.section(QLatin1Char('|'), 1, 1), record.section(QLatin1Char('|'), 2));

        // What the program does first at each start.
        QVERIFY(ovpro::InstallDefaults());
        c.start().Sub_Main();

        QVERIFY(!c.start().Ended());
        QVERIFY(console.made && console.made->window());
        auto &addIns = console.made->window()->menus()->addInsArray();
        QStringList shown;
        for (int16_t i = 1; i <= 3; ++i)
            if (addIns.isLoaded(i))
                shown << addIns.at(i)->text() + QLatin1Char('>') + addIns.Tag(i);
        QCOMPARE(shown, QStringList(offered).replaceInStrings(QStringLiteral("<install>"), install));
        QVERIFY(c.env.messageBox.calls.isEmpty());

        // Choosing the first one starts it.
        if (offered.isEmpty())
            return;
        const int16_t first = addIns.isLoaded(1) ? 1 : 2;
        addIns.at(first)->trigger();
        QCOMPARE(c.env.processes.calls.size(), 1);
        QCOMPARE(c.env.processes.calls.first().program, addIns.Tag(first));
        QVERIFY(c.env.processes.calls.first().arguments.isEmpty());
    }

    // A post-paid session paid with its goods stays paid whichever way its station comes back
    // onto the panel: shown as Save left it, with Start, End, Time, the plan list, Save and the
    // goods list off and Clear on, and no PC counted in use. A Refresh or a restart brings back
    // only the sessions in use: the station is free, its panel with no goods.
    void aSavedSessionStaysSaved_data()
    {
        QTest::addColumn<QString>("wayBack");
        QTest::addColumn<bool>("saved");
        QTest::newRow("a click on another post-paid station's row, and back") << "post-paid row" << true;
        QTest::newRow("a click on a pre-paid station's row, and back") << "pre-paid row" << true;
        QTest::newRow("File > Refresh: the station comes back free") << "refresh" << false;
        QTest::newRow("the console killed and started again: the station comes back free") << "killed" << false;
    }
    void aSavedSessionStaysSaved()
    {
        QFETCH(QString, wayBack);
        QFETCH(bool, saved);
        RealConsole console;
        auto &c = console.c;
        recoveryhall::stockGoods();
        c.start().Sub_Main();
        QVERIFY(!c.start().Ended());
        ovpro::frmOV_OneWin *window = console.made->window();
        QVERIFY(window && window->isVisible());
        // Station 3 sells pre-paid time.
        selectStation(*window, 3);
        QTest::mouseClick(window->ucSwitch(), Qt::LeftButton);
        QVERIFY(window->ucSwitch()->isPrePaid());

        selectStation(*window, 2);
        clickOnThePanel(*window, "cmbStart");
        QCOMPARE(
            recoveryhall::sellGoods(*window->ovaScreen()->goodsPane(), QStringLiteral("Cola"), QStringLiteral("1")),
            QString());
        c.env.clock.advanceMinutes(20);
        endAndPrice(*window);
        clickOnThePanel(*window, "cmbSave");
        if (QTest::currentTestFailed())
            return;

        if (wayBack == QLatin1String("post-paid row")) {
            selectStation(*window, 1);
        } else if (wayBack == QLatin1String("pre-paid row")) {
            selectStation(*window, 3);
            QVERIFY(!window->ovaScreen()->isVisible());
        } else if (wayBack == QLatin1String("refresh")) {
            window->menus()->mnuRefresh->trigger();
            QVERIFY(QTest::qWaitFor([&] { return console.made->window() && console.made->window() != window; }, 3000));
        } else {
            c.dropStart();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            c.start().Sub_Main();
            QVERIFY(!c.start().Ended());
        }
        window = console.made->window();
        QVERIFY(window);
        selectStation(*window, 2);

        ovan14::ctlOvan14 *panel = window->ovaScreen();
        QVERIFY(panel->isVisible());
        const auto enabled
            = [panel](const char *name) { return panel->findChild<QWidget *>(QLatin1String(name))->isEnabled(); };
        QCOMPARE(enabled("cmbStart"), !saved);
        for (const char *off : { "cmbFinish", "cmbTime", "cboUser", "cmbSave" })
            QVERIFY2(!enabled(off), off);
        QCOMPARE(enabled("cmbClear"), saved);
        QVERIFY(!panel->goodsPane()->Enabled());
        // The Cola it was paid with, shown and no more for sale.
        QCOMPARE(panel->goodsPane()->GetTotal(), saved ? 1.5 : 0.0);
        QCOMPARE(window->statusPanelText(3), QStringLiteral("PC in Use: 0"));
        QCOMPARE(DayBooks(c.dailyLog()).sessions.size(), 1);
        QVERIFY(c.env.messageBox.calls.isEmpty());
    }

    // A member pays for the sessions he had, and no other: after a member's session is paid on a
    // station, every road that begins the next session there (the station switched to the other
    // kind, Clear and Start, its guard's report with the station selected or not, "Unlock
    // selected PCs") begins it with no member, in the station and in the member pane, while a
    // member looked up for a session (before the switch, or after the road) pays for it.
    void aMemberPaysForHisOwnSessionsAlone_data()
    {
        // The first session's kind ("" for none), how the next one begins ("switch", "clear",
        // "guard", "guard elsewhere": with another station selected, "unlock"), its kind, and
        // whether member 1 is looked up for it: after the road ("after"), before it ("before")
        // or not at all.
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("lookUp");
        // The member each session line names, in the order of the day's log.
        QTest::addColumn<QStringList>("members");
        const QStringList memberThenWalkIn { "1", "" };
        QTest::newRow("member 1's post-paid session, then a walk-in's pre-paid one") << "post"
                                                                                     << "switch"
                                                                                     << "pre"
                                                                                     << "" << memberThenWalkIn;
        QTest::newRow("member 1's pre-paid session, then a walk-in's post-paid one") << "pre"
                                                                                     << "switch"
                                                                                     << "post"
                                                                                     << "" << memberThenWalkIn;
        QTest::newRow("member 1's post-paid session, then member 1 looked up again for a pre-paid one")
            << "post"
            << "switch"
            << "pre"
            << "after" << QStringList { "1", "1" };
        QTest::newRow("a free station, member 1 looked up, then switched to pre-paid for him")
            << ""
            << "switch"
            << "pre"
            << "before" << QStringList { "1" };
        QTest::newRow("member 1's pre-paid session, Clear, a walk-in's pre-paid one") << "pre"
                                                                                      << "clear"
                                                                                      << "pre"
                                                                                      << "" << memberThenWalkIn;
        QTest::newRow("member 1's post-paid session, Clear, a walk-in's post-paid one") << "post"
                                                                                        << "clear"
                                                                                        << "post"
                                                                                        << "" << memberThenWalkIn;
        for (const char *first : { "pre", "post" }) {
            for (const char *next : { "pre", "post" }) {
                QTest::addRow(
                    "member 1's %s-paid session, then its guard's %s-paid report on the selected station", first, next)
                    << first << "guard" << next << "" << memberThenWalkIn;
            }
            QTest::addRow("member 1's %s-paid session, then its guard's report with another station selected", first)
                << first << "guard elsewhere" << first << "" << memberThenWalkIn;
            QTest::addRow("member 1's %s-paid session, then \"Unlock selected PCs\"", first) << first << "unlock"
                                                                                             << "post"
                                                                                             << "" << memberThenWalkIn;
        }
        QTest::newRow("member 1's pre-paid session, its guard's pre-paid report, member 1 looked up for it")
            << "pre"
            << "guard"
            << "pre"
            << "after" << QStringList { "1", "1" };
    }
    void aMemberPaysForHisOwnSessionsAlone()
    {
        QFETCH(QString, first);
        QFETCH(QString, road);
        QFETCH(QString, next);
        QFETCH(QString, lookUp);
        QFETCH(QStringList, members);
        RealConsole console;
        auto &c = console.c;
        const onewintest::MemberOne memberFile = withMemberOne(console);
        recoveryhall::stockGoods();
        const quint16 consolePort = withGuards(console);
        ovpro::frmOV_OneWin *window = startedWindow(console);
        QVERIFY(window);
        const auto switchTo = [&](const QString &kind) {
            QVERIFY(window->ucSwitch()->isEnabled());
            QTest::mouseClick(window->ucSwitch(), Qt::LeftButton);
            QCOMPARE(window->ucSwitch()->isPrePaid(), kind == QLatin1String("pre"));
        };
        const auto payRunning = [&](const QString &kind) { payStation2(c, *window, kind == QLatin1String("pre")); };
        const auto sellOn = [&](const QString &kind) {
            if (kind == QLatin1String("pre"))
                startPrePaidByHand(*window, 2, QStringLiteral("30"));
            else
                clickOnThePanel(*window, "cmbStart");
            if (!QTest::currentTestFailed())
                payRunning(kind);
        };

        selectStation(*window, 2);
        if (!first.isEmpty()) {
            if (first == QLatin1String("pre"))
                switchTo(first);
            lookUpMember(*window, QStringLiteral("1"));
            sellOn(first);
            if (QTest::currentTestFailed())
                return;
        }
        if (road == QLatin1String("switch")) {
            if (!first.isEmpty()) {
                selectStation(*window, 1);
                selectStation(*window, 2);
            }
            if (lookUp == QLatin1String("before"))
                lookUpMember(*window, QStringLiteral("1"));
            switchTo(next);
        } else if (road == QLatin1String("clear")) {
            QWidget *panel = first == QLatin1String("pre") ? static_cast<QWidget *>(window->ovaB4Screen(1))
                                                           : static_cast<QWidget *>(window->ovaScreen());
            auto *clear = panel->findChild<QPushButton *>(QStringLiteral("cmbClear"));
            QVERIFY(clear && clear->isEnabled());
            QTest::mouseClick(clear, Qt::LeftButton);
            if (next != first)
                switchTo(next);
        } else if (road == QLatin1String("guard") || road == QLatin1String("guard elsewhere")) {
            if (road == QLatin1String("guard elsewhere"))
                selectStation(*window, 1);
            QVERIFY(guardUnlocks(consolePort, 2, next == QLatin1String("pre") ? 30 : 0));
            if (road == QLatin1String("guard elsewhere"))
                selectStation(*window, 2);
        } else {
            tickStation(*window, 2);
            c.env.messageBox.expect(ResultYes);
            window->menus()->mnuActionUnLockSelected->trigger();
            QCOMPARE(c.env.messageBox.calls.size(), 1);
            QCOMPARE(c.env.messageBox.calls.takeFirst().text, QStringLiteral("Unlock selected systems?"));
        }
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(window->controllers().stations.oneWindow()->OWMembers()->item(2)->InUse(),
            road != QLatin1String("switch") && road != QLatin1String("clear"));
        if (lookUp != QLatin1String("before"))
            QCOMPARE(window->ucPatronAccnt1()->MemberID(), QString());
        if (lookUp == QLatin1String("after"))
            lookUpMember(*window, QStringLiteral("1"));
        if (road == QLatin1String("switch") || road == QLatin1String("clear"))
            sellOn(next);
        else
            payRunning(next);
        if (QTest::currentTestFailed())
            return;

        QStringList named;
        vbrt::Currency charged;
        for (const QString &line : testsupport::fileLines(c.dailyLog())) {
            const QString text = platform::RecordReader::unquoteLine(line);
            ovpro::clsItemSession session;
            if (!session.SetUp(text))
                continue;
            named << text.section(QLatin1Char(','), -1);
            if (named.constLast() == QLatin1String("1"))
                charged += session.Total();
        }
        QCOMPARE(named, members);
        QVERIFY(charged > vbrt::Currency());
        const vbrt::Currency balance = vbrt::Currency::fromDouble(testsupport::dbpeek::value(
            memberFile.path, QStringLiteral("SELECT Ballance FROM Accounts WHERE Member_ID=?"), { QStringLiteral("1") })
                                                                      .toDouble());
        QCOMPARE(balance.toDouble(), (vbrt::Currency::fromDouble(40) - charged).toDouble());
        QVERIFY(c.env.messageBox.calls.isEmpty());
    }

    // A member's sale is booked with his account's debit or not at all: while the members
    // database cannot take the debit (another program holds it past the console's wait, the disk
    // refuses its writes), Save is refused in one box in words naming the member, the amount and why; no
    // file holds the line and the station stays in use with its member. While the books cannot
    // take the line (a folder in the day's log's or the shift log's place), the Save is refused
    // as any other, and the member is not debited. Saved again once the account and the books
    // can be written, the sale is booked and debited once.
    void aMembersSaleIsDebitedOrNotBooked_data()
    {
        QTest::addColumn<bool>("prePaid");
        QTest::addColumn<QString>("fault");
        // The end of the box's first sentence ("The account of member 1 cannot be debited £...: ")
        // or, when the books refuse the line, the whole box.
        QTest::addColumn<QString>("reason");
        for (const bool prePaid : { false, true }) {
            const char *kind = prePaid ? "pre" : "post";
            QTest::addRow("%s-paid, the members database held by another program", kind)
                << prePaid << "locked"
                << "the members database is held by another program (database is locked)";
            // Another program reading the file lets the debit be written but not committed: the
            // books give the line back.
            QTest::addRow("%s-paid, the members database read by another program past the commit's wait", kind)
                << prePaid << "reading"
                << "the members database is held by another program (database is locked)";
            // The disk lets no file grow: told as a full disk, with the system's reason.
            QTest::addRow("%s-paid, the disk refusing the members database's writes", kind)
                << prePaid << "full"
                << "the disk is full (disk I/O error: File too large)";
            QTest::addRow("%s-paid, a folder in the day's log's place", kind)
                << prePaid << "day's log"
                << "%1 cannot be written: a folder stands in "
                   "its place.";
            QTest::addRow("%s-paid, a folder in the shift log's place", kind) << prePaid << "shift log"
                                                                              << "%1 cannot be written: a folder "
                                                                                 "stands in its place.";
            // The journal a write makes beside the database cannot be made: a link stands in its
            // place, which the database does not follow. The system's reason follows the
            // database's words.
            QTest::addRow("%s-paid, the members database's journal cannot be made", kind)
                << prePaid << "journal"
                << "the members database or its journal cannot be opened (unable to open database file: Too many "
                   "levels of symbolic links)";
        }
    }
    void aMembersSaleIsDebitedOrNotBooked()
    {
        QFETCH(bool, prePaid);
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        RealConsole console;
        auto &c = console.c;
        // The other program holds the file past any wait: the console need not sit out the full one.
        std::optional<testsupport::dbpeek::ShortLockWaits> shortWaits;
        if (fault == QLatin1String("locked") || fault == QLatin1String("reading"))
            shortWaits.emplace();
        const onewintest::MemberOne memberFile = withMemberOne(console);
        recoveryhall::stockGoods();
        ovpro::frmOV_OneWin *window = startedWindow(console);
        QVERIFY(window);
        startMemberOneOnStation2(*window, prePaid);
        if (QTest::currentTestFailed())
            return;
        const QString shiftLog = platform::joinPath(c.env.dllFolder(), QStringLiteral("sft.tmp"));
        const auto sessionLines = [](const QString &path) {
            QStringList lines;
            for (const QString &line : testsupport::fileLines(path)) {
                ovpro::clsItemSession session;
                if (session.SetUp(platform::RecordReader::unquoteLine(line)))
                    lines << line;
            }
            return lines;
        };
        const auto members = [&](const char *sql) {
            return testsupport::dbpeek::value(memberFile.path, QLatin1String(sql), { QStringLiteral("1") });
        };
        const char *balanceOf = "SELECT Ballance FROM Accounts WHERE Member_ID=?";
        const char *transactionsOf = "SELECT COUNT(*) FROM Transactions WHERE AccountNo IN (SELECT AccountNo FROM "
                                     "Accounts WHERE Member_ID=?)";
        const char *minutesOf = "SELECT MinutesUsed FROM Members WHERE ID=?";

        // The file of the books the row refuses, put aside with a folder in its place.
        const QString refusing = fault == QLatin1String("day's log") ? c.dailyLog()
            : fault == QLatin1String("shift log")                    ? shiftLog
                                                                     : QString();
        {
            testsupport::dbpeek::OtherProgram other(memberFile.path);
            std::unique_ptr<testsupport::FullDisk> full;
            if (!refusing.isEmpty()) {
                QVERIFY(!QFileInfo::exists(refusing) || QFile::rename(refusing, refusing + QStringLiteral(".aside")));
                QVERIFY(QDir().mkpath(refusing));
            } else if (fault == QLatin1String("locked")) {
                QVERIFY(other.lockForWriting());
            } else if (fault == QLatin1String("reading")) {
                QVERIFY(other.holdForReading());
            } else if (fault == QLatin1String("journal")) {
                QVERIFY(QFile::link(QDir(c.env.dllFolder()).filePath(QStringLiteral("gone/memdb.mdb-journal")),
                    memberFile.path + QStringLiteral("-journal")));
            } else {
                // The books' files are small and take their line; the members database's journal
                // takes no page.
                full = std::make_unique<testsupport::FullDisk>(6000);
                QVERIFY(full->isActive());
            }
            if (prePaid) {
                // The panel's countdown ticks as the minutes go by: the session's time is counted.
                recoveryhall::sellGoods(
                    *window->ovaB4Screen(1)->goodsPane(), QStringLiteral("Cola"), QStringLiteral("1"));
                c.env.clock.advanceMinutes(20);
                window->ovaB4Screen(1)->tmrB4Timer_Timer();
                payPrePaidByHand(*window, 2);
            } else {
                payStation2(c, *window, false);
            }
            full.reset();
            other.letGo();
            if (fault == QLatin1String("journal"))
                QVERIFY(QFile::remove(memberFile.path + QStringLiteral("-journal")));
        }
        if (!refusing.isEmpty()) {
            QVERIFY(QDir(refusing).removeRecursively());
            QVERIFY(!QFileInfo::exists(refusing + QStringLiteral(".aside"))
                || QFile::rename(refusing + QStringLiteral(".aside"), refusing));
        }
        if (QTest::currentTestFailed())
            return;
        QVERIFY(window->controllers().stations.oneWindow()->OWMembers()->item(2)->InUse());
        QCOMPARE(window->controllers().stations.oneWindow()->OWMembers()->item(2)->MemberID(), QStringLiteral("1"));
        QCOMPARE(sessionLines(c.dailyLog()), QStringList());
        QCOMPARE(sessionLines(shiftLog), QStringList());
        QCOMPARE(members(balanceOf).toDouble(), 40.0);
        QCOMPARE(members(transactionsOf).toInt(), 1);
        QCOMPARE(members(minutesOf).toInt(), 0);
        QCOMPARE(c.env.messageBox.calls.size(), 1);
        const QString refused = c.env.messageBox.calls.takeFirst().text;
        if (!refusing.isEmpty()) {
            QCOMPARE(refused,
                QStringLiteral("The session could not be written to the log file.\r\n")
                    + reason.arg(QDir::toNativeSeparators(refusing)) + QStringLiteral("\r\nPC 2 stays in use."));
        } else {
            QVERIFY2(refused.startsWith(QStringLiteral("The account of member 1 cannot be debited \u00a3")),
                qPrintable(refused));
            QVERIFY2(refused.endsWith(QStringLiteral(": ") + reason + QStringLiteral(".\r\nPC 2 stays in use.")),
                qPrintable(refused));
        }

        // The account can be written again: the same Save books the sale and debits it once.
        if (prePaid) {
            auto *save = window->ovaB4Screen(1)->findChild<QPushButton *>(QStringLiteral("cmbSave"));
            QVERIFY(save && save->isEnabled());
            QTest::mouseClick(save, Qt::LeftButton);
        } else {
            clickOnThePanel(*window, "cmbSave");
        }
        QVERIFY(!window->controllers().stations.oneWindow()->OWMembers()->item(2)->InUse());
        const QStringList booked = sessionLines(c.dailyLog());
        QCOMPARE(booked.size(), 1);
        QCOMPARE(sessionLines(shiftLog), booked);
        ovpro::clsItemSession session;
        QVERIFY(session.SetUp(platform::RecordReader::unquoteLine(booked.constFirst())));
        QVERIFY(session.Total() > vbrt::Currency());
        QVERIFY2(!refusing.isEmpty()
                || refused.contains(vbrt::Format(session.Total(), QStringLiteral("0.00")) + QLatin1Char(':')),
            qPrintable(refused));
        QCOMPARE(members(balanceOf).toDouble(), (vbrt::Currency::fromDouble(40) - session.Total()).toDouble());
        QCOMPARE(members(transactionsOf).toInt(), 2);
        QCOMPARE(members(minutesOf).toInt(), 20);
        QVERIFY(c.env.messageBox.calls.isEmpty());
    }

    // A guard's report on the selected station shows the session it began on the panel of the
    // station's kind, as a selection does, whatever panel was on screen: the saved session's
    // goods, buttons and member are gone, the status bar counts the station in use, and no
    // control of the panel the station had before frees it. A selection of the station, a
    // Refresh and a start after a kill show it the same.
    void aGuardsReportShowsItsSession_data()
    {
        // The saved session's kind, the report's kind, the way back to the station afterwards.
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("wayBack");
        for (const char *saved : { "pre", "post" })
            for (const char *report : { "pre", "post" })
                QTest::addRow("a saved %s-paid session, the guard's %s-paid report", saved, report)
                    << saved << report << "";
        for (const char *wayBack : { "refresh", "killed" }) {
            QTest::addRow("a saved pre-paid session, the guard's post-paid report, then way back: %s", wayBack)
                << "pre"
                << "post" << wayBack;
            QTest::addRow("a saved post-paid session, the guard's pre-paid report, then way back: %s", wayBack)
                << "post"
                << "pre" << wayBack;
        }
    }
    void aGuardsReportShowsItsSession()
    {
        QFETCH(QString, saved);
        QFETCH(QString, report);
        QFETCH(QString, wayBack);
        RealConsole console;
        auto &c = console.c;
        const onewintest::MemberOne memberFile = withMemberOne(console);
        recoveryhall::stockGoods();
        const quint16 consolePort = withGuards(console);
        // The recovery file follows every change, for the ways back through a new start.
        platform::SaveSetting(
            kSettingsApp, QStringLiteral("Settings"), QStringLiteral("Autorecovery"), QStringLiteral("5"));
        ovpro::frmOV_OneWin *window = startedWindow(console);
        QVERIFY(window);

        // Member 1's session on station 2, with a drink, paid and shown saved.
        startMemberOneOnStation2(*window, saved == QLatin1String("pre"));
        payStation2(c, *window, saved == QLatin1String("pre"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(window->statusPanelText(3), QStringLiteral("PC in Use: 0"));
        // The controls of the saved session's panel, which the report leaves behind.
        QWidget *savedPanel = saved == QLatin1String("pre") ? static_cast<QWidget *>(window->ovaB4Screen(1))
                                                            : static_cast<QWidget *>(window->ovaScreen());
        QPointer<QPushButton> savedClear = savedPanel->findChild<QPushButton *>(QStringLiteral("cmbClear"));

        QVERIFY(guardUnlocks(consolePort, 2, report == QLatin1String("pre") ? 30 : 0));
        const auto station = [&] { return window->controllers().stations.oneWindow()->OWMembers()->item(2); };
        // The report's session on the panel of its kind, in front, counted in use, with no
        // member and no goods; its controls' states, by name, into `controls`.
        const auto shown = [&](QStringList &controls) {
            const bool prePaid = report == QLatin1String("pre");
            QVERIFY(station()->InUse());
            QCOMPARE(station()->LocalDefault(), prePaid);
            QWidget *panel = prePaid ? static_cast<QWidget *>(window->ovaB4Screen(1))
                                     : static_cast<QWidget *>(window->ovaScreen());
            QVERIFY(panel && panel->isVisible());
            QCOMPARE(window->ovaScreen()->isVisible(), !prePaid);
            QWidget *hit = panel->parentWidget()->childAt(panel->geometry().center());
            QVERIFY2(hit == panel || panel->isAncestorOf(hit), "another panel is in front");
            QCOMPARE(window->ucSwitch()->isPrePaid(), prePaid);
            QVERIFY(!window->ucSwitch()->isEnabled());
            const auto enabled = [panel](const char *name) {
                auto *control = panel->findChild<QWidget *>(QLatin1String(name));
                return control && control->isEnabled();
            };
            // Running: it can be ended, not saved.
            QVERIFY(enabled(prePaid ? "cmdAction" : "cmbFinish"));
            QVERIFY(!enabled("cmbSave"));
            const double goods = prePaid ? window->ovaB4Screen(1)->goodsPane()->GetTotal()
                                         : window->ovaScreen()->goodsPane()->GetTotal();
            QCOMPARE(goods, 0.0);
            QCOMPARE(window->statusPanelText(3), QStringLiteral("PC in Use: 1"));
            QCOMPARE(window->ucPatronAccnt1()->MemberID(), QString());
            controls.clear();
            for (const QWidget *control : panel->findChildren<QWidget *>())
                if (qobject_cast<const QAbstractButton *>(control) || qobject_cast<const QComboBox *>(control))
                    controls << control->objectName() + QLatin1Char('=') + QString::number(control->isEnabled());
            controls.sort();
        };
        QStringList afterReport;
        shown(afterReport);
        if (QTest::currentTestFailed())
            return;
        // The Clear of the saved session's panel of the other kind, should the operator still
        // reach it, frees nothing.
        if (saved != report && savedClear && savedClear->isEnabled())
            QTest::mouseClick(savedClear, Qt::LeftButton);
        QStringList again;
        shown(again);
        QCOMPARE(again, afterReport);
        // A selection shows the station as the report did.
        selectStation(*window, 1);
        selectStation(*window, 2);
        QStringList selected;
        shown(selected);
        QCOMPARE(selected, afterReport);
        if (QTest::currentTestFailed())
            return;

        if (wayBack == QLatin1String("refresh")) {
            window->menus()->mnuRefresh->trigger();
            QVERIFY(QTest::qWaitFor([&] { return console.made->window() && console.made->window() != window; }, 3000));
        } else if (wayBack == QLatin1String("killed")) {
            c.dropStart();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            c.start().Sub_Main();
            QVERIFY(!c.start().Ended());
        }
        if (!wayBack.isEmpty()) {
            window = console.made->window();
            QVERIFY(window);
            selectStation(*window, 2);
            QStringList back;
            shown(back);
            QCOMPARE(back, afterReport);
        }
        QCOMPARE(DayBooks(c.dailyLog()).sessions.size(), 1);
        QVERIFY(c.env.messageBox.calls.isEmpty());
    }

    // A guard's report of a session it opened 10 minutes ago starts the session then: on the day
    // before when the minutes reach back past midnight, charged across midnight as a session
    // begun at the counter before it is. Just after midnight the session is charged for every
    // minute as it is by day, the station selected or not, and a selection away and back leaves
    // it running on its panel.
    void aGuardsSessionIsChargedFromItsStart_data()
    {
        // The session's kind, the clock at the report, whether the station is selected then, and
        // the start the session is shown and logged with.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QTime>("clock");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("start");
        const QList<QPair<QTime, QString>> clocks { { QTime(0, 1), QStringLiteral("23:51") },
            { QTime(12, 0), QStringLiteral("11:50") } };
        for (const char *kind : { "pre", "post" })
            for (const auto &[clock, start] : clocks)
                for (const bool selected : { true, false })
                    QTest::addRow("the guard's %s-paid report at %s of a session begun at %s, the station %s", kind,
                        qPrintable(clock.toString(QStringLiteral("HH:mm"))), qPrintable(start),
                        selected ? "selected" : "not selected")
                        << kind << clock << selected << start;
    }
    void aGuardsSessionIsChargedFromItsStart()
    {
        QFETCH(QString, kind);
        QFETCH(QTime, clock);
        QFETCH(bool, selected);
        QFETCH(QString, start);
        const bool prePaid = kind == QLatin1String("pre");
        RealConsole console;
        auto &c = console.c;
        recoveryhall::stockGoods();
        const quint16 consolePort = withGuards(console);
        c.env.clock.set(QDateTime(QDate(2026, 12, 14), clock));
        ovpro::frmOV_OneWin *window = startedWindow(console);
        QVERIFY(window);

        selectStation(*window, selected ? 2 : 1);
        QVERIFY(guardUnlocks(consolePort, 2, prePaid ? 30 : 0, 10));
        if (!selected)
            selectStation(*window, 2);
        selectStation(*window, 1);
        selectStation(*window, 2);
        QVERIFY(window->controllers().stations.oneWindow()->OWMembers()->item(2)->InUse());
        QCOMPARE(window->statusPanelText(3), QStringLiteral("PC in Use: 1"));
        QVERIFY(!window->ucSwitch()->isEnabled());

        // A drink, 5 minutes more, End and Save with the panel's buttons.
        c.env.clock.advanceMinutes(5);
        double goods = 0;
        if (prePaid) {
            ovan21::ucB4Screen *panel = window->ovaB4Screen(1);
            QVERIFY(panel->isVisible());
            recoveryhall::sellGoods(*panel->goodsPane(), QStringLiteral("Cola"), QStringLiteral("1"));
            goods = 1.5;
            // The panel's second comes round on the clock.
            panel->tmrB4Timer_Timer();
            QCOMPARE(panel->TimeUsed(), QStringLiteral("00:15"));
            payPrePaidByHand(*window, 2);
        } else {
            ovan14::ctlOvan14 *panel = window->ovaScreen();
            QVERIFY(panel->isVisible());
            QCOMPARE(panel->findChild<QLineEdit *>(QStringLiteral("txtStart"))->text(), start);
            recoveryhall::sellGoods(*panel->goodsPane(), QStringLiteral("Coffee"), QStringLiteral("1"));
            goods = 1.2;
            endAndPrice(*window);
            clickOnThePanel(*window, "cmbSave");
        }
        if (QTest::currentTestFailed())
            return;

        // The 15 minutes at "Example1", 0.10 a minute, and the drink, in one line.
        const QList<ovpro::clsItemSession> sessions = loggedSessions(c.dailyLog());
        QCOMPARE(sessions.size(), 1);
        const ovpro::clsItemSession &session = sessions.constFirst();
        QCOMPARE(session.PC_No(), QStringLiteral("PC 2"));
        if (!prePaid)
            QCOMPARE(session.StartTime(), start);
        QCOMPARE(session.TotalTime(), QStringLiteral("00:15"));
        QCOMPARE(session.UserCharge().toDouble(), 1.5);
        QCOMPARE(session.Total().toDouble(), 1.5 + goods);
        QCOMPARE(window->statusPanelText(3), QStringLiteral("PC in Use: 0"));
        QVERIFY(c.env.messageBox.calls.isEmpty());
    }

    // A guard's pre-paid report of as many minutes as its plan's half hour, or more, a day and
    // more included, is a session whose time is up: the station shows it ended when its panel's
    // second comes round, selected or not, and it is saved at the plan's price. A report of
    // fewer minutes runs on to its end. Just after midnight, a report of more than a day and
    // the minutes since midnight starts two days back.
    void aPrePaidReportPastItsTimeIsTimeUp_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("start");
        for (const auto &[minutes, start] : QList<QPair<int, QString>> { { 29, QStringLiteral("23:51") },
                 { 30, QStringLiteral("23:50") }, { 40, QStringLiteral("23:40") }, { 1439, QStringLiteral("00:21") },
                 { 1440, QStringLiteral("00:20") }, { 1500, QStringLiteral("23:20") } })
            for (const bool selected : { true, false })
                QTest::addRow("%d minutes used of 30, the station %s", minutes, selected ? "selected" : "not selected")
                    << minutes << selected << start;
    }
    void aPrePaidReportPastItsTimeIsTimeUp()
    {
        QFETCH(int, minutes);
        QFETCH(bool, selected);
        QFETCH(QString, start);
        const bool timeUp = minutes >= 30;
        RealConsole console;
        auto &c = console.c;
        const quint16 consolePort = withGuards(console);
        platform::SaveSetting(
            kSettingsApp, QStringLiteral("Settings"), QStringLiteral("Autorecovery"), QStringLiteral("5"));
        c.env.clock.set(QDateTime(QDate(2026, 12, 14), QTime(0, 20)));
        ovpro::frmOV_OneWin *window = startedWindow(console);
        QVERIFY(window);
        selectStation(*window, selected ? 2 : 1);

        QVERIFY(guardUnlocks(consolePort, 2, 30, minutes));
        const auto station = window->controllers().stations.oneWindow()->OWMembers()->item(2);
        QVERIFY(station->InUse() && station->LocalDefault());
        QCOMPARE(station->StartTime(), start);
        QCOMPARE(window->statusPanelText(3), QStringLiteral("PC in Use: 1"));
        QVERIFY(recoveryRecord(2).startsWith(QLatin1String("2@True@Example1~True~")));
        QVERIFY(c.env.messageBox.calls.isEmpty());

        // The panel's second comes round on the clock.
        ovan21::ucB4Screen *panel = window->ovaB4Screen(1);
        QVERIFY(panel);
        panel->tmrB4Timer_Timer();
        const auto enabled = [panel](const char *name) {
            auto *button = panel->findChild<QPushButton *>(QLatin1String(name));
            return button && button->isEnabled();
        };
        if (timeUp) {
            // Ended, in front, ready to pay.
            QCOMPARE(window->fgSystems()->grid().Row(), 2);
            QVERIFY(panel->isVisible());
            QCOMPARE(panel->TimeUsed(), QStringLiteral("00:30"));
            QVERIFY(!enabled("cmdAction"));
            QVERIFY(enabled("cmbSave"));
            QCOMPARE(station->WardenStatus(), int(guardlink::wmActive));
        } else {
            // Running on, with its minute left; the operator goes to it and ends it.
            QCOMPARE(panel->TimeUsed(), QStringLiteral("00:29"));
            if (!selected)
                selectStation(*window, 2);
            QVERIFY(enabled("cmdAction"));
            QVERIFY(!enabled("cmbSave"));
            QTest::mouseClick(panel->findChild<QPushButton *>(QStringLiteral("cmdAction")), Qt::LeftButton);
        }
        QVERIFY(enabled("cmbSave"));
        QTest::mouseClick(panel->findChild<QPushButton *>(QStringLiteral("cmbSave")), Qt::LeftButton);

        // The half hour at "Example1", 0.10 a minute, or the 29 minutes used of it.
        const QList<ovpro::clsItemSession> sessions = loggedSessions(c.dailyLog());
        QCOMPARE(sessions.size(), 1);
        const ovpro::clsItemSession &session = sessions.constFirst();
        QCOMPARE(session.PC_No(), QStringLiteral("PC 2"));
        QCOMPARE(session.TotalTime(), timeUp ? QStringLiteral("00:30") : QStringLiteral("00:29"));
        QCOMPARE(session.UserCharge().toDouble(), timeUp ? 3.0 : 2.9);
        QCOMPARE(session.Total().toDouble(), timeUp ? 3.0 : 2.9);
        QVERIFY(!station->InUse());
        QCOMPARE(window->statusPanelText(3), QStringLiteral("PC in Use: 0"));
        QCOMPARE(recoveryRecord(2), QString());
        QVERIFY(c.env.messageBox.calls.isEmpty());
    }

    // A guard's report that would open a session the console cannot take up is refused in words
    // on the guard's line of the status bar, never in a box, and the station stays as it was:
    // free, counted so, and ready for the next report.
    void aGuardsReportTheConsoleCannotTakeIsRefused_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("timeLimit");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("plan");
        const QString example1 = QStringLiteral("Example1");
        for (const bool selected : { true, false }) {
            const char *where = selected ? "selected" : "not selected";
            QTest::addRow("a pre-paid plan longer than a panel counts, the station %s", where)
                << 10 << 40000 << selected << "a plan of 40000 minutes is more than a pre-paid panel counts (32767)"
                << example1;
            QTest::addRow("a pre-paid report of minutes below 0, the station %s", where)
                << -5 << 30 << selected << "a session cannot have run -5 minutes" << example1;
            // Its session would run with no plan and be saved at nothing.
            QTest::addRow("a pre-paid report on a plan the console lacks, the station %s", where)
                << 10 << 30 << selected << "the console has no rate plan \"Night\"" << QStringLiteral("Night");
        }
    }
    void aGuardsReportTheConsoleCannotTakeIsRefused()
    {
        QFETCH(int, minutes);
        QFETCH(int, timeLimit);
        QFETCH(bool, selected);
        QFETCH(QString, refusal);
        QFETCH(QString, plan);
        RealConsole console;
        auto &c = console.c;
        const quint16 consolePort = withGuards(console);
        platform::SaveSetting(
            kSettingsApp, QStringLiteral("Settings"), QStringLiteral("Autorecovery"), QStringLiteral("5"));
        ovpro::frmOV_OneWin *window = startedWindow(console);
        QVERIFY(window);
        selectStation(*window, selected ? 2 : 1);
        const auto station = window->controllers().stations.oneWindow()->OWMembers()->item(2);
        const int statusBefore = station->WardenStatus();
        const QString recoveryBefore = recoveryRecord(2);

        QVERIFY(guardUnlocks(consolePort, 2, timeLimit, minutes, plan));
        QVERIFY(c.env.messageBox.calls.isEmpty());
        QVERIFY(!station->InUse());
        QCOMPARE(station->WardenStatus(), statusBefore);
        QCOMPARE(window->statusPanelText(3), QStringLiteral("PC in Use: 0"));
        QCOMPARE(recoveryRecord(2), recoveryBefore);
        QVERIFY(window->ucSwitch()->isEnabled());
        QCOMPARE(window->statusPanelText(1), QStringLiteral("Warden: PC 2's report is refused: ") + refusal + '.');

        // The next report the console can take opens the session as ever.
        QVERIFY(guardUnlocks(consolePort, 2, 30, 10));
        QVERIFY(station->InUse());
        QCOMPARE(window->statusPanelText(3), QStringLiteral("PC in Use: 1"));
        QVERIFY(c.env.messageBox.calls.isEmpty());
    }

    // A time of a day and more typed on the pre-paid panel costs its whole days at Example1's
    // charge for a day (54.00: its last row asks 12.00 for every 320 minutes) and the rest from
    // the same time of day, up to the most a panel counts; run to its end, it is saved at that,
    // and a panel brought back from its state prices what was bought the same.
    void aPrePaidTimeOfADayAndMoreIsPricedWhole_data()
    {
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<QString>("bought");
        QTest::addColumn<double>("charge");
        QTest::addColumn<bool>("refreshed");
        QTest::newRow("23:59") << "23"
                               << "59"
                               << "23:59" << 53.96 << false;
        QTest::newRow("24:00") << "24"
                               << "0"
                               << "24:00" << 54.0 << false;
        QTest::newRow("24:01, its minute free") << "24"
                                                << "1"
                                                << "24:01" << 54.0 << false;
        QTest::newRow("25:00") << "25"
                               << "0"
                               << "25:00" << 58.0 << false;
        QTest::newRow("48:00") << "48"
                               << "0"
                               << "48:00" << 108.0 << false;
        QTest::newRow("546:07, the most a panel counts") << "546"
                                                         << "7"
                                                         << "546:07" << 22 * 54.0 + 40.76 << false;
        QTest::newRow("an hour, within the day") << "1"
                                                 << "0"
                                                 << "01:00" << 4.0 << false;
        QTest::newRow("25:00, File > Refresh at its end") << "25"
                                                          << "0"
                                                          << "25:00" << 58.0 << true;
    }
    void aPrePaidTimeOfADayAndMoreIsPricedWhole()
    {
        QFETCH(QString, hours);
        QFETCH(QString, minutes);
        QFETCH(QString, bought);
        QFETCH(double, charge);
        QFETCH(bool, refreshed);
        RealConsole console;
        auto &c = console.c;
        c.env.clock.set(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
        ovpro::frmOV_OneWin *window = startedWindow(console);
        QVERIFY(window);
        const QString sign = c.start().Main()->OV_Options()->Strings()->Sign();
        ovan21::ucB4Screen *panel = nullptr;
        sellPrePaidToTimeUp(c, *window, { 2, 1, QStringLiteral("Example1"), false, hours, minutes }, bought,
            sign + common::FormatMoney(charge), panel);
        QVERIFY(panel);
        if (refreshed) {
            window->menus()->mnuRefresh->trigger();
            QVERIFY(QTest::qWaitFor([&] { return console.made->window() && console.made->window() != window; }, 3000));
            window = console.made->window();
            selectStation(*window, 2);
            panel = window->ovaB4Screen(1);
            QVERIFY(panel && panel->isVisible());
            QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("lblB4Time"))->text(), bought);
            QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("lblTotalTimeCharge"))->text(),
                sign + common::FormatMoney(charge));
            panel->tmrB4Timer_Timer();
        }
        const auto button = [panel](const char *name) { return panel->findChild<QPushButton *>(QLatin1String(name)); };
        QVERIFY(button("cmbSave")->isEnabled());
        QTest::mouseClick(button("cmbSave"), Qt::LeftButton);
        const QList<ovpro::clsItemSession> sessions = loggedSessionsOfEveryDay(c.env.programFolder());
        QCOMPARE(sessions.size(), 1);
        QCOMPARE(sessions.constFirst().TotalTime(), bought);
        QCOMPARE(sessions.constFirst().UserCharge().toDouble(), charge);
        QVERIFY(c.env.messageBox.calls.isEmpty());
    }

    // One span, one price, on Example3 (a full day 85.00, a flat 5.00 band from 23:00 to 24:00):
    // the day an amount buys costs that amount at time up and in the day's log, and the same day
    // typed as a time costs the same; from late in the evening as from the morning. On Example2
    // the row that reaches 4.99 (6.00 for an hour) counts 50 minutes, which the row before sells
    // for 4.00: the amount takes what those minutes cost by time.
    void aPrePaidDayCostsTheSameByAmountAndByTime_data()
    {
        QTest::addColumn<QString>("plan");
        QTest::addColumn<QTime>("clock");
        QTest::addColumn<bool>("byAmount");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("bought");
        QTest::addColumn<double>("charge");
        const QTime evening(23, 38);
        const QTime morning(7, 6);
        QTest::newRow("85.00 from 23:38 buys a day") << "Example3" << evening << true << "85"
                                                     << "00"
                                                     << "24:00" << 85.0;
        QTest::newRow("24:00 from 23:38") << "Example3" << evening << false << "24"
                                          << "0"
                                          << "24:00" << 85.0;
        QTest::newRow("90.00 from 23:38 buys a day and the band to midnight") << "Example3" << evening << true << "90"
                                                                              << "00"
                                                                              << "24:22" << 90.0;
        QTest::newRow("85.00 from 07:06 buys a day") << "Example3" << morning << true << "85"
                                                     << "00"
                                                     << "24:00" << 85.0;
        QTest::newRow("24:00 from 07:06") << "Example3" << morning << false << "24"
                                          << "0"
                                          << "24:00" << 85.0;
        QTest::newRow("4.99 on Example2 buys 50 minutes at their 4.00") << "Example2" << morning << true << "4"
                                                                        << "99"
                                                                        << "00:50" << 4.0;
        QTest::newRow("00:50 on Example2") << "Example2" << morning << false << "0"
                                           << "50"
                                           << "00:50" << 4.0;
    }
    void aPrePaidDayCostsTheSameByAmountAndByTime()
    {
        QFETCH(QString, plan);
        QFETCH(QTime, clock);
        QFETCH(bool, byAmount);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, bought);
        QFETCH(double, charge);
        RealConsole console;
        auto &c = console.c;
        c.env.clock.set(QDateTime(QDate(2026, 12, 14), clock));
        ovpro::frmOV_OneWin *window = startedWindow(console);
        QVERIFY(window);
        // The log the console started with takes the sessions of the days that follow.
        const QString dailyLog = c.dailyLog();
        const QString sign = c.start().Main()->OV_Options()->Strings()->Sign();
        ovan21::ucB4Screen *panel = nullptr;
        // The sample plans are listed in the order of their numbers.
        const int rowsDown = plan.back().digitValue();
        sellPrePaidToTimeUp(c, *window, { 3, rowsDown, plan, byAmount, first, second }, bought,
            sign + common::FormatMoney(charge), panel);
        QVERIFY(panel);
        const auto button = [panel](const char *name) { return panel->findChild<QPushButton *>(QLatin1String(name)); };
        const auto label
            = [panel](const char *name) { return panel->findChild<QLabel *>(QLatin1String(name))->text(); };
        QCOMPARE(label("lblTimeCharge"), sign + common::FormatMoney(charge));
        QVERIFY(button("cmbSave")->isEnabled());
        QTest::mouseClick(button("cmbSave"), Qt::LeftButton);
        const QList<ovpro::clsItemSession> sessions = loggedSessions(dailyLog);
        QCOMPARE(sessions.size(), 1);
        QCOMPARE(sessions.constFirst().TotalTime(), bought);
        QCOMPARE(sessions.constFirst().UserCharge().toDouble(), charge);
        QCOMPARE(sessions.constFirst().Total().toDouble(), charge);
        QVERIFY(c.env.messageBox.calls.isEmpty());
    }

    // A post-paid session that runs past a day at the counter is priced for every day it ran:
    // 54.00 a day on Example1 and the rest from the same time of day, whether its station stayed
    // selected or the operator looked at another one meanwhile. A time typed over the start or
    // the end moves its click by less than a day: it is that time of day nearest its click, at
    // most twelve hours either way (at exactly twelve, the later moment), but an end is never
    // after its End click and a start never after the end (it is then that time as many days
    // earlier as it takes); the whole days are those between the two. Clicks count in whole
    // minutes. The Time box shows the time before Save, the day's log
    // books it, and a member pays its total from his account of 100.00 without being asked
    // whether it may go below zero.
    void aPostPaidSessionPastADayIsPricedWhole_data()
    {
        QTest::addColumn<QDateTime>("started");
        QTest::addColumn<QDateTime>("ended");
        QTest::addColumn<bool>("away");
        QTest::addColumn<QString>("typedStart");
        QTest::addColumn<QString>("typedEnd");
        QTest::addColumn<bool>("member");
        QTest::addColumn<QString>("used");
        QTest::addColumn<double>("charge");
        const auto at = [](int day, int hour, int minute, int second = 0) {
            return QDateTime(QDate(2026, 12, day), QTime(hour, minute, second));
        };
        const QDateTime ten = at(14, 10, 0);
        const auto row = [](const char *name, const QDateTime &started, const QDateTime &ended, const QString &start,
                             const QString &end, const QString &used, double charge) {
            QTest::newRow(name) << started << ended << false << start << end << false << used << charge;
        };
        row("an hour", ten, at(14, 11, 0), {}, {}, "01:00", 4.0);
        row("a minute short of a day", ten, at(15, 9, 59), {}, {}, "23:59", 53.96);
        row("a day", ten, at(15, 10, 0), {}, {}, "24:00", 54.0);
        row("a day and an hour", ten, at(15, 11, 0), {}, {}, "25:00", 58.0);
        QTest::newRow("a day and an hour, another station selected meanwhile")
            << ten << at(15, 11, 0) << true << QString() << QString() << false << "25:00" << 58.0;
        row("two days", ten, at(16, 10, 0), {}, {}, "48:00", 108.0);
        // Start at 10:00:50, End at 10:00:20 the next day: the clicks' minutes are a day apart.
        row("a day clicked with seconds", at(14, 10, 0, 50), at(15, 10, 0, 20), {}, {}, "24:00", 54.0);
        // The operator puts the start earlier: the days it ran still count.
        row("a day and an hour, the start typed half an hour earlier", ten, at(15, 11, 0), "09:30", {}, "25:30", 60.0);
        row("Start and End 23:30 apart, the start typed two hours earlier", ten, at(15, 9, 30), "08:00", {}, "25:30",
            60.0);
        // The customer sat down at 23:50 the evening before Start was clicked at 00:20.
        row("Start at 00:20, the start typed back across midnight to 23:50, End at 01:00 the next day", at(17, 0, 20),
            at(18, 1, 0), "23:50", {}, "25:10", 60.0);
        // Start was clicked at 10:00 when the customer came at 21:00; End the next day at 11:00.
        row("a day and an hour, the start typed forward to 21:00", ten, at(15, 11, 0), "21:00", {}, "14:00", 31.5);
        // 23:00 is nearer 10:00 the evening before than the evening after.
        row("a day and an hour, the start typed 23:00, 13 hours after its Start", ten, at(15, 11, 0), "23:00", {},
            "36:00", 81.0);
        // 22:00 is as near 10:00 the evening before as the evening after: the later one.
        row("Start and End 13:30 apart, the start typed 22:00, 12 hours after its Start", ten, at(14, 23, 30), "22:00",
            {}, "01:30", 6.0);
        row("Start and End 24:30 apart, the start typed 22:00, 12 hours after its Start", ten, at(15, 10, 30), "22:00",
            {}, "12:30", 28.12);
        // The customer left at 11:00; End was clicked at 23:30 or at 20:00.
        row("End at 23:30, the end typed back to 11:00", ten, at(14, 23, 30), {}, "11:00", "01:00", 4.0);
        row("End at 20:00, the end typed back to 11:00", ten, at(14, 20, 0), {}, "11:00", "01:00", 4.0);
        // The customer left before midnight; End was clicked after it.
        row("End at 00:40 the next day, the end typed back across midnight to 23:50", at(16, 0, 10), at(17, 0, 40), {},
            "23:50", "23:40", 53.25);
        QTest::newRow("End at 00:40 the next day, the end typed back across midnight to 23:50, member 1's session")
            << at(16, 0, 10) << at(17, 0, 40) << false << QString() << "23:50" << true << "23:40" << 53.25;
        row("End at 10:30 the next day, the end typed back to 22:00", at(16, 10, 0), at(17, 10, 30), {}, "22:00",
            "12:00", 27.0);
        // An end typed after its End click is that time a day earlier, and the start before it.
        row("a day, the end typed half an hour after its End", ten, at(15, 10, 0), {}, "10:30", "00:30", 3.0);
        row("End at 23:50 the next day, the end typed 00:10", at(16, 23, 0), at(17, 23, 50), {}, "00:10", "01:10", 6.0);
        row("begun 23:40, End at 00:05, the end typed 00:10", at(16, 23, 40), at(17, 0, 5), {}, "00:10", "00:30", 3.0);
        // The end goes back to 10:10 the day before, and the start, at 21:50 the evening of its
        // click, goes back two days to come before it.
        row("Start and End 5 minutes apart, the start typed 21:50 and the end 10:10", ten, at(14, 10, 5), "21:50",
            "10:10", "12:20", 27.75);
        // End at 11:00:40 is in the minute 11:00: 11:01 typed is after it, so a day earlier.
        row("End at 11:00:40 the next day, the end typed 11:01", ten, at(15, 11, 0, 40), {}, "11:01", "01:01", 6.0);
    }
    void aPostPaidSessionPastADayIsPricedWhole()
    {
        QFETCH(QDateTime, started);
        QFETCH(QDateTime, ended);
        QFETCH(bool, away);
        QFETCH(QString, typedStart);
        QFETCH(QString, typedEnd);
        QFETCH(bool, member);
        QFETCH(QString, used);
        QFETCH(double, charge);
        RealConsole console;
        auto &c = console.c;
        std::optional<onewintest::MemberOne> memberFile;
        if (member) {
            memberFile.emplace(withMemberOne(console));
            testsupport::dbpeek::exec(
                memberFile->path, QStringLiteral("UPDATE Accounts SET Ballance=100 WHERE Member_ID='1'"), {});
        }
        c.env.clock.set(started);
        ovpro::frmOV_OneWin *window = startedWindow(console);
        QVERIFY(window);
        const QString sign = c.start().Main()->OV_Options()->Strings()->Sign();
        startPostPaidOnStation2(*window, member);
        c.env.clock.advanceSeconds(started.secsTo(ended));
        if (away) {
            selectStation(*window, 1);
            selectStation(*window, 2);
        }
        ovan14::ctlOvan14 *panel = window->ovaScreen();
        if (!typedStart.isEmpty())
            typeOver(panel->findChild<QLineEdit *>(QStringLiteral("txtStart")), typedStart);
        if (!typedEnd.isEmpty()) {
            clickOnThePanel(*window, "cmbFinish");
            typeOver(panel->findChild<QLineEdit *>(QStringLiteral("txtFinish")), typedEnd);
        }
        endAndPrice(*window, !typedEnd.isEmpty());
        if (QTest::currentTestFailed())
            return;
        const auto label
            = [panel](const char *name) { return panel->findChild<QLabel *>(QLatin1String(name))->text(); };
        QCOMPARE(label("lblTime"), used);
        QCOMPARE(label("lblTimeCharge"), sign + common::FormatMoney(charge));
        clickOnThePanel(*window, "cmbSave");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(boxTexts(c.env.messageBox), QStringList());
        const QList<ovpro::clsItemSession> sessions = loggedSessionsOfEveryDay(c.env.programFolder());
        QCOMPARE(sessions.size(), 1);
        QCOMPARE(sessions.constFirst().StartTime(), typedStart.isEmpty() ? started.toString(u"hh:mm") : typedStart);
        QCOMPARE(sessions.constFirst().EndTime(), typedEnd.isEmpty() ? ended.toString(u"hh:mm") : typedEnd);
        QCOMPARE(sessions.constFirst().TotalTime(), used);
        QCOMPARE(sessions.constFirst().UserCharge().toDouble(), charge);
        if (member)
            QCOMPARE(accountOfMemberOne(*memberFile), qMakePair(100.0 - charge, 2));
    }

    // What a Save books is what the post-paid panel shows when Save is clicked. A start or an end
    // typed again after Time, Start or End pressed again, takes the panel back to an ended
    // session not yet timed: no time used, no charge, Save off, and nothing booked, even when the
    // box is left by clicking Save itself. Time and a plan price it again, and the Save then
    // books that: the line's start and end as the boxes hold them, its time (the end less the
    // start), the charge shown, and for member 1 (40.00 in his account) that charge and those
    // minutes, asked first whether his balance may go below zero when it would. A box typed again
    // with the time it held leaves the panel as it was priced.
    void aTimeChangedAfterTimeIsBookedOnlyOnceShown_data()
    {
        QTest::addColumn<QDateTime>("ended");
        QTest::addColumn<QString>("typedFirst");
        QTest::addColumn<QString>("shownFirst");
        QTest::addColumn<QString>("again");
        QTest::addColumn<bool>("member");
        QTest::addColumn<bool>("unpriced");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("booked");
        // PC 2 begun 16 Dec at 10:00 and ended at End; "end=22:00" types the box over and leaves
        // it with Tab, "end=22:00 Save" leaves it by clicking Save, "End+10" and "Start+10" press
        // the button ten minutes on. Shown: the Time box and the charge; booked: start, end, time
        // and charge of the day's log line.
        const QDateTime ended(QDate(2026, 12, 17), QTime(10, 30));
        const QDateTime endedAt31(QDate(2026, 12, 17), QTime(10, 31));
        const auto row = [&](const char *name, const QDateTime &end, const char *first, const char *shownFirst,
                             const char *again, bool member, bool unpriced, const char *shown, const char *booked) {
            QTest::newRow(name) << end << QString::fromLatin1(first) << QString::fromUtf8(shownFirst)
                                << QString::fromLatin1(again) << member << unpriced << QString::fromUtf8(shown)
                                << QString::fromLatin1(booked);
        };
        row("the end typed 22:00 over a session priced at 24:30", ended, "", "24:30 £57.00", "end=22:00", false, true,
            "12:00 £27.00", "10:00 22:00 12:00 27");
        row("the end typed 22:00 over a session priced at 24:30, left by clicking Save", ended, "", "24:30 £57.00",
            "end=22:00 Save", false, true, "12:00 £27.00", "10:00 22:00 12:00 27");
        row("the end typed 22:00 and timed, then typed again 23:00", ended, "end=22:00", "12:00 £27.00", "end=23:00",
            false, true, "13:00 £29.25", "10:00 23:00 13:00 29.25");
        row("the start typed 09:00 and timed, then typed again 10:30", endedAt31, "start=09:00", "25:31 £60.00",
            "start=10:30", false, true, "24:01 £54.00", "10:30 10:31 24:01 54");
        row("the end typed 22:00 and timed, then End pressed again", ended, "end=22:00", "12:00 £27.00", "End+10",
            false, true, "24:40 £56.80", "10:00 10:40 24:40 56.8");
        row("the end typed 22:00 and timed, then Start pressed again", ended, "end=22:00", "12:00 £27.00", "Start+10",
            false, true, "11:20 £25.50", "10:40 22:00 11:20 25.5");
        row("the end typed 22:00 and timed, then typed again as it stood", ended, "end=22:00", "12:00 £27.00",
            "end=22.00", false, false, "12:00 £27.00", "10:00 22:00 12:00 27");
        row("member 1's session priced at 24:30, the end typed 22:00", ended, "", "24:30 £57.00", "end=22:00", true,
            true, "12:00 £27.00", "10:00 22:00 12:00 27");
        row("member 1's session timed at 12:00, the end typed again 23:00", ended, "end=22:00", "12:00 £27.00",
            "end=23:00", true, true, "13:00 £29.25", "10:00 23:00 13:00 29.25");
        row("member 1's session timed at 25:31, the start typed again 10:30, below zero", endedAt31, "start=09:00",
            "25:31 £60.00", "start=10:30", true, true, "24:01 £54.00", "10:30 10:31 24:01 54");
    }
    void aTimeChangedAfterTimeIsBookedOnlyOnceShown()
    {
        QFETCH(QDateTime, ended);
        QFETCH(QString, typedFirst);
        QFETCH(QString, shownFirst);
        QFETCH(QString, again);
        QFETCH(bool, member);
        QFETCH(bool, unpriced);
        QFETCH(QString, shown);
        QFETCH(QString, booked);
        RealConsole console;
        auto &c = console.c;
        std::optional<onewintest::MemberOne> memberFile;
        if (member)
            memberFile.emplace(withMemberOne(console));
        const QDateTime started(QDate(2026, 12, 16), QTime(10, 0));
        c.env.clock.set(started);
        ovpro::frmOV_OneWin *window = startedWindow(console);
        QVERIFY(window);
        startPostPaidOnStation2(*window, member);
        c.env.clock.advanceSeconds(started.secsTo(ended));
        clickOnThePanel(*window, "cmbFinish");
        ovan14::ctlOvan14 *panel = window->ovaScreen();
        const auto box = [panel](const QString &typed) {
            return panel->findChild<QLineEdit *>(
                typed.startsWith(QLatin1String("start")) ? QStringLiteral("txtStart") : QStringLiteral("txtFinish"));
        };
        const auto label
            = [panel](const char *name) { return panel->findChild<QLabel *>(QLatin1String(name))->text(); };
        const auto timeAndCharge = [&] { return label("lblTime") + QLatin1Char(' ') + label("lblTimeCharge"); };
        auto *save = panel->findChild<QPushButton *>(QStringLiteral("cmbSave"));
        if (!typedFirst.isEmpty())
            typeOver(box(typedFirst), typedFirst.section(QLatin1Char('='), 1));
        endAndPrice(*window, true);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(timeAndCharge(), shownFirst);
        QVERIFY(save->isEnabled());

        // The operator's change after Time.
        if (again.contains(QLatin1Char('+'))) {
            c.env.clock.advanceMinutes(again.section(QLatin1Char('+'), 1).toInt());
            clickOnThePanel(*window, again.startsWith(QLatin1String("End")) ? "cmbFinish" : "cmbStart");
        } else if (again.endsWith(QLatin1String(" Save"))) {
            QLineEdit *typedInto = box(again);
            QTest::mouseClick(typedInto, Qt::LeftButton);
            QTest::keyClick(typedInto, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(typedInto, again.section(QLatin1Char('='), 1).section(QLatin1Char(' '), 0, 0));
            QTest::mouseClick(save, Qt::LeftButton);
        } else {
            typeOver(box(again), again.section(QLatin1Char('='), 1));
        }
        if (QTest::currentTestFailed())
            return;
        const QString sign = c.start().Main()->OV_Options()->Strings()->Sign();
        if (unpriced) {
            QCOMPARE(timeAndCharge(), QStringLiteral(" ") + sign + QStringLiteral("0.00"));
            QVERIFY(!save->isEnabled());
            QCOMPARE(loggedSessionsOfEveryDay(c.env.programFolder()).size(), 0);
            QVERIFY(window->controllers().stations.oneWindow()->OWMembers()->item(2)->InUse());
            endAndPrice(*window, true);
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(timeAndCharge(), shown);

        const QStringList expected = booked.split(QLatin1Char(' '));
        const double charge = expected.at(3).toDouble();
        const int minutes = common::GetMinutesFromTime(expected.at(2));
        const bool belowZero = member && charge > 40.0;
        if (belowZero)
            c.env.messageBox.expect(ResultYes);
        clickOnThePanel(*window, "cmbSave");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(boxTexts(c.env.messageBox),
            belowZero
                ? QStringList { QStringLiteral("Are you sure you want to create negative balance for this member?") }
                : QStringList());
        const QList<ovpro::clsItemSession> sessions = loggedSessionsOfEveryDay(c.env.programFolder());
        QCOMPARE(sessions.size(), 1);
        const ovpro::clsItemSession &line = sessions.constFirst();
        QCOMPARE((QStringList {
                     line.StartTime(), line.EndTime(), line.TotalTime(), vbrt::CStr(line.UserCharge().toDouble()) }),
            expected);
        if (member) {
            QCOMPARE(accountOfMemberOne(*memberFile), qMakePair(40.0 - charge, 2));
            QCOMPARE(testsupport::dbpeek::value(memberFile->path,
                         QStringLiteral("SELECT MinutesUsed FROM Members WHERE ID=?"), { QStringLiteral("1") })
                         .toInt(),
                minutes);
        }
    }

    // A guard's report of a day and more is priced whole, on a pre-paid plan of 25 hours as
    // after a post-paid one: the minutes used cost their whole days at Example1's 54.00 and the
    // rest from the same time of day, and a plan used up is saved at its own price.
    void aGuardsReportOfADayAndMoreIsPricedWhole_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QTime>("clock");
        QTest::addColumn<QString>("used");
        QTest::addColumn<double>("charge");
        const QTime noon(12, 0);
        // Just after midnight the minutes reach back to a start on the day before.
        const QTime afterMidnight(0, 20);
        QTest::newRow("pre-paid, 1439 minutes used of 1500") << 1500 << 1439 << noon << "23:59" << 53.96;
        QTest::newRow("pre-paid, 1440 minutes used of 1500") << 1500 << 1440 << noon << "24:00" << 54.0;
        QTest::newRow("pre-paid, 1441 minutes used of 1500") << 1500 << 1441 << noon << "24:01" << 54.0;
        QTest::newRow("pre-paid, 1441 minutes used of 1500 at 00:20")
            << 1500 << 1441 << afterMidnight << "24:01" << 54.0;
        QTest::newRow("pre-paid, the plan of 1500 minutes used up") << 1500 << 1500 << noon << "25:00" << 58.0;
        QTest::newRow("pre-paid, 1560 minutes used of 1500") << 1500 << 1560 << noon << "25:00" << 58.0;
        QTest::newRow("post-paid, an hour") << 0 << 60 << noon << "01:00" << 4.0;
        QTest::newRow("post-paid, a day") << 0 << 1440 << noon << "24:00" << 54.0;
        QTest::newRow("post-paid, a day and an hour") << 0 << 1500 << noon << "25:00" << 58.0;
        QTest::newRow("post-paid, a day and an hour at 00:20") << 0 << 1500 << afterMidnight << "25:00" << 58.0;
        QTest::newRow("post-paid, two days") << 0 << 2880 << noon << "48:00" << 108.0;
    }
    void aGuardsReportOfADayAndMoreIsPricedWhole()
    {
        QFETCH(int, limit);
        QFETCH(int, minutes);
        QFETCH(QTime, clock);
        QFETCH(QString, used);
        QFETCH(double, charge);
        RealConsole console;
        auto &c = console.c;
        const quint16 consolePort = withGuards(console);
        c.env.clock.set(QDateTime(QDate(2026, 12, 14), clock));
        ovpro::frmOV_OneWin *window = startedWindow(console);
        QVERIFY(window);
        selectStation(*window, 1);
        QVERIFY(guardUnlocks(consolePort, 2, limit, minutes));
        const auto station = window->controllers().stations.oneWindow()->OWMembers()->item(2);
        QVERIFY(station->InUse());
        selectStation(*window, 2);
        if (limit > 0) {
            ovan21::ucB4Screen *panel = window->ovaB4Screen(1);
            QVERIFY(panel && panel->isVisible());
            // The panel's second comes round; a session with time left is ended by the operator.
            panel->tmrB4Timer_Timer();
            if (panel->CanEnd())
                QTest::mouseClick(panel->findChild<QPushButton *>(QStringLiteral("cmdAction")), Qt::LeftButton);
            auto *save = panel->findChild<QPushButton *>(QStringLiteral("cmbSave"));
            QVERIFY(save->isEnabled());
            QTest::mouseClick(save, Qt::LeftButton);
        } else {
            endAndPrice(*window);
            clickOnThePanel(*window, "cmbSave");
        }
        if (QTest::currentTestFailed())
            return;
        const QList<ovpro::clsItemSession> sessions = loggedSessions(c.dailyLog());
        QCOMPARE(sessions.size(), 1);
        QCOMPARE(sessions.constFirst().TotalTime(), used);
        QCOMPARE(sessions.constFirst().UserCharge().toDouble(), charge);
        QVERIFY(!station->InUse());
        QVERIFY(c.env.messageBox.calls.isEmpty());
    }

    // A post-paid session of a day and more counts the whole days it ran from the moment it
    // began (and, ended, to the moment it ended) in the grid's time as in its price, ended and
    // waiting to be paid, and brought back by a start from the recovery file after File > Save
    // and Exit or a kill; a file older than three hours is restored once the operator says so.
    // An older file's record, which keeps no moment, is read from its times of day.
    void aPostPaidSessionKeepsItsWholeDays_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("before");
        QTest::addColumn<bool>("ended");
        QTest::addColumn<int>("after");
        QTest::addColumn<QString>("used");
        QTest::addColumn<double>("charge");
        QTest::newRow("ended after an hour") << "no restart" << 60 << true << 0 << "01:00" << 4.0;
        QTest::newRow("ended after a day and an hour") << "no restart" << 1500 << true << 0 << "25:00" << 58.0;
        QTest::newRow("an hour, saved and exited half way") << "save and exit" << 30 << false << 30 << "01:00" << 4.0;
        QTest::newRow("a day and an hour, saved and exited at its end")
            << "save and exit" << 1500 << false << 0 << "25:00" << 58.0;
        QTest::newRow("a day and an hour, killed at its end") << "killed" << 1500 << false << 0 << "25:00" << 58.0;
        QTest::newRow("a day and an hour, the console off for a day of it")
            << "save and exit" << 60 << false << 1440 << "25:00" << 58.0;
        QTest::newRow("two days, killed at its end") << "killed" << 2880 << false << 0 << "48:00" << 108.0;
        // Counted to now, it would be two days and an hour.
        QTest::newRow("ended after a day and an hour, killed, started 14 hours later")
            << "killed" << 1500 << true << 840 << "25:00" << 58.0;
        QTest::newRow("an older file's record started at 10:00, restored at 11:00 the next day")
            << "older file" << 0 << false << 1500 << "01:00" << 4.0;
    }
    void aPostPaidSessionKeepsItsWholeDays()
    {
        QFETCH(QString, way);
        QFETCH(int, before);
        QFETCH(bool, ended);
        QFETCH(int, after);
        QFETCH(QString, used);
        QFETCH(double, charge);
        RealConsole console;
        auto &c = console.c;
        // The recovery file follows every change, as it does for a hall with auto-recovery on.
        platform::SaveSetting(
            kSettingsApp, QStringLiteral("Settings"), QStringLiteral("Autorecovery"), QStringLiteral("5"));
        c.env.clock.set(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
        ovpro::frmOV_OneWin *window = nullptr;
        if (way == QLatin1String("older file")) {
            QFile file(ovpro::clsOneWindow::ARFilePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("\"2@False@10:00@@@@@@@@\"\r\n\"#0\"\r\n");
        } else {
            window = startedWindow(console);
            QVERIFY(window);
            selectStation(*window, 2);
            clickOnThePanel(*window, "cmbStart");
            c.env.clock.advanceMinutes(before);
            if (ended)
                clickOnThePanel(*window, "cmbFinish");
            if (way == QLatin1String("no restart")) {
                // The grid shows the station's record: the operator looks at another station.
                selectStation(*window, 1);
            } else if (way == QLatin1String("save and exit")) {
                c.env.messageBox.expect(ResultYes);
                window->menus()->mnuFileSaveExit->trigger();
                QVERIFY(c.start().Ended());
            } else {
                // The timed save comes round.
                window->controllers().timer.tmrControl_Timer();
            }
            if (way != QLatin1String("no restart")) {
                // The console ended by its menu, or killed: the root object and the window go
                // without a word, as with the process.
                c.dropStart();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                c.env.messageBox.calls.clear();
                window = nullptr;
            }
        }
        if (QTest::currentTestFailed())
            return;

        if (!window) {
            c.env.clock.advanceMinutes(after);
            const bool old = after > 180;
            if (old)
                c.env.messageBox.expect(ResultYes);
            window = startedWindow(console);
            QVERIFY(window);
            QCOMPARE(c.env.messageBox.calls.size(), old ? 1 : 0);
            if (old)
                QVERIFY(c.env.messageBox.calls.takeFirst().text.startsWith(
                    QLatin1String("Auto-recovery file is more than 3 hours old.")));
        }
        const auto station = window->controllers().stations.oneWindow()->OWMembers()->item(2);
        QVERIFY(station->InUse());

        // The control timer's minute comes round: the grid shows the time the session ran.
        platform::FlexGridModel &grid = window->fgSystems()->grid();
        grid.setTextMatrix(2, ovpro::onewincols::ColTime, QString());
        for (int tick = 0; tick < 2 && grid.TextMatrix(2, ovpro::onewincols::ColTime).isEmpty(); ++tick)
            window->controllers().timer.tmrControl_Timer();
        const QString shown = grid.TextMatrix(2, ovpro::onewincols::ColTime);

        selectStation(*window, 2);
        if (!ended)
            clickOnThePanel(*window, "cmbFinish");
        clickOnThePanel(*window, "cmbTime");
        auto *plans = window->ovaScreen()->findChild<QComboBox *>(QStringLiteral("cboUser"));
        QVERIFY(plans && plans->isEnabled());
        plans->setFocus();
        QTest::keyClick(plans, Qt::Key_Down);
        QCOMPARE(plans->currentText(), QStringLiteral("Example1"));
        clickOnThePanel(*window, "cmbSave");
        if (QTest::currentTestFailed())
            return;
        QList<ovpro::clsItemSession> sessions;
        for (int day = 0; day <= 3; ++day) {
            sessions << loggedSessions(platform::joinPath(c.env.programFolder(),
                QDate(2026, 12, 14).addDays(day).toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(".txt")));
        }
        QCOMPARE(sessions.size(), 1);
        QCOMPARE(sessions.constFirst().StartTime(), QStringLiteral("10:00"));
        // The grid's time, then the saved line's time and charge.
        const QString seen = shown + QStringLiteral(" | ") + sessions.constFirst().TotalTime() + QStringLiteral(" | ")
            + QString::number(sessions.constFirst().UserCharge().toDouble(), 'f', 2);
        QCOMPARE(seen, used + QStringLiteral(" | ") + used + QStringLiteral(" | ") + QString::number(charge, 'f', 2));
        QVERIFY(!station->InUse());
        QVERIFY(c.env.messageBox.calls.isEmpty());
        QCOMPARE(c.env.messageBox.pendingAnswers(), 0);
    }

    // A station in use is never set free by a selection: the session a guard's pre-paid report
    // opened runs on through selections away and back, counted in use, its switch held.
    void aSelectionLeavesARunningStationRunning_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::newRow("the report on the selected station") << true;
        QTest::newRow("the report with another station selected") << false;
    }
    void aSelectionLeavesARunningStationRunning()
    {
        QFETCH(bool, selected);
        RealConsole console;
        auto &c = console.c;
        const quint16 consolePort = withGuards(console);
        ovpro::frmOV_OneWin *window = startedWindow(console);
        QVERIFY(window);
        selectStation(*window, selected ? 2 : 1);
        testsupport::GuardPeer guard(recoveryhall::guardAddress(2));
        QVERIFY(guard.isBound());
        QVERIFY(
            guard.send(QStringLiteral("2|2|10|-|Example1|30|-|client|") + recoveryhall::guardAddress(2), consolePort));
        QVERIFY(testsupport::GuardPeer::waitUntilRead(consolePort));
        for (const int away : { 1, 3 }) {
            selectStation(*window, 2);
            selectStation(*window, away);
            QVERIFY(window->controllers().stations.oneWindow()->OWMembers()->item(2)->InUse());
            QCOMPARE(window->statusPanelText(3), QStringLiteral("PC in Use: 1"));
        }
        selectStation(*window, 2);
        QVERIFY(!window->ucSwitch()->isEnabled());
        QVERIFY(c.env.messageBox.calls.isEmpty());
    }

    // The first Save after midnight of a member's session begun before it rolls the day that
    // ends, its line in that day's files and their End Total after it; then another program
    // reading the members database past the commit's wait refuses the member's debit. The Save
    // takes back its own line only: the day it rolled stays closed, its End Total lines those of
    // its own session lines, whether it has a sale of its own or none. Saved again once the
    // reader has gone, the sale is booked once, in the new day's log, with its debit. A row is
    // whether another station's sale came before midnight.
    void aRefusedDebitAfterMidnightLeavesTheRolledDayClosed_data()
    {
        QTest::addColumn<bool>("saleBefore");
        QTest::newRow("a day with a sale of its own") << true;
        QTest::newRow("a day with no sale of its own") << false;
    }
    void aRefusedDebitAfterMidnightLeavesTheRolledDayClosed()
    {
        QFETCH(bool, saleBefore);
        RealConsole console;
        auto &c = console.c;
        const testsupport::dbpeek::ShortLockWaits shortWaits;
        const onewintest::MemberOne memberFile = withMemberOne(console);
        platform::SaveSetting(kSettingsApp, QStringLiteral("AdvancedOptions"), QStringLiteral("ResetLogAtMidnight"),
            QStringLiteral("True"));
        c.env.clock.set(QDateTime(QDate(2026, 12, 15), QTime(23, 10)));
        const QString endingDay = c.dailyLog();
        ovpro::frmOV_OneWin *window = startedWindow(console);
        QVERIFY(window);
        if (saleBefore) {
            selectStation(*window, 2);
            payPostPaid(c, *window, 20);
        }
        selectStation(*window, 3);
        lookUpMember(*window, QStringLiteral("1"));
        clickOnThePanel(*window, "cmbStart");
        c.env.clock.set(QDateTime(QDate(2026, 12, 16), QTime(0, 5)));
        endAndPrice(*window);
        if (QTest::currentTestFailed())
            return;
        {
            testsupport::dbpeek::OtherProgram other(memberFile.path);
            QVERIFY(other.holdForReading());
            clickOnThePanel(*window, "cmbSave");
            other.letGo();
        }
        QVERIFY(window->controllers().stations.oneWindow()->OWMembers()->item(3)->InUse());
        QCOMPARE(c.env.messageBox.calls.size(), 1);
        const QString refused = c.env.messageBox.calls.takeFirst().text;
        QVERIFY2(refused.startsWith(QStringLiteral("The account of member 1 cannot be debited")), qPrintable(refused));
        const auto closedWithItsOwnLines = [&] {
            const DayBooks ended(endingDay);
            QCOMPARE(ended.sessions.size(), saleBefore ? 1 : 0);
            QCOMPARE(DayBooks::sum(ended.endTotals), DayBooks::sum(ended.sessions));
            QVERIFY(platform::RecordReader::unquoteLine(testsupport::fileLines(endingDay).constLast())
                        .startsWith(QLatin1String("End Total ")));
        };
        closedWithItsOwnLines();
        if (QTest::currentTestFailed())
            return;

        clickOnThePanel(*window, "cmbSave");
        QVERIFY(!window->controllers().stations.oneWindow()->OWMembers()->item(3)->InUse());
        QVERIFY(c.env.messageBox.calls.isEmpty());
        closedWithItsOwnLines();
        const DayBooks newDay(c.dailyLog());
        QCOMPARE(newDay.sessions.size(), 1);
        QCOMPARE(testsupport::dbpeek::value(memberFile.path,
                     QStringLiteral("SELECT Ballance FROM Accounts WHERE Member_ID=?"), { QStringLiteral("1") })
                     .toDouble(),
            40.0 - newDay.sessions.constFirst());
    }

    // A console left running overnight: the day's log rolls only at its first write after
    // midnight, which may come hours later. Each sale goes into the log of the day its session
    // began, and into its copy: one begun before that midnight into the day that ends, which
    // closes after it; one begun after it into the new day, and the day that ends closes without
    // it. A session begins when Start is pressed (a guard's, when its report says), or at the
    // start typed over it, read as the time it ran reads it; of every kind of session alike,
    // however long it is left ended and priced before it is paid. PC 1
    // is paid at 22:50 on the 16th, nothing is written from then on until the row's session is
    // paid, and then File > Exit: each day's End Total lines hold that day's sales alone, in the
    // day's log and in its copy, and the shift log holds every sale once. With the one log (no
    // roll at midnight) every line stays in the log the console started with.
    void aSaleIsBookedOnTheDayItsSessionBegan_data()
    {
        // How the session is sold: "walk-in", "member" (member 1's), "pre-paid" (an hour and a
        // half), "guard" (a session the guard of PC 2 opened 20 minutes before its report) or
        // "transfer" (begun on PC 2, moved to PC 3 at once and paid there); the moment it begins,
        // the start typed over it after End (none: ""), the moment it is paid, whether the log
        // rolls at midnight, the day whose log books it, and whether the reports program then
        // imports the logs and shows their Income History.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QDateTime>("begun");
        QTest::addColumn<QString>("typedStart");
        QTest::addColumn<QDateTime>("paid");
        QTest::addColumn<bool>("rolls");
        QTest::addColumn<QString>("day");
        QTest::addColumn<bool>("imported");
        // The moment End is pressed and the session timed and priced, when the panel is left so
        // until it is paid; none: at the moment it is paid.
        QTest::addColumn<QDateTime>("ended");
        const auto on
            = [](int day, int hour, int minute) { return QDateTime(QDate(2026, 12, day), QTime(hour, minute)); };
        const QString ending = QStringLiteral("16-12-2026.txt");
        const QString next = QStringLiteral("17-12-2026.txt");
        const auto morning = [&](const char *name, const char *kind) {
            QTest::newRow(name) << kind << on(17, 10, 0) << "" << on(17, 10, 45) << true << next << false
                                << QDateTime();
        };
        QTest::newRow("a walk-in begun at 10:00 the next morning: the new day's, in the Income History too")
            << "walk-in" << on(17, 10, 0) << "" << on(17, 10, 45) << true << next << true << QDateTime();
        morning("member 1's session begun at 10:00 the next morning: the new day's", "member");
        morning("a pre-paid session of an hour and a half begun at 10:00 the next morning: the new day's", "pre-paid");
        morning("a guard's session begun at 10:00 the next morning: the new day's", "guard");
        morning("a session begun at 10:00 the next morning and moved to PC 3: the new day's", "transfer");
        QTest::newRow("the start typed 09:30 over a Start at 10:00 the next morning: the new day's")
            << "walk-in" << on(17, 10, 0) << "09:30" << on(17, 10, 45) << true << next << false << QDateTime();
        QTest::newRow("the start typed 01:00 over a Start at 23:50: begun after midnight, the new day's")
            << "walk-in" << on(16, 23, 50) << "01:00" << on(17, 10, 45) << true << next << false << QDateTime();
        QTest::newRow("a session of a day and more begun at 08:00 the next morning, paid the morning after: "
                      "the new day's, the day between has no log")
            << "walk-in" << on(17, 8, 0) << "" << on(18, 9, 0) << true << "18-12-2026.txt" << false << QDateTime();
        // Rows that book right whatever the start's hour says.
        QTest::newRow("a walk-in begun at 00:30 after midnight: the new day's")
            << "walk-in" << on(17, 0, 30) << "" << on(17, 0, 50) << true << next << false << QDateTime();
        QTest::newRow("a walk-in begun at 23:30, paid at 00:40 after midnight: the day that ends")
            << "walk-in" << on(16, 23, 30) << "" << on(17, 0, 40) << true << ending << false << QDateTime();
        QTest::newRow("a session of a day and more begun at 09:00, paid the next morning: the day that ends")
            << "walk-in" << on(16, 9, 0) << "" << on(17, 10, 45) << true << ending << false << QDateTime();
        QTest::newRow("a guard's session begun at 23:50, reported after midnight: the day that ends")
            << "guard" << on(16, 23, 50) << "" << on(17, 0, 40) << true << ending << false << QDateTime();
        QTest::newRow("the start typed 23:50 over a Start at 00:20 after midnight: the day that ends")
            << "walk-in" << on(17, 0, 20) << "23:50" << on(17, 10, 45) << true << ending << false << QDateTime();
        QTest::newRow("the start typed 21:50 over a Start at 10:00, End at 10:05: never after its end, the day "
                      "that ends")
            << "walk-in" << on(17, 10, 0) << "21:50" << on(17, 10, 5) << true << ending << false << QDateTime();
        QTest::newRow("a pre-paid session of an hour and a half begun at 23:30, paid at 00:40 after midnight: the day "
                      "that ends")
            << "pre-paid" << on(16, 23, 30) << "" << on(17, 0, 40) << true << ending << false << QDateTime();
        QTest::newRow("a session begun at 09:00 two days before the log's last day, paid the morning after it: the "
                      "day that ends")
            << "walk-in" << on(14, 9, 0) << "" << on(17, 10, 45) << true << ending << false << QDateTime();
        QTest::newRow("the start typed 21:50 over a Start at 10:00, End at 10:05, left priced and paid a day later: "
                      "the day that ends")
            << "walk-in" << on(17, 10, 0) << "21:50" << on(18, 10, 30) << true << ending << false << on(17, 10, 5);
        QTest::newRow("one log: a walk-in begun at 10:00 the next morning stays in the log the console started with")
            << "walk-in" << on(17, 10, 0) << "" << on(17, 10, 45) << false << ending << false << QDateTime();
    }
    void aSaleIsBookedOnTheDayItsSessionBegan()
    {
        QFETCH(QString, kind);
        QFETCH(QDateTime, begun);
        QFETCH(QString, typedStart);
        QFETCH(QDateTime, paid);
        QFETCH(bool, rolls);
        QFETCH(QString, day);
        QFETCH(bool, imported);
        QFETCH(QDateTime, ended);
        RealConsole console;
        auto &c = console.c;
        std::optional<onewintest::MemberOne> memberFile;
        if (kind == QLatin1String("member"))
            memberFile.emplace(withMemberOne(console));
        const quint16 consolePort = kind == QLatin1String("guard") ? withGuards(console) : 0;
        platform::SaveSetting(kSettingsApp, QStringLiteral("AdvancedOptions"), QStringLiteral("ResetLogAtMidnight"),
            rolls ? QStringLiteral("True") : QStringLiteral("False"));
        const QString copyFolder = platform::joinPath(c.env.programFolder(), QStringLiteral("copy"));
        QVERIFY(QDir().mkpath(copyFolder));
        recoveryhall::switchLogCopyOn(copyFolder);
        // The wall clock and the panels' tick count go on together.
        const auto clockTo = [&](const QDateTime &when) { c.env.clock.advanceMs(c.env.clock.now().msecsTo(when)); };
        // The console starts on the 16th at 08:00, or before a session begun earlier.
        c.env.clock.set(std::min(begun, QDateTime(QDate(2026, 12, 16), QTime(8, 0))));
        ovpro::frmOV_OneWin *window = startedWindow(console);
        QVERIFY(window);

        const int station = kind == QLatin1String("transfer") ? 3 : 2;
        const auto begin = [&] {
            if (kind == QLatin1String("guard")) {
                clockTo(begun.addSecs(20 * 60));
                QVERIFY(guardUnlocks(consolePort, 2, 0, 20));
                return;
            }
            clockTo(begun);
            if (kind == QLatin1String("member")) {
                startMemberOneOnStation2(*window, false);
                return;
            }
            selectStation(*window, 2);
            if (kind == QLatin1String("pre-paid")) {
                QTest::mouseClick(window->ucSwitch(), Qt::LeftButton);
                QVERIFY(window->ucSwitch()->isPrePaid());
                startPrePaidByHand(*window, 2, QStringLiteral("90"));
                return;
            }
            clickOnThePanel(*window, "cmbStart");
            if (kind != QLatin1String("transfer"))
                return;
            QComboBox &list = window->cboTransfer();
            QVERIFY(list.isEnabled());
            list.showPopup();
            const int index = list.findText(QStringLiteral("PC 3"));
            QVERIFY(index >= 0);
            c.env.messageBox.expect(ResultYes);
            QAbstractItemView *items = list.view();
            QTest::mouseClick(
                items->viewport(), Qt::LeftButton, {}, items->visualRect(items->model()->index(index, 0)).center());
            QVERIFY(window->controllers().stations.oneWindow()->OWMembers()->item(3)->InUse());
            QCOMPARE(c.env.messageBox.calls.size(), 1);
            QVERIFY(c.env.messageBox.calls.takeFirst().text.startsWith(QStringLiteral("Transfer user from PC 2")));
        };
        const QDateTime pc1Start(QDate(2026, 12, 16), QTime(22, 20));
        if (begun < pc1Start)
            begin();
        if (QTest::currentTestFailed())
            return;
        clockTo(pc1Start);
        selectStation(*window, 1);
        payPostPaid(c, *window, 30);
        if (begun >= pc1Start)
            begin();
        if (QTest::currentTestFailed())
            return;

        clockTo(ended.isValid() ? ended : paid);
        selectStation(*window, station);
        if (kind == QLatin1String("pre-paid")) {
            window->ovaB4Screen(1)->tmrB4Timer_Timer();
            payPrePaidByHand(*window, 2);
        } else {
            clickOnThePanel(*window, "cmbFinish");
            if (!typedStart.isEmpty())
                typeOver(window->ovaScreen()->findChild<QLineEdit *>(QStringLiteral("txtStart")), typedStart);
            endAndPrice(*window, true);
            clockTo(paid);
            clickOnThePanel(*window, "cmbSave");
        }
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!window->controllers().stations.oneWindow()->OWMembers()->item(station)->InUse());
        QVERIFY2(c.env.messageBox.calls.isEmpty(), qPrintable(boxTexts(c.env.messageBox).join(QLatin1Char('\n'))));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        c.env.messageBox.expect(ResultYes);
        c.env.messageBox.expect(ResultNo);
        QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(c.start().Ended());

        // Every day's log and its copy: which sales each holds, and its End Total lines those
        // sales' takings, closing it.
        const QString sold = QStringLiteral("PC %1").arg(station);
        const QStringList expected { QStringLiteral("16-12-2026.txt PC 1"), day + QLatin1Char(' ') + sold };
        vbrt::Currency rowTotal;
        vbrt::Currency pc1Total;
        for (const QString &folder : { c.env.programFolder(), copyFolder }) {
            QStringList booked;
            for (const QString &name : QDir(folder).entryList(
                     { QStringLiteral("\?\?-\?\?-\?\?\?\?.txt") }, QDir::Files | QDir::Hidden, QDir::Name)) {
                const QString path = platform::joinPath(folder, name);
                for (const QString &line : sessionLinesOf(path)) {
                    booked << name + QLatin1Char(' ') + line.section(QLatin1Char(','), 0, 0);
                    ovpro::clsItemSession session;
                    if (session.SetUp(line))
                        (session.PC_No() == sold ? rowTotal : pc1Total) = session.Total();
                }
                const DayBooks books(path);
                QVERIFY2(qFuzzyCompare(1 + DayBooks::sum(books.endTotals), 1 + DayBooks::sum(books.sessions)),
                    qPrintable(path));
                QVERIFY2(platform::RecordReader::unquoteLine(testsupport::fileLines(path).constLast())
                             .startsWith(QLatin1String("End Total ")),
                    qPrintable(path));
            }
            QCOMPARE(booked, expected);
        }
        QStringList shift;
        for (const QString &line : sessionLinesOf(platform::joinPath(c.env.dllFolder(), QStringLiteral("sft.tmp"))))
            shift << line.section(QLatin1Char(','), 0, 0);
        QCOMPARE(shift, (QStringList { QStringLiteral("PC 1"), sold }));
        if (memberFile)
            QCOMPARE(
                accountOfMemberOne(*memberFile), qMakePair((vbrt::Currency::fromDouble(40) - rowTotal).toDouble(), 2));
        QCOMPARE(boxTexts(c.env.messageBox).size(), 2);
        if (!imported)
            return;

        // The reports program imports the day's logs: its Income History gives each day the
        // takings of the sales begun on it.
        const QString reports = c.env.path(QStringLiteral("ovrpt.mdb"));
        QVERIFY(ovlogimp::CreateNewReportsDatabase(reports));
        ovlogimp::clsLogAnalysis import;
        import.Initialize(reports);
        for (const QString &name :
            QDir(c.env.programFolder())
                .entryList({ QStringLiteral("\?\?-\?\?-\?\?\?\?.txt") }, QDir::Files | QDir::Hidden, QDir::Name))
            QVERIFY(import.ProcessLogFile(platform::joinPath(c.env.programFolder(), name)));
        testsupport::RecordingViewer viewer;
        ovrptfct::clsRPTFactory factory(&viewer);
        factory.Initialize(reports);
        factory.setLogDateFrom(QStringLiteral("01/12/2026"));
        factory.setLogDateTo(QStringLiteral("31/12/2026"));
        const std::shared_ptr<ovrptfct::IOVReports> history = factory.GetReport(ovrptfct::enuRPT_IncomeHistory);
        QVERIFY(history && history->CreateReport(ovrptfct::enuRPT_ByLogDate, {}, {}));
        QStringList days;
        for (const report::LoggedBand &band :
            report::bandLog(history->CurrentReport()->Run(), QStringLiteral("Detail")))
            days << band.field(QStringLiteral("fldLogDate")) + QLatin1Char(' ')
                    + band.field(QStringLiteral("fldTotal"));
        QCOMPARE(days,
            (QStringList { QStringLiteral("16/Dec/2026 ") + vbrt::CStr(pc1Total),
                QStringLiteral("17/Dec/2026 ") + vbrt::CStr(rowTotal) }));
    }

    // A look-up the members database cannot answer (another program holds it past the console's
    // wait), at the station's selection, at the pane's own Search button or at a guard's report on
    // the selected station, changes nothing: the selected station keeps its session and its
    // member, in its record and in the recovery file, and the pane keeps him (by his identifier
    // when it had not shown him). The operator's look-up tells it in one box in words; the guard's
    // report opens none. The Save debits him once the database answers, and is refused in words
    // while it cannot.
    void aFailedLookUpLeavesTheMemberWithHisSession_data()
    {
        QTest::addColumn<bool>("prePaid");
        QTest::addColumn<bool>("heldAtSave");
        // The look-up that meets the held database: "selected" (the station), "Search pressed"
        // (with the station's member shown), or "guard's report" (its lock report on the selected
        // station).
        QTest::addColumn<QString>("road");
        for (const bool prePaid : { false, true })
            for (const bool heldAtSave : { false, true })
                QTest::addRow("%s-paid, selected, saved %s", prePaid ? "pre" : "post",
                    heldAtSave ? "while the database is still held" : "once the database is free")
                    << prePaid << heldAtSave << "selected";
        for (const char *road : { "Search pressed", "guard's report" })
            for (const bool prePaid : { false, true })
                QTest::addRow("%s-paid, %s, saved once the database is free", prePaid ? "pre" : "post", road)
                    << prePaid << false << road;
    }
    void aFailedLookUpLeavesTheMemberWithHisSession()
    {
        QFETCH(bool, prePaid);
        QFETCH(bool, heldAtSave);
        QFETCH(QString, road);
        const bool searchPressed = road == QLatin1String("Search pressed");
        const bool guardsReport = road == QLatin1String("guard's report");
        RealConsole console;
        auto &c = console.c;
        const testsupport::dbpeek::ShortLockWaits shortWaits;
        const onewintest::MemberOne memberFile = withMemberOne(console);
        recoveryhall::stockGoods();
        const quint16 consolePort = guardsReport ? withGuards(console) : 0;
        platform::SaveSetting(
            kSettingsApp, QStringLiteral("Settings"), QStringLiteral("Autorecovery"), QStringLiteral("1"));
        ovpro::frmOV_OneWin *window = startedWindow(console);
        QVERIFY(window);
        startMemberOneOnStation2(*window, prePaid);
        if (road == QLatin1String("selected"))
            selectStation(*window, 1);
        if (QTest::currentTestFailed())
            return;
        const auto station = [&] { return window->controllers().stations.oneWindow()->OWMembers()->item(2); };

        testsupport::dbpeek::OtherProgram other(memberFile.path);
        QVERIFY(other.lockForWriting());
        if (searchPressed) {
            QTest::mouseClick(window->ucPatronAccnt1()->searchButton(), Qt::LeftButton);
        } else if (guardsReport) {
            // Ten minutes on, the guard of PC 2 reports it locked, its session's time counted.
            c.env.clock.advanceMinutes(10);
            if (prePaid)
                window->ovaB4Screen(1)->tmrB4Timer_Timer();
            testsupport::GuardPeer guard(recoveryhall::guardAddress(2));
            QVERIFY(guard.isBound());
            QVERIFY(
                guard.send(QStringLiteral("2|1|10|-|-|0|-|client|%1").arg(recoveryhall::guardAddress(2)), consolePort));
            QVERIFY(testsupport::GuardPeer::waitUntilRead(consolePort));
        } else {
            selectStation(*window, 2);
        }
        if (guardsReport) {
            QVERIFY2(c.env.messageBox.calls.isEmpty(), qPrintable(c.env.messageBox.calls.value(0).text));
            QCOMPARE(memberRow(*window).constFirst(), QStringLiteral("1"));
        } else {
            QCOMPARE(c.env.messageBox.calls.size(), 1);
            QCOMPARE(c.env.messageBox.calls.takeFirst().text,
                QStringLiteral("Member 1 cannot be looked up: the members database is held by another program "
                               "(database is locked)."));
            QCOMPARE(memberRow(*window),
                searchPressed ? QStringList({ "1", "John", "Smith" }) : QStringList({ "1", "", "" }));
        }
        QCOMPARE(window->ucPatronAccnt1()->MemberID(), QStringLiteral("1"));
        // A minute on, the control timer keeps the panel in the record and the recovery file.
        c.env.clock.advanceMinutes(1);
        window->controllers().timer.tmrControl_Timer();
        QVERIFY(station()->InUse());
        QCOMPARE(station()->MemberID(), QStringLiteral("1"));
        QCOMPARE(recoveredMember(2), QStringLiteral("1"));

        if (!heldAtSave)
            other.letGo();
        c.env.clock.advanceMinutes(19);
        if (prePaid && guardsReport) {
            // The guard's lock report ended the countdown: the session is paid.
            ovan21::ucB4Screen *panel = window->ovaB4Screen(1);
            QVERIFY(!panel->CanEnd());
            auto *save = panel->findChild<QPushButton *>(QStringLiteral("cmbSave"));
            QVERIFY(save && save->isEnabled());
            QTest::mouseClick(save, Qt::LeftButton);
        } else if (prePaid) {
            // A drink, and the panel's countdown ticks as the minutes go by.
            QCOMPARE(recoveryhall::sellGoods(
                         *window->ovaB4Screen(1)->goodsPane(), QStringLiteral("Cola"), QStringLiteral("1")),
                QString());
            window->ovaB4Screen(1)->tmrB4Timer_Timer();
            payPrePaidByHand(*window, 2);
        } else {
            endAndPrice(*window);
            clickOnThePanel(*window, "cmbSave");
        }
        other.letGo();
        if (QTest::currentTestFailed())
            return;
        const QStringList booked = sessionLinesOf(c.dailyLog());
        if (heldAtSave) {
            QCOMPARE(c.env.messageBox.calls.size(), 1);
            const QString refused = c.env.messageBox.calls.takeFirst().text;
            QVERIFY2(refused.startsWith(QStringLiteral("The account of member 1 cannot be debited \u00a3"))
                    && refused.endsWith(QStringLiteral(": the members database is held by another program (database "
                                                       "is locked).\r\nPC 2 stays in use.")),
                qPrintable(refused));
            QVERIFY(station()->InUse());
            QCOMPARE(station()->MemberID(), QStringLiteral("1"));
            QCOMPARE(booked, QStringList());
            QCOMPARE(accountOfMemberOne(memberFile), qMakePair(40.0, 1));
            return;
        }
        QVERIFY(c.env.messageBox.calls.isEmpty());
        QVERIFY(!station()->InUse());
        bookedOnceToMemberOne(c.dailyLog(), memberFile, 40, 2);
    }

    // A member the members program deletes while his session runs is not dropped from it: the
    // look-up that finds him gone (the station selected, the pane's Search pressed, or a guard's
    // report on the selected station) keeps him as the station's member and says so in one box,
    // but for the guard's report, which opens none; the Save is refused in words naming him, the
    // station in use, no line booked and no account made for him. Once he is back, the Save
    // debits him once; once the operator empties the member cell, or presses the pane's Clear, the
    // sale is booked without a member and nobody is debited.
    void aMemberNotFoundKeepsHisSession_data()
    {
        QTest::addColumn<bool>("prePaid");
        // The look-up that finds him gone: "selected", "Search pressed", "guard's report".
        QTest::addColumn<QString>("road");
        // "put back" by the members program, or the member cell "emptied" or the pane's "Clear
        // pressed" by the operator.
        QTest::addColumn<QString>("wayOut");
        for (const bool prePaid : { false, true })
            for (const char *wayOut : { "put back", "emptied", "Clear pressed" })
                QTest::addRow("%s-paid, selected, then %s", prePaid ? "pre" : "post", wayOut)
                    << prePaid << "selected" << wayOut;
        for (const char *road : { "Search pressed", "guard's report" })
            for (const char *wayOut : { "put back", "emptied" })
                QTest::addRow("post-paid, %s, then %s", road, wayOut) << false << road << wayOut;
    }
    void aMemberNotFoundKeepsHisSession()
    {
        QFETCH(bool, prePaid);
        QFETCH(QString, road);
        QFETCH(QString, wayOut);
        RealConsole console;
        auto &c = console.c;
        const onewintest::MemberOne memberFile = withMemberOne(console);
        recoveryhall::stockGoods();
        const bool guardsReport = road == QLatin1String("guard's report");
        const quint16 consolePort = guardsReport ? withGuards(console) : 0;
        platform::SaveSetting(
            kSettingsApp, QStringLiteral("Settings"), QStringLiteral("Autorecovery"), QStringLiteral("1"));
        ovpro::frmOV_OneWin *window = startedWindow(console);
        QVERIFY(window);
        startMemberOneOnStation2(*window, prePaid);
        if (road == QLatin1String("selected"))
            selectStation(*window, 1);
        if (QTest::currentTestFailed())
            return;
        const auto station = [&] { return window->controllers().stations.oneWindow()->OWMembers()->item(2); };
        const auto members = [&](const char *sql) {
            return testsupport::dbpeek::value(memberFile.path, QLatin1String(sql), { QStringLiteral("1") }).toInt();
        };
        const char *accountsOf = "SELECT COUNT(*) FROM Accounts WHERE Member_ID=?";

        MembersProgram program(memberFile.path);
        QVERIFY(program.connected);
        QVERIFY(program.deleteMember(QStringLiteral("1")));
        if (road == QLatin1String("Search pressed")) {
            QTest::mouseClick(window->ucPatronAccnt1()->searchButton(), Qt::LeftButton);
        } else if (guardsReport) {
            // The guard of PC 2 reports it locked, its session's time counted.
            testsupport::GuardPeer guard(recoveryhall::guardAddress(2));
            QVERIFY(guard.isBound());
            QVERIFY(
                guard.send(QStringLiteral("2|1|1|-|-|0|-|client|%1").arg(recoveryhall::guardAddress(2)), consolePort));
            QVERIFY(testsupport::GuardPeer::waitUntilRead(consolePort));
        } else {
            selectStation(*window, 2);
        }
        if (guardsReport) {
            QVERIFY(c.env.messageBox.calls.isEmpty());
        } else {
            QCOMPARE(c.env.messageBox.calls.size(), 1);
            QCOMPARE(c.env.messageBox.calls.takeFirst().text,
                road == QLatin1String("Search pressed")
                    ? QStringLiteral("Member 1 is not in the members database.")
                    : QStringLiteral("Member 1 is not in the members database. PC 2 keeps him: its Save is refused "
                                     "until he is found again, or until the Member ID cell is emptied to sell the "
                                     "session without a member."));
        }
        QCOMPARE(memberRow(*window).constFirst(), QStringLiteral("1"));
        QCOMPARE(window->ucPatronAccnt1()->MemberID(), QStringLiteral("1"));
        c.env.clock.advanceMinutes(1);
        window->controllers().timer.tmrControl_Timer();
        QVERIFY(station()->InUse());
        QCOMPARE(station()->MemberID(), QStringLiteral("1"));
        QCOMPARE(recoveredMember(2), QStringLiteral("1"));

        // Ended and saved: refused, naming him.
        c.env.clock.advanceMinutes(19);
        const auto save = [&] {
            if (prePaid) {
                auto *button = window->ovaB4Screen(1)->findChild<QPushButton *>(QStringLiteral("cmbSave"));
                QVERIFY(button && button->isEnabled());
                QTest::mouseClick(button, Qt::LeftButton);
            } else {
                clickOnThePanel(*window, "cmbSave");
            }
        };
        if (prePaid) {
            QCOMPARE(recoveryhall::sellGoods(
                         *window->ovaB4Screen(1)->goodsPane(), QStringLiteral("Cola"), QStringLiteral("1")),
                QString());
            window->ovaB4Screen(1)->tmrB4Timer_Timer();
            payPrePaidByHand(*window, 2);
        } else {
            endAndPrice(*window);
            save();
        }
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(c.env.messageBox.calls.size(), 1);
        const QString refused = c.env.messageBox.calls.takeFirst().text;
        QVERIFY2(refused.startsWith(QStringLiteral("The account of member 1 cannot be debited \u00a3"))
                && refused.endsWith(QStringLiteral(": he is not in the members database.\r\nPC 2 stays in use.")),
            qPrintable(refused));
        QVERIFY(station()->InUse());
        QCOMPARE(station()->MemberID(), QStringLiteral("1"));
        QCOMPARE(sessionLinesOf(c.dailyLog()), QStringList());
        QCOMPARE(members(accountsOf), 0);

        if (wayOut == QLatin1String("put back")) {
            QVERIFY(program.putBack());
            QCOMPARE(accountOfMemberOne(memberFile).first, 40.0);
        } else {
            if (wayOut == QLatin1String("emptied"))
                typeMemberID(*window, QString());
            else
                QTest::mouseClick(window->ucPatronAccnt1()->clearButton(), Qt::LeftButton);
            QCOMPARE(memberRow(*window), QStringList({ "", "", "" }));
            QCOMPARE(window->ucPatronAccnt1()->MemberID(), QString());
            QCOMPARE(station()->MemberID(), QString());
        }
        const int transactions = accountOfMemberOne(memberFile).second;
        save();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(c.env.messageBox.calls.isEmpty());
        QVERIFY(!station()->InUse());
        if (wayOut == QLatin1String("put back")) {
            bookedOnceToMemberOne(c.dailyLog(), memberFile, 40, transactions + 1);
        } else {
            const QStringList booked = sessionLinesOf(c.dailyLog());
            QCOMPARE(booked.size(), 1);
            ovpro::clsItemSession session;
            QVERIFY(session.SetUp(booked.constFirst()));
            QVERIFY(session.Total() > vbrt::Currency());
            QCOMPARE(booked.constFirst().section(QLatin1Char(','), -1), QString());
            QCOMPARE(members(accountsOf), 0);
        }
    }

    // A member typed into the pane while the members database cannot answer is told in words and
    // not shown: the pane goes back to the member its station holds, or to none, so that it never
    // shows a member whom the Save will not charge.
    void aMemberTypedWhileTheDatabaseIsHeldIsNotShown_data()
    {
        QTest::addColumn<bool>("running");
        QTest::newRow("on a free station") << false;
        QTest::newRow("over the member of a running station") << true;
    }
    void aMemberTypedWhileTheDatabaseIsHeldIsNotShown()
    {
        QFETCH(bool, running);
        RealConsole console;
        auto &c = console.c;
        const testsupport::dbpeek::ShortLockWaits shortWaits;
        const onewintest::MemberOne memberFile = withMemberOne(console);
        ovpro::frmOV_OneWin *window = startedWindow(console);
        QVERIFY(window);
        selectStation(*window, 2);
        if (running) {
            lookUpMember(*window, QStringLiteral("1"));
            clickOnThePanel(*window, "cmbStart");
        }
        if (QTest::currentTestFailed())
            return;
        const QStringList shown = memberRow(*window);
        {
            testsupport::dbpeek::OtherProgram other(memberFile.path);
            QVERIFY(other.lockForWriting());
            typeMemberID(*window, running ? QStringLiteral("2") : QStringLiteral("1"));
            other.letGo();
        }
        QCOMPARE(c.env.messageBox.calls.size(), 1);
        QVERIFY2(c.env.messageBox.calls.constFirst().text.endsWith(
                     QLatin1String(" cannot be looked up: the members database is held by another program (database "
                                   "is locked).")),
            qPrintable(c.env.messageBox.calls.constFirst().text));
        QCOMPARE(memberRow(*window), shown);
        QCOMPARE(window->ucPatronAccnt1()->MemberID(), running ? QStringLiteral("1") : QString());
        selectStation(*window, 1);
        QCOMPARE(window->controllers().stations.oneWindow()->OWMembers()->item(2)->MemberID(),
            running ? QStringLiteral("1") : QString());
    }

    // A start that finds no members database (a backup or a restore has moved it away) makes
    // none: it tells so in words, as a folder in the file's place is told, and every recovered
    // member stays with his session. The look-up and the Save are refused in words while the file
    // is missing; once it is back, the Save debits him once, with no Refresh.
    void aMembersDatabaseMissingAtAStartIsNotMadeAnew_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("the file moved away") << false;
        QTest::newRow("a folder in the file's place") << true;
    }
    void aMembersDatabaseMissingAtAStartIsNotMadeAnew()
    {
        QFETCH(bool, folder);
        RealConsole console;
        auto &c = console.c;
        const onewintest::MemberOne memberFile = withMemberOne(console);
        platform::SaveSetting(
            kSettingsApp, QStringLiteral("Settings"), QStringLiteral("Autorecovery"), QStringLiteral("5"));
        ovpro::frmOV_OneWin *window = startedWindow(console);
        QVERIFY(window);
        startMemberOneOnStation2(*window, false);
        selectStation(*window, 1);
        if (QTest::currentTestFailed())
            return;

        const QString away = memberFile.path + QStringLiteral(".away");
        QVERIFY(QFile::rename(memberFile.path, away));
        if (folder)
            QVERIFY(QDir().mkdir(memberFile.path));
        QVERIFY(startedAgainAfterAKill(console));
        window = console.made->window();
        QCOMPARE(QFileInfo(memberFile.path).isFile(), false);
        QCOMPARE(c.env.messageBox.calls.size(), 1);
        const QString notFound = c.env.messageBox.calls.takeFirst().text;
        QVERIFY2(notFound.startsWith(QStringLiteral("Could not find memdb.mdb file in: \r\n")), qPrintable(notFound));
        const auto station = [&] { return window->controllers().stations.oneWindow()->OWMembers()->item(2); };
        QVERIFY(station()->InUse());
        QCOMPARE(station()->MemberID(), QStringLiteral("1"));

        selectStation(*window, 2);
        QCOMPARE(c.env.messageBox.calls.size(), 1);
        const QString lookUp = c.env.messageBox.calls.takeFirst().text;
        QVERIFY2(lookUp.startsWith(QStringLiteral("Member 1 cannot be looked up: the members database")),
            qPrintable(lookUp));
        QCOMPARE(memberRow(*window), QStringList({ "1", "", "" }));
        c.env.clock.advanceMinutes(20);
        endAndPrice(*window);
        clickOnThePanel(*window, "cmbSave");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(c.env.messageBox.calls.size(), 1);
        const QString refused = c.env.messageBox.calls.takeFirst().text;
        QVERIFY2(refused.startsWith(QStringLiteral("The account of member 1 cannot be debited \u00a3"))
                && refused.endsWith(QStringLiteral("\r\nPC 2 stays in use.")),
            qPrintable(refused));
        QVERIFY(station()->InUse());
        QCOMPARE(station()->MemberID(), QStringLiteral("1"));
        QCOMPARE(sessionLinesOf(c.dailyLog()), QStringList());

        // The file is back: the same Save books the sale and debits him once.
        if (folder)
            QVERIFY(QDir().rmdir(memberFile.path));
        QVERIFY(QFile::rename(away, memberFile.path));
        clickOnThePanel(*window, "cmbSave");
        QVERIFY(c.env.messageBox.calls.isEmpty());
        QVERIFY(!station()->InUse());
        bookedOnceToMemberOne(c.dailyLog(), memberFile, 40, 2);
    }

    // A members database replaced by a copy while a member's session runs (what a restore does:
    // the copy made beside it, then moved over it) is opened again at the service's next use: the
    // look-up reads the copy, and the Save debits the member once in it, with no Refresh.
    void aReplacedMembersDatabaseIsOpenedAgain()
    {
        RealConsole console;
        auto &c = console.c;
        const onewintest::MemberOne memberFile = withMemberOne(console);
        ovpro::frmOV_OneWin *window = startedWindow(console);
        QVERIFY(window);
        startMemberOneOnStation2(*window, false);
        selectStation(*window, 1);
        if (QTest::currentTestFailed())
            return;

        // The restored copy differs from the file the console holds: another first name, another
        // balance.
        const QString copy = memberFile.path + QStringLiteral(".new");
        QVERIFY(QFile::copy(memberFile.path, copy));
        testsupport::dbpeek::exec(copy, QStringLiteral("UPDATE Members SET FirstName='Jon' WHERE ID='1'"), {});
        testsupport::dbpeek::exec(copy, QStringLiteral("UPDATE Accounts SET Ballance=30 WHERE Member_ID='1'"), {});
        QVERIFY(std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(memberFile.path).constData()) == 0);

        selectStation(*window, 2);
        QCOMPARE(memberRow(*window), QStringList({ "1", "Jon", "Smith" }));
        c.env.clock.advanceMinutes(20);
        endAndPrice(*window);
        clickOnThePanel(*window, "cmbSave");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(boxTexts(c.env.messageBox), QStringList());
        const auto station = window->controllers().stations.oneWindow()->OWMembers()->item(2);
        QVERIFY(!station->InUse());
        bookedOnceToMemberOne(c.dailyLog(), memberFile, 30, 2);
    }

    // A restore that puts a copy of the members database in its place while a member's Save runs,
    // after his debit was begun and before it is committed (once the day's log holds the line, or
    // between the debit's own statements), does not send the debit into the file it replaced: the
    // Save takes it once on the copy, with no box. A second restore right after the debit taken
    // again is committed leaves a copy that holds it: booked, with no box. A file moved away
    // meanwhile, or replaced again while the debit is taken again or as it is committed, refuses
    // the Save in words, the station in use and no line in the books; the next Save, the file
    // there, books the sale and debits him once.
    void aDebitGoesOnlyIntoTheFileAtThePath_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::addColumn<QString>("change");
        // The box of a refused Save ends with these words, "" for none.
        QTest::addColumn<QString>("refused");
        QTest::newRow("a copy put in its place once the day's log holds the line") << "log"
                                                                                   << "copy"
                                                                                   << "";
        QTest::newRow("a copy put in its place between the debit's statements") << "statement"
                                                                                << "copy"
                                                                                << "";
        QTest::newRow("the file moved away once the day's log holds the line")
            << "log"
            << "away"
            << ": the members database or its journal cannot be opened (unable to open database file).\r\nPC 2 stays "
               "in use.";
        QTest::newRow("a copy put in its place, and again while the debit is taken again")
            << "log"
            << "twice"
            << ": the members database was replaced while his debit was written.\r\nPC 2 stays in use.";
        QTest::newRow("a copy put in its place, and again as the debit taken again is committed")
            << "log"
            << "twice at its commit"
            << ": the members database was replaced while his debit was written.\r\nPC 2 stays in use.";
        QTest::newRow("a copy put in its place, and again right after the debit taken again is committed")
            << "log"
            << "twice after its commit"
            << "";
    }
    void aDebitGoesOnlyIntoTheFileAtThePath()
    {
        QFETCH(QString, moment);
        QFETCH(QString, change);
        QFETCH(QString, refused);
        RealConsole console;
        auto &c = console.c;
        const onewintest::MemberOne memberFile = withMemberOne(console);
        ovpro::frmOV_OneWin *window = startedWindow(console);
        QVERIFY(window);
        startMemberOneOnStation2(*window, false);
        if (QTest::currentTestFailed())
            return;

        // The restored copy differs from the file the console holds: another balance (none given:
        // a copy as it stands).
        const QString away = memberFile.path + QStringLiteral(".away");
        const auto restore = [&path = memberFile.path](std::optional<double> balance) {
            const QString copy = path + QStringLiteral(".new");
            QFile::remove(copy);
            if (!QFile::copy(path, copy))
                return false;
            if (balance)
                testsupport::dbpeek::exec(
                    copy, QStringLiteral("UPDATE Accounts SET Ballance=? WHERE Member_ID='1'"), { *balance });
            return std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()) == 0;
        };
        int restores = 0;
        // The debit is being taken again on the first copy: its statements are written.
        bool takenAgain = false;
        testsupport::DatabaseFaults statements;
        const auto replace = [&] {
            ++restores;
            if (change == QLatin1String("away")) {
                QVERIFY(QFile::rename(memberFile.path, away));
                return;
            }
            QVERIFY(restore(30));
            // The next restore comes while the Save takes the debit again on the copy, or at its
            // commit, or right after it.
            if (change == QLatin1String("twice"))
                statements.beforeStatement(QStringLiteral("UPDATE Accounts SET Ballance"), 1, [&] {
                    ++restores;
                    QVERIFY(restore(20));
                });
            else if (change.startsWith(QLatin1String("twice ")))
                statements.beforeStatement(
                    QStringLiteral("UPDATE Accounts SET Ballance"), 1, [&] { takenAgain = true; });
        };
        const auto membersFile = [&](const QString &path) {
            return takenAgain && restores == 1
                && QFileInfo(path).absoluteFilePath() == QFileInfo(memberFile.path).absoluteFilePath();
        };
        db::Hooks hooks = db::hooks();
        hooks.commit = [&](const QString &path) {
            if (change == QLatin1String("twice at its commit") && membersFile(path)) {
                ++restores;
                QVERIFY(restore(20));
            }
        };
        db::setHooks(std::move(hooks));
        const QString dailyLog = QFileInfo(c.dailyLog()).absoluteFilePath();
        if (moment == QLatin1String("log")) {
            platform::Context::current().shared<platform::WriteWatch>().written = [&](const QString &path) {
                if (restores == 0 && QFileInfo(path).absoluteFilePath() == dailyLog)
                    replace();
                else if (change == QLatin1String("twice after its commit") && membersFile(path)) {
                    ++restores;
                    QVERIFY(restore(std::nullopt));
                }
            };
        } else {
            statements.beforeStatement(QStringLiteral("UPDATE Accounts SET Ballance"), 1, replace);
        }
        c.env.clock.advanceMinutes(20);
        endAndPrice(*window);
        clickOnThePanel(*window, "cmbSave");
        platform::Context::current().shared<platform::WriteWatch>().written = nullptr;
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(restores, change.startsWith(QLatin1String("twice")) ? 2 : 1);
        const auto station = window->controllers().stations.oneWindow()->OWMembers()->item(2);
        if (!refused.isEmpty()) {
            QCOMPARE(c.env.messageBox.calls.size(), 1);
            const QString told = c.env.messageBox.calls.takeFirst().text;
            QVERIFY2(told.startsWith(QStringLiteral("The account of member 1 cannot be debited \u00a3"))
                    && told.endsWith(refused),
                qPrintable(told));
            QVERIFY(station->InUse());
            QCOMPARE(station->MemberID(), QStringLiteral("1"));
            QCOMPARE(sessionLinesOf(c.dailyLog()), QStringList());
            if (change == QLatin1String("away"))
                QVERIFY(QFile::rename(away, memberFile.path));
            QCOMPARE(accountOfMemberOne(memberFile), qMakePair(change == QLatin1String("away") ? 40.0 : 20.0, 1));
            clickOnThePanel(*window, "cmbSave");
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(boxTexts(c.env.messageBox), QStringList());
        QVERIFY(!station->InUse());
        const double before = change == QLatin1String("away")                                    ? 40
            : change == QLatin1String("twice") || change == QLatin1String("twice at its commit") ? 20
                                                                                                 : 30;
        bookedOnceToMemberOne(c.dailyLog(), memberFile, before, 2);
    }

    // A members database that is not one is told in words naming what is wrong, with no module or
    // procedure name: an emptied file met by a Refresh, a balance that is not a number met by a
    // look-up, minutes that are not a number met by the Save (refused, the station in use). The
    // member stays with his session, and once the real file is back (or the value right again)
    // the service reads it at its next use: the pane shows him and the Save debits him once.
    void aDamagedMembersDatabaseIsToldInWords_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("told");
        QTest::newRow("an emptied file, met by a Refresh")
            << "emptied"
            << "The members database is damaged: it has no table Members.";
        QTest::newRow("a balance that is not a number, met by a look-up")
            << "balance"
            << "Member 1 cannot be looked up: the members database is damaged: the balance of member 1's account "
               "is not a number.";
        QTest::newRow("minutes that are not a number, met by the Save")
            << "minutes"
            << ": the members database is damaged: the minutes member 1 used are not a number.\r\nPC 2 stays in use.";
        QTest::newRow("a folder in the journal's place, met by a look-up")
            << "journal"
            << "Member 1 cannot be looked up: a folder stands in the place of the members database's journal (disk "
               "I/O error: Is a directory).";
    }
    void aDamagedMembersDatabaseIsToldInWords()
    {
        QFETCH(QString, damage);
        QFETCH(QString, told);
        RealConsole console;
        auto &c = console.c;
        const onewintest::MemberOne memberFile = withMemberOne(console);
        ovpro::frmOV_OneWin *window = startedWindow(console);
        QVERIFY(window);
        startMemberOneOnStation2(*window, false);
        selectStation(*window, 1);
        if (QTest::currentTestFailed())
            return;

        const QString real = memberFile.path + QStringLiteral(".real");
        const auto set = [&](const char *assignment) {
            testsupport::dbpeek::exec(memberFile.path, QLatin1String(assignment), {});
        };
        if (damage == QLatin1String("emptied")) {
            QVERIFY(QFile::rename(memberFile.path, real));
            QFile emptied(memberFile.path);
            QVERIFY(emptied.open(QIODevice::WriteOnly));
            emptied.close();
            window->menus()->mnuRefresh->trigger();
            QVERIFY(QTest::qWaitFor([&] { return console.made->window() && console.made->window() != window; }, 30000));
            window = console.made->window();
        } else if (damage == QLatin1String("balance")) {
            set("UPDATE Accounts SET Ballance='forty' WHERE Member_ID='1'");
            selectStation(*window, 2);
        } else if (damage == QLatin1String("journal")) {
            QVERIFY(QDir().mkdir(memberFile.path + QStringLiteral("-journal")));
            selectStation(*window, 2);
        } else {
            set("UPDATE Members SET MinutesUsed='many' WHERE ID='1'");
            selectStation(*window, 2);
            QCOMPARE(boxTexts(c.env.messageBox), QStringList());
            c.env.clock.advanceMinutes(20);
            endAndPrice(*window);
            clickOnThePanel(*window, "cmbSave");
        }
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(c.env.messageBox.calls.size(), 1);
        const QString shown = c.env.messageBox.calls.takeFirst().text;
        QVERIFY2(shown.endsWith(told)
                && (damage != QLatin1String("minutes")
                    || shown.startsWith(QStringLiteral("The account of member 1 cannot be debited \u00a3"))),
            qPrintable(shown));
        if (damage != QLatin1String("minutes"))
            QCOMPARE(shown, told);
        const auto station = [&] { return window->controllers().stations.oneWindow()->OWMembers()->item(2); };
        QVERIFY(station()->InUse());
        QCOMPARE(station()->MemberID(), QStringLiteral("1"));
        QCOMPARE(sessionLinesOf(c.dailyLog()), QStringList());

        if (damage == QLatin1String("emptied"))
            QVERIFY(
                std::rename(QFile::encodeName(real).constData(), QFile::encodeName(memberFile.path).constData()) == 0);
        else if (damage == QLatin1String("balance"))
            set("UPDATE Accounts SET Ballance=40 WHERE Member_ID='1'");
        else if (damage == QLatin1String("journal"))
            QVERIFY(QDir().rmdir(memberFile.path + QStringLiteral("-journal")));
        else
            set("UPDATE Members SET MinutesUsed=0 WHERE ID='1'");
        if (damage != QLatin1String("minutes")) {
            selectStation(*window, 1);
            selectStation(*window, 2);
            QCOMPARE(memberRow(*window), QStringList({ "1", "John", "Smith" }));
            c.env.clock.advanceMinutes(20);
            endAndPrice(*window);
        }
        clickOnThePanel(*window, "cmbSave");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(boxTexts(c.env.messageBox), QStringList());
        QVERIFY(!station()->InUse());
        bookedOnceToMemberOne(c.dailyLog(), memberFile, 40, 2);
    }

    // A Refresh, or a start that brings member sessions back, while another program holds the
    // members database tells it in one box and keeps every station's member; once the database is
    // free, the members service opens it again: a selection shows the member, and the Save debits
    // him.
    void aHeldDatabaseAtAStartOrRefreshKeepsTheMembers_data()
    {
        QTest::addColumn<QString>("wayBack");
        QTest::newRow("File > Refresh") << "refresh";
        QTest::newRow("a start after the console was killed") << "killed";
    }
    void aHeldDatabaseAtAStartOrRefreshKeepsTheMembers()
    {
        QFETCH(QString, wayBack);
        RealConsole console;
        auto &c = console.c;
        const testsupport::dbpeek::ShortLockWaits shortWaits;
        const onewintest::MemberOne memberFile = withMemberOne(console);
        platform::SaveSetting(
            kSettingsApp, QStringLiteral("Settings"), QStringLiteral("Autorecovery"), QStringLiteral("5"));
        ovpro::frmOV_OneWin *window = startedWindow(console);
        QVERIFY(window);
        startMemberOneOnStation2(*window, false);
        selectStation(*window, 1);
        if (QTest::currentTestFailed())
            return;

        {
            testsupport::dbpeek::OtherProgram other(memberFile.path);
            QVERIFY(other.lockForWriting());
            if (wayBack == QLatin1String("refresh")) {
                window->menus()->mnuRefresh->trigger();
                QVERIFY(
                    QTest::qWaitFor([&] { return console.made->window() && console.made->window() != window; }, 30000));
            } else {
                c.dropStart();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                // A new run makes its own members service.
                console.members = patronstore::PatronStoreHost::create();
                c.components.Register(QString::fromLatin1(patronstore::MemberFactoryProgID),
                    [host = console.members] { return patronstore::createMemberFactory(host); });
                c.start().Sub_Main();
                QVERIFY(!c.start().Ended());
            }
            other.letGo();
        }
        window = console.made->window();
        QVERIFY(window);
        QCOMPARE(c.env.messageBox.calls.size(), 1);
        QCOMPARE(c.env.messageBox.calls.takeFirst().text,
            QStringLiteral(
                "The database is in use by another program.\r\nPlease try again when that program has finished "
                "with it."));
        const auto station = [&] { return window->controllers().stations.oneWindow()->OWMembers()->item(2); };
        QVERIFY(station()->InUse());
        QCOMPARE(station()->MemberID(), QStringLiteral("1"));

        selectStation(*window, 2);
        QCOMPARE(memberRow(*window), QStringList({ "1", "John", "Smith" }));
        c.env.clock.advanceMinutes(20);
        endAndPrice(*window);
        clickOnThePanel(*window, "cmbSave");
        QVERIFY(c.env.messageBox.calls.isEmpty());
        QVERIFY(!station()->InUse());
        bookedOnceToMemberOne(c.dailyLog(), memberFile, 40, 2);
        if (QTest::currentTestFailed())
            return;

        // A member is typed for a free station, with no list of identifiers to pick from.
        selectStation(*window, 3);
        lookUpMember(*window, QStringLiteral("1"));
        QCOMPARE(memberRow(*window), QStringList({ "1", "John", "Smith" }));
        QVERIFY(c.env.messageBox.calls.isEmpty());
    }
};

ORVANE_TEST_MAIN(TestOneWinConsole)
#include "tst_onewin_console.moc"
