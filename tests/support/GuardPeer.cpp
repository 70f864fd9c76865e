#include "tests/support/GuardPeer.h"

#include "platform/files/TextCodec.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>

#include <algorithm>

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

namespace {

// The bytes waiting in the receive queues of the IPv4 UDP sockets bound to the port; -1 when
// there is none.
qint64 queuedFor(quint16 port)
{
    QFile table(QStringLiteral("/proc/net/udp"));
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    // The part after the colon of "0100007F:A1B2" or "00000000:00000000", in hexadecimal.
    const auto afterColon
        = [](const QByteArray &field) { return field.mid(field.indexOf(':') + 1).toLongLong(nullptr, 16); };
    qint64 queued = -1;
    table.readLine(); // the heading
    while (!table.atEnd()) {
        // "  12: 0100007F:A1B2 00000000:0000 07 00000000:00000000 ..."
        const QList<QByteArray> fields = table.readLine().simplified().split(' ');
        if (fields.size() < 5 || afterColon(fields.at(1)) != port)
            continue;
        queued = std::max<qint64>(queued, 0) + afterColon(fields.at(4));
    }
    return queued;
}

} // namespace

bool GuardPeer::waitUntilRead(quint16 port, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // The table is read in pieces while other programs open and close sockets, so a read
        // may miss the line: that is asked again, like a queue not yet empty.
        if (queuedFor(port) == 0)
            return true;
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents();
    }
}

} // namespace testsupport
