/*
 * Tests clsSwitch exchanging lines with guards over UDP on loopback, in static and dynamic address
 * modes. Hall gives four stations their own 127.0.0.x addresses, binds the link to a free console
 * port and sends to guards on a free guard port; GuardPeer stands in for a guard, sending to the
 * console port or listening on the guard port. deliver() follows a line with a marker line from PC
 * 2 and waits for that marker, so a test knows the first line was handled whether or not it was
 * taken. The tests cover what reaches guards, which senders may speak for a station or move it
 * within the dynamic range, how malformed lines and a flood are handled, and the order of the
 * link's signals.
 */
#include "guardlink/clsSwitch.h"
#include "guardlink/clsWardenMsg.h"
#include "guardlink/frmDispatch.h"
#include "platform/net/UdpSocket.h"
#include "tests/support/GuardPeer.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMain.h"
#include "tests/support/UdpFlood.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace guardlink;
using testsupport::GuardPeer;

namespace {

// Mode numbers passed to Switch_Initialize; the network-path mode, 2, appears only as a bare
// number in connectionNeeded_data.
constexpr int StaticMode = 1;
constexpr int DynamicMode = 3;

// What a handler copies out of the link's one message object.
struct Received
{
    QString PCNo;
    // Status and the later fields are copied because the next line refills the same object.
    int Status = 0;
    int Minutes = 0;
    QString PrePaidName;
    int TimeLimit = 0;
};

// A real socket that reports datagrams from one address as coming from another (no datagram
// can be sent from 0.0.0.0 on loopback, yet a receive may report it).
class SenderRewritingSocket : public platform::UdpSocket
{
public:
    SenderRewritingSocket(QString from, QString to)
        : m_from(std::move(from))
        , m_to(std::move(to))
    { }
    platform::Datagram GetData() override
    {
        // The datagram is really read; only the reported sender is swapped, and only when it
        // equals m_from.
        platform::Datagram datagram = UdpSocket::GetData();
        if (datagram.remoteHostIP == m_from)
            datagram.remoteHostIP = m_to;
        return datagram;
    }

private:
    QString m_from;
    QString m_to;
};

// A real socket that counts each datagram it reads as a piece of work of the loop's turn.
class CountingSocket : public platform::UdpSocket
{
public:
    explicit CountingSocket(testsupport::LoopTurns &turns)
        : m_turns(turns)
    { }
    platform::Datagram GetData() override
    {
        // Each call counts once, in whatever loop turn is current when it is made.
        m_turns.count();
        return UdpSocket::GetData();
    }

private:
    testsupport::LoopTurns &m_turns;
};

// A hall of four stations on loopback addresses of their own; PC 4 has no address yet.
class Hall
{
public:
    // A socket given here replaces the link's own, so a test can rewrite senders or count reads;
    // pc3Address lets PC 3 be recorded in another spelling.
    explicit Hall(int mode, const QStringList &dynamicRange = {},
        const QString &pc3Address = QStringLiteral("127.0.0.13"), std::unique_ptr<platform::UdpSocket> socket = {})
        : guardPort(GuardPeer::freePort())
        , consolePort(GuardPeer::freePort())
        , link(GuardEndpoints { QStringLiteral("127.0.0.1"), consolePort, guardPort }, std::move(socket))
        , pcs(vbrt::makeCollection<ovdblib::clsIPCItem>())
    {
        // The pump runs the real event loop, where the link reads its socket.
        env.pump.processRealEvents = true;
        // PC 4's empty address means it has none yet.
        const QStringList addresses { QStringLiteral("127.0.0.11"), QStringLiteral("127.0.0.12"), pc3Address,
            QString() };
        for (int i = 1; i <= 4; ++i) {
            auto pc = std::make_shared<ovdblib::clsPCItem>();
            pc->setPCID(QStringLiteral("PC %1").arg(i));
            pc->setIPAddress(addresses.at(i - 1));
            // No guard paths, so only addresses matter in these modes.
            pc->setNetPath(QString());
            pcs->add(pc, pc->PCID());
        }
        link.setPCItems(pcs);
        link.setDynamicIPCollection(dynamicRange);
        QObject::connect(&link, &clsSwitch::DataArrived, [this](clsWardenMsg *m) {
            received.append({ m->PCNo(), m->Status(), m->Minutes(), m->PrePaidName(), m->TimeLimit() });
        });
        QObject::connect(&link, &clsSwitch::IPAddressChanged, [this](const QString &pc, const QString &ip) {
            moves.append({ pc, ip });
        });
        // Reply files are off and no reply folder is given.
        initialised = link.Switch_Initialize(static_cast<int16_t>(mode), false, QString());
    }

