#include "tests/support/UdpFlood.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace testsupport {

RawUdpSender::RawUdpSender(const QString &address)
    : m_fd(::socket(AF_INET, SOCK_DGRAM, 0))
{
    sockaddr_in local {};
    local.sin_family = AF_INET;
    if (m_fd < 0 || ::inet_pton(AF_INET, address.toLatin1().constData(), &local.sin_addr) != 1)
        return;
    m_bound = ::bind(m_fd, reinterpret_cast<const sockaddr *>(&local), sizeof local) == 0;
}

RawUdpSender::~RawUdpSender()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void RawUdpSender::send(const QByteArray &bytes, quint16 port) const
{
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::sendto(m_fd, bytes.constData(), static_cast<size_t>(bytes.size()), 0, reinterpret_cast<const sockaddr *>(&to),
        sizeof to);
}

qint64 worstTickLateness(const std::function<bool()> &done, int intervalMs)
{
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = 0;
    qint64 worstGap = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(intervalMs);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        worstGap = std::max(worstGap, now - lastTick);
        lastTick = now;
    });
    QEventLoop loop;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (done())
            loop.quit();
    });
    ticker.start();
    watch.start();
    loop.exec();
    // The time since the last tick counts too: a loop held to the end ticked only at its start.
    worstGap = std::max(worstGap, clock.elapsed() - lastTick);
    return std::max<qint64>(worstGap - intervalMs, 0);
}

} // namespace testsupport
