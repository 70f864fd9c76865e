/*
 * Tests the console's root object, which the fixture's root() provides. Objects it hands out, such
 * as the options, go menus, charge engine, guard link, members service and live-update client, are
 * built on first access, and later calls return the same one. The cases cover money arithmetic in
 * the running total and the order hooks need relative to the options. They also cover how a guard
 * link's address change is made unique and saved, how guard messages reach a window signal,
 * creation through the component registry, and the live-update program's command line. Environment
 * fakes record message boxes, process starts and the pointer, so side effects can be counted.
 */
#include "ovpro/core/clsOV_Main.h"
#include "ovpro/core/clsUPDMain.h"
#include "ovpro/core/modOV_CodeShare.h"

#include "tests/ovpro/core/ConsoleFixture.h"
#include "tests/support/GuardPeer.h"
#include "tests/support/Raised.h"
#include "tests/support/ConsoleFakes.h"
#include "tests/support/TestMain.h"

#include <QTest>

using consoletest::Console;
using testsupport::errorOf;

class TestRoot : public QObject
{
    Q_OBJECT

private slots:
    // The running total is added as money: every digit the currency holds is kept.
    void runningTotal_data()
    {
        // Each total contributes its leading number: " 4abc" reads as 4, text with no number reads
        // as 0, and two empty totals give 0. The sum keeps four decimals exactly, so the largest
        // amount and the cents rows come back digit for digit, where a double would round them.
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("expected");
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "0";
        QTest::newRow("previous and running") << "3"
                                              << "12.5"
                                              << "15.5";
        QTest::newRow("text after the number") << " 4abc"
                                               << "1.5"
                                               << "5.5";
        QTest::newRow("no number at all") << "EUR"
                                          << "2"
                                          << "2";
        QTest::newRow("the largest amount, to its last digit") << "922337203685477.5807"
                                                               << ""
                                                               << "922337203685477.5807";
        QTest::newRow("cents of both, to the cent") << "10000000000000.01"
                                                    << "0.02"
                                                    << "10000000000000.03";
    }

    void runningTotal()
    {
        QFETCH(QString, previous);
        QFETCH(QString, total);
        QFETCH(QString, expected);
        Console hall;
        hall.root().setPreviousTotal(previous);
        hall.root().setTotal(total);
        // DeriveRunningTotal returns a variant, so CStr renders it, and a result with no fraction
        // prints without decimals.
        QCOMPARE(vbrt::CStr(hall.root().DeriveRunningTotal()), expected);
    }

    void nothingIsCreatedUpFront()
    {
        Console hall;
        // A fresh root holds empty totals. After OV_Options exists, the registry settings are the
        // very object held by the options' service. GoMenus starts empty and is created only once.
        QCOMPARE(hall.root().Total(), QString());
        QCOMPARE(hall.root().PreviousTotal(), QString());
        // Hooks need the options object already in place.
        QCOMPARE(errorOf([&] { hall.root().Hooks(); }), vbrt::errnum::ObjectNotSet);
        hall.root().OV_Options();
        QVERIFY(hall.root().Hooks());
        QCOMPARE(hall.root().OV_RegSettings(), hall.root().OV_Options()->OVDBLib()->OVRegObj());
        QCOMPARE(hall.root().GoMenus()->count(), 0);
        QCOMPARE(hall.root().GoMenus(), hall.root().GoMenus());
    }

    void chargeEngineGetsEveryCategory()
    {
        Console hall;
        // The charge engine is built once from the CalcNames table and keys each category both by
        // name and by 1-based position. GetValues shows the name with the two fields before "=",
        // and the second of those is the minimum charge, 0.5 for Student.
        hall.exec(QStringLiteral("DELETE FROM CalcNames"));
        hall.exec(QStringLiteral("INSERT INTO CalcNames (CalcName, CalcData) VALUES (?, ?)"),
            { QStringLiteral("Standard"), QStringLiteral("0,1.5=1,5,0,0,5,0,5") });
        hall.exec(QStringLiteral("INSERT INTO CalcNames (CalcName, CalcData) VALUES (?, ?)"),
            { QStringLiteral("Student"), QStringLiteral("0,0.5=1,5,0,0,5,0,5") });

        const auto engine = hall.root().OVCalculation();
        QCOMPARE(engine, hall.root().OVCalculation());
        QCOMPARE(engine->CalcNames()->count(), 2);
        QCOMPARE(engine->CalcNames()->item(1)->GetValues(), QStringLiteral("Standard,0,1.5"));
        QCOMPARE(engine->CalcNames()->item(2)->GetValues(), QStringLiteral("Student,0,0.5"));
        QCOMPARE(engine->CalcNames()->item(QStringLiteral("Student"))->MinCharge(), 0.5);
        QCOMPARE(hall.env.pointer.screen(), platform::PointerDefault);
    }