    QString address(int station) const { return pcs->item(QStringLiteral("PC %1").arg(station))->IPAddress(); }

    // Sends the line from the given address, then a line of PC 2 from its own address, which is
    // always taken; once that has arrived the first line has been dealt with.
    bool deliver(const QString &from, const QString &line)
    {
        // Each peer is bound to its own address, so the link sees that address as the sender.
        GuardPeer sender(from);
        GuardPeer pc2(QStringLiteral("127.0.0.12"));
        if (!sender.send(line, consolePort) || !pc2.send(QStringLiteral("2|1|-|-|-|0|-|mark|"), consolePort))
            return false;
        auto markerSeen = [this] {
            return std::any_of(received.begin(), received.end(), [](const Received &r) { return r.PCNo == "2"; });
        };
        // Waits up to three seconds for the marker; false if it never comes.
        if (!QTest::qWaitFor(markerSeen, 3000))
            return false;
        // Marker entries are removed, so received holds only what the first line produced; any
        // line naming station 2 goes with them.
        received.erase(
            std::remove_if(received.begin(), received.end(), [](const Received &r) { return r.PCNo == "2"; }),
            received.end());
        return true;
    }

    QString pingLine(const QString &pcNo) const
    {
        // The ping a guard should get: the station number, status 5, zero minutes, and the
        // console's own host name and address as the last two fields.
        return QStringLiteral("%1|5|0|-|-|0|-|%2|%3").arg(pcNo, link.LocalHostName(), link.LocalIPAddress());
    }

    testsupport::TestEnvironment env;
    quint16 guardPort;
    quint16 consolePort;
    clsSwitch link;
    vbrt::CollectionPtr<ovdblib::clsIPCItem> pcs;
    bool initialised = false;
    QList<Received> received;
    QList<QPair<QString, QString>> moves;
};

} // namespace

class TestSwitchUdp : public QObject
{
    Q_OBJECT

private slots:
    void commandReachesTheGuardAsOneDatagram()
    {
        Hall hall(StaticMode);
        QVERIFY(hall.initialised);
        // PC 3's guard listens on its own address at the guard port.
        GuardPeer pc3(QStringLiteral("127.0.0.13"), hall.guardPort);
        QVERIFY(pc3.isBound());

        clsWardenMsg command;
        command.setPCNo(QStringLiteral("3"));
        command.setStatus(wmDeactive);
        command.setMinutes(60);
        command.setPrePaidName(QStringLiteral("Std £1"));
        command.setHostName(hall.link.LocalHostName());
        command.setIPAddress(hall.link.LocalIPAddress());
        const QString line = command.CreateDataForClient();

        QVERIFY(hall.link.UpdateWardenStatus(QStringLiteral("PC 3"), line));
        QVERIFY(pc3.waitForLines(1));
        // A short wait lets any second datagram arrive before collect, so a count of one means
        // one.
        QTest::qWait(20);
        pc3.collect();
        QCOMPARE(pc3.datagrams().size(), 1);
        QCOMPARE(pc3.lines().first(), line);
        // The pound sign travels as the single Latin-1 byte 0xA3.
        QVERIFY(pc3.datagrams().first().contains("Std \xA3"
                                                 "1"));
        // In this mode NetworkPath reports the address written to.
        QCOMPARE(hall.link.NetworkPath(), QStringLiteral("127.0.0.13"));
        QVERIFY(!hall.link.PerformUpdate());
        // The pointer shows the hourglass while sending and is set back afterwards.
        QCOMPARE(hall.env.pointer.history, (QList<int> { platform::PointerHourglass, platform::PointerDefault }));
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
    }

