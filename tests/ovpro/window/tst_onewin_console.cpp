// The console started as the program starts it, with its real main window: the window's own
// Exit command runs the orderly exit, which ends the console and lets go of the window.
#include "tests/ovpro/core/StartupFixture.h"

#include "ovpro/ConsoleWindows.h"
#include "ovpro/core/ConsoleInstall.h"
#include "ovdblib/clsOVRegItem.h"
#include "ovpro/core/clsOV_Main.h"
#include "ovpro/core/clsOneWindow.h"
#include "ovdblib/MainDatabase.h"
#include "ovpro/window/OneWinControllers.h"
#include "ovpro/window/OneWinMenus.h"
#include "ovpro/window/OneWinRules.h"
#include "ovpro/window/frmOV_OneWin.h"
#include "panes/ovan14/ctlOvan14.h"
#include "platform/grid/FlexGridModel.h"
#include "platform/net/NetworkState.h"
#include "platform/settings/SettingsStore.h"
#include "platform/widgets/FlexGrid.h"
#include "tests/support/ConsoleFakes.h"
#include "tests/support/DatabasePeek.h"
#include "tests/support/GuardPeer.h"
#include "tests/support/TestMain.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>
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
            auto window = std::make_unique<ovpro::OneWinWindow>(start, nullptr, network);
            made = window.get();
            return window;
        };
    }
    startuptest::Console c;
    Offline network;
    ovpro::OneWinWindow *made = nullptr;
};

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
        QCOMPARE(c.env.messageBox.calls.first().text, QStringLiteral("Do you wish to exit?"));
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
};

ORVANE_TEST_MAIN(TestOneWinConsole)
#include "tst_onewin_console.moc"
