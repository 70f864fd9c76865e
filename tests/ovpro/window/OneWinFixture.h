#pragma once

#include "guardlink/clsSwitch.h"
#include "ovdblib/clsIPCItem.h"
#include "ovdblib/clsMain.h"
#include "ovpro/core/clsOV_Main.h"
#include "ovpro/core/modOV_CodeShare.h"
#include "ovpro/window/OneWinControllers.h"
#include "ovpro/window/frmOV_OneWin.h"
#include "panes/ovan21/ucB4Screen.h"
#include "patronstore/MembersDatabase.h"
#include "patronstore/PatronStoreHost.h"
#include "patronstore/clsAccountItem.h"
#include "patronstore/clsMemberFactory.h"
#include "tests/ovpro/core/ConsoleFixture.h"
#include "tests/ovpro/window/MemberOne.h"
#include "tests/support/DatabasePeek.h"
#include "tests/support/GuardPeer.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

// A hall for the main window: the console's model on a fresh main database with n stations,
// the daily log and its copy switched on, a guard on loopback for every station (station n at
// 127.0.0.(10 + n)) and, when asked for, a members database with member "1" holding an account.
namespace onewintest {

struct Options
{
    int stations = 4;
    bool useWarden = true;
    bool useHooks = true;
    bool blueDefault = true;
    bool useBookmark = false;
    bool members = false;
    bool writeLogOnStart = true;
    bool writeLogOnClear = true;
    // Stations whose guard address stays unconfigured.
    QList<int> noAddress;
    // What the console's bill printer prints with (none given: no printer, no spreadsheet).
    std::function<ovprint::PrintServices()> printServices;
};

class Hall
{
public:
    explicit Hall(const Options &options = {})
        : opts(options)
    {
        console.setString(ovdblib_eArrMax, QString::number(opts.stations));
        guardPort = testsupport::GuardPeer::freePort();
        consolePort = testsupport::GuardPeer::freePort();
        console.setup.guardEndpoints
            = guardlink::GuardEndpoints { QStringLiteral("127.0.0.1"), consolePort, guardPort };
        console.env.pump.processRealEvents = true;
        if (opts.printServices)
            console.setup.createPrintServices = opts.printServices;

        auto &main = console.root();
        const auto settings = main.OV_RegSettings()->OVRegItem();
        settings->setUseWardenGeneral(opts.useWarden);
        settings->setNetworkConnectionMode(1);
        settings->setUseHooks(opts.useHooks);
        settings->setBlueDefault(opts.blueDefault);
        settings->setUseBookmark(opts.useBookmark);
        settings->setWriteLogOnStart(opts.writeLogOnStart);
        settings->setWriteLogOnClear(opts.writeLogOnClear);
        settings->setUsePrint(false);
        settings->setHidePatronAccnt(!opts.members);
        const auto pcs = main.OV_Options()->OVDBLib()->PCItems();
        for (int n = 1; n <= opts.stations; ++n) {
            const auto pc = pcs->item(QStringLiteral("PC %1").arg(n));
            if (!opts.noAddress.contains(n))
                pc->setIPAddress(address(n));
            pc->setBookmark(QStringLiteral("Desk %1").arg(n));
        }
        // Each hook point runs a program named after it, so the order of the runs shows.
        const auto hooks = main.Hooks();
        for (int id = 1; id <= 10; ++id)
            hooks->CreateHookItem(QStringLiteral("%1,hook%1,0").arg(id));
        console.startLog(true, true);
        // The start-up opens the day's log with its date line before any window exists.
        ovpro::AppendData(main, QString(), 0);

        ovpro::frmOV_OneWin::Shared shared;
        if (opts.members) {
            // Where the console's members service looks for it.
            membersPath = platform::joinPath(
                console.env.dllFolder(), QString::fromLatin1(patronstore::MembersDatabaseFileName));
            memberFile = std::make_unique<MemberOne>(membersPath);
            memberHost = memberFile->host;
            console.components.Register(QString::fromLatin1(patronstore::MemberFactoryProgID),
                [host = memberHost] { return patronstore::createMemberFactory(host); });
            factory = memberFile->factory;
            shared.memberHost = memberHost;
        }
        shared.b4PanelLoadFault = [this](int16_t nIndex) { return nIndex == failAt ? failWith : 0; };
        shared.calls = ovpro::OneWinConsoleCalls::over(main);
        shared.calls.QuitProgram = [this] {
            consoleCalls << QStringLiteral("QuitProgram");
            return false;
        };
        shared.calls.Re_Initialise = [this] { consoleCalls << QStringLiteral("Re_Initialise"); };
        window = std::make_unique<ovpro::frmOV_OneWin>(main, shared);
    }

