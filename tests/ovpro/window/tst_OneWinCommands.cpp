/*
 * A Qt Test suite for the one-window console's commands: the menu bar, the toolbar, the station
 * pop-up, reset, sign-off and the exit paths. Each test slot builds its own Hall fixture and
 * adjusts what it needs: station records, registry items, queued message-box answers, the pointer,
 * or loopback guard peers. It then triggers an action or calls a handler directly. Results are
 * checked through the call strings recorded in hall.calls, the fake environment's message boxes,
 * pointer, shell and processes, and the log files. The slots with a _data companion run once per
 * row, and QFETCH reads that row's columns.
 */
#include "OneWinCommandsFixture.h"
#include "MenuCaptionsTable.h"

#include "ovpro/core/clsShiftLog.h"
#include "ovpro/core/modOV_AddIn.h"
#include "ovpro/core/modOV_Web.h"
#include "platform/AppPaths.h"
#include "platform/settings/SettingsStore.h"
#include "tests/support/GuardPeer.h"
#include "tests/support/PrintFakes.h"
#include "platform/vbrt/Format.h"
#include "tests/support/TestMain.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStyle>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace ovpro;
using namespace onewincommands;
using platform::vb::ResultNo;
using platform::vb::ResultYes;

namespace {

// The items of a menu by control name, "-" for a separator, "[array]" for an array element.
QStringList itemsOf(const QMenu *menu)
{
    // Actions are read in menu order, so both the order of items and where the separators fall are
    // compared; array elements show up under their object names, such as mnuGoArray_0.
    QStringList names;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            names << QStringLiteral("-");
        else
            names << action->objectName();
    }
    return names;
}

// Reads the copy of the log file whose name the root's log file reports; the reset tests use it to
// look for RESET lines before and after the command.
QStringList copyLines(consoletest::Console &console)
{
    return consoletest::fileLines(console.copyFile(console.root().LogFile()->GetLogFileName()));
}

// Reads the main log file of the same name; resetAll expects the RESET lines only in the copy and
// none here.
QStringList mainLines(consoletest::Console &console)
{
    return consoletest::fileLines(console.mainFile(console.root().LogFile()->GetLogFileName()));
}

} // namespace

// Each private slot is one test; Qt Test calls a slot's _data companion first and then runs the
// slot once per row it added.
class TestOneWinCommands : public QObject
{
    Q_OBJECT

private slots:
    // The rows come from the shared captions table and fill the four columns fetched below: menu
    // title, control name, caption and shortcut text.
    void captionsAndShortcuts_data() { onewintest::addMenuCaptionRows(); }

    void captionsAndShortcuts()
    {
        QFETCH(QString, menu);
        QFETCH(QString, control);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        Hall hall;
        QMenu *found = nullptr;
        // Only actions that carry a submenu are considered, and the title is matched with its '&'
        // mnemonic; if two titles matched, the later one would win.
        for (QAction *title : hall.window.menuBar()->actions()) {
            if (title->menu() && title->text() == menu)
                found = title->menu();
        }
        // QVERIFY2 prints the name that was not found, so a failing row tells which menu or item
        // is missing.
        QVERIFY2(found, qPrintable(menu));
        QAction *item = nullptr;
        for (QAction *action : found->actions()) {
            if (action->objectName() == control)
                item = action;
        }
        QVERIFY2(item, qPrintable(control));
        QCOMPARE(item->text(), caption);
        // QKeySequence::toString gives an empty string for an item without a shortcut, so rows for
        // such items carry "".
        QCOMPARE(item->shortcut().toString(), shortcut);
    }

    // The shortcuts work from the window whichever control has the focus.
    void shortcutsDispatch_data()
    {
        // The key is stored as an int because the column is generic; the test casts it back to
        // Qt::Key before pressing it.
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("Ctrl+E reports") << int(Qt::Key_E) << QStringList { "ShowFile(4,)" };
        QTest::newRow("Ctrl+H help") << int(Qt::Key_H) << QStringList { "ShowFile(1,)" };
        QTest::newRow("Ctrl+L daily report") << int(Qt::Key_L) << QStringList { "CreateDailyReport" };
        // Ping all is expected to ping every station of the default six-station Hall, one call
        // each, in station order PC 1 to PC 6.
        QTest::newRow("Ctrl+I ping all") << int(Qt::Key_I)
                                         << QStringList { "PingPC(PC 1,)", "PingPC(PC 2,)", "PingPC(PC 3,)",
                                                "PingPC(PC 4,)", "PingPC(PC 5,)", "PingPC(PC 6,)" };
        QTest::newRow("Ctrl+N sign on") << int(Qt::Key_N) << QStringList { "SignOnOff(2)" };
        // Ctrl+Z is not bound to any command, so pressing it must record no call at all.
        QTest::newRow("Ctrl+Z nothing") << int(Qt::Key_Z) << QStringList {};
    }

