/*
 * Exercises the guard link. A frmDispatch is built from an address and two ports, and
 * Initialise(mode, allowClients) either binds its UDP socket or, in mode 2, arms the network-path
 * timer. Send delivers a line as a datagram or writes it to a file, and ReadFile and arriving
 * datagrams both emit DataArrived. Failures set ErrorNumber and then show a message box, log a Qt
 * warning, or emit ErrorOccured, depending on the path. Each check reads these outlets through
 * TestEnvironment's fakes and signal spies, with real loopback sockets from GuardPeer and
 * RawUdpSender playing the guards.
 */
#include "guardlink/frmDispatch.h"
#include "platform/vbrt/VbError.h"
#include "tests/support/GuardPeer.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMain.h"
#include "tests/support/UdpFlood.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>

using namespace guardlink;

namespace {

// A real socket whose next receives fail the way Winsock failed after a datagram had found
// no listener.
class FlakySocket : public platform::UdpSocket
{
public:
    // failuresLeft counts down the receives still to fail. calls counts every GetData, failing or
    // not, so a retry shows up as a second call.
    int failuresLeft = 0;
    int calls = 0;
    platform::Datagram GetData() override
    {
        ++calls;
        if (failuresLeft > 0) {
            --failuresLeft;
            // Raised instead of returned, so the dispatcher meets it as an error from the receive;
            // the datagram stays in the socket for a retry to read.
            vbrt::raise(vbrt::errnum::ConnectionReset);
        }
        return UdpSocket::GetData();
    }
};

GuardEndpoints loopback()
{
    // Two fresh free ports fill both port fields, so sockets from one check do not meet another
    // check's ports.
    return { QStringLiteral("127.0.0.1"), testsupport::GuardPeer::freePort(), testsupport::GuardPeer::freePort() };
}

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    // A missing file yields the marker text, so a failed comparison prints "<missing>" instead of
    // an empty array.
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

class TestDispatch : public QObject
{
    Q_OBJECT

private slots:
    void udpModesBindTheLocalPort_data()
    {
        // Modes 1 and 3 both bind the UDP port; mode 2 is covered by the checks on reply files.
        QTest::addColumn<int>("mode");
        QTest::newRow("static") << 1;
        QTest::newRow("dynamic") << 3;
    }

    void udpModesBindTheLocalPort()
    {
        QFETCH(int, mode);
        testsupport::TestEnvironment env;
        const GuardEndpoints ends = loopback();
        frmDispatch dispatch(ends);
        QVERIFY(dispatch.Initialise(mode, false));
        QVERIFY(platform::UdpSocket::parseDottedIPv4(dispatch.LocalIPAddress()).has_value());
        QVERIFY(!dispatch.LocalHostName().isEmpty());
        // Initialise lets the event loop run exactly once, counted by the fake pump.
        QCOMPARE(env.pump.calls, 1);
        QUdpSocket probe;
        // Binding the same port without sharing must fail, which shows that the dispatcher really
        // holds it.
        QVERIFY(!probe.bind(QHostAddress(ends.bindAddress), ends.localPort, QAbstractSocket::DontShareAddress));
        QVERIFY(!dispatch.findChild<QTimer *>(QStringLiteral("tmrNetPath"))->isActive());
    }

    void takenPortIsReported()
    {
        testsupport::TestEnvironment env;
        QUdpSocket other;
        // Port 0 lets the system choose a port; that port, now taken, is handed to the dispatcher
        // as its local port, so its bind must fail.
        QVERIFY(other.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0));
        frmDispatch dispatch({ QStringLiteral("127.0.0.1"), other.localPort(), 1001 });
        QVERIFY(!dispatch.Initialise(1, false));
        QCOMPARE(env.messageBox.calls.size(), 1);
        QCOMPARE(env.messageBox.last().title, QStringLiteral("GuardLink"));
        // The report names the place frmDispatch:Initialise in its text.
        QVERIFY(env.messageBox.last().text.contains(QStringLiteral("frmDispatch:Initialise")));
    }

