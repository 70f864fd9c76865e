/*
 * Wraps a QUdpSocket in the Winsock control's calls and error numbers, so every failure raises a
 * vbrt error carrying a Winsock number and the system's text. Bind closes any earlier socket and
 * binds again, SendData needs that bound socket and a dotted IPv4 target, and arriving datagrams
 * are announced through DataArrival and then taken one at a time with GetData. Text goes out and
 * comes in as Windows-1252 bytes. The dotted-address parser and printer are static, so callers can
 * check addresses without a socket.
 */
#include "platform/net/UdpSocket.h"

#include "platform/files/TextCodec.h"
#include "platform/vbrt/VbError.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QUdpSocket>
#include <QVariant>

namespace platform {
namespace {

// Winsock's numbers for what Qt reports.
int winsockNumber(QAbstractSocket::SocketError error)
{
    // Any Qt error not listed below falls to 10065.
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return vbrt::errnum::ConnectionReset;
    case QAbstractSocket::HostNotFoundError:
        return 11001;
    case QAbstractSocket::SocketAccessError:
        return 10013;
    case QAbstractSocket::SocketResourceError:
        return 10055;
    case QAbstractSocket::SocketTimeoutError:
        return 10060;
    case QAbstractSocket::DatagramTooLargeError:
        return 10040;
    case QAbstractSocket::NetworkError:
        return 10051;
    case QAbstractSocket::AddressInUseError:
        return 10048;
    case QAbstractSocket::SocketAddressNotAvailableError:
        return 10049;
    case QAbstractSocket::UnsupportedSocketOperationError:
        return vbrt::errnum::AddressFamilyNotSupported;
    default:
        return 10065;
    }
}

[[noreturn]] void raiseWrongState()
{
    vbrt::raise(vbrt::errnum::WrongProtocolOrState,
        QStringLiteral("Wrong protocol or connection state for the requested transaction or request"));
}

} // namespace

UdpSocket::UdpSocket(QObject *parent)
    : QObject(parent)
    , m_socket(std::make_unique<QUdpSocket>())
{
    // Connected once for the object's life; Close and a later Bind keep it, so a rebound socket
    // still announces its datagrams.
    connect(m_socket.get(), &QUdpSocket::readyRead, this, &UdpSocket::DataArrival);
}

UdpSocket::~UdpSocket() = default;

void UdpSocket::Bind(const QString &localAddress, quint16 localPort)
{
    // A bound QUdpSocket refuses a second bind, so the old one is closed first and Bind can be
    // called again with another port.
    Close();
    // An empty or blank address binds every IPv4 interface.
    QHostAddress address(QHostAddress::AnyIPv4);
    if (!localAddress.trimmed().isEmpty()) {
        // Only a dotted IPv4 address is accepted here; a host name or an IPv6 address raises
        // 10049.
        const std::optional<quint32> parsed = parseDottedIPv4(localAddress);
        if (!parsed)
            vbrt::raise(10049, QStringLiteral("Address not available: ") + localAddress);
        address = QHostAddress(*parsed);
    }
    // Never share the port: a second program on it must make the bind fail, not steal replies.
    if (!m_socket->bind(address, localPort, QAbstractSocket::DontShareAddress))
        raiseSocketError();
    // A ping sweep brings every guard's reply at once; the system's default buffer holds about
    // 250 of them and drops the rest. A system that grants less keeps what it grants.
    if (m_socket->socketOption(QAbstractSocket::ReceiveBufferSizeSocketOption).toInt() < ReceiveBufferBytes)
        m_socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, ReceiveBufferBytes);
}

void UdpSocket::Close()
{
    m_socket->close();
}

bool UdpSocket::IsBound() const
{
    return m_socket->state() == QAbstractSocket::BoundState;
}

quint16 UdpSocket::LocalPort() const
{
    return m_socket->localPort();
}