    void changedAddressIsUniqueAndSaved()
    {
        Console hall;
        hall.setString(9, QStringLiteral("6"));
        const auto service = hall.root().OV_Options()->OVDBLib();
        service->PCItems()->item(QStringLiteral("PC 5"))->setIPAddress(QStringLiteral("10.0.0.7"));
        service->PCItems()->item(QStringLiteral("PC 6"))->setIPAddress(QStringLiteral("10.0.0.70"));
        hall.root().InitialiseWarden();
        const auto link = hall.root().GuardLink();
        QVERIFY(link);
        QCOMPARE(link->PCItems(), service->PCItems());

        emit link->IPAddressChanged(QStringLiteral("PC 2"), QStringLiteral("10.0.0.7"));

        QCOMPARE(service->PCItems()->item(QStringLiteral("PC 2"))->IPAddress(), QStringLiteral("10.0.0.7"));
        QCOMPARE(service->PCItems()->item(QStringLiteral("PC 5"))->IPAddress(), QStringLiteral("000.000.000.000"));
        QCOMPARE(service->PCItems()->item(QStringLiteral("PC 6"))->IPAddress(), QStringLiteral("10.0.0.70"));
        const QList<QStringList> stored = hall.rows(
            QStringLiteral("SELECT PC_ID, IPAddress FROM PCItems WHERE PC_ID IN ('PC 2','PC 5') ORDER BY PC_ID"));
        QCOMPARE(stored, (QList<QStringList> { { "PC 2", "10.0.0.7" }, { "PC 5", "000.000.000.000" } }));
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
    }

    void guardLinkThatFailsToStart()
    {
        Console hall;
        // Network-path mode without reply files: the link starts nothing and says so.
        const auto settings = hall.root().OV_RegSettings()->OVRegItem();
        settings->setNetworkConnectionMode(2);
        settings->setUseWEF(false);
        // The first request returns null because the start failed; the next one yields a link
        // object, and that same object is returned afterwards.
        QVERIFY(!hall.root().GuardLink());
        const auto link = hall.root().GuardLink();
        QVERIFY(link);
        QCOMPARE(hall.root().GuardLink(), link);
    }

    void guardLinkKnowsTheDynamicRange()
    {
        Console hall;
        const auto options = hall.root().OV_Options();
        const auto settings = hall.root().OV_RegSettings()->OVRegItem();
        settings->setDynamicIPStart(QStringLiteral("10.0.0.5"));
        settings->setDynamicIPEnd(QStringLiteral("10.0.0.6"));
        // The dynamic addresses reach the link as plain strings at InitialiseWarden, so the buffer
        // must be built before it.
        options->CreateDynamicIPsBuffer();
        hall.root().InitialiseWarden();
        QCOMPARE(hall.root().GuardLink()->DynamicIPCollection(), (QStringList { "10.0.0.5", "10.0.0.6" }));
    }

    void guardMessagesReachTheWindow()
    {
        Console hall;
        // Uses real local sockets on free ports and lets real events run, so QTRY_COMPARE can wait
        // for the reply. A peer bound to PC 1's address sends a status line to the console port in
        // network mode 1. The root then emits WardenMsgArrived with PC number 1 and status 1. The
        // handler raising an error still produces no message box.
        hall.env.pump.processRealEvents = true;
        const quint16 guardPort = testsupport::GuardPeer::freePort();
        const quint16 consolePort = testsupport::GuardPeer::freePort();
        hall.setup.guardEndpoints = guardlink::GuardEndpoints { QStringLiteral("127.0.0.1"), consolePort, guardPort };
        QStringList forwarded;
        QObject::connect(
            &hall.root(), &ovpro::clsOV_Main::WardenMsgArrived, &hall.root(), [&](const guardlink::clsWardenMsg &m) {
                forwarded << m.PCNo() + QLatin1Char('/') + QString::number(m.Status());
                vbrt::raise(vbrt::errnum::ObjectNotSet); // a failing window is not reported
            });
        hall.root()
            .OV_Options()
            ->OVDBLib()
            ->PCItems()
            ->item(QStringLiteral("PC 1"))
            ->setIPAddress(QStringLiteral("127.0.0.11"));
        hall.root().OV_RegSettings()->OVRegItem()->setNetworkConnectionMode(1);
        QVERIFY(hall.root().GuardLink());

        testsupport::GuardPeer pc1(QStringLiteral("127.0.0.11"), guardPort);
        QVERIFY(pc1.isBound());
        pc1.send(QStringLiteral("1|1|-|-|-|0|-|H|A"), consolePort);
        QTRY_COMPARE(forwarded, QStringList { QStringLiteral("1/1") });
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
    }