    void addressWithLeadingZerosIsReached()
    {
        // PC 3 is recorded with zero-padded octets.
        Hall hall(StaticMode, {}, QStringLiteral("127.000.000.013"));
        GuardPeer pc3(QStringLiteral("127.0.0.13"), hall.guardPort);
        QVERIFY(hall.link.UpdateWardenStatus(QStringLiteral("PC 3"), QStringLiteral("3|1|-|-|-|0|-|H|A")));
        QVERIFY(pc3.waitForLines(1));
        // Its replies come from the plain form of the same address and belong to it.
        QVERIFY(hall.deliver(QStringLiteral("127.0.0.13"), QStringLiteral("3|1|-|-|-|0|-|H|A")));
        QCOMPARE(hall.received.size(), 1);
        // The record keeps its padded spelling after the reply.
        QCOMPARE(hall.address(3), QStringLiteral("127.000.000.013"));
    }

    void stationWithoutRecordIsReported()
    {
        Hall hall(StaticMode);
        // Listens on the console's own address to catch any send that goes astray.
        GuardPeer anyGuard(QStringLiteral("127.0.0.1"), hall.guardPort);
        // A station with no record makes the send fail and report through the error box.
        QVERIFY(!hall.link.UpdateWardenStatus(QStringLiteral("PC 9"), QStringLiteral("9|1|-|-|-|0|-|H|A")));
        QCOMPARE(hall.env.messageBox.calls.size(), 1);
        QCOMPARE(hall.env.messageBox.last().title, QStringLiteral("GuardLink"));
        QVERIFY(hall.env.messageBox.last().text.contains(QStringLiteral("clsSwitch:mbSetConnection")));
        QVERIFY(!anyGuard.waitForLines(1, 100));
    }

