#include "guardlink/frmDispatch.h"

#include "common/modErrorHandling.h"
#include "platform/Context.h"
#include "platform/Services.h"
#include "platform/files/VbFile.h"
#include "platform/net/UdpSocket.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QSet>
#include <QTimer>

#include <optional>

namespace guardlink {
namespace {

constexpr int NetworkPathMode = 2;

// The connections the operator has been told of in this run of the program: a guard that
// cannot be reached is told once, however often it is pinged and however often the console
// makes its link again (a Refresh); every later failure goes to the program's log. Kept by
// the program's context.
struct UnreachableGuards
{
    QSet<QString> told;
};

// True the first time a connection fails in this run; a later failure is logged.
bool firstFailureOf(const QString &sConnection, int lNumber, const QString &sText)
{
    QSet<QString> &told = platform::Context::current().shared<UnreachableGuards>().told;
    if (!told.contains(sConnection)) {
        told.insert(sConnection);
        return true;
    }
    qWarning().noquote() << QStringLiteral("GuardLink %1: %2").arg(lNumber).arg(sText);
    return false;
}

bool isQuietFileError(int number)
{
    using namespace vbrt::errnum;
    return number == BadFileNameOrNumber || number == FileNotFound || number == PathFileAccessError
        || number == PathNotFound || number == PermissionDenied || number == ReadOnlyFileSystem;
}

} // namespace

frmDispatch::frmDispatch(const GuardEndpoints &endpoints, std::unique_ptr<platform::UdpSocket> socket, QObject *parent)
    : QObject(parent)
    , m_endpoints(endpoints)
    , sckWarden(socket ? std::move(socket) : std::make_unique<platform::UdpSocket>())
    , tmrNetPath(new QTimer(this))
{
    sckWarden->setObjectName(QStringLiteral("sckWarden"));
    tmrNetPath->setObjectName(QStringLiteral("tmrNetPath"));
    tmrNetPath->setInterval(PollInterval);
    connect(tmrNetPath, &QTimer::timeout, this, &frmDispatch::tmrNetPath_Timer);
    connect(sckWarden.get(), &platform::UdpSocket::DataArrival, this, &frmDispatch::sckWarden_DataArrival);
}

frmDispatch::~frmDispatch()
{
    tmrNetPath->stop();
    sckWarden->Close();
}

bool frmDispatch::Initialise(int eConnMode, bool bAllowClients)
{
    common::Procedure proc(common::Deliverable::GuardLink, QStringLiteral("frmDispatch:Initialise"));
    bool result = false;
    proc.run([&] {
        proc.step("01");
        tmrNetPath->stop();
        m_connectionMode = eConnMode;
        if (eConnMode != NetworkPathMode) {
            proc.step("02");
            sckWarden->Bind(m_endpoints.bindAddress, m_endpoints.localPort);
            platform::DoEvents();
            result = true;
        } else if (bAllowClients) {
            proc.step("03");
            tmrNetPath->start();
            result = true;
        }
        proc.step("04");
        m_LocalIPAddress = platform::UdpSocket::LocalIP();
        m_LocalHostName = platform::UdpSocket::LocalHostName();
    });
    return result;
}

void frmDispatch::Send(const QString &sConnection, const QString &sData)
{
    common::Procedure proc(common::Deliverable::GuardLink, QStringLiteral("frmDispatch:Send"));
    proc.run(
        [&] {
            proc.step("01");
            m_ErrorNumber = 0;
            m_connection = sConnection;
            m_DataToSend = sData;
            if (m_connectionMode == NetworkPathMode) {
                proc.step("02");
                mbWriteFile();
                if (m_ErrorNumber != 0) {
                    emit ErrorOccured(m_ErrorNumber, m_errorDescription,
                        QStringLiteral("frmDispatch:WriteData->05\r\n[") + m_connection + QLatin1Char(']'));
                }
            } else {
                proc.step("03");
                sckWarden->SendData(sConnection, m_endpoints.remotePort, sData);
            }
        },
        [&](const vbrt::VbError &e) {
            m_ErrorNumber = e.number();
            switch (e.number()) {
            case vbrt::errnum::AddressFamilyNotSupported:
                break;
            case vbrt::errnum::WrongProtocolOrState: {
                const QString text = QStringLiteral("Unable to connect to Warden on: ") + m_connection;
                if (firstFailureOf(m_connection, e.number(), text))
                    platform::MsgBox(text, platform::vb::OKOnly | platform::vb::Exclamation,
                        common::errorTitle(common::Deliverable::GuardLink));
                break;
            }
            default: {
                const QString text
                    = e.description() + QStringLiteral(" Unable to connect to Warden on: ") + m_connection;
                if (firstFailureOf(m_connection, e.number(), text))
                    proc.report(e.number(), text);
                break;
            }
            }
            return true;
        });
}

void frmDispatch::mbWriteFile()
{
    common::Procedure proc(common::Deliverable::GuardLink, QStringLiteral("frmDispatch:mbWriteFile"));
    proc.run(
        [&] {
            proc.step("01");
            platform::VbFile file;
            file.openForOutput(m_connection, platform::TextEncoding::Windows1252);
            proc.step("02");
            file.printLine(m_DataToSend);
            file.close();
        },
        [&](const vbrt::VbError &e) {
            if (!isQuietFileError(e.number()))
                return false;
            m_ErrorNumber = e.number();
            m_errorDescription = e.description();
            return true;
        });
}

bool frmDispatch::ReadFile(const QString &sFilePath)
{
    common::Procedure proc(common::Deliverable::GuardLink, QStringLiteral("frmDispatch:ReadFile"));
    bool result = false;
    proc.run(
        [&] {
            proc.step("01");
            m_ErrorNumber = 0;
            QString line;
            {
                platform::VbFile file;
                // One character a byte: a first line longer than the limit shows as one over it.
                file.openForInput(sFilePath, platform::TextEncoding::Windows1252, MaxLineLength + 1);
                proc.step("02");
                line = file.lineInput();
                file.close();
            }
            result = true;
            // The guard's line is outside input: an overlong one is taken as read but dropped.
            if (line.size() <= MaxLineLength) {
                proc.step("03");
                emit DataArrived(line, sFilePath);
            }
        },
        [&](const vbrt::VbError &e) {
            if (!isQuietFileError(e.number()) && e.number() != vbrt::errnum::InputPastEndOfFile)
                return false;
            m_ErrorNumber = e.number();
            return true;
        });
    return result;
}

void frmDispatch::sckWarden_DataArrival()
{
    // A flood must not hold the console: a batch is taken, then timers and windows have their
    // turn. The socket raises the arrival again on the next turn of the event loop while
    // datagrams wait (every datagram read re-arms it), and the rest is read then. A second
    // wake-up of our own would race it: an arrival that finds nothing to read leaves the
    // socket silent for good, so every arrival reads at least one datagram.
    QElapsedTimer turn;
    turn.start();
    for (int taken = 0; taken < DatagramsPerTurn && (taken == 0 || !turn.hasExpired(MillisecondsPerTurn)); ++taken) {
        if (!sckWarden->HasPendingDatagram())
            return;
        common::Procedure proc(common::Deliverable::GuardLink, QStringLiteral("frmDispatch:sckWarden_DataArrival"));
        std::optional<platform::Datagram> datagram;
        bool failed = false;
        // A receive that fails because an earlier datagram found no listener is tried once
        // more; a second failure drops the datagram instead of looping.
        for (int attempt = 0; attempt < 2 && !datagram && !failed; ++attempt) {
            proc.run(
                [&] {
                    proc.step("01");
                    datagram = sckWarden->GetData();
                },
                [&](const vbrt::VbError &e) {
                    if (e.number() == vbrt::errnum::ConnectionReset)
                        return true;
                    failed = true;
                    return false;
                });
        }
        if (!datagram)
            return;
        if (datagram->bytes.size() > MaxLineLength)
            continue;
        emit DataArrived(datagram->text, datagram->remoteHostIP);
    }
}

void frmDispatch::tmrNetPath_Timer()
{
    // The poll lets window messages run and may show a box; a tick arriving meanwhile is
    // skipped instead of starting a second poll inside the first.
    if (m_inTick)
        return;
    m_inTick = true;
    emit NetPathTimeTick();
    m_inTick = false;
}

} // namespace guardlink
