#include "platform/net/UdpSocket.h"
#include "platform/vbrt/VbError.h"
#include "tests/support/GuardPeer.h"
#include "tests/support/Raised.h"
#include "tests/support/TestMain.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QUdpSocket>

#include <memory>
#include <vector>

using platform::UdpSocket;
using testsupport::errorOf;

class TestUdpSocket : public QObject
{
    Q_OBJECT

private slots:
    void dottedAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("plain");
        QTest::newRow("plain") << "192.168.1.7" << true << "192.168.1.7";
        QTest::newRow("leading zeros") << "010.000.000.001" << true << "10.0.0.1";
        QTest::newRow("surrounding blanks") << " 10.0.0.1 " << true << "10.0.0.1";
        // The all-zero address parses like any other.
        QTest::newRow("unconfigured sentinel") << "000.000.000.000" << true << "0.0.0.0";
        QTest::newRow("highest") << "255.255.255.255" << true << "255.255.255.255";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("three octets") << "10.0.1" << false << "";
        QTest::newRow("five octets") << "10.0.0.1.5" << false << "";
        QTest::newRow("octet over 255") << "10.0.0.256" << false << "";
        QTest::newRow("empty octet") << "10..0.1" << false << "";
        QTest::newRow("sign") << "10.0.0.+1" << false << "";
        QTest::newRow("host name") << "guard-pc" << false << "";
        QTest::newRow("blank inside") << "10.0. 0.1" << false << "";
        QTest::newRow("trailing dot") << "10.0.0.1." << false << "";
        QTest::newRow("leading dot") << ".10.0.0.1" << false << "";
        QTest::newRow("many leading zeros") << "0000000010.0.0.1" << true << "10.0.0.1";
        // Zeros do not hide the value: "0000256" is still 256 and refused. Any run of digits too
        // long to be an octet is refused as well.
        QTest::newRow("over 255 after zeros") << "10.0.0.0000256" << false << "";
        QTest::newRow("too long for a number") << "10.0.0.99999999999" << false << "";
    }

    void dottedAddresses()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, plain);
        const auto parsed = UdpSocket::parseDottedIPv4(text);
        QCOMPARE(parsed.has_value(), valid);
        if (valid)
            QCOMPARE(UdpSocket::dottedIPv4(*parsed), plain);
    }

    void sendsOneDatagramInTheGuardsCodePage()
    {
        testsupport::GuardPeer guard(QStringLiteral("127.0.0.1"));
        QVERIFY(guard.isBound());
        UdpSocket socket;
        socket.Bind(QStringLiteral("127.0.0.1"), 0);
        // The host is given with leading zeros, and the parser accepts that.
        socket.SendData(QStringLiteral("127.000.000.001"), guard.port(), QStringLiteral("3|2|60|-|Std £1|0|-"));
        QVERIFY(guard.waitForLines(1));
        QCOMPARE(guard.datagrams().size(), 1);
        QCOMPARE(guard.datagrams().first(),
            QByteArray("3|2|60|-|Std \xA3"
                       "1|0|-"));
    }

    void receivesTextAndPlainSender()
    {
        UdpSocket socket;
        socket.Bind(QStringLiteral("127.0.0.1"), 0);
        QSignalSpy arrivals(&socket, &UdpSocket::DataArrival);
        testsupport::GuardPeer guard(QStringLiteral("127.0.0.13"));
        QVERIFY(guard.sendBytes(QByteArray("3|1|\xA3"), socket.LocalPort()));
        // `QTRY_VERIFY` keeps the event loop running until `DataArrival` has fired at least once.
        QTRY_VERIFY(arrivals.count() >= 1);
        QVERIFY(socket.HasPendingDatagram());
        // One read gives both the decoded text and the raw bytes, with the sender's plain address
        // and port, and empties the queue.
        const platform::Datagram d = socket.GetData();
        QCOMPARE(d.text, QStringLiteral("3|1|£"));
        QCOMPARE(d.bytes, QByteArray("3|1|\xA3"));
        QCOMPARE(d.remoteHostIP, QStringLiteral("127.0.0.13"));
        QCOMPARE(d.remotePort, guard.port());
        QVERIFY(!socket.HasPendingDatagram());
    }

    // A ping sweep of a full hall: every guard answers at once, before the console has read a
    // single reply. The socket must hold all of them (the system's default buffer holds about
    // 250 replies of this size).
    void burstOfRepliesFromAWholeHallIsKept()
    {
        constexpr int guards = 300;
        UdpSocket socket;
        socket.Bind(QStringLiteral("127.0.0.1"), 0);
        std::vector<std::unique_ptr<testsupport::GuardPeer>> peers;
        for (int i = 0; i < guards; ++i) {
            const QString address = QStringLiteral("127.0.%1.%2").arg(1 + i / 250).arg(1 + i % 250);
            peers.push_back(std::make_unique<testsupport::GuardPeer>(address));
            QVERIFY(peers.back()->isBound());
        }
        // Three rounds, each with all 300 replies sent before any is read. Every round must yield
        // all 300 distinct senders within 3 seconds.
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < guards; ++i) {
                const QString reply
                    = QStringLiteral("%1|1|-|-|-|0|-|GUARD-PC-%1|%2").arg(i + 1).arg(peers[size_t(i)]->address());
                QVERIFY(peers[size_t(i)]->send(reply, socket.LocalPort()));
            }
            QSet<QString> senders;
            QDeadlineTimer deadline(3000);
            while (senders.size() < guards && !deadline.hasExpired()) {
                // With nothing pending, the loop waits 5 ms and checks again until the deadline.
                if (!socket.HasPendingDatagram()) {
                    QThread::msleep(5);
                    continue;
                }
                senders.insert(socket.GetData().remoteHostIP);
            }
            QCOMPARE(senders.size(), guards);
        }
    }

    void sendFailures_data()
    {
        QTest::addColumn<bool>("bound");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("number");
        // An unbound socket, an empty host or a host name share one error number. An IPv6 address
        // gets a different one.
        QTest::newRow("socket not bound") << false << "127.0.0.1" << 40006;
        QTest::newRow("empty host") << true << "" << 40006;
        QTest::newRow("host name") << true << "guard-pc" << 40006;
        QTest::newRow("IPv6 address") << true << "::1" << 10047;
    }

    void sendFailures()
    {
        QFETCH(bool, bound);
        QFETCH(QString, host);
        QFETCH(int, number);
        UdpSocket socket;
        if (bound)
            socket.Bind(QStringLiteral("127.0.0.1"), 0);
        QCOMPARE(errorOf([&] { socket.SendData(host, 9, QStringLiteral("x")); }), number);
    }

    void portHeldByAnotherProgramCannotBeBound()
    {
        QUdpSocket other;
        // Port 0 lets the system pick a free port, which the wrapper then tries to take.
        QVERIFY(other.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0));
        UdpSocket socket;
        // The port is already held, so `Bind` must raise its error and leave the socket unbound.
        QCOMPARE(errorOf([&] { socket.Bind(QStringLiteral("127.0.0.1"), other.localPort()); }), 10048);
        QVERIFY(!socket.IsBound());
    }

    void localAddressAndName()
    {
        // The local address must be text the module's own parser accepts as dotted IPv4.
        QVERIFY(UdpSocket::parseDottedIPv4(UdpSocket::LocalIP()).has_value());
        QVERIFY(!UdpSocket::LocalHostName().isEmpty());
    }
};

ORVANE_TEST_GUILESS_MAIN(TestUdpSocket)
#include "tst_udpsocket.moc"
