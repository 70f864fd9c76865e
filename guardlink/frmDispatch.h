#pragma once

#include "guardlink/GuardEndpoints.h"
#include "platform/net/UdpSocket.h"

#include <QObject>
#include <QString>

#include <memory>

class QTimer;

namespace guardlink {

// The transport under the guard link: one datagram per line over UDP (connection modes 1 and
// 3), or the guard file written and the reply files read (mode 2, network path). It has no
// window; its events are raised synchronously from inside the socket's arrival, the poll
// timer's tick, Send and ReadFile.
class frmDispatch : public QObject
{
    Q_OBJECT

public:
    // Longest line taken from the network or from a file; anything longer is dropped unread.
    static constexpr int MaxLineLength = 4096;
    static constexpr int PollInterval = 2000;
    // Datagrams taken per arrival before the event loop gets its turn again, and the time the
    // link may take over them (a slow or busy machine reaches it first).
    static constexpr int DatagramsPerTurn = 64;
    static constexpr int MillisecondsPerTurn = 10;

    // The socket may be handed in (a test makes receives fail); by default a real one is made.
    explicit frmDispatch(const GuardEndpoints &endpoints = {}, std::unique_ptr<platform::UdpSocket> socket = {},
        QObject *parent = nullptr);
    ~frmDispatch() override;

    bool Initialise(int eConnMode, bool bAllowClients);
    void Send(const QString &sConnection, const QString &sData);
    bool ReadFile(const QString &sFilePath);

    QString LocalIPAddress() const { return m_LocalIPAddress; }
    QString LocalHostName() const { return m_LocalHostName; }
    QString DataToSend() const { return m_DataToSend; }
    int ErrorNumber() const { return m_ErrorNumber; }

signals:
    void DataArrived(const QString &sData, const QString &sRemotePath);
    void ErrorOccured(int lNumber, const QString &sDesc, const QString &sSource);
    void NetPathTimeTick();

private:
    void mbWriteFile();
    void sckWarden_DataArrival();
    void tmrNetPath_Timer();

    GuardEndpoints m_endpoints;
    std::unique_ptr<platform::UdpSocket> sckWarden;
    QTimer *tmrNetPath = nullptr; // child of this object
    bool m_inTick = false;

    int m_connectionMode = 0;
    QString m_LocalIPAddress;
    QString m_LocalHostName;
    QString m_connection;
    QString m_DataToSend;
    int m_ErrorNumber = 0;
    QString m_errorDescription;
};

} // namespace guardlink