    ~Hall()
    {
        window.reset();
        for (auto &peer : peers)
            peer.reset();
    }

    static QString address(int n) { return QStringLiteral("127.0.0.%1").arg(10 + n); }

    // Listens as the guard of every station that has an address.
    void listen()
    {
        peers.resize(size_t(opts.stations) + 1);
        for (int n = 1; n <= opts.stations; ++n)
            if (!opts.noAddress.contains(n))
                peers[size_t(n)] = std::make_unique<testsupport::GuardPeer>(address(n), guardPort);
    }

    // Every line the guards received by now, as "PC n: line", in station order.
    QStringList guardLines(int expected)
    {
        QStringList all;
        QTest::qWait(0);
        const auto collect = [&] {
            all.clear();
            for (int n = 1; n < int(peers.size()); ++n) {
                if (!peers[size_t(n)])
                    continue;
                peers[size_t(n)]->collect();
                for (const QString &line : peers[size_t(n)]->lines())
                    all << QStringLiteral("PC %1: %2").arg(n).arg(line);
            }
            return all.size() >= expected;
        };
        if (!QTest::qWaitFor(collect, 1000))
            qWarning("fewer guard lines than expected");
        if (expected == 0)
            QTest::qWait(50);
        collect();
        return all;
    }

    void clearGuardLines()
    {
        for (auto &peer : peers)
            if (peer) {
                peer->collect();
                peer->clear();
            }
    }

    // The programs the hooks started, as "hookN".
    QStringList hooksRun() const
    {
        QStringList names;
        for (const auto &call : console.env.processes.calls)
            names << call.program;
        return names;
    }

    // The host name and address the console puts into every guard line.
    QString tail()
    {
        const auto link = console.root().GuardLink();
        return link->LocalHostName() + QLatin1Char('|') + link->LocalIPAddress();
    }

    ovpro::frmOV_OneWin &w() { return *window; }
    // The window's own state and station procedures.
    ovpro::OneWinStations &stations() { return window->controllers().stations; }

    // Where the panels' session events go.
    ovpro::OneWinSessions &sessions() { return window->controllers().sessions; }

    ovpro::clsOW_Member &station(int n) { return *stations().oneWindow()->OWMembers()->item(n); }

    QStringList mainLog() { return consoletest::fileLines(console.mainFile(console.root().StartUpLogFileName())); }
    QStringList copyLog() { return consoletest::fileLines(console.copyFile(console.root().StartUpLogFileName())); }

    // Drives pre-paid element i through choosing "Example1", buying h:mm by time, Ready and
    // Start.
    void startPrePaid(int16_t i, const QString &hours, const QString &minutes)
    {
        auto *panel = w().ovaB4Screen(i);
        // The operator sees the panel (which builds its controls when first shown).
        panel->show();
        auto *list = consoletest_child<QComboBox>(panel, "cboUser");
        const int index = list->findText(QStringLiteral("Example1"));
        list->setCurrentIndex(index);
        emit list->activated(index);
        consoletest_child<QRadioButton>(panel, "optTime")->click();
        consoletest_child<QLineEdit>(panel, "txt1stValue")->setText(hours);
        consoletest_child<QLineEdit>(panel, "txt2ndValue")->setText(minutes);
        consoletest_child<QPushButton>(panel, "cmdReady")->click();
        consoletest_child<QPushButton>(panel, "cmdAction")->click();
    }

    template <typename T> static T *consoletest_child(const QWidget *parent, const char *name)
    {
        T *widget = parent->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no child %s", name);
        return widget;
    }

    static constexpr int ovdblib_eArrMax = 9;

    Options opts;
    consoletest::Console console;
    quint16 guardPort = 0;
    quint16 consolePort = 0;
    QString membersPath;
    std::unique_ptr<MemberOne> memberFile;
    patronstore::HostPtr memberHost;
    std::shared_ptr<patronstore::clsMemberFactory> factory;
    int failAt = -1;
    int failWith = 0;
    std::unique_ptr<ovpro::frmOV_OneWin> window;
    // The console procedures the window called.
    QStringList consoleCalls;
    std::vector<std::unique_ptr<testsupport::GuardPeer>> peers;
};

} // namespace onewintest
