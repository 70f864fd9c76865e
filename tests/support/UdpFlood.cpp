/*
 * Sends raw UDP datagrams from a chosen local IPv4 address to loopback, and counts event-loop
 * turns with an event that posts itself again each time it is delivered.
 */
#include "tests/support/UdpFlood.h"

#include <QCoreApplication>
#include <QEvent>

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
    // If the socket did not open or the address is not dotted IPv4, m_bound stays false. The port
    // is zero, so bind takes any free port.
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
    // Only the source address varies with the constructor's argument; the destination is always
    // 127.0.0.1.
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::sendto(m_fd, bytes.constData(), static_cast<size_t>(bytes.size()), 0, reinterpret_cast<const sockaddr *>(&to),
        sizeof to);
}

namespace {

const QEvent::Type kTurn = static_cast<QEvent::Type>(QEvent::registerEventType());

} // namespace

LoopTurns::LoopTurns()
{
    QCoreApplication::postEvent(this, new QEvent(kTurn));
}

void LoopTurns::count()
{
    ++m_counted;
    // m_thisTurn counts work since the last turn event, and m_most keeps its highest value over
    // all turns.
    m_most = std::max(m_most, ++m_thisTurn);
}

bool LoopTurns::event(QEvent *event)
{
    if (event->type() != kTurn)
        return QObject::event(event);
    ++m_turns;
    // Reset before posting again, so work counted after this point belongs to the next turn.
    m_thisTurn = 0;
    QCoreApplication::postEvent(this, new QEvent(kTurn));
    return true;
}

} // namespace testsupport