    void networkPathPollsOnlyWithReplyFiles_data()
    {
        QTest::addColumn<bool>("allowClients");
        QTest::newRow("reply files on") << true;
        QTest::newRow("reply files off") << false;
    }

    void networkPathPollsOnlyWithReplyFiles()
    {
        QFETCH(bool, allowClients);
        testsupport::TestEnvironment env;
        frmDispatch dispatch(loopback());
        // In mode 2, Initialise succeeds only when reply files are allowed, and the 2000 ms poll
        // timer runs only then; the host name is filled either way.
        QCOMPARE(dispatch.Initialise(2, allowClients), allowClients);
        const QTimer *timer = dispatch.findChild<QTimer *>(QStringLiteral("tmrNetPath"));
        QCOMPARE(timer->isActive(), allowClients);
        QCOMPARE(timer->interval(), 2000);
        QVERIFY(!dispatch.LocalHostName().isEmpty());
    }

    // A guard that cannot be reached is told once per address in a run of the program, also
    // to the link a Refresh makes anew; every later failure goes to the log instead of a box
    // that would stop the console at each ping.
    void sendFailures_data()
    {
        // told is the box text expected once. Empty means no box at all, as for an address of the
        // other family, and the check ends early.
        QTest::addColumn<QString>("connection");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("told");
        QTest::newRow("not an address: told once")
            << "not an ip" << 40006 << "Unable to connect to Warden on: not an ip";
        QTest::newRow("unconfigured text: told once") << "" << 40006 << "Unable to connect to Warden on: ";
        QTest::newRow("a line no datagram can carry: reported once")
            << "127.0.0.1" << 10040 << "Unable to connect to Warden on: 127.0.0.1";
        QTest::newRow("other address family: nothing shown") << "::1" << 10047 << "";
    }

    void sendFailures()
    {
        QFETCH(QString, connection);
        QFETCH(int, number);
        QFETCH(QString, told);
        testsupport::TestEnvironment env;
        // A datagram holds at most 65,507 bytes.
        const QString line = number == 10040 ? QString(70000, QLatin1Char('x')) : QStringLiteral("3|1|-|-|-|0|-|H|A");
        for (int link = 1; link <= 2; ++link) {
            frmDispatch dispatch(loopback());
            QVERIFY(dispatch.Initialise(1, false));
            for (int send = 1; send <= 2; ++send) {
                // Two links with two sends each. Only the very first send may show the box. The
                // other three must log a warning that starts with "GuardLink", then the number,
                // and ends with the told text.
                const bool first = link == 1 && send == 1;
                if (!told.isEmpty() && !first)
                    QTest::ignoreMessage(QtWarningMsg,
                        QRegularExpression(
                            QStringLiteral("^GuardLink %1: .*%2$").arg(number).arg(QRegularExpression::escape(told))));
                dispatch.Send(connection, line);
                // ErrorNumber holds the number after every send, also when nothing is shown.
                QCOMPARE(dispatch.ErrorNumber(), number);
                QCOMPARE(env.messageBox.calls.size(), told.isEmpty() ? 0 : 1);
            }
        }
        if (told.isEmpty())
            return;
        QVERIFY2(env.messageBox.last().text.endsWith(told), qPrintable(env.messageBox.last().text));
        QCOMPARE(env.messageBox.last().title, QStringLiteral("GuardLink"));
        QCOMPARE(env.messageBox.last().icon(), number == 40006 ? platform::vb::Exclamation : platform::vb::Critical);
        // Another guard that cannot be reached is told of in its turn.
        frmDispatch dispatch(loopback());
        QVERIFY(dispatch.Initialise(1, false));
        // A different connection text has not been told yet, so it brings a second box.
        dispatch.Send(QStringLiteral("guard-pc"), QStringLiteral("3|1|-|-|-|0|-|H|A"));
        QCOMPARE(env.messageBox.calls.size(), 2);
        QCOMPARE(env.messageBox.last().text, QStringLiteral("Unable to connect to Warden on: guard-pc"));
    }

