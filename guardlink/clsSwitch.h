#pragma once

#include "guardlink/GuardEndpoints.h"
#include "guardlink/clsWardenMsg.h"
#include "ovdblib/clsIPCItem.h"
#include "platform/vbrt/Collection.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace platform {
class UdpSocket;
}

namespace guardlink {

class frmDispatch;

// The guard link as the console sees it: sends lines to the guard of a named station, pings,
// tracks the stations' addresses and raises the guards' replies as events.
//
// The protocol carries no authentication, so a reply is only believed when it comes from where
// the station it names is known to be: its recorded address (static and dynamic modes), an
// address of the dynamic range (dynamic mode, which then moves the station there), its own
// reply file, or its own guard file (network-path mode). Everything else is dropped unseen.
class clsSwitch : public QObject
{
    Q_OBJECT

public:
    using PCItemCollection = vbrt::CollectionPtr<ovdblib::clsIPCItem>;

    explicit clsSwitch(const GuardEndpoints &endpoints = {}, QObject *parent = nullptr);
    // With the transport's socket handed in (a test changes what receives report).
    clsSwitch(const GuardEndpoints &endpoints, std::unique_ptr<platform::UdpSocket> socket, QObject *parent = nullptr);
    ~clsSwitch() override;

    bool PerformUpdate() const { return m_PerformUpdate; }
    QString NetworkPath() const { return m_NetworkPath; }

    // The data service's own PC records: changes made here are the console's at once.
    PCItemCollection PCItems() const { return m_PCItems; }
    void setPCItems(const PCItemCollection &items) { m_PCItems = items; }

    // The addresses a guard may move to in dynamic mode (dotted texts, leading zeros allowed).
    QStringList DynamicIPCollection() const { return m_DynamicIPCollection; }
    void setDynamicIPCollection(const QStringList &addresses);

    bool Switch_Initialize(int16_t ConnectionMode, bool bAllowClients, const QString &sWEFLocation);
    bool UpdateWardenStatus(const QString &sPCName, const QString &sMsg);
    void PingWarden(const QString &sPCName);
    bool DoNeedToConnect(const QString &sPCName);
    QString LocalIPAddress() const;
    QString LocalHostName() const;
    void PingIPAddress(const QString &sIPAddress);

signals:
    // The link's one message object, refilled for every line: copy what you need before
    // returning or letting events run.
    void DataArrived(guardlink::clsWardenMsg *objWM);
    void IPAddressChanged(const QString &sPCName, const QString &sNewIP);

private:
    const vbrt::Collection<ovdblib::clsIPCItem> &records() const;
    bool mbSetConnection();
    void mbRefreshPath();
    bool mbCreateWardenEntryFiles(const QString &sFilePath);
    bool isDynamicAddress(const QString &sAddress) const;

    void mobjDispatch_DataArrived(const QString &sData, const QString &sRemotePath);
    void mobjDispatch_ErrorOccured(int lNumber, const QString &sDesc, const QString &sSource);
    void mobjDispatch_NetPathTimeTick();

    // A child of the link, which owns it; deleted first when the link goes.
    frmDispatch *mobjDispatch = nullptr;
    clsWardenMsg mobjWM;
    PCItemCollection m_PCItems;
    QStringList m_DynamicIPCollection;
    QSet<quint32> m_dynamicAddresses; // the range read once, for the lines arriving
    int16_t m_ConnectionMode = 0;
    QString m_WEFLocation;
    QString m_currentStation;
    QString m_NetworkPath;
    bool m_PerformUpdate = false;
    int16_t m_nesting = 0;
};

} // namespace guardlink
