#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QUdpSocket;

// The Winsock control in UDP mode, as the guard transport used it: bind a local port, send one
// datagram of 8-bit text to a dotted address, and take arriving datagrams one by one with the
// sender's address. Failures raise vbrt::VbError with the Winsock numbers callers test for:
//   10047  the remote host is not an IPv4 address (address family not supported)
//   10054  a receive failed because an earlier datagram found no listener
//   40006  no bound socket, or a remote host that is empty or not a dotted address
// and the matching Winsock number (10048 address in use, 10049, 10013, 10040, 10051, ...)
// with the system's description for anything else.
namespace platform {

struct Datagram
{
    QByteArray bytes; // as received
    QString text; // the bytes read as Windows-1252, the guard's code page
    QString remoteHostIP; // plain dotted IPv4 ("192.168.1.7")
    quint16 remotePort = 0;
};

class UdpSocket : public QObject
{
    Q_OBJECT

public:
    // The receive buffer asked for when binding.
    static constexpr int ReceiveBufferBytes = 1 << 20;

    explicit UdpSocket(QObject *parent = nullptr);
    ~UdpSocket() override;

    // localAddress "" binds every IPv4 interface; port 0 lets the system choose one.
    void Bind(const QString &localAddress, quint16 localPort);
    void Close();
    bool IsBound() const;
    quint16 LocalPort() const;

    // One datagram, the text in Windows-1252, nothing added before or after it.
    void SendData(const QString &remoteHost, quint16 remotePort, const QString &text);

    bool HasPendingDatagram() const;
    // The next pending datagram. Virtual so a test can make a receive fail.
    virtual Datagram GetData();

    // The first IPv4 address of an interface that is up and not the loopback; "127.0.0.1"
    // when the machine has none.
    static QString LocalIP();
    static QString LocalHostName();

    // Four decimal octets separated by ".", leading zeros allowed ("010.000.000.001" is
    // 10.0.0.1); surrounding blanks are ignored. Nothing for any other text.
    static std::optional<quint32> parseDottedIPv4(const QString &text);
    static QString dottedIPv4(quint32 address);

signals:
    // One or more datagrams are waiting.
    void DataArrival();

private:
    [[noreturn]] void raiseSocketError() const;

    std::unique_ptr<QUdpSocket> m_socket;
};

} // namespace platform
