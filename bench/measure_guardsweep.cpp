// Guard sweep: 300 guards on loopback addresses of their own, each answering a ping at once, as
// the console pings them all in one burst through the guard link. 20 sweeps; the figures are
// the time per sweep (to the last reply) and the replies lost. The baseline sends the same
// pings from a raw QUdpSocket that asks for a 1 MiB receive buffer, and reads the replies back.

#include "bench/Measures.h"

#include "guardlink/clsSwitch.h"
#include "guardlink/clsWardenMsg.h"
#include "ovdblib/clsIPCItem.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QSemaphore>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>

#include <functional>
#include <memory>
#include <vector>

namespace bench {
namespace {

constexpr int kGuards = 300;
constexpr int kSweeps = 20;
// How long a sweep waits for replies that have not come.
constexpr int kPatienceMs = 1000;

QString guardAddress(int station)
{
    return QStringLiteral("127.0.%1.%2").arg(1 + (station - 1) / 200).arg(1 + (station - 1) % 200);
}

quint16 freePort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    return probe.localPort();
}

// The guards, in a thread of their own as on their own machines. Each guard answers a ping
// with its station's "active" line, to whoever sent it; the answers go out in one burst once
// every guard has its ping (or 100 ms after the first ping of a sweep), which is the moment
// the console's receive buffer has to hold them all.
class GuardFarm : public QThread
{
public:
    explicit GuardFarm(quint16 port)
        : m_port(port)
    { }

    // Starts the thread and returns once every guard listens.
    bool startAndWait()
    {
        start();
        m_ready.acquire();
        return m_bound == kGuards;
    }

protected:
    void run() override
    {
        struct Answer
        {
            QUdpSocket *socket;
            QByteArray line;
            QHostAddress to;
            quint16 port;
        };
        std::vector<Answer> pending;
        QTimer flushTimer;
        flushTimer.setSingleShot(true);
        flushTimer.setInterval(100);
        const auto flush = [&pending, &flushTimer] {
            flushTimer.stop();
            for (const Answer &answer : pending)
                answer.socket->writeDatagram(answer.line, answer.to, answer.port);
            pending.clear();
        };
        QObject::connect(&flushTimer, &QTimer::timeout, flush);

        std::vector<std::unique_ptr<QUdpSocket>> sockets;
        for (int station = 1; station <= kGuards; ++station) {
            auto socket = std::make_unique<QUdpSocket>();
            if (socket->bind(QHostAddress(guardAddress(station)), m_port))
                ++m_bound;
            QUdpSocket *raw = socket.get();
            const QByteArray reply
                = QStringLiteral("%1|1|0|-|-|0|-|guard%1|%2").arg(station).arg(guardAddress(station)).toLatin1();
            QObject::connect(raw, &QUdpSocket::readyRead, raw, [raw, reply, &pending, &flushTimer, flush] {
                while (raw->hasPendingDatagrams()) {
                    const QNetworkDatagram ping = raw->receiveDatagram();
                    if (pending.empty())
                        flushTimer.start();
                    pending.push_back({ raw, reply, ping.senderAddress(), static_cast<quint16>(ping.senderPort()) });
                }
                if (pending.size() >= static_cast<size_t>(kGuards))
                    flush();
            });
            sockets.push_back(std::move(socket));
        }
        m_ready.release();
        exec();
    }

private:
    quint16 m_port;
    int m_bound = 0;
    QSemaphore m_ready;
};

struct SweepFigures
{
    double msPerSweep = 0;
    int lost = 0;
    double slowestMs = 0;
};

// Runs the sweeps: send() pings every guard, received() tells how many distinct stations have
// answered since the sweep began, reset() forgets them.
SweepFigures sweep(
    const std::function<void()> &send, const std::function<int()> &received, const std::function<void()> &reset)
{
    SweepFigures figures;
    double total = 0;
    for (int i = 0; i < kSweeps; ++i) {
        reset();
        QElapsedTimer timer;
        timer.start();
        send();
        double last = elapsedMs(timer);
        int seen = received();
        while (seen < kGuards && timer.elapsed() < kPatienceMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            const int now = received();
            if (now != seen) {
                seen = now;
                last = elapsedMs(timer);
            }
        }
        total += last;
        figures.slowestMs = std::max(figures.slowestMs, last);
        figures.lost += kGuards - seen;
    }
    figures.msPerSweep = total / kSweeps;
    return figures;
}

} // namespace

