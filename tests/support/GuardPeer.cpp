#include "tests/support/GuardPeer.h"

#include "platform/files/TextCodec.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>

namespace testsupport {

GuardPeer::GuardPeer(const QString &address, quint16 port)
    : m_address(address)
    , m_socket(std::make_unique<QUdpSocket>())
{
    m_socket->bind(QHostAddress(address), port, QAbstractSocket::DontShareAddress);
}

GuardPeer::~GuardPeer() = default;

bool GuardPeer::isBound() const
{
    return m_socket->state() == QAbstractSocket::BoundState;
}

quint16 GuardPeer::port() const
{
    return m_socket->localPort();
}

void GuardPeer::collect()
{
    while (m_socket->hasPendingDatagrams())
        m_datagrams.append(m_socket->receiveDatagram().data());
}

bool GuardPeer::waitForLines(int count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        collect();
        if (m_datagrams.size() >= count)
            return true;
        if (deadline.hasExpired())
            return false;
        QTest::qWait(5);
    }
}

QStringList GuardPeer::lines() const
{
    QStringList result;
    for (const QByteArray &bytes : m_datagrams)
        result.append(platform::fromWindows1252(bytes));
    return result;
}

void GuardPeer::clear()
{
    collect();
    m_datagrams.clear();
}

bool GuardPeer::send(const QString &line, quint16 consolePort, const QString &consoleAddress)
{
    return sendBytes(platform::toWindows1252(line), consolePort, consoleAddress);
}

bool GuardPeer::sendBytes(const QByteArray &bytes, quint16 consolePort, const QString &consoleAddress)
{
    return m_socket->writeDatagram(bytes, QHostAddress(consoleAddress), consolePort) == bytes.size();
}

quint16 GuardPeer::freePort(const QString &address)
{
    QUdpSocket probe;
    if (!probe.bind(QHostAddress(address), 0, QAbstractSocket::DontShareAddress))
        return 0;
    return probe.localPort();
}

} // namespace testsupport