    void shortcutsDispatch()
    {
        QFETCH(int, key);
        QFETCH(QStringList, calls);
        Hall hall;
        hall.signOnOffResult = false;
        // A combo box made through the fixture takes the focus, so the key press starts in a child
        // control that could consume keys itself rather than in the window.
        auto *focus = hall.make<QComboBox>("focus", 7710, 2400, 1530, 315);
        // The window is shown and activated first because window-context shortcuts in Qt only fire
        // in the active window; qWaitForWindowActive fails the test if activation never happens.
        hall.window.show();
        hall.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&hall.window));
        focus->setFocus();
        // keyClick sends the press and release with Ctrl held, to the focused combo box.
        QTest::keyClick(focus, static_cast<Qt::Key>(key), Qt::ControlModifier);
        QCOMPARE(hall.calls, calls);
    }

    void menuBarOrderAndSeparators()
    {
        Hall hall;
        QStringList titles;
        for (QAction *title : hall.window.menuBar()->actions())
            titles << title->text();
        // Titles are compared with their '&' mnemonics as the menu bar stores them; the pop-up is
        // built but not added to the bar.
        QCOMPARE(titles, (QStringList { "&File", "&View", "&Staff", "PC &Action", "&Tools", "&Go", "&Help" }));
        QCOMPARE(itemsOf(hall.menus->mnuFile),
            (QStringList {
                "mnuRefresh", "-", "mnuFileSelectPrinter", "mnuFilePageSetup", "-", "mnuFileSaveExit", "mnuExit" }));
        QCOMPARE(itemsOf(hall.menus->mnuView),
            (QStringList { "mnuViewIconLegend", "mnuViewLogFile", "mnuViewReports", "-", "mnuViewAddIns_0" }));
        QCOMPARE(itemsOf(hall.menus->mnuStaff),
            (QStringList { "mnuStaffSignOn", "mnuStaffSignOff", "-", "mnuStaffEndOfShift" }));
        QCOMPARE(itemsOf(hall.menus->mnuAction),
            (QStringList { "mnuActionPingAll", "mnuActionResetAll", "-", "mnuActionLockSelected",
                "mnuActionUnLockSelected", "mnuActionRestart", "mnuActionShutdown" }));
        QCOMPARE(itemsOf(hall.menus->mnuTools), (QStringList { "mnuWardenConfig", "-", "mnuOptions" }));
        // The Go menu starts with a single element, index 0, whose caption is empty until the
        // Go-menu file fills it.
        QCOMPARE(itemsOf(hall.menus->mnuGo), (QStringList { "mnuGoArray_0" }));
        QCOMPARE(hall.menus->goArray().at(0)->text(), QString());
        QCOMPARE(itemsOf(hall.menus->mnuHelp),
            (QStringList {
                "mnuContents", "-", "mnuHelpLiveUpdate", "mnuHomePage", "mnuHelpContactpage", "-", "mnuAbout" }));
        // The pop-up is not in the menu bar.
        QVERIFY(!titles.contains(QStringLiteral("PopUp")));
        // The pop-up still carries its own title although it never appears in the menu bar.
        QCOMPARE(hall.menus->mnuPopUp->title(), QStringLiteral("PopUp"));
        QCOMPARE(itemsOf(hall.menus->mnuPopUp),
            (QStringList { "mnuPopUpSwitchMode", "mnuPopUpPing", "-", "mnuPopUpStart", "mnuPopUpEnd", "-",
                "mnuPopUpRestart", "mnuPopUpShutdown" }));
        // Captions are read straight from the actions, so separators appear as "" here where
        // itemsOf shows "-".
        QStringList captions;
        for (QAction *action : hall.menus->mnuPopUp->actions())
            captions << action->text();
        QCOMPARE(captions, (QStringList { "Switch mode", "Ping", "", "Start", "End", "", "Restart", "Shutdown" }));
    }

    void toolbarButtons()
    {
        Hall hall;
        QStringList keys;
        QStringList tips;
        // The toolbar's action texts are the button keys that tbrOV_Main_Button looks up; tooltips
        // are the visible hints, compared separately.
        for (QAction *action : hall.menus->tbrOV_Main->actions()) {
            keys << action->text();
            tips << action->toolTip();
        }
        QCOMPARE(keys,
            (QStringList { "Refresh", "Options", "WardenConfig", "Reports", "signon", "signoff", "endofshift",
                "applaunch", "Logview", "Updates", "home", "help" }));
        // The trailing space in the sign-on tip is part of the expected text and must stay for the
        // comparison to pass.
        QCOMPARE(tips,
            (QStringList { "Refresh", "Configuration", "Warden configuration", "OV Reports", "Staff sign on ",
                "Staff sign off", "Create End of Shift report", "Application launch", "Log view (Daily report)",
                "News and Updates", "OV Home page", "Help" }));
    }

    // Each button does what its menu item does; the pointer is back to normal afterwards.
    void toolbarDispatch_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("calls");
        // Refresh is expected to make two calls in this order: first the details fetch, then the
        // re-initialise.
        QTest::newRow("Refresh") << "Refresh" << QStringList { "mbGetOWDetailsFromOvan(1)", "Re_Initialise" };
        // After the options and the guard connections the addresses are read again (only station 2
        // has one in the settings) and every guard that has one is pinged.
        QTest::newRow("Options") << "Options"
                                 << QStringList { "Logon(1)", "ShowFormOptions(7)", "mSet_OptionFlags",
                                        "PingPC(PC 2,)" };
        QTest::newRow("WardenConfig") << "WardenConfig" << QStringList { "ShowWardenConfig", "PingPC(PC 2,)" };
        QTest::newRow("Reports") << "Reports" << QStringList { "ShowFile(4,)" };
        QTest::newRow("signon") << "signon" << QStringList { "SignOnOff(2)" };
        QTest::newRow("signoff") << "signoff" << QStringList { "SignOnOff(3)" };
        QTest::newRow("endofshift") << "endofshift" << QStringList { "CreateEndOfShiftReport" };
        // The applaunch button itself records nothing; its programs are entries of its drop-down
        // menu, tested in addInsAndDropDownTags.
        QTest::newRow("applaunch itself") << "applaunch" << QStringList {};
        QTest::newRow("Logview") << "Logview" << QStringList { "CreateDailyReport" };
        QTest::newRow("Updates") << "Updates" << QStringList { "LiveUPDService" };
        // Home records no call; it only opens the home address, which the test checks through the
        // shell's web address list.
        QTest::newRow("home") << "home" << QStringList {};
        QTest::newRow("help") << "help" << QStringList { "ShowFile(1,)" };
        // "Exit" is not a toolbar key, so the click handler gets a key it does not know and must
        // do nothing.
        QTest::newRow("unknown key") << "Exit" << QStringList {};
        // Key matching is case-sensitive: "refresh" in lower case matches no button and does
        // nothing.
        QTest::newRow("key in other case") << "refresh" << QStringList {};
    }

    void toolbarDispatch()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, calls);
        Hall hall;
        // A signed-on staff name and one session line in the shift log are set up, so that the
        // signoff and endofshift rows have something to act on; endOfShift shows that a blank log
        // makes no report.
        hall.console.root().OV_RegSettings()->OVRegItem()->setSignOnStaff(QStringLiteral("Ann"));
        hall.console.root().ShiftLogFile()->AddToLog(QStringLiteral("PC 1,Standard,10:00,11:00,1:00,0,1,1"));
        // Only station 2 gets a guard address, which is why the Options and WardenConfig rows
        // expect a ping of PC 2 alone.
        hall.configureGuard(2, QStringLiteral("127.0.0.42"));
        // The pointer starts as an hourglass, so the final check shows that every command, even a
        // no-op, leaves it at default.
        hall.console.env.pointer.setScreen(platform::PointerHourglass);

        // Known keys have a toolbar action and are triggered as a click would be; unknown ones
        // ("Exit", "refresh") have none, so the click handler is called with the raw key.
        if (QAction *button = hall.menus->tbrOV_Main_Button(key))
            button->trigger();
        else
            hall.commands->tbrOV_Main_ButtonClick(key);

        QCOMPARE(hall.calls, calls);
        // Only the home row may open a web address; every other row must leave the shell's list
        // empty.
        QCOMPARE(hall.console.env.shell.webAddresses,
            key == QLatin1String("home") ? QStringList { "https://home.example/" } : QStringList {});
        QCOMPARE(hall.console.env.pointer.screen(), platform::PointerDefault);
        // No row is allowed to show a message box, so none of these commands asks anything in this
        // setup.
        QVERIFY(hall.console.env.messageBox.calls.isEmpty());
    }

    void addInsAndDropDownTags_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QStringList>("calls");
        // The expected call carries the tag without its surrounding blanks, and the blanks-only
        // row expects no call, so tags are trimmed before the emptiness test.
        QTest::newRow("identifier") << " OVMemDB.App " << QStringList { "ShowFile(0,OVMemDB.App)" };
        QTest::newRow("path") << "/opt/ov/ovlogview" << QStringList { "ShowFile(0,/opt/ov/ovlogview)" };
        QTest::newRow("blanks only") << "   " << QStringList {};
        QTest::newRow("empty") << "" << QStringList {};
    }

    void addInsAndDropDownTags()
    {
        QFETCH(QString, tag);
        QFETCH(QStringList, calls);
        Hall hall;
        // One entry is added to the applaunch drop-down, with key "k", caption "Program" and the
        // row's tag; it becomes the drop-down's first action, which is triggered next.
        hall.menus->tbrOV_Main_ButtonMenus_Add(
            QStringLiteral("applaunch"), QStringLiteral("k"), QStringLiteral("Program"), tag);
        hall.menus->applaunchMenu()->actions().first()->trigger();
        QCOMPARE(hall.calls, calls);
    }

    void addInMenuItemOpensItsTag()
    {
        Hall hall;
        // Load(2) creates add-in element 2 beside the built-in element 0; caption and tag are set
        // by index.
        hall.menus->mnuViewAddIns().Load(2);
        hall.menus->mnuViewAddIns().setCaption(2, QStringLiteral("Log viewer"));
        hall.menus->mnuViewAddIns().setTag(2, QStringLiteral("/opt/ov/ovlogview"));
        hall.menus->addInsArray().at(2)->trigger();
        hall.menus->addInsArray().at(0)->trigger(); // the built-in element has no tag
        QCOMPARE(hall.calls, (QStringList { "ShowFile(0,/opt/ov/ovlogview)" }));
    }

    // The Go-menu file and the install records fill the real menus, in order.
    void goMenuAndAddInsFillTheMenus()
    {
        Hall hall;
        // The folder from platform::dllFolder() is created first, because QFile::open in write
        // mode does not create missing folders.
        QDir().mkpath(platform::dllFolder());
        QFile file(ovpro::GoMenuFilePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Entries are separated by '|' and each is caption,address; the three entries become Go
        // elements 0 to 2 in file order.
        file.write("News,https://a.example/n|Shop,https://b.example/s|Help,https://c.example/h");
        file.close();
        const QString app = QStringLiteral("Quenlaris\\Install");
        // Two install records are written as settings, each with a Name and a Path (the log viewer
        // also has a Key); both are expected to become add-in items and drop-down entries.
        platform::SaveSetting(app, QStringLiteral("OVLogViewer"), QStringLiteral("Name"), QStringLiteral("Log viewer"));
        platform::SaveSetting(app, QStringLiteral("OVLogViewer"), QStringLiteral("Key"), QStringLiteral("lv"));
        platform::SaveSetting(app, QStringLiteral("OVLogViewer"), QStringLiteral("Path"), QStringLiteral("/opt/ov/lv"));
        platform::SaveSetting(app, QStringLiteral("OVLiveUpdate"), QStringLiteral("Name"), QStringLiteral("Updates"));
        platform::SaveSetting(
            app, QStringLiteral("OVLiveUpdate"), QStringLiteral("Path"), QStringLiteral("/opt/ov/lu"));

        // The Go menu is loaded before the add-ins; both read from the console root and fill the
        // same menus object.
        ovpro::LoadGoMenu(hall.console.root(), *hall.menus);
        ovpro::LoadAddInsMenu(hall.console.root(), *hall.menus);

        QStringList go;
        for (QAction *action : hall.menus->mnuGo->actions())
            go << action->objectName() + QLatin1Char('=') + action->text();
        QCOMPARE(go, (QStringList { "mnuGoArray_0=News", "mnuGoArray_1=Shop", "mnuGoArray_2=Help" }));
        // The two install records land as add-in elements 2 and 3, after the built-in element 0,
        // which stays in the menu but is hidden.
        QCOMPARE(itemsOf(hall.menus->mnuView),
            (QStringList { "mnuViewIconLegend", "mnuViewLogFile", "mnuViewReports", "-", "mnuViewAddIns_0",
                "mnuViewAddIns_2", "mnuViewAddIns_3" }));
        QVERIFY(!hall.menus->addInsArray().at(0)->isVisible());
        QStringList dropDown;
        for (QAction *entry : hall.menus->applaunchMenu()->actions())
            dropDown << entry->text() + QLatin1Char('>') + entry->data().toString();
        QCOMPARE(dropDown, (QStringList { "Log viewer>/opt/ov/lv", "Updates>/opt/ov/lu" }));

        // Go element 1 must open its own address, and add-in element 3, the second install record,
        // must show its path.
        hall.menus->goArray().at(1)->trigger();
        hall.menus->addInsArray().at(3)->trigger();
        QCOMPARE(hall.console.env.shell.webAddresses, QStringList { "https://b.example/s" });
        QCOMPARE(hall.calls, QStringList { "ShowFile(0,/opt/ov/lu)" });
    }

    void goItemOpensItsTag()
    {
        Hall hall;
        // Load(1) adds Go element 1 so that two elements with different schemes can be compared.
        hall.menus->mnuGoArray().Load(1);
        hall.menus->mnuGoArray().setTag(0, QStringLiteral("https://a.example/"));
        hall.menus->mnuGoArray().setTag(1, QStringLiteral("file:///etc/passwd"));
        // Element 1 is triggered before element 0, yet only element 0's https address is opened,
        // and no document either.
        hall.menus->goArray().at(1)->trigger();
        hall.menus->goArray().at(0)->trigger();
        // An entry of another scheme is listed but opens nothing.
        QCOMPARE(hall.console.env.shell.webAddresses, QStringList { "https://a.example/" });
        QVERIFY(hall.console.env.shell.documents.isEmpty());
    }

    void guardCommandsOnChecked_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("useWarden");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("status"); // what ticked station 2's guard is sent; 0: nothing
        // The status expected for each command is taken from the rows as they stand: restart 3,
        // shutdown 4, lock 1, unlock 2.
        QTest::newRow("restart") << "mnuActionRestart" << true << int(ResultYes) << "Restart selected systems?" << 3;
        QTest::newRow("shutdown") << "mnuActionShutdown" << true << int(ResultYes) << "Shutdown selected systems?" << 4;
        QTest::newRow("lock") << "mnuActionLockSelected" << true << int(ResultYes) << "Lock selected systems?" << 1;
        QTest::newRow("unlock") << "mnuActionUnLockSelected" << true << int(ResultYes) << "Unlock selected systems?"
                                << 2;
        QTest::newRow("restart answered No")
            << "mnuActionRestart" << true << int(ResultNo) << "Restart selected systems?" << 0;
        // With the guard off no answer is queued (0), no question is expected and nothing is sent.
        QTest::newRow("guard off: no question") << "mnuActionShutdown" << false << 0 << "" << 0;
    }

    void guardCommandsOnChecked()
    {
        QFETCH(QString, control);
        QFETCH(bool, useWarden);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(int, status);
        Hall hall;
        // UseWarden in the station options switches guard use on or off for the whole test.
        hall.stations().options().UseWarden = useWarden;
        // Only station 2 is ticked, so any Updatewarden call for another station would fail the
        // filtered comparison.
        hall.tick(2);
        // A zero answer means nothing is queued; such rows expect the message box never to be
        // called.
        if (answer)
            hall.console.env.messageBox.expect(answer);

        // The actions are looked up by object name among the window's descendants, which works for
        // any menu that holds them.
        hall.window.findChild<QAction *>(control)->trigger();

        // The command goes to the ticked station only, whose tick it clears.
        QCOMPARE(hall.calls.filter(QStringLiteral("Updatewarden")),
            status ? QStringList { QStringLiteral("Updatewarden(PC 2,2|%1)").arg(status) } : QStringList {});
        // WardenStatus keeps the status that was sent, and stays 0 when the question is answered
        // No or the guard is off.
        QCOMPARE(hall.member(2)->WardenStatus(), status);
        // The tick survives only when nothing was sent.
        QCOMPARE(hall.ticked(2), status == 0);
        if (question.isEmpty()) {
            QVERIFY(hall.console.env.messageBox.calls.isEmpty());
        } else {
            QCOMPARE(hall.console.env.messageBox.calls.size(), 1);
            QCOMPARE(hall.console.env.messageBox.last().text, question);
            // The question is asked with Yes/No buttons and the question icon together.
            QCOMPARE(hall.console.env.messageBox.last().style, platform::vb::YesNo | platform::vb::Question);
        }
    }

    // The four commands on ticked stations and the pop-up's, out on the guard link to guards
    // listening on loopback addresses of their own.
    void guardCommandsReachTheGuards()
    {
        // Two free ports are taken: one on which the guards listen and one for the console's side
        // of the guard link.
        const quint16 guardPort = testsupport::GuardPeer::freePort();
        const quint16 consolePort = testsupport::GuardPeer::freePort();
        // Three stations, with the setup lambda run on the console before it is built: real event
        // processing is switched on so the sockets can deliver data, and the guard endpoints use
        // loopback.
        Hall hall(3, [&](consoletest::Console &console) {
            console.env.pump.processRealEvents = true;
            console.setup.guardEndpoints
                = guardlink::GuardEndpoints { QStringLiteral("127.0.0.1"), consolePort, guardPort };
        });
        // Station n gets the address 127.0.0.(30+n), so stations 1 to 3 use .31 to .33; one guard
        // peer listens on each of these addresses.
        auto items = hall.console.root().OV_Options()->OVDBLib()->PCItems();
        for (int n = 1; n <= 3; ++n)
            items->item(QStringLiteral("PC %1").arg(n))->setIPAddress(QStringLiteral("127.0.0.%1").arg(30 + n));
        hall.console.root().OV_RegSettings()->OVRegItem()->setNetworkConnectionMode(1);
        // The guard link must exist once the connection mode is set; without it no command could
        // reach the peers.
        QVERIFY(hall.console.root().GuardLink());
        std::vector<std::unique_ptr<testsupport::GuardPeer>> guards;
        for (int n = 1; n <= 3; ++n) {
            guards.push_back(
                std::make_unique<testsupport::GuardPeer>(QStringLiteral("127.0.0.%1").arg(30 + n), guardPort));
            // isBound confirms each peer really listens on its own loopback address before any
            // command is sent.
            QVERIFY(guards.back()->isBound());
        }
        // For guard n (1-based), this collects field 1 of each received line split on '|', which
        // is the status sent.
        const auto statusesAt = [&](int n) {
            QStringList statuses;
            for (const QString &line : guards[static_cast<size_t>(n - 1)]->lines())
                statuses << line.section(QLatin1Char('|'), 1, 1);
            return statuses;
        };

        // The four commands run in this order, and stations 1 and 3 are ticked again before each,
        // because a sent command clears the tick; a Yes is queued for each question.
        for (QAction *command : { hall.menus->mnuActionLockSelected, hall.menus->mnuActionUnLockSelected,
                 hall.menus->mnuActionRestart, hall.menus->mnuActionShutdown }) {
            hall.tick(1);
            hall.tick(3);
            hall.console.env.messageBox.expect(ResultYes);
            command->trigger();
        }
        // Sending is asynchronous, so the test waits until guards 1 and 3 have four lines each;
        // guard 2 gets nothing because station 2 is never ticked here.
        QVERIFY(guards[0]->waitForLines(4));
        QVERIFY(guards[2]->waitForLines(4));
        // The statuses arrive in trigger order: lock 1, unlock 2, restart 3, shutdown 4.
        QCOMPARE(statusesAt(1), (QStringList { "1", "2", "3", "4" }));
        QCOMPARE(statusesAt(3), (QStringList { "1", "2", "3", "4" }));

        // The pop-up acts on the selected station, not the ticked ones, so after selecting station
        // 2 only guard 2 gets a line.
        hall.select(2);
        hall.menus->mnuPopUpShutdown->trigger();
        QVERIFY(guards[1]->waitForLines(1));
        QCOMPARE(statusesAt(2), QStringList { "4" });
        // Field 0 of the line is "2", the station number, matching the "PC 2,2|..." form in
        // guardCommandsOnChecked.
        QCOMPARE(guards[1]->lines().first().section(QLatin1Char('|'), 0, 0), QStringLiteral("2"));
        // After collecting whatever else has arrived, guard 1 still holds exactly four lines, so
        // the pop-up command did not go to the stations ticked before.
        guards[0]->collect();
        QCOMPARE(guards[0]->lines().size(), 4);
    }

    // Opening PC Action: guard items follow the guard; Lock and Unlock also need a ticked row.
    void pcActionEnabling_data()
    {
        QTest::addColumn<bool>("useWarden");
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QString>("enabled"); // PingAll Lock Unlock Restart Shutdown, 1/0
        // With the guard on and nothing ticked, Ping all, Restart and Shutdown are enabled while
        // Lock and Unlock are not; the last-row row shows that row 6 counts as ticked too.
        QTest::newRow("guard on, nothing ticked") << true << QList<int> {} << "10011";
        QTest::newRow("guard on, row 3 ticked") << true << QList<int> { 3 } << "11111";
        QTest::newRow("guard on, last row ticked") << true << QList<int> { 6 } << "11111";
        // With the guard off, even Ping all is disabled, whatever is ticked.
        QTest::newRow("guard off, row 3 ticked") << false << QList<int> { 3 } << "00000";
    }

    void pcActionEnabling()
    {
        QFETCH(bool, useWarden);
        QFETCH(QList<int>, ticked);
        QFETCH(QString, enabled);
        Hall hall;
        hall.stations().options().UseWarden = useWarden;
        for (int row : ticked)
            hall.tick(row);
        hall.menus->mnuActionResetAll->setEnabled(false);

        // Emitting aboutToShow runs the handler connected to the menu's opening without the menu
        // ever being shown.
        emit hall.menus->mnuAction->aboutToShow();

        const auto *m = hall.menus;
        QString state;
        for (QAction *item : { m->mnuActionPingAll, m->mnuActionLockSelected, m->mnuActionUnLockSelected,
                 m->mnuActionRestart, m->mnuActionShutdown })
            state += item->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(state, enabled);
        // Reset All is left alone.
        QVERIFY(!hall.menus->mnuActionResetAll->isEnabled());
    }

    void checkSignOffFollowsStaff_data()
    {
        QTest::addColumn<QString>("staff");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("someone signed on") << "Ann" << true;
        QTest::newRow("nobody") << "" << false;
    }

    void checkSignOffFollowsStaff()
    {
        QFETCH(QString, staff);
        QFETCH(bool, enabled);
        Hall hall;
        hall.console.root().OV_RegSettings()->OVRegItem()->setSignOnStaff(staff);
        // The item starts in the opposite state, so only the opening handler can have set the
        // expected one.
        hall.menus->mnuStaffSignOff->setEnabled(!enabled);
        emit hall.menus->mnuStaff->aboutToShow();
        QCOMPARE(hall.menus->mnuStaffSignOff->isEnabled(), enabled);
        // The signoff toolbar button follows the same rule as the menu item.
        QCOMPARE(hall.menus->tbrOV_Main_Button(QStringLiteral("signoff"))->isEnabled(), enabled);
    }

    // Stations 2 (post-paid) and 5 (pre-paid) run; 1's element is loaded but free; 4's element
    // is free and not loaded.
    void resetAll()
    {
        Hall hall;
        hall.console.startLog(true, true);
        // Station 2 is set up post-paid (LocalDefault false) with a full session, and station 5
        // pre-paid (LocalDefault true) with only its record text.
        auto s2 = hall.member(2);
        s2->setInUse(true);
        s2->setLocalDefault(false);
        s2->setLogString(QStringLiteral("PC 2 post-paid text"));
        s2->setMemberID(QStringLiteral("M-17"));
        s2->setStartTime(QStringLiteral("09:10"));
        s2->setEndTime(QStringLiteral("09:55"));
        s2->setTotalTime(QStringLiteral("0:45"));
        s2->setTotal(QStringLiteral("1.5"));
        s2->setTotalUser(QStringLiteral("1.5"));
        s2->setUserName(QStringLiteral("Standard"));
        s2->setB4StateString(QStringLiteral("state"));
        auto s5 = hall.member(5);
        s5->setInUse(true);
        s5->setLocalDefault(true);
        s5->setLogString(QStringLiteral("PC 5 record text"));
        // Port element 4 belongs to station 5, the element index being the station number minus
        // one as in the other pop-up tests; its log text differs from the record's so the test can
        // tell which one is logged.
        hall.port.mbLoadControls(4);
        hall.port.element(4)->inUse = true;
        hall.port.element(4)->logString = QStringLiteral("PC 5 element text");
        // Drawing both rows first makes the pictures "active" and "activeb4", so the later
        // "notused_sh" shows that reset redrew them.
        hall.stations().mSetSystemIcon(*s2);
        hall.stations().mSetSystemIcon(*s5);
        QCOMPARE(hall.picture(2), QStringLiteral("active"));
        QCOMPARE(hall.picture(5), QStringLiteral("activeb4"));
        // The switch is disabled and the calls cleared beforehand, so the test sees that reset
        // enables it again and records exactly its own calls.
        hall.ucSwitch.enabled = false;
        hall.calls.clear();
        hall.console.env.messageBox.expect(ResultYes);

        hall.menus->mnuActionResetAll->trigger();

        QCOMPARE(hall.console.env.messageBox.last().text,
            QStringLiteral("Are you sure you want to reset all active PC-panels?"));
        const QString head = QStringLiteral("****** 10:00 RESET: ");
        // Each RESET line is the head followed by the station's text, quoted by
        // consoletest::quoted; station 5's line takes the element's text, not the record's.
        const QStringList copy = copyLines(hall.console);
        QCOMPARE(copy.filter(QStringLiteral("RESET")),
            (QStringList {
                consoletest::quoted(head + "PC 2 post-paid text"), consoletest::quoted(head + "PC 5 element text") }));
        // RESET lines go only to the copy of the log, never to the main file.
        QVERIFY(mainLines(hall.console).filter(QStringLiteral("RESET")).isEmpty());
        QCOMPARE(hall.calls, QStringList { "ucSwitch.dispSet(68030002,1)" });
        // Each station freed in turn is counted, and drawn free.
        QCOMPARE(hall.port.statusTexts.value(3), (QStringList { "PC in Use: 1", "PC in Use: 0" }));
        QCOMPARE(hall.picture(2), QStringLiteral("notused_sh"));
        QCOMPARE(hall.picture(5), QStringLiteral("notused_sh"));
        // Reset must not start any process.
        QVERIFY(hall.console.env.processes.calls.isEmpty());
        // Times, totals and plan emptied; member, log text, state and panel kind kept.
        for (const auto &s : { s2, s5 }) {
            QVERIFY(!s->InUse());
            QVERIFY(s->StartTime().isEmpty() && s->EndTime().isEmpty() && s->TotalTime().isEmpty());
            QVERIFY(s->Total().isEmpty() && s->TotalUser().isEmpty() && s->UserName().isEmpty());
        }
        QCOMPARE(s2->MemberID(), QStringLiteral("M-17"));
        QCOMPARE(s2->LogString(), QStringLiteral("PC 2 post-paid text"));
        QCOMPARE(s2->B4StateString(), QStringLiteral("state"));
        QVERIFY(!s2->LocalDefault());
        QVERIFY(s5->LocalDefault());
        // Only the loaded, in-use element 4 is cleared; element 0 is loaded but free and stays
        // untouched, while the shared post panel is cleared once.
        QCOMPARE(hall.port.element(4)->cleared, 1);
        QCOMPARE(hall.port.element(0)->cleared, 0);
        QCOMPARE(hall.port.post.cleared, 1);
        QVERIFY(hall.ucSwitch.enabled);
        QCOMPARE(hall.console.env.pointer.screen(), platform::PointerDefault);
    }

    void resetAllWithNothingInUseOrAnsweredNo_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("panelCleared");
        // With nothing in use, a Yes still clears the post panel once but writes no log line;
        // answering No clears nothing.
        QTest::newRow("nothing in use") << int(ResultYes) << 1;
        QTest::newRow("answered No") << int(ResultNo) << 0;
    }

    void resetAllWithNothingInUseOrAnsweredNo()
    {
        QFETCH(int, answer);
        QFETCH(int, panelCleared);
        Hall hall;
        hall.console.startLog(true, true);
        // The copy's lines are taken before the command, so an unchanged list proves no RESET line
        // was written.
        const QStringList before = copyLines(hall.console);
        hall.console.env.messageBox.expect(answer);
        hall.menus->mnuActionResetAll->trigger();
        QCOMPARE(copyLines(hall.console), before);
        QCOMPARE(hall.port.post.cleared, panelCleared);
        // In both rows the switch ends enabled and the pointer back at default, whether or not
        // anything was reset.
        QVERIFY(hall.ucSwitch.enabled);
        QCOMPARE(hall.console.env.pointer.screen(), platform::PointerDefault);
    }

    // Exit, Save and exit and the close box, with what the operator answers and whether the
    // orderly exit goes through or comes back (declined at its staff question).
    void exitPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("quitDeclined");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("arfAfter");
        QTest::addColumn<bool>("cancel");
        // PC 3 runs a session, which the exit does not keep.
        const QString exitQ = QStringLiteral(
            "Do you wish to exit?\r\nPC 3 is in use: its session is not kept (Save and exit keeps it).");
        // The save question names no station, unlike the exit question, which lists the in-use
        // station.
        const QString saveQ = QStringLiteral("Do you wish to save active sessions and exit?");
        // Columns: path, queued answer, whether the quit comes back, expected question, expected
        // calls, whether the autosave file remains, and the cancel flag returned by the unload
        // handler.
        QTest::newRow("exit, No") << "exit" << int(ResultNo) << false << exitQ << QStringList {} << true << false;
        QTest::newRow("exit, Yes: file deleted once the exit's End Total line is written")
            << "exit" << int(ResultYes) << false << exitQ << QStringList { "QuitProgram(arf kept)" } << false << false;
        QTest::newRow("exit, Yes, staff question declined: file kept")
            << "exit" << int(ResultYes) << true << exitQ << QStringList { "QuitProgram(arf kept)" } << true << false;
        QTest::newRow("save and exit, No")
            << "save" << int(ResultNo) << false << saveQ << QStringList {} << true << false;
        QTest::newRow("save and exit, Yes: file kept")
            << "save" << int(ResultYes) << false << saveQ
            << QStringList { "mbGetOWDetailsFromOvan(1)", "QuitProgram(arf kept)" } << true << false;
        QTest::newRow("close box, No: window stays")
            << "close" << int(ResultNo) << false << exitQ << QStringList {} << true << true;
        QTest::newRow("close box, Yes") << "close" << int(ResultYes) << false << exitQ
                                        << QStringList { "QuitProgram(arf kept)" } << false << false;
        QTest::newRow("close box, Yes, staff question declined: window stays, file kept")
            << "close" << int(ResultYes) << true << exitQ << QStringList { "QuitProgram(arf kept)" } << true << true;
        // Unloading by code asks nothing, makes no call and keeps the file.
        QTest::newRow("unloaded by code: nothing asked")
            << "unload" << 0 << false << "" << QStringList {} << true << false;
    }

    void exitPaths()
    {
        QFETCH(QString, path);
        QFETCH(int, answer);
        QFETCH(bool, quitDeclined);
        QFETCH(QString, question);
        QFETCH(QStringList, calls);
        QFETCH(bool, arfAfter);
        QFETCH(bool, cancel);
        Hall hall;
        hall.console.startLog(true, false);
        auto s3 = hall.member(3);
        s3->setInUse(true);
        s3->setStartTime(QStringLiteral("09:00"));
        // AutoSave writes the autosave file while station 3 is in use; the test checks that it
        // exists before the command.
        hall.stations().oneWindow()->AutoSave();
        QVERIFY(QFile::exists(clsOneWindow::ARFilePath()));
        // With quitDeclined set, the fixture's quit call returns instead of ending, so the exit
        // comes back.
        hall.quitDeclined = quitDeclined;
        if (answer)
            hall.console.env.messageBox.expect(answer);
        // The window is placed at a known position so that the stored left position can be
        // compared at the end.
        hall.window.setGeometry(100, 80, 700, 560);

        bool ended = false;
        bool bCancel = false;
        try {
            // Called directly: the end of the program must not unwind through Qt's signal code.
            if (path == QLatin1String("exit"))
                hall.commands->mnuExit_Click();
            else if (path == QLatin1String("save"))
                hall.commands->mnuFileSaveExit_Click();
            else
                hall.layout->Form_QueryUnload(bCancel, path == QLatin1String("close") ? 0 : 1);
        } catch (const ProgramEnded &) {
            // ProgramEnded marks the program's end; catching it lets the test go on to check
            // calls, files and stored settings.
            ended = true;
        }

        QCOMPARE(hall.calls, calls);
        // The program counts as ended only when a quit call was made and it was not declined.
        QCOMPARE(ended, !calls.isEmpty() && !quitDeclined);
        // The autosave file is gone only for Exit or the close box answered Yes with the exit
        // going through; Save and exit always keeps it.
        QCOMPARE(QFile::exists(clsOneWindow::ARFilePath()), arfAfter);
        QCOMPARE(bCancel, cancel);
        if (question.isEmpty()) {
            QVERIFY(hall.console.env.messageBox.calls.isEmpty());
        } else {
            QCOMPARE(hall.console.env.messageBox.calls.size(), 1);
            QCOMPARE(hall.console.env.messageBox.last().text, question);
            QCOMPARE(hall.console.env.messageBox.last().style, platform::vb::YesNo | platform::vb::Question);
        }
        // Exit and Save and exit store the window's place before leaving.
        const bool saved = answer == ResultYes && path != QLatin1String("close");
        // Only Exit and Save and exit answered Yes store the position; the close box never does,
        // even when answered Yes.
        QCOMPARE(hall.console.root().OV_RegSettings()->OVRegItem()->FormLeft() == 1500, saved);
    }

    void signOffOfTheLastStaffMember_data()
    {
        QTest::addColumn<bool>("forced");
        QTest::addColumn<QString>("left");
        QTest::addColumn<bool>("asked");
        // Only a forced sign-off that leaves nobody signed on asks to save and exit.
        QTest::newRow("forced, last one: asks to save and exit") << true << "" << true;
        QTest::newRow("forced, someone left: no question") << true << "Bob" << false;
        QTest::newRow("not forced: no question") << false << "" << false;
    }

    void signOffOfTheLastStaffMember()
    {
        QFETCH(bool, forced);
        QFETCH(QString, left);
        QFETCH(bool, asked);
        Hall hall;
        auto reg = hall.console.root().OV_RegSettings()->OVRegItem();
        reg->setSignOnStaff(QStringLiteral("Ann"));
        reg->setForceSignOnOff(forced);
        // The sign-on/off hook sets the staff left signed on, standing in for what the sign-off
        // leaves behind.
        hall.onSignOnOff = [&](int) { reg->setSignOnStaff(left); };
        // No is queued for the one row that asks, so the console keeps running and the test can go
        // on.
        if (asked)
            hall.console.env.messageBox.expect(ResultNo);

        hall.menus->mnuStaffSignOff->trigger();

        QCOMPARE(hall.console.env.messageBox.calls.size(), asked ? 1 : 0);
        if (asked)
            QCOMPARE(hall.console.env.messageBox.last().text,
                QStringLiteral("Do you wish to save active sessions and exit?"));
        // No keeps the console running.
        QCOMPARE(hall.calls, (QStringList { "SignOnOff(3)" }));
        // The sign-off item is enabled again only when someone is still signed on.
        QCOMPARE(hall.menus->mnuStaffSignOff->isEnabled(), !left.isEmpty());
        QCOMPARE(hall.console.env.pointer.screen(), platform::PointerDefault);
    }

    void endOfShift_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("blank shift log: nothing") << "" << QStringList {};
        QTest::newRow("a staff line only: still blank") << "Ann signed on" << QStringList {};
        QTest::newRow("a session line: the report")
            << "PC 3,Standard,10:00,11:00,1:00,0,1,1" << QStringList { "CreateEndOfShiftReport" };
    }

    void endOfShift()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, calls);
        Hall hall;
        // Initialise empties the shift log first; a staff line alone still counts as blank, and
        // only a session line leads to the report.
        hall.console.root().ShiftLogFile()->Initialise();
        if (!line.isEmpty())
            hall.console.root().ShiftLogFile()->AddToLog(line);
        hall.menus->mnuStaffEndOfShift->trigger();
        QCOMPARE(hall.calls, calls);
    }

    void configurationLogsOnFirst_data()
    {
        QTest::addColumn<bool>("logon");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<QStringList>("calls");
        // When the logon is refused, nothing after it runs, whatever the options dialog would
        // return.
        QTest::newRow("logon refused") << false << true << QStringList { "Logon(1)" };
        // Cancelling the options stops after the dialog: no option flags are set and no guard is
        // pinged.
        QTest::newRow("options cancelled") << true << false << QStringList { "Logon(1)", "ShowFormOptions(7)" };
        // Applied: the addresses read again (station 2 has one) and the guards pinged.
        QTest::newRow("options applied") << true << true
                                         << QStringList { "Logon(1)", "ShowFormOptions(7)", "mSet_OptionFlags",
                                                "PingPC(PC 2,)" };
    }

    void configurationLogsOnFirst()
    {
        QFETCH(bool, logon);
        QFETCH(bool, applied);
        QFETCH(QStringList, calls);
        Hall hall;
        hall.logonResult = logon;
        hall.optionsResult = applied;
        // Station 2 has the only guard address, so applying the options pings PC 2 alone.
        hall.configureGuard(2, QStringLiteral("127.0.0.42"));
        // The pointer starts as an hourglass to show that every outcome, refused, cancelled or
        // applied, restores it.
        hall.console.env.pointer.setScreen(platform::PointerHourglass);
        hall.menus->mnuOptions->trigger();
        QCOMPARE(hall.calls, calls);
        QCOMPARE(hall.console.env.pointer.screen(), platform::PointerDefault);
    }

    void popUpGuardCommands_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("useWarden");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("inUse");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("picture"); // station 3's row afterwards; "": as it was
        QTest::addColumn<QString>("box");
        // A free station with an address gets the command sent, its status set and its row redrawn
        // as "disconect", the name kept as the code spells it.
        QTest::newRow("restart free station") << "mnuPopUpRestart" << true << "127.0.0.3" << false
                                              << QStringList { "Updatewarden(PC 3,3|3)" } << 3 << "disconect"
                                              << "";
        QTest::newRow("shutdown free station") << "mnuPopUpShutdown" << true << "127.0.0.3" << false
                                               << QStringList { "Updatewarden(PC 3,3|4)" } << 4 << "disconect"
                                               << "";
        // A station in use refuses the command with an exclamation box naming its panel and sends
        // nothing.
        QTest::newRow("restart station in use")
            << "mnuPopUpRestart" << true << "127.0.0.3" << true << QStringList {} << 0 << ""
            << "Cannot continue. PC panel No 3 is in use.";
        // These address values are expected to count as no guard address: nothing is sent and no
        // box is shown.
        QTest::newRow("no guard address")
            << "mnuPopUpRestart" << true << "000.000.000.000" << false << QStringList {} << 0 << ""
            << "";
        QTest::newRow("guard off") << "mnuPopUpShutdown" << false << "127.0.0.3" << false << QStringList {} << 0 << ""
                                   << "";
        // Ping is allowed on a station in use; it records the ping, sets status 5 and draws the
        // row as "unknown".
        QTest::newRow("ping") << "mnuPopUpPing" << true << "127.0.0.3" << true << QStringList { "PingPC(PC 3,)" } << 5
                              << "unknown"
                              << "";
        QTest::newRow("ping without guard address")
            << "mnuPopUpPing" << true << "C:\\" << false << QStringList {} << 0 << ""
            << "";
    }

    void popUpGuardCommands()
    {
        QFETCH(QString, control);
        QFETCH(bool, useWarden);
        QFETCH(QString, address);
        QFETCH(bool, inUse);
        QFETCH(QStringList, calls);
        QFETCH(int, status);
        QFETCH(QString, picture);
        QFETCH(QString, box);
        Hall hall;
        hall.stations().options().UseWarden = useWarden;
        // The pop-up acts on the selected station, here station 3, whose address and in-use flag
        // come from the row.
        hall.select(3);
        hall.member(3)->setConnectionStr(address);
        hall.member(3)->setInUse(inUse);
        // The picture is saved beforehand because rows with an empty picture expect the row to be
        // drawn as it was.
        const QString before = hall.picture(3);
        if (!box.isEmpty())
            hall.console.env.messageBox.expect(platform::vb::ResultOK);

        hall.window.findChild<QAction *>(control)->trigger();

        QCOMPARE(hall.calls, calls);
        QCOMPARE(hall.member(3)->WardenStatus(), status);
        QCOMPARE(hall.picture(3), picture.isEmpty() ? before : picture);
        if (box.isEmpty()) {
            QVERIFY(hall.console.env.messageBox.calls.isEmpty());
        } else {
            QCOMPARE(hall.console.env.messageBox.last().text, box);
            QCOMPARE(hall.console.env.messageBox.last().icon(), platform::vb::Exclamation);
        }
    }

    void popUpStartEndUseTheStationsPanel_data()
    {
        QTest::addColumn<bool>("prePaid");
        QTest::newRow("post-paid: the shared panel") << false;
        QTest::newRow("pre-paid: the station's element") << true;
    }

    void popUpStartEndUseTheStationsPanel()
    {
        QFETCH(bool, prePaid);
        Hall hall;
        // The panel kind follows LocalDefault: false uses the shared post panel, true uses the
        // station's own element.
        hall.member(2)->setLocalDefault(prePaid);
        // Loading one element creates element 1, which belongs to station 2.
        hall.port.mbLoadControls(1);
        // Both panels could end a session: the pop-up offers End whichever is used.
        hall.port.post.canEnd = true;
        hall.port.element(1)->canEnd = true;
        hall.select(2);
        hall.menus->mnuPopUpStart->trigger();
        hall.menus->mnuPopUpEnd->trigger();
        PanelState &element = *hall.port.element(1);
        // The references pick which panel must have started and stopped once and which must not
        // have been touched.
        PanelState &used = prePaid ? element : hall.port.post;
        PanelState &other = prePaid ? hall.port.post : element;
        QCOMPARE(used.started, 1);
        QCOMPARE(used.stopped, 1);
        QCOMPARE(other.started + other.stopped, 0);
    }

    void popUpSwitchModeTurnsTheSwitch()
    {
        Hall hall;
        hall.select(4);
        // The switch starts post-paid; the command flips it to pre-paid, marks station 4 as
        // LocalDefault and loads its element 3.
        hall.ucSwitch.postPaid = true;
        hall.menus->mnuPopUpSwitchMode->trigger();
        QVERIFY(!hall.ucSwitch.postPaid);
        QVERIFY(hall.member(4)->LocalDefault());
        QCOMPARE(hall.stations().ScreenMode(), 2);
        QVERIFY(hall.port.element(3));
    }

    void stationPopUpOnRightClickOfARow_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("popUp");
        // Button 2 is the right button and 1 the left, as the row names say; row 0 is the grid's
        // header.
        QTest::newRow("right button on row 2") << 2 << 2 << true;
        QTest::newRow("right button on the header") << 2 << 0 << false;
        QTest::newRow("left button") << 1 << 2 << false;
    }

    // Station 2 is in use: its pop-up offers a ping but no restart or shutdown.
    void stationPopUpOnRightClickOfARow()
    {
        QFETCH(int, button);
        QFETCH(int, row);
        QFETCH(bool, popUp);
        Hall hall;
        hall.member(2)->setInUse(true);
        hall.window.resize(900, 620);
        hall.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&hall.window));
        // Restart starts enabled, so its disabling later comes from the pop-up opening on a
        // station in use.
        QVERIFY(hall.menus->mnuPopUpRestart->isEnabled());
        QWidget *cells = hall.fgSystems->viewport();
        // The point is 10 pixels in, halfway down the row; the mouse move lets the grid record
        // which row the pointer is over.
        const QPoint at(10, hall.fgSystems->rowViewportPosition(row) + hall.fgSystems->rowHeight(row) / 2);
        QMouseEvent move(QEvent::MouseMove, at, cells->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(cells, &move);
        QCOMPARE(hall.fgSystems->MouseRow(), row);

        // The mouse-up handler is called directly; its coordinates are zero because the row comes
        // from the earlier move.
        hall.commands->fgSystems_MouseUp(button, 0, 0, 0);

        QCOMPARE(hall.menus->mnuPopUp->isVisible(), popUp);
        // When the pop-up opens the grid's current row moves to 2; otherwise it stays at 1, while
        // the column is 2 either way.
        QCOMPARE(hall.grid.Row(), popUp ? 2 : 1);
        QCOMPARE(hall.grid.Col(), 2);
        // Restart and Shutdown are disabled only when the pop-up opened for in-use station 2; Ping
        // stays enabled in every case.
        QCOMPARE(hall.menus->mnuPopUpRestart->isEnabled(), !popUp);
        QCOMPARE(hall.menus->mnuPopUpShutdown->isEnabled(), !popUp);
        QVERIFY(hall.menus->mnuPopUpPing->isEnabled());
        // A right-button mouse-down on the form closes the open pop-up.
        hall.commands->Form_MouseDown(2, 0, 0, 0);
        QVERIFY(!hall.menus->mnuPopUp->isVisible());
    }

    void otherItems_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("web");
        QTest::addColumn<int>("dialogs"); // printer choice and receipt set-up shown
        QTest::newRow("printer") << "mnuFileSelectPrinter" << QStringList {} << QStringList {} << 1;
        QTest::newRow("receipt setup") << "mnuFilePageSetup" << QStringList {} << QStringList {} << 1;
        QTest::newRow("ping all") << "mnuActionPingAll"
                                  << QStringList { "PingPC(PC 1,)", "PingPC(PC 2,)", "PingPC(PC 3,)", "PingPC(PC 4,)",
                                         "PingPC(PC 5,)", "PingPC(PC 6,)" }
                                  << QStringList {} << 0;
        QTest::newRow("contact page") << "mnuHelpContactpage" << QStringList {}
                                      << QStringList { "https://home.example/contact" } << 0;
        QTest::newRow("guard connections cancelled")
            << "mnuWardenConfig" << QStringList { "ShowWardenConfig" } << QStringList {} << 0;
    }

    void otherItems()
    {
        QFETCH(QString, control);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, web);
        QFETCH(int, dialogs);
        auto script = std::make_shared<printfakes::DialogScript>();
        // Every fake dialog is cancelled, so printer choice and receipt set-up each count one
        // showing and change nothing.
        script->cancel = true;
        // Six stations, with print services injected before the console is built: a recording
        // printer, a spreadsheet that reports not installed, and printer-select and page-setup
        // fakes that share the script.
        Hall hall(6, [&](consoletest::Console &console) {
            console.setup.createPrintServices = [script] {
                ovprint::PrintServices services;
                services.printer = std::make_shared<printfakes::RecordingPrinter>();
                auto spreadsheet = std::make_shared<printfakes::SpreadsheetScript>();
                spreadsheet->installed = false;
                services.spreadsheets = printfakes::spreadsheetFactory(spreadsheet);
                services.printerSelect = [script] { return std::make_unique<printfakes::FakePrinterSelect>(script); };
                services.pageSetup = [script](std::shared_ptr<ovdblib::clsOVRegPrint>) {
                    return std::make_unique<printfakes::FakePageSetup>(script);
                };
                return services;
            };
        });
        // The guard-connection dialog returns false, so no ping follows it.
        hall.wardenConfigResult = false;
        hall.window.findChild<QAction *>(control)->trigger();
        QCOMPARE(hall.calls, calls);
        QCOMPARE(hall.console.env.shell.webAddresses, web);
        QCOMPARE(script->shown, dialogs);
    }

    void legendWindowIsModeless()
    {
        Hall hall;
        hall.window.show();
        QList<QIcon> icons;
        // Eleven copies of a standard icon give the legend a list to show.
        for (int i = 0; i < 11; ++i)
            icons << hall.window.style()->standardIcon(QStyle::SP_ComputerIcon);
        // The commands object is replaced so that the new one gets the icon provider lambda; the
        // old one is deleted first and the new one takes its place in the fixture.
        delete hall.commands;
        hall.commands = new OneWinCommands(
            *hall.controllers, hall.port, hall.commandControls(), hall.consoleCalls, {}, [icons] { return icons; });
        // Triggering twice must return each time and leave two legend dialogs, which can only
        // happen if the legend is shown without a modal loop.
        hall.menus->mnuViewIconLegend->trigger();
        hall.menus->mnuViewIconLegend->trigger();
        const auto legends = hall.window.findChildren<QDialog *>(QStringLiteral("frmOV_Delay"));
        QCOMPARE(legends.size(), 2);
        QVERIFY(legends.first()->isVisible());
        QVERIFY(!legends.first()->isModal());
    }

    // The menus opened, for looking at.
    void screenshotsOfTheMenus()
    {
        Hall hall;
        // An add-in item is added and the built-in one hidden, so the View menu shows a loaded
        // element in the screenshots.
        hall.menus->mnuViewAddIns().Load(1);
        hall.menus->mnuViewAddIns().setCaption(1, QStringLiteral("OV Membership"));
        hall.menus->mnuViewAddIns().setVisible(0, false);
        hall.menus->mnuGoArray().setCaption(0, QStringLiteral("Orvane news"));
        hall.window.resize(900, 600);
        hall.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&hall.window));
        // The window with its menu bar and toolbar is saved first; each menu then gets its own
        // image named after its object name.
        hall.window.grab().save(QStringLiteral("/tmp/orvane_onewin_bars.png"));
        for (QMenu *menu : { hall.menus->mnuFile, hall.menus->mnuView, hall.menus->mnuStaff, hall.menus->mnuAction,
                 hall.menus->mnuTools, hall.menus->mnuGo, hall.menus->mnuHelp, hall.menus->mnuPopUp }) {
            // Each menu pops up at the window's point (20,20) in screen coordinates and is hidden
            // again before the next one opens, so only one is open at a time.
            menu->popup(hall.window.mapToGlobal(QPoint(20, 20)));
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            menu->grab().save(QStringLiteral("/tmp/orvane_menu_%1.png").arg(menu->objectName()));
            menu->hide();
        }
    }
};

ORVANE_TEST_MAIN(TestOneWinCommands)
#include "tst_OneWinCommands.moc"
