#include "guardlink/clsSwitch.h"

#include "common/modErrorHandling.h"
#include "guardlink/frmDispatch.h"
#include "guardlink/frmRefreshPath.h"
#include "platform/AppPaths.h"
#include "platform/Services.h"
#include "platform/files/FileAttributes.h"
#include "platform/files/VbFile.h"
#include "platform/net/UdpSocket.h"
#include "platform/vbrt/Convert.h"

#include <QFileInfo>

namespace guardlink {
namespace {

constexpr int16_t StaticIPMode = 1;
constexpr int16_t NetworkPathMode = 2;
constexpr int16_t DynamicIPMode = 3;

const QString &pcPrefix()
{
    static const QString prefix = QStringLiteral("PC ");
    return prefix;
}

const common::Module kModule(common::Deliverable::GuardLink, "clsSwitch");

// Whether a line from `sender` comes from the station recorded at `recorded`. Addresses are
// typed by hand ("192.168.001.010") but arrive from the socket in plain form, so two addresses
// are the same when their octets are; text that is no address compares as text. A station
// whose address was never set ("000.000.000.000") is at no address, and no sender is it.
bool isRecordedSender(const QString &recorded, const QString &sender)
{
    const auto left = platform::UdpSocket::parseDottedIPv4(recorded);
    if (left && *left == 0)
        return false;
    const auto right = platform::UdpSocket::parseDottedIPv4(sender);
    if (left && right)
        return *left == *right;
    return recorded == sender;
}

bool isGuardFileError(int number)
{
    using namespace vbrt::errnum;
    return number == BadFileNameOrNumber || number == FileNotFound || number == PathFileAccessError
        || number == PathNotFound || number == PermissionDenied || number == ReadOnlyFileSystem;
}

} // namespace

clsSwitch::clsSwitch(const GuardEndpoints &endpoints, QObject *parent)
    : clsSwitch(endpoints, nullptr, parent)
{ }

clsSwitch::clsSwitch(const GuardEndpoints &endpoints, std::unique_ptr<platform::UdpSocket> socket, QObject *parent)
    : QObject(parent)
    , mobjDispatch(new frmDispatch(endpoints, std::move(socket), this))
{
    connect(mobjDispatch, &frmDispatch::DataArrived, this, &clsSwitch::mobjDispatch_DataArrived);
    connect(mobjDispatch, &frmDispatch::ErrorOccured, this, &clsSwitch::mobjDispatch_ErrorOccured);
    connect(mobjDispatch, &frmDispatch::NetPathTimeTick, this, &clsSwitch::mobjDispatch_NetPathTimeTick);
}

clsSwitch::~clsSwitch()
{
    // The transport goes first: its socket and timer must not raise into a half-gone link.
    delete mobjDispatch;
    mobjDispatch = nullptr;
}

const vbrt::Collection<ovdblib::clsIPCItem> &clsSwitch::records() const
{
    if (!m_PCItems)
        vbrt::raise(vbrt::errnum::ObjectNotSet);
    return *m_PCItems;
}

QString clsSwitch::LocalIPAddress() const
{
    return mobjDispatch ? mobjDispatch->LocalIPAddress() : QString();
}

QString clsSwitch::LocalHostName() const
{
    return mobjDispatch ? mobjDispatch->LocalHostName() : QString();
}

bool clsSwitch::Switch_Initialize(int16_t ConnectionMode, bool bAllowClients, const QString &sWEFLocation)
{
    auto proc = kModule.procedure("Switch_Initialize");
    bool result = false;
    proc.run([&] {
        proc.step("01");
        m_ConnectionMode = ConnectionMode;
        m_WEFLocation = sWEFLocation;
        m_currentStation.clear();
        m_NetworkPath.clear();
        proc.step("02");
        result = mobjDispatch->Initialise(ConnectionMode, bAllowClients);
    });
    return result;
}

bool clsSwitch::mbSetConnection()
{
    auto proc = kModule.procedure("mbSetConnection");
    bool result = false;
    proc.run([&] {
        proc.step("01");
        const auto &pc = records().item(m_currentStation);
        m_NetworkPath = m_ConnectionMode == NetworkPathMode ? pc->NetPath() : pc->IPAddress();
        result = true;
    });
    return result;
}

bool clsSwitch::UpdateWardenStatus(const QString &sPCName, const QString &sMsg)
{
    auto proc = kModule.procedure("UpdateWardenStatus");
    bool result = false;
    platform::HourglassScope hourglass;
    proc.run([&] {
        proc.step("01");
        m_PerformUpdate = false;
        m_currentStation = sPCName;
        proc.step("02");
        if (!mbSetConnection())
            return;
        proc.step("03");
        mobjDispatch->Send(m_NetworkPath, sMsg);
        result = true;
    });
    return result;
}

void clsSwitch::PingWarden(const QString &sPCName)
{
    auto proc = kModule.procedure("PingWarden");
    proc.run([&] {
        proc.step("01");
        m_currentStation = sPCName;
        if (!mbSetConnection())
            return;
        // Window messages run below and may bring a reply into the message object or start
        // another send; the target and the line are fixed before that.
        const QString connection = m_NetworkPath;
        if (m_ConnectionMode == NetworkPathMode) {
            proc.step("02");
            platform::DoEvents();
            mobjDispatch->ReadFile(connection);
            platform::DoEvents();
        } else if (m_ConnectionMode == StaticIPMode || m_ConnectionMode == DynamicIPMode) {
            proc.step("03");
            QString number = sPCName;
            number.remove(pcPrefix());
            mobjWM.Reset();
            mobjWM.setStatus(wmPing);
            mobjWM.setPCNo(vbrt::CStr(vbrt::Val(number)));
            mobjWM.setHostName(LocalHostName());
            mobjWM.setIPAddress(LocalIPAddress());
            const QString line = mobjWM.CreateDataForClient();
            platform::DoEvents();
            proc.step("04");
            mobjDispatch->Send(connection, line);
            platform::DoEvents();
        }
    });
}

bool clsSwitch::DoNeedToConnect(const QString &sPCName)
{
    auto proc = kModule.procedure("DoNeedToConnect");
    bool result = false;
    proc.run([&] {
        proc.step("01");
        const auto &pc = records().item(sPCName);
        if (m_ConnectionMode == NetworkPathMode)
            result = pc->NetPath() != QLatin1String(ovdblib::UnconfiguredNetPath);
        else
            result = pc->IPAddress() != QLatin1String(ovdblib::UnconfiguredIPAddress);
    });
    return result;
}

void clsSwitch::PingIPAddress(const QString &sIPAddress)
{
    auto proc = kModule.procedure("PingIPAddress");
    proc.run([&] {
        proc.step("01");
        if (m_ConnectionMode != StaticIPMode && m_ConnectionMode != DynamicIPMode)
            return;
        mobjWM.Reset();
        mobjWM.setStatus(wmPing);
        mobjWM.setPCNo(QStringLiteral("0"));
        mobjWM.setHostName(LocalHostName());
        mobjWM.setIPAddress(LocalIPAddress());
        const QString line = mobjWM.CreateDataForClient();
        platform::DoEvents();
        proc.step("02");
        mobjDispatch->Send(sIPAddress, line);
        platform::DoEvents();
    });
}

void clsSwitch::setDynamicIPCollection(const QStringList &addresses)
{
    m_DynamicIPCollection = addresses;
    // Read once here, not for every line that arrives: a flood of strangers' lines would
    // otherwise read the whole range again for each one.
    m_dynamicAddresses.clear();
    for (const QString &candidate : addresses) {
        if (const auto address = platform::UdpSocket::parseDottedIPv4(candidate))
            m_dynamicAddresses.insert(*address);
    }
}

bool clsSwitch::isDynamicAddress(const QString &sAddress) const
{
    const auto address = platform::UdpSocket::parseDottedIPv4(sAddress);
    return address && m_dynamicAddresses.contains(*address);
}

void clsSwitch::mobjDispatch_DataArrived(const QString &sData, const QString &sRemotePath)
{
    auto proc = kModule.procedure("mobjDispatch_DataArrived");
    proc.run([&] {
        proc.step("01");
        if (sData.trimmed().isEmpty())
            return;

        // Lines from the network and from files are outside input: one that does not parse
        // or carries no known status is dropped without a word.
        proc.step("02");
        mobjWM.Reset();
        if (!mobjWM.TranslateData(sData, clsWardenMsg::ParseErrors::Quiet))
            return;
        if (mobjWM.Status() < wmActive || mobjWM.Status() > wmDeactiveNoLock)
            return;
        const QString named = pcPrefix() + mobjWM.PCNo();

        proc.step("03");
        if (sRemotePath.contains(QLatin1String(".wlf"))) {
            // A reply file speaks for its own station only.
            if (QFileInfo(sRemotePath).fileName().compare(named + QLatin1String(".wlf"), Qt::CaseInsensitive) == 0)
                emit DataArrived(&mobjWM);
            return;
        }
        if (!m_PCItems)
            return;

        proc.step("04");
        if (m_ConnectionMode == NetworkPathMode) {
            // A line a ping read from a guard file: it must name the station of that file.
            for (const auto &pc : *m_PCItems) {
                if (pc->NetPath() == sRemotePath) {
                    QString number = pc->PCID();
                    number.remove(pcPrefix());
                    if (number == mobjWM.PCNo())
                        emit DataArrived(&mobjWM);
                    return;
                }
            }
            return;
        }

        proc.step("05");
        if (!m_PCItems->contains(named))
            return;
        const auto pc = m_PCItems->item(named);
        if (isRecordedSender(pc->IPAddress(), sRemotePath)) {
            emit DataArrived(&mobjWM);
            return;
        }
        // Only a dynamic-mode guard may move, and only within the configured range.
        if (m_ConnectionMode != DynamicIPMode || !isDynamicAddress(sRemotePath))
            return;

        proc.step("06");
        pc->setIPAddress(sRemotePath);
        for (const auto &other : *m_PCItems) {
            if (other != pc && isRecordedSender(other->IPAddress(), sRemotePath)) {
                other->setIPAddress(QLatin1String(ovdblib::UnconfiguredIPAddress));
                break;
            }
        }
        emit IPAddressChanged(named, sRemotePath);
        proc.step("07");
        emit DataArrived(&mobjWM);
    });
}

void clsSwitch::mobjDispatch_ErrorOccured(int lNumber, const QString &, const QString &)
{
    // The resend below may fail again and come back here: that second failure asks nothing.
    ++m_nesting;
    if (isGuardFileError(lNumber) && m_nesting != 2)
        mbRefreshPath();
    m_nesting = 0;
}

void clsSwitch::mbRefreshPath()
{
    auto proc = kModule.procedure("mbRefreshPath");
    proc.run([&] {
        proc.step("01");
        // The question is modal: replies and ticks handled while it is open may send to other
        // stations and move the current station. The new file belongs to the station whose
        // write failed, and that station's line is the one sent again.
        const QString station = m_currentStation;
        const QString failedLine = mobjDispatch->DataToSend();
        frmRefreshPath question;
        if (!question.Show_RefreshPath(station, m_NetworkPath))
            return;
        proc.step("02");
        const auto &pc = records().item(station);
        pc->setNetPath(question.RefreshedPath());
        m_NetworkPath = question.RefreshedPath();
        proc.step("03");
        if (UpdateWardenStatus(station, failedLine))
            m_PerformUpdate = true;
    });
}

bool clsSwitch::mbCreateWardenEntryFiles(const QString &sFilePath)
{
    auto proc = kModule.procedure("mbCreateWardenEntryFiles");
    bool result = false;
    proc.run([&] {
        proc.step("01");
        platform::VbFile file;
        file.openForOutput(sFilePath, platform::TextEncoding::Windows1252);
        file.printLine(QString());
        file.close();
        result = true;
    });
    return result;
}

void clsSwitch::mobjDispatch_NetPathTimeTick()
{
    auto proc = kModule.procedure("mobjDispatch_NetPathTimeTick");
    proc.run([&] {
        proc.step("01");
        // The console may hand over new records while window messages run; this tick goes
        // on with the ones it started with.
        const PCItemCollection items = m_PCItems;
        if (!items)
            return;
        for (int i = 1; i <= items->count(); ++i) {
            const ovdblib::PCItemPtr pc = items->item(i);
            proc.step("02");
            platform::DoEvents();
            if (!DoNeedToConnect(pc->PCID()))
                continue;

            proc.step("03");
            const QString replyFile = platform::joinPath(m_WEFLocation, pc->PCID() + QLatin1String(".wlf"));
            if (!QFileInfo::exists(replyFile)) {
                proc.step("04");
                if (!mbCreateWardenEntryFiles(replyFile)) {
                    platform::MsgBox(QStringLiteral("Cannot access Warden Entry File for ") + pc->PCID(),
                        platform::vb::OKOnly | platform::vb::Exclamation, kModule.title());
                    return;
                }
                pc->setWEFDateModified(platform::FileDateTime(replyFile));
                continue;
            }

            proc.step("05");
            const QDateTime modified = platform::FileDateTime(replyFile);
            if (!pc->WEFDateModified().isValid()) {
                pc->setWEFDateModified(modified);
                continue;
            }
            proc.step("06");
            if (pc->WEFDateModified().secsTo(modified) >= 1) {
                if (mobjDispatch->ReadFile(replyFile))
                    pc->setWEFDateModified(modified);
            }
        }
    });
}

} // namespace guardlink
