// Flood tick: how late a 5 ms timer of the console ticks while its guard port is flooded from
// a thread of another "machine". First a stranger's lines naming a station (dynamic mode, a
// whole /24 as the range) through the guard link, about 10 lines a millisecond for 2 s; then
// 100 lines a millisecond for 1.5 s through the transport, each line costing the console 20 us.
// The baselines take the same floods on a raw QUdpSocket that reads whatever waits at each
// arrival, doing the same work per line.

#include "bench/Measures.h"

#include "guardlink/clsSwitch.h"
#include "guardlink/frmDispatch.h"
#include "ovdblib/clsIPCItem.h"
#include "tests/support/GuardPeer.h"
#include "tests/support/UdpFlood.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace bench {
namespace {

struct Flood
{
    int linesPerBurst;
    int milliseconds;
};

struct FloodFigures
{
    double worstLateMs = 0;
    int sent = 0;
};

// Runs the event loop, with a timer asking to tick every 5 ms, while another thread floods
// the port: bursts of lines a millisecond apart. The worst lateness of a tick, in ms.
FloodFigures underFlood(quint16 port, const Flood &flood)
{
    constexpr int kIntervalMs = 5;
    testsupport::RawUdpSender stranger(QStringLiteral("127.0.0.2"));
    std::atomic<bool> over { false };
    std::atomic<int> sent { 0 };
    std::thread sender([&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(flood.milliseconds);
        while (std::chrono::steady_clock::now() < end) {
            for (int i = 0; i < flood.linesPerBurst; ++i)
                stranger.send("3|1|-|-|-|0|-|H|A", port);
            sent += flood.linesPerBurst;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        over = true;
    });

    QElapsedTimer clock;
    clock.start();
    double lastTick = 0;
    double worstGap = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(kIntervalMs);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const double now = elapsedMs(clock);
        worstGap = std::max(worstGap, now - lastTick);
        lastTick = now;
    });
    QEventLoop loop;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (over)
            loop.quit();
    });
    ticker.start();
    watch.start();
    loop.exec();
    // The time since the last tick counts too: a loop held to the end ticked only at its start.
    worstGap = std::max(worstGap, elapsedMs(clock) - lastTick);
    sender.join();
    return { std::max(worstGap - kIntervalMs, 0.0), sent.load() };
}

void busyFor20Microseconds()
{
    QElapsedTimer busy;
    busy.start();
    while (busy.nsecsElapsed() < 20000) { }
}

// The same flood on a bare socket: every waiting line read at each arrival.
FloodFigures rawUnderFlood(const Flood &flood, const std::function<void()> &perLine)
{
    QUdpSocket socket;
    socket.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, platform::UdpSocket::ReceiveBufferBytes);
    QObject::connect(&socket, &QUdpSocket::readyRead, [&] {
        while (socket.hasPendingDatagrams()) {
            socket.receiveDatagram();
            perLine();
        }
    });
    return underFlood(socket.localPort(), flood);
}

QString sentNote(const FloodFigures &ours, const FloodFigures &raw)
{
    return QStringLiteral("%1 lines sent (raw: %2)").arg(ours.sent).arg(raw.sent);
}

} // namespace

void floodTick(Report &report)
{
    const Flood stranger { 10, 2000 };
    FloodFigures link;
    {
        QStringList range;
        for (int i = 1; i <= 254; ++i)
            range << QStringLiteral("127.0.1.%1").arg(i);
        auto stations = vbrt::makeCollection<ovdblib::clsIPCItem>();
        for (int n = 1; n <= 4; ++n) {
            auto pc = std::make_shared<ovdblib::clsPCItem>();
            pc->setPCID(QStringLiteral("PC %1").arg(n));
            pc->setIPAddress(QStringLiteral("127.0.0.%1").arg(10 + n));
            stations->add(pc, pc->PCID());
        }
        const quint16 consolePort = testsupport::GuardPeer::freePort();
        guardlink::clsSwitch sw(
            guardlink::GuardEndpoints { QStringLiteral("127.0.0.1"), consolePort, testsupport::GuardPeer::freePort() });
        sw.setPCItems(stations);
        sw.setDynamicIPCollection(range);
        if (!sw.Switch_Initialize(3, false, QString())) {
            report.note(QStringLiteral("the guard link could not start; flood tick skipped"));
            return;
        }
        link = underFlood(consolePort, stranger);
    }
    const FloodFigures raw = rawUnderFlood(stranger, [] {});
    report.line(QStringLiteral("worst tick lateness, stranger's flood"), link.worstLateMs,
        QStringLiteral("raw socket, reads all"), raw.worstLateMs, sentNote(link, raw));

    const Flood heavy { 100, 1500 };
    FloodFigures busy;
    {
        const quint16 port = testsupport::GuardPeer::freePort();
        guardlink::frmDispatch dispatch(
            guardlink::GuardEndpoints { QStringLiteral("127.0.0.1"), port, testsupport::GuardPeer::freePort() });
        QObject::connect(&dispatch, &guardlink::frmDispatch::DataArrived, [] { busyFor20Microseconds(); });
        if (!dispatch.Initialise(1, false)) {
            report.note(QStringLiteral("the guard transport could not start; busy flood skipped"));
            return;
        }
        busy = underFlood(port, heavy);
    }
    const FloodFigures rawBusy = rawUnderFlood(heavy, busyFor20Microseconds);
    report.line(QStringLiteral("worst tick lateness, 20 us a line"), busy.worstLateMs,
        QStringLiteral("raw socket, reads all"), rawBusy.worstLateMs, sentNote(busy, rawBusy));
}

} // namespace bench