    void sendWithoutBoundSocketTellsTheOperator()
    {
        testsupport::TestEnvironment env;
        frmDispatch dispatch(loopback());
        // Send before Initialise has no bound socket, and it gets the same number and box as the
        // unreachable rows.
        dispatch.Send(QStringLiteral("127.0.0.1"), QStringLiteral("x"));
        QCOMPARE(dispatch.ErrorNumber(), 40006);
        QCOMPARE(env.messageBox.calls.size(), 1);
    }

    void guardFileHoldsTheLineAlone()
    {
        testsupport::TestEnvironment env;
        const QString path = env.path(QStringLiteral("guard.tmr"));
        writeFile(path, "an older, longer line that must go\r\nand a second one\r\n");
        frmDispatch dispatch(loopback());
        // In mode 2 the connection text is a file path. Send truncates the file and writes only
        // the new line, ended with CR LF.
        dispatch.Initialise(2, false);
        QSignalSpy errors(&dispatch, &frmDispatch::ErrorOccured);
        dispatch.Send(path, QStringLiteral("3|2|60|-|Std £1|0|-|H|A"));
        // The pound sign is written as the single byte A3 of an 8-bit code page, not as two UTF-8
        // bytes.
        QCOMPARE(contentOf(path),
            QByteArray("3|2|60|-|Std \xA3"
                       "1|0|-|H|A\r\n"));
        QCOMPARE(dispatch.ErrorNumber(), 0);
        // DataToSend keeps the line as it was given, in Unicode.
        QCOMPARE(dispatch.DataToSend(), QStringLiteral("3|2|60|-|Std £1|0|-|H|A"));
        QCOMPARE(errors.count(), 0);
    }