    void replyRaisesDataArrived_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("static") << StaticMode;
        QTest::newRow("dynamic") << DynamicMode;
    }

    void replyRaisesDataArrived()
    {
        QFETCH(int, mode);
        Hall hall(mode, { QStringLiteral("127.0.0.50") });
        // Station 3, status 2 (wmDeactive), 45 minutes, name Std, time limit 90: the fields the
        // test expects back.
        QVERIFY(hall.deliver(QStringLiteral("127.0.0.13"), QStringLiteral("3|2|45|-|Std|90|-|H|A")));
        QCOMPARE(hall.received.size(), 1);
        QCOMPARE(hall.received.first().PCNo, QStringLiteral("3"));
        QCOMPARE(hall.received.first().Status, int(wmDeactive));
        QCOMPARE(hall.received.first().Minutes, 45);
        QCOMPARE(hall.received.first().PrePaidName, QStringLiteral("Std"));
        QCOMPARE(hall.received.first().TimeLimit, 90);
        // No move, since the sender already is PC 3's address.
        QVERIFY(hall.moves.isEmpty());
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
    }

    void pingGoesToEveryConfiguredStation()
    {
        Hall hall(StaticMode);
        GuardPeer pc1(QStringLiteral("127.0.0.11"), hall.guardPort);
        GuardPeer pc2(QStringLiteral("127.0.0.12"), hall.guardPort);
        GuardPeer pc3(QStringLiteral("127.0.0.13"), hall.guardPort);
        GuardPeer elsewhere(QStringLiteral("127.0.0.1"), hall.guardPort);

        // The console pings every station it has a connection for.
        QStringList pinged;
        for (int i = 1; i <= 4; ++i) {
            const QString name = QStringLiteral("PC %1").arg(i);
            // PC 4 has no address, so it is skipped.
            if (hall.link.DoNeedToConnect(name)) {
                hall.link.PingWarden(name);
                pinged << name;
            }
        }
        QCOMPARE(pinged, (QStringList { "PC 1", "PC 2", "PC 3" }));
        QVERIFY(pc1.waitForLines(1));
        QVERIFY(pc2.waitForLines(1));
        QVERIFY(pc3.waitForLines(1));
        QTest::qWait(50);
        pc1.collect();
        QCOMPARE(pc1.lines(), QStringList { hall.pingLine("1") });
        QCOMPARE(pc2.lines(), QStringList { hall.pingLine("2") });
        QCOMPARE(pc3.lines(), QStringList { hall.pingLine("3") });
        elsewhere.collect();
        QVERIFY(elsewhere.datagrams().isEmpty());
    }

    void connectionNeeded_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("station");
        QTest::addColumn<bool>("needed");
        QTest::addColumn<int>("boxes");
        QTest::newRow("static, address set") << StaticMode << "PC 3" << true << 0;
        QTest::newRow("static, no address") << StaticMode << "PC 4" << false << 0;
        QTest::newRow("dynamic, no address") << DynamicMode << "PC 4" << false << 0;
        // Mode 2 works through guard files, and PC 3 has only an address.
        QTest::newRow("network path, only an address") << 2 << "PC 3" << false << 0;
        // An unknown station is reported through the box, which names clsSwitch:DoNeedToConnect.
        QTest::newRow("no such station") << StaticMode << "PC 9" << false << 1;
    }

    void connectionNeeded()
    {
        QFETCH(int, mode);
        QFETCH(QString, station);
        QFETCH(bool, needed);
        QFETCH(int, boxes);
        Hall hall(mode);
        QCOMPARE(hall.link.DoNeedToConnect(station), needed);
        QCOMPARE(hall.env.messageBox.calls.size(), boxes);
        if (boxes)
            QVERIFY(hall.env.messageBox.last().text.contains(QStringLiteral("clsSwitch:DoNeedToConnect")));
    }

    // Who may speak for a station. Every row but the "own address" ones and the moves within
    // the dynamic range would be taken by a link that believes any sender.
    void senderRule_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("range");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("taken");
        QTest::addColumn<QString>("pc3After");
        QTest::addColumn<QString>("pc1After");

        const QString pc3 = QStringLiteral("3|1|-|-|-|0|-|H|A");
        const QString none = QStringLiteral("000.000.000.000");
        QTest::newRow("static: own address") << StaticMode << QStringList {} << "127.0.0.13" << pc3 << 1 << "127.0.0.13"
                                             << "127.0.0.11";
        QTest::newRow("static: a new address is dropped")
            << StaticMode << QStringList {} << "127.0.0.50" << pc3 << 0 << "127.0.0.13"
            << "127.0.0.11";
        QTest::newRow("static: another station's address is dropped")
            << StaticMode << QStringList {} << "127.0.0.11" << pc3 << 0 << "127.0.0.13"
            << "127.0.0.11";
        // The range is consulted only in dynamic mode.
        QTest::newRow("static: the range is not used")
            << StaticMode << QStringList { "127.0.0.50" } << "127.0.0.50" << pc3 << 0 << "127.0.0.13"
            << "127.0.0.11";
        QTest::newRow("dynamic: own address")
            << DynamicMode << QStringList {} << "127.0.0.13" << pc3 << 1 << "127.0.0.13"
            << "127.0.0.11";
        QTest::newRow("dynamic: a new address in the range moves the station")
            << DynamicMode << QStringList { "127.0.0.49", "127.0.0.50" } << "127.0.0.50" << pc3 << 1 << "127.0.0.50"
            << "127.0.0.11";
        // A range entry written with padding still matches the plain sender, and the station is
        // recorded in the sender's plain form.
        QTest::newRow("dynamic: range written with leading zeros")
            << DynamicMode << QStringList { "127.000.000.050" } << "127.0.0.50" << pc3 << 1 << "127.0.0.50"
            << "127.0.0.11";
        QTest::newRow("dynamic: the address of another station in the range")
            << DynamicMode << QStringList { "127.0.0.11" } << "127.0.0.11" << pc3 << 1 << "127.0.0.11" << none;
        QTest::newRow("dynamic: a new address outside the range is dropped")
            << DynamicMode << QStringList { "127.0.0.51" } << "127.0.0.50" << pc3 << 0 << "127.0.0.13"
            << "127.0.0.11";
        QTest::newRow("dynamic: no range, no move")
            << DynamicMode << QStringList {} << "127.0.0.50" << pc3 << 0 << "127.0.0.13"
            << "127.0.0.11";
        // PC 9 has no record, so nothing moves even though the sender is in the range.
        QTest::newRow("no record for the station named") << DynamicMode << QStringList { "127.0.0.50" } << "127.0.0.50"
                                                         << "9|1|-|-|-|0|-|H|A" << 0 << "127.0.0.13"
                                                         << "127.0.0.11";
        // A leading zero does not name PC 3.
        QTest::newRow("station number with a leading zero") << DynamicMode << QStringList {} << "127.0.0.13"
                                                            << "03|1|-|-|-|0|-|H|A" << 0 << "127.0.0.13"
                                                            << "127.0.0.11";
    }

    void senderRule()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, range);
        QFETCH(QString, from);
        QFETCH(QString, line);
        QFETCH(int, taken);
        QFETCH(QString, pc3After);
        QFETCH(QString, pc1After);
        Hall hall(mode, range);
        QVERIFY(hall.deliver(from, line));
        QCOMPARE(hall.received.size(), taken);
        QCOMPARE(hall.address(3), pc3After);
        QCOMPARE(hall.address(1), pc1After);
        // Any change of PC 3's address must come with exactly one IPAddressChanged naming PC 3 and
        // the sender.
        const bool moved = pc3After != QLatin1String("127.0.0.13");
        QCOMPARE(hall.moves.size(), moved ? 1 : 0);
        if (moved)
            QCOMPARE(hall.moves.first(), (QPair<QString, QString> { "PC 3", from }));
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
    }

    // A station whose address was never set holds the unconfigured "000.000.000.000": no
    // sender is that station, not even one reported as 0.0.0.0.
    void unconfiguredStationMatchesNoSender_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("recorded");
        QTest::addColumn<QString>("seenAs");
        QTest::addColumn<int>("taken");
        QTest::newRow("static, unconfigured") << StaticMode << "000.000.000.000"
                                              << "0.0.0.0" << 0;
        QTest::newRow("dynamic, unconfigured") << DynamicMode << "000.000.000.000"
                                               << "0.0.0.0" << 0;
        QTest::newRow("static, written plainly") << StaticMode << "0.0.0.0"
                                                 << "0.0.0.0" << 0;
        QTest::newRow("static, a real address is still taken") << StaticMode << "127.000.000.014"
                                                               << "127.0.0.14" << 1;
    }

    void unconfiguredStationMatchesNoSender()
    {
        QFETCH(int, mode);
        QFETCH(QString, recorded);
        QFETCH(QString, seenAs);
        QFETCH(int, taken);
        Hall hall(mode, { QStringLiteral("127.0.0.50") }, QStringLiteral("127.0.0.13"),
            std::make_unique<SenderRewritingSocket>(QStringLiteral("127.0.0.99"), seenAs));
        QVERIFY(hall.initialised);
        // PC 4 gets the recorded spelling after the hall is built and before the line arrives.
        hall.pcs->item(QStringLiteral("PC 4"))->setIPAddress(recorded);
        QVERIFY(hall.deliver(QStringLiteral("127.0.0.99"), QStringLiteral("4|1|-|-|-|0|-|H|A")));
        QCOMPARE(hall.received.size(), taken);
        // The record is left as it was and nothing moves.
        QCOMPARE(hall.address(4), recorded);
        QVERIFY(hall.moves.isEmpty());
    }

    // Someone floods the console's port with lines that name a station from an address that is
    // none of the hall's, in dynamic mode with a whole /24 as the range, and the station's own
    // lines come in between. Every line is read, the station's all arrive in order, nobody is
    // moved, and the link never reads more than a batch before the event loop has its turn.
    void floodFromAStrangerLeavesTheConsoleResponsive()
    {
        QStringList range;
        for (int i = 1; i <= 254; ++i)
            range << QStringLiteral("127.0.1.%1").arg(i);
        testsupport::LoopTurns turns;
        Hall hall(DynamicMode, range, QStringLiteral("127.0.0.13"), std::make_unique<CountingSocket>(turns));
        QVERIFY(hall.initialised);
        testsupport::RawUdpSender stranger(QStringLiteral("127.0.0.2"));
        testsupport::RawUdpSender station(QStringLiteral("127.0.0.13"));
        QVERIFY(stranger.isBound() && station.isBound());
        std::atomic<int> stationSeen { 0 };
        // Atomic because the flood thread reads it to pace itself.
        QObject::connect(&hall.link, &clsSwitch::DataArrived, [&](clsWardenMsg *m) {
            if (m->PCNo() == QLatin1String("3"))
                ++stationSeen;
        });

        // Bursts of stranger lines, each followed by a station line. The flood keeps at most two
        // bursts waiting (the least receive buffer a system grants holds about 250 lines), so a
        // console starved of the processor loses none of them.
        constexpr int kBursts = 40;
        constexpr int kBurst = 100;
        std::atomic<bool> stop { false };
        const quint16 port = hall.consolePort;
        std::thread flood([&] {
            for (int burst = 1; burst <= kBursts; ++burst) {
                // Burst n waits until n−2 station lines are seen: bursts 1 and 2 go at once, burst
                // 3 waits for the first, so at most 2 × 101 = 202 datagrams are queued.
                while (!stop && stationSeen.load() < burst - 2)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                // stop ends the thread early once the test is leaving.
                if (stop)
                    return;
                for (int i = 0; i < kBurst; ++i)
                    stranger.send("3|1|-|-|-|0|-|H|A", port);
                // The station line carries the burst number as its minutes, so order can be
                // checked.
                station.send(QStringLiteral("3|2|%1|-|-|0|-|H|A").arg(burst).toLatin1(), port);
            }
        });
        // Stops and joins the flood thread on every way out of the test, a failed check included.
        const auto joined = qScopeGuard([&] {
            stop = true;
            flood.join();
        });

        // Up to 20 seconds for all 40 station lines.
        QTRY_COMPARE_WITH_TIMEOUT(stationSeen.load(), kBursts, 20000);
        // All 40 × 101 = 4040 datagrams were read, the stranger's included.
        QCOMPARE(turns.counted(), kBursts * (kBurst + 1));
        QVERIFY2(turns.mostInOneTurn() <= guardlink::frmDispatch::DatagramsPerTurn,
            qPrintable(QStringLiteral("%1 lines read in one turn").arg(turns.mostInOneTurn())));
        // Only the station's 40 lines are taken, none of the stranger's 4000, and they arrive in
        // burst order.
        QCOMPARE(hall.received.size(), kBursts);
        for (int burst = 1; burst <= kBursts; ++burst) {
            QCOMPARE(hall.received.at(burst - 1).Status, int(wmDeactive));
            QCOMPARE(hall.received.at(burst - 1).Minutes, burst);
        }
        QVERIFY(hall.moves.isEmpty());
        QCOMPARE(hall.address(3), QStringLiteral("127.0.0.13"));
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
    }

    void moveIsAnnouncedBeforeTheReply()
    {
        Hall hall(DynamicMode, { QStringLiteral("127.0.0.50") });
        QStringList order;
        // Records the order in which the move and the reply are announced.
        QObject::connect(&hall.link, &clsSwitch::IPAddressChanged, [&] { order << "moved"; });
        QObject::connect(&hall.link, &clsSwitch::DataArrived, [&](clsWardenMsg *m) {
            if (m->PCNo() == QLatin1String("3"))
                order << QStringLiteral("reply, PC 3 at ") + hall.address(3);
        });
        QVERIFY(hall.deliver(QStringLiteral("127.0.0.50"), QStringLiteral("3|1|-|-|-|0|-|H|A")));
        // The move is signalled first, so the reply handler already sees PC 3 at its new address.
        QCOMPARE(order, (QStringList { "moved", "reply, PC 3 at 127.0.0.50" }));
    }

    // Lines a guard (or anyone) may send that do not make a message: no box, no event. A link
    // that reports them through the error box, or passes them on, fails here.
    void malformedLinesAreDroppedSilently_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("status is a letter") << QByteArray("3|x|60|-|-|0|-|H|A");
        QTest::newRow("fewer than seven fields") << QByteArray("3|2|60");
        QTest::newRow("no field separator") << QByteArray("hello");
        // Status 0 is dropped like status 13.
        QTest::newRow("status 0") << QByteArray("3|0|-|-|-|0|-|H|A");
        QTest::newRow("status 13") << QByteArray("3|13|-|-|-|0|-|H|A");
        // A minutes value too large for an int.
        QTest::newRow("minutes overflow") << QByteArray("3|2|99999999999|-|-|0|-|H|A");
        QTest::newRow("blank") << QByteArray("   ");
        // Longer than 4096 bytes, though it begins as a valid line.
        QTest::newRow("over 4096 bytes") << QByteArray("3|1|-|-|-|0|-|H|") + QByteArray(4100, 'A');
    }

    void malformedLinesAreDroppedSilently()
    {
        QFETCH(QByteArray, bytes);
        Hall hall(StaticMode);
        // Sent from PC 3's own address, so only the line's form can get it dropped.
        GuardPeer pc3(QStringLiteral("127.0.0.13"));
        QVERIFY(pc3.sendBytes(bytes, hall.consolePort));
        // deliver removes this PC 2 line with its marker, so received counts only the bad line.
        QVERIFY(hall.deliver(QStringLiteral("127.0.0.12"), QStringLiteral("2|1|-|-|-|0|-|H|A")));
        QCOMPARE(hall.received.size(), 0);
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
    }

    void discoveryPingAssignsTheAnsweringStation()
    {
        Hall hall(DynamicMode, { QStringLiteral("127.0.0.50"), QStringLiteral("127.0.0.51") });
        GuardPeer newcomer(QStringLiteral("127.0.0.50"), hall.guardPort);
        // A discovery ping goes to the address asked for and names station 0.
        hall.link.PingIPAddress(QStringLiteral("127.0.0.50"));
        QVERIFY(newcomer.waitForLines(1));
        QCOMPARE(newcomer.lines(), QStringList { hall.pingLine("0") });

        // The answer names PC 4 and comes from an address in the range.
        QVERIFY(newcomer.send(QStringLiteral("4|1|-|-|-|0|-|pc4|127.0.0.50"), hall.consolePort));
        QTRY_COMPARE(hall.received.size(), 1);
        QCOMPARE(hall.received.first().PCNo, QStringLiteral("4"));
        // PC 4, which had no address, is given the sender's address and now needs a connection.
        QCOMPARE(hall.moves, (QList<QPair<QString, QString>> { { "PC 4", "127.0.0.50" } }));
        QCOMPARE(hall.address(4), QStringLiteral("127.0.0.50"));
        QVERIFY(hall.link.DoNeedToConnect(QStringLiteral("PC 4")));
    }

    void pingIsBuiltBeforeEventsRun()
    {
        // A reply waiting in the socket is handled while the ping lets events run; it refills
        // the link's message object but must not change the ping on its way out.
        Hall hall(StaticMode);
        GuardPeer pc1(QStringLiteral("127.0.0.11"), hall.guardPort);
        GuardPeer pc3(QStringLiteral("127.0.0.13"));
        QVERIFY(pc3.send(QStringLiteral("3|2|60|-|Std|90|-|H|A"), hall.consolePort));
        // Gives the reply time to be waiting in the socket before the ping.
        QThread::msleep(50);

        hall.link.PingWarden(QStringLiteral("PC 1"));
        // The reply was handled during the ping, before it returned.
        QCOMPARE(hall.received.size(), 1);
        QCOMPARE(hall.received.first().PCNo, QStringLiteral("3"));
        QVERIFY(pc1.waitForLines(1));
        // The ping still names PC 1, even though the message object was refilled with PC 3's
        // reply.
        QCOMPARE(pc1.lines(), QStringList { hall.pingLine("1") });
    }

    void recordsAreTheConsolesOwn()
    {
        Hall hall(DynamicMode, { QStringLiteral("127.0.0.50") });
        // Taken before the move, to show the link changes this very item.
        const auto consoleView = hall.pcs->item(QStringLiteral("PC 3"));
        QVERIFY(hall.deliver(QStringLiteral("127.0.0.50"), QStringLiteral("3|1|-|-|-|0|-|H|A")));
        QCOMPARE(consoleView->IPAddress(), QStringLiteral("127.0.0.50"));
        // The link hands back the same collection it was given.
        QCOMPARE(hall.link.PCItems(), hall.pcs);
    }
};

ORVANE_TEST_GUILESS_MAIN(TestSwitchUdp)
#include "tst_switch_udp.moc"