    void membersServiceByIdentifier()
    {
        Console hall;
        // Without a registered factory, DBMember raises CannotCreateObject.
        QCOMPARE(errorOf([&] { hall.root().DBMember(); }), vbrt::errnum::CannotCreateObject);

        // Counts factory calls: repeated DBMember calls on one root make one object, and a
        // replaced root makes a second.
        int made = 0;
        hall.components.Register(QStringLiteral("patronstore.clsmemberfactory"), [&] {
            ++made;
            auto object = std::make_shared<QObject>();
            object->setObjectName(QStringLiteral("members"));
            return object;
        });
        const auto members = hall.root().DBMember();
        QVERIFY(members);
        QCOMPARE(members->objectName(), QStringLiteral("members"));
        QCOMPARE(hall.root().DBMember(), members);
        QCOMPARE(made, 1);

        // A new root object (a re-initialisation) creates its own through the same registry.
        hall.dropRoot();
        QVERIFY(hall.root().DBMember() != members);
        QCOMPARE(made, 2);
    }

    void registryRefusesWhatItCannotMake()
    {
        // Identifiers match regardless of case. A factory that returns null still counts as
        // registered, yet CreateObject raises the same CannotCreateObject as for an unknown name.
        ovpro::ComponentRegistry registry;
        QVERIFY(!registry.IsRegistered(QStringLiteral("Addin.Thing")));
        QCOMPARE(
            errorOf([&] { registry.CreateObject(QStringLiteral("Addin.Thing")); }), vbrt::errnum::CannotCreateObject);
        registry.Register(QStringLiteral("Addin.Thing"), [] { return std::shared_ptr<QObject>(); });
        QVERIFY(registry.IsRegistered(QStringLiteral("ADDIN.THING")));
        QCOMPARE(
            errorOf([&] { registry.CreateObject(QStringLiteral("Addin.Thing")); }), vbrt::errnum::CannotCreateObject);
    }

    void liveUpdateClient()
    {
        Console hall;
        auto fake = std::make_shared<testsupport::FakeLiveUpdateClient>();
        int made = 0;
        // The client comes from the setup hook on first use and is reused after that. Setting it
        // to null makes the next LiveUpdate call build one again, hence two calls.
        hall.setup.createLiveUpdateClient = [&] {
            ++made;
            return fake;
        };
        QCOMPARE(hall.root().LiveUpdate(), ovpro::LiveUpdateClientPtr(fake));
        QCOMPARE(hall.root().LiveUpdate(), ovpro::LiveUpdateClientPtr(fake));
        QCOMPARE(made, 1);
        hall.root().setLiveUpdate(nullptr);
        hall.root().LiveUpdate();
        QCOMPARE(made, 2);
    }

    void liveUpdateProgramIsStartedWithTheRun_data()
    {
        QTest::addColumn<bool>("interactive");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("arguments");
        // Every run passes client, host path and version; only the interactive row adds
        // --interactive and --page with the page.
        QTest::newRow("silent") << false << QString()
                                << QStringList { "--client", "--host", "/hall", "--version", "3.8.4" };
        QTest::newRow("interactive with page") << true << "https://example.org/reg"
                                               << QStringList { "--client", "--host", "/hall", "--version", "3.8.4",
                                                      "--interactive", "--page", "https://example.org/reg" };
    }

    void liveUpdateProgramIsStartedWithTheRun()
    {
        QFETCH(bool, interactive);
        QFETCH(QString, page);
        QFETCH(QStringList, arguments);
        // The client is built directly, with only the test environment recording process starts.
        // The program starts without waiting. When the process fake reports failure,
        // StartLiveUpdate raises CannotCreateObject.
        testsupport::TestEnvironment env;
        ovpro::clsUPDMain client;
        client.setCurrentVersion(QStringLiteral("3.8.4"));
        client.setLiveUpdRegUserPage(page);
        client.StartLiveUpdate(QStringLiteral("/hall"), interactive);
        QCOMPARE(env.processes.calls.size(), 1);
        QVERIFY(!env.processes.calls.first().waited);
        QCOMPARE(env.processes.calls.first().program, ovpro::clsUPDMain::ProgramPath());
        QCOMPARE(env.processes.calls.first().arguments, arguments);

        env.processes.result = false;
        QCOMPARE(errorOf([&] { client.StartLiveUpdate(QStringLiteral("/hall"), interactive); }),
            vbrt::errnum::CannotCreateObject);
    }

    void stationKeys()
    {
        Console hall;
        // GetPCKey joins "PC " and the number without padding, the same key form the PC records
        // are looked up by.
        QCOMPARE(ovpro::GetPCKey(hall.root(), 12), QStringLiteral("PC 12"));
        QCOMPARE(ovpro::GetPCKey(hall.root(), 1), QStringLiteral("PC 1"));
    }
};

ORVANE_TEST_GUILESS_MAIN(TestRoot)
#include "tst_ovpro_root.moc"