    void guardFileFailuresAreRaised_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<int>("number");
        // Each row is a different failure of the file write, as its name says; the number is what
        // both ErrorNumber and the signal must carry.
        QTest::newRow("folder gone") << "gone/guard.tmr" << 76;
        QTest::newRow("a folder in its place") << "folder" << 75;
        QTest::newRow("no name") << "" << 52;
    }

    void guardFileFailuresAreRaised()
    {
        QFETCH(QString, relative);
        QFETCH(int, number);
        testsupport::TestEnvironment env;
        // The row "a folder in its place" needs a directory at the target path, so it is made for
        // every row.
        QVERIFY(QDir(env.path(QString())).mkpath(QStringLiteral("folder")));
        const QString path = relative.isEmpty() ? QString() : env.path(relative);
        frmDispatch dispatch(loopback());
        dispatch.Initialise(2, false);
        QSignalSpy errors(&dispatch, &frmDispatch::ErrorOccured);
        dispatch.Send(path, QStringLiteral("3|1|-|-|-|0|-|H|A"));
        QCOMPARE(dispatch.ErrorNumber(), number);
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.first().at(0).toInt(), number);
        QVERIFY(!errors.first().at(1).toString().isEmpty());
        // The third signal argument holds the place and step, then the path in brackets; for the
        // row with no name the brackets are empty.
        QCOMPARE(errors.first().at(2).toString(), QStringLiteral("frmDispatch:WriteData->05\r\n[") + path + "]");
        // File-write failures go only to the signal, never to a box.
        QCOMPARE(env.messageBox.calls.size(), 0);
    }

    void readFile_data()
    {
        QTest::addColumn<QByteArray>("content"); // "<none>": no file
        QTest::addColumn<bool>("read");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("line"); // "<none>": no event
        QTest::newRow("first line only") << QByteArray("3|1|-|-|-|0|-|H|A\r\n4|2|5|-|-|0|-\r\n") << true << 0
                                         << "3|1|-|-|-|0|-|H|A";
        QTest::newRow("no line end") << QByteArray("3|1|-|-|-|0|-") << true << 0 << "3|1|-|-|-|0|-";
        QTest::newRow("guard's code page") << QByteArray("3|2|5|-|\xA3|0|-\r\n") << true << 0 << "3|2|5|-|£|0|-";
        QTest::newRow("one empty line") << QByteArray("\r\n") << true << 0 << "";
        QTest::newRow("empty file") << QByteArray() << false << 62 << "<none>";
        QTest::newRow("missing file") << QByteArray("<none>") << false << 53 << "<none>";
        // 14 bytes of prefix plus 4100 of filler exceed the limit, so ReadFile still returns true
        // but emits nothing.
        QTest::newRow("overlong line is dropped") << QByteArray("3|1|-|-|-|0|-|") + QByteArray(4100, 'x') + "\r\n"
                                                  << true << 0 << "<none>";
        // The prefix "3|1|-|-|-|0|-|" is 14 bytes, so 4096 - 14 bytes of filler make a line of
        // exactly 4096, the longest still delivered.
        QTest::newRow("longest line taken") << QByteArray("3|1|-|-|-|0|-|") + QByteArray(4096 - 14, 'x') << true << 0
                                            << QStringLiteral("3|1|-|-|-|0|-|") + QString(4096 - 14, QLatin1Char('x'));
    }

    void readFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, read);
        QFETCH(int, number);
        QFETCH(QString, line);
        testsupport::TestEnvironment env;
        const QString path = env.path(QStringLiteral("PC 3.wlf"));
        if (content != "<none>")
            writeFile(path, content);
        frmDispatch dispatch(loopback());
        dispatch.Initialise(2, true);
        QSignalSpy arrived(&dispatch, &frmDispatch::DataArrived);
        // A missing or empty file shows no box; only the return value and ErrorNumber report it.
        QCOMPARE(dispatch.ReadFile(path), read);
        QCOMPARE(dispatch.ErrorNumber(), number);
        QCOMPARE(env.messageBox.calls.size(), 0);
        if (line == QLatin1String("<none>")) {
            QCOMPARE(arrived.count(), 0);
        } else {
            QCOMPARE(arrived.count(), 1);
            QCOMPARE(arrived.first().at(0).toString(), line);
            // The second argument is the path the line came from.
            QCOMPARE(arrived.first().at(1).toString(), path);
        }
    }

    void datagramSizeLimit_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("delivered");
        // Datagrams have the same 4096-byte limit: one byte more and the datagram is dropped
        // without an event.
        QTest::newRow("4096 bytes") << 4096 << true;
        QTest::newRow("4097 bytes") << 4097 << false;
    }

    void datagramSizeLimit()
    {
        QFETCH(int, size);
        QFETCH(bool, delivered);
        testsupport::TestEnvironment env;
        const GuardEndpoints ends = loopback();
        frmDispatch dispatch(ends);
        QVERIFY(dispatch.Initialise(1, false));
        QSignalSpy arrived(&dispatch, &frmDispatch::DataArrived);
        testsupport::GuardPeer guard(QStringLiteral("127.0.0.13"));
        QByteArray big = "3|1|-|-|-|0|-|H|";
        big += QByteArray(size - big.size(), 'x');
        QVERIFY(guard.sendBytes(big, ends.localPort));
        // A short trailing datagram marks the end, so the wait finishes whether or not the big one
        // was delivered.
        QVERIFY(guard.send(QStringLiteral("end"), ends.localPort));
        QTRY_VERIFY(!arrived.isEmpty() && arrived.last().at(0).toString() == QLatin1String("end"));
        QCOMPARE(arrived.count(), delivered ? 2 : 1);
        if (delivered) {
            QCOMPARE(arrived.first().at(0).toString().size(), size);
            QCOMPARE(arrived.first().at(1).toString(), QStringLiteral("127.0.0.13"));
        }
    }

    // A flood waiting in the socket, more than the console may take at once: the link reads a
    // batch, then the event loop has its turn (the console's timers and windows run), then the
    // next batch. Counted by an event that comes round on every turn of the loop; a link that
    // reads while anything waits takes the whole queue in one turn.
    void aWaitingFloodIsReadInBatchesWithTheLoopBetween()
    {
        testsupport::TestEnvironment env;
        const GuardEndpoints ends = loopback();
        frmDispatch dispatch(ends);
        QVERIFY(dispatch.Initialise(1, false));
        // A sender on another loopback address than the guard's; its datagrams must be read all
        // the same.
        testsupport::RawUdpSender stranger(QStringLiteral("127.0.0.2"));
        QVERIFY(stranger.isBound());
        // Three batches and a part: well inside the least receive buffer a system grants.
        constexpr int kLines = 3 * frmDispatch::DatagramsPerTurn + 10;
        for (int i = 0; i < kLines; ++i)
            stranger.send(QByteArray::number(i), ends.localPort);

        testsupport::LoopTurns turns;
        QStringList lines;
        // Each arrival is counted against the current loop turn, and mostInOneTurn gives the
        // largest batch seen in any turn.
        connect(&dispatch, &frmDispatch::DataArrived, this, [&](const QString &line) {
            lines << line;
            turns.count();
        });
        QTRY_COMPARE_WITH_TIMEOUT(lines.size(), kLines, 20000);
        QVERIFY2(turns.mostInOneTurn() <= frmDispatch::DatagramsPerTurn,
            qPrintable(QStringLiteral("%1 lines read in one turn").arg(turns.mostInOneTurn())));
        // Order is kept across batches: line i carries the number i.
        for (int i = 0; i < kLines; ++i)
            QCOMPARE(lines.at(i), QString::number(i));
    }

    void failedReceiveIsTriedOnce_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("events");
        QTest::newRow("fails once: taken again") << 1 << 1;
        // With one failure the single retry reads the line. With 1000 failures the retry fails
        // too, and the datagram is dropped without a box.
        QTest::newRow("keeps failing: dropped after one retry") << 1000 << 0;
    }

    void failedReceiveIsTriedOnce()
    {
        QFETCH(int, failures);
        QFETCH(int, events);
        testsupport::TestEnvironment env;
        const GuardEndpoints ends = loopback();
        auto owned = std::make_unique<FlakySocket>();
        FlakySocket *socket = owned.get();
        // The dispatcher takes ownership of the socket; the raw pointer stays usable for as long
        // as dispatch lives.
        frmDispatch dispatch(ends, std::move(owned));
        QVERIFY(dispatch.Initialise(1, false));
        // Armed only after Initialise, so only receives made after it fail.
        socket->failuresLeft = failures;
        QSignalSpy arrived(&dispatch, &frmDispatch::DataArrived);

        testsupport::GuardPeer guard(QStringLiteral("127.0.0.13"));
        QVERIFY(guard.send(QStringLiteral("3|1|-|-|-|0|-|H|A"), ends.localPort));
        // Wait for the datagram without letting events run, then deliver one arrival.
        QDeadlineTimer deadline(3000);
        while (!socket->HasPendingDatagram() && !deadline.hasExpired())
            QThread::msleep(1);
        QVERIFY(socket->HasPendingDatagram());
        // Emitting DataArrival by hand gives exactly one arrival to handle, so in both rows the
        // two GetData calls are the first receive and its single retry.
        emit socket->DataArrival();

        QCOMPARE(socket->calls, 2);
        QCOMPARE(arrived.count(), events);
        QCOMPARE(env.messageBox.calls.size(), 0);
    }
};

ORVANE_TEST_GUILESS_MAIN(TestDispatch)
#include "tst_dispatch.moc"