void UdpSocket::SendData(const QString &remoteHost, quint16 remotePort, const QString &text)
{
    // An unbound socket raises 40006 before the address is even looked at.
    if (!IsBound())
        raiseWrongState();
    const std::optional<quint32> ipv4 = parseDottedIPv4(remoteHost);
    if (!ipv4) {
        QHostAddress other;
        // An IPv6 literal gets 10047; an empty text or a host name gets the wrong-state error
        // below.
        if (other.setAddress(remoteHost.trimmed()) && other.protocol() == QAbstractSocket::IPv6Protocol)
            vbrt::raise(vbrt::errnum::AddressFamilyNotSupported,
                QStringLiteral("Address family not supported by protocol family"));
        raiseWrongState();
    }

    const QByteArray bytes = toWindows1252(text);
    const QHostAddress target(*ipv4);
    // A complete write is the only silent success; a short or failed write goes on to the checks
    // below.
    if (m_socket->writeDatagram(bytes, target, remotePort) == bytes.size())
        return;
    // A refusal reported here belongs to an earlier datagram that found no listener; this one
    // is written again once and its fate left to UDP, as Winsock did.
    if (m_socket->error() == QAbstractSocket::ConnectionRefusedError) {
        // The second write's result is not checked.
        m_socket->writeDatagram(bytes, target, remotePort);
        return;
    }
    raiseSocketError();
}

bool UdpSocket::HasPendingDatagram() const
{
    return m_socket->hasPendingDatagrams();
}

Datagram UdpSocket::GetData()
{
    // An invalid datagram (nothing pending, or a failed read) raises with the socket's current
    // error.
    const QNetworkDatagram received = m_socket->receiveDatagram();
    if (!received.isValid())
        raiseSocketError();
    Datagram datagram;
    datagram.bytes = received.data();
    datagram.text = fromWindows1252(datagram.bytes);
    datagram.remoteHostIP = dottedIPv4(received.senderAddress().toIPv4Address());
    datagram.remotePort = static_cast<quint16>(received.senderPort());
    return datagram;
}

QString UdpSocket::LocalIP()
{
    // Interfaces are taken in the order Qt lists them; the first IPv4 address of the first one
    // that is up, running and not the loopback wins.
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        const auto flags = iface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning)
            || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        const auto entries = iface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol && !entry.ip().isLoopback())
                return entry.ip().toString();
        }
    }
    return QStringLiteral("127.0.0.1");
}

QString UdpSocket::LocalHostName()
{
    return QHostInfo::localHostName();
}

std::optional<quint32> UdpSocket::parseDottedIPv4(const QString &text)
{
    // Read in place: every line that arrives is checked against the stations' addresses.
    const QStringView view = QStringView(text).trimmed();
    quint32 address = 0;
    int octets = 0;
    qsizetype i = 0;
    // Each turn reads one octet up to the next "." or the end of the text.
    for (;;) {
        uint octet = 0;
        const qsizetype start = i;
        for (; i < view.size() && view[i] != QLatin1Char('.'); ++i) {
            const QChar c = view[i];
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
            // Leading zeros are allowed in any number; a value past 255 is never an octet.
            octet = octet * 10 + uint(c.unicode() - '0');
            // Checked after every digit, so a long run of digits is refused before it can
            // overflow; "0000010" is still 10.
            if (octet > 255)
                return std::nullopt;
        }
        // An empty octet ("1..2.3", or the trailing dot of "1.2.3.4.") or a fifth octet
        // ("1.2.3.4.5") fails here.
        if (i == start || ++octets > 4)
            return std::nullopt;
        address = (address << 8) | octet;
        if (i == view.size())
            break;
        ++i; // past the "."
    }
    // Catches too few octets, such as "10.0.1".
    if (octets != 4)
        return std::nullopt;
    return address;
}

QString UdpSocket::dottedIPv4(quint32 address)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg((address >> 24) & 0xff)
        .arg((address >> 16) & 0xff)
        .arg((address >> 8) & 0xff)
        .arg(address & 0xff);
}

void UdpSocket::raiseSocketError() const
{
    // Raised with whatever error the socket last recorded, mapped by winsockNumber.
    vbrt::raise(winsockNumber(m_socket->error()), m_socket->errorString());
}

} // namespace platform