void guardSweep(Report &report)
{
    const quint16 guardPort = freePort();
    const quint16 consolePort = freePort();
    GuardFarm farm(guardPort);
    if (!farm.startAndWait()) {
        report.note(QStringLiteral("guards could not bind their loopback addresses; sweep skipped"));
        farm.quit();
        farm.wait();
        return;
    }

    // Through the guard link, as the console pings its stations.
    SweepFigures link;
    {
        auto stations = vbrt::makeCollection<ovdblib::clsIPCItem>();
        for (int station = 1; station <= kGuards; ++station) {
            auto pc = std::make_shared<ovdblib::clsPCItem>();
            pc->setPCID(QStringLiteral("PC %1").arg(station));
            pc->setIPAddress(guardAddress(station));
            stations->add(pc, pc->PCID());
        }
        QSet<QString> answered;
        guardlink::clsSwitch sw(guardlink::GuardEndpoints { QStringLiteral("127.0.0.1"), consolePort, guardPort });
        sw.setPCItems(stations);
        QObject::connect(&sw, &guardlink::clsSwitch::DataArrived,
            [&answered](guardlink::clsWardenMsg *message) { answered.insert(message->PCNo()); });
        if (!sw.Switch_Initialize(1, false, QString())) {
            report.note(QStringLiteral("the guard link could not start; sweep skipped"));
        } else {
            link = sweep(
                [&] {
                    for (int station = 1; station <= kGuards; ++station)
                        sw.PingWarden(QStringLiteral("PC %1").arg(station));
                },
                [&] { return static_cast<int>(answered.size()); }, [&] { answered.clear(); });
        }
    }

    // The same pings from a bare socket.
    SweepFigures raw;
    {
        QSet<QByteArray> answered;
        QUdpSocket socket;
        socket.bind(QHostAddress(QStringLiteral("127.0.0.1")), consolePort);
        // Room for the whole burst (the system may grant less than asked).
        socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 1 << 20);
        QObject::connect(&socket, &QUdpSocket::readyRead, [&] {
            while (socket.hasPendingDatagrams()) {
                const QByteArray line = socket.receiveDatagram().data();
                answered.insert(line.left(line.indexOf('|')));
            }
        });
        std::vector<QByteArray> pings;
        for (int station = 1; station <= kGuards; ++station)
            pings.push_back(QStringLiteral("%1|5|0|-|-|0|-|console|127.0.0.1").arg(station).toLatin1());
        raw = sweep(
            [&] {
                for (int station = 1; station <= kGuards; ++station)
                    socket.writeDatagram(pings[station - 1], QHostAddress(guardAddress(station)), guardPort);
            },
            [&] { return static_cast<int>(answered.size()); }, [&] { answered.clear(); });
    }

    farm.quit();
    farm.wait();

    report.line(QStringLiteral("ping sweep of %1 guards (per sweep)").arg(kGuards), link.msPerSweep,
        QStringLiteral("raw QUdpSocket sweep"), raw.msPerSweep,
        QStringLiteral("lost %1 of %2 (raw: %3); slowest sweep %4 ms (raw: %5 ms)")
            .arg(link.lost)
            .arg(kGuards * kSweeps)
            .arg(raw.lost)
            .arg(link.slowestMs, 0, 'f', 1)
            .arg(raw.slowestMs, 0, 'f', 1));
}

} // namespace bench
