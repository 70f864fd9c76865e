#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QUdpSocket;

namespace testsupport {

// A stand-in for the guard program of one client PC, on a loopback address of its own
// (127.0.0.2, 127.0.0.13, ... are all this machine on Linux). It collects the datagrams the
// console sends it and sends lines back the way a guard does: one datagram per line, in the
// guard's code page (Windows-1252).
//
//     testsupport::GuardPeer pc3(QStringLiteral("127.0.0.13"), guardPort);
//     link.UpdateWardenStatus("PC 3", line);
//     QVERIFY(pc3.waitForLines(1));
//     QCOMPARE(pc3.lines().first(), line);
//     pc3.send("3|1|-|-|-|0|-|H|A", consolePort);
class GuardPeer
{
public:
    // Port 0 lets the system choose one.
    explicit GuardPeer(const QString &address = QStringLiteral("127.0.0.1"), quint16 port = 0);
    ~GuardPeer();
    GuardPeer(const GuardPeer &) = delete;
    GuardPeer &operator=(const GuardPeer &) = delete;

    bool isBound() const;
    QString address() const { return m_address; }
    quint16 port() const;

    // Waits, letting events run, until at least count datagrams have arrived in all.
    bool waitForLines(int count = 1, int timeoutMs = 3000);
    // Takes what has arrived without waiting.
    void collect();
    QList<QByteArray> datagrams() const { return m_datagrams; }
    // The datagrams read as Windows-1252.
    QStringList lines() const;
    void clear();

    // One datagram to the console, the line in Windows-1252.
    bool send(const QString &line, quint16 consolePort, const QString &consoleAddress = QStringLiteral("127.0.0.1"));
    bool sendBytes(
        const QByteArray &bytes, quint16 consolePort, const QString &consoleAddress = QStringLiteral("127.0.0.1"));

    // A UDP port nothing listens on at the moment on that address.
    static quint16 freePort(const QString &address = QStringLiteral("127.0.0.1"));

    // Lets events run until the program bound to that UDP port has read every datagram the
    // system holds for it (the receive queue of /proc/net/udp is empty); false when that does
    // not happen in time. On loopback a datagram is queued as it is sent, so after this every
    // line sent before it has reached the program's handlers, however busy the machine.
    static bool waitUntilRead(quint16 port, int timeoutMs = 20000);

private:
    QString m_address;
    std::unique_ptr<QUdpSocket> m_socket;
    QList<QByteArray> m_datagrams;
};

} // namespace testsupport
