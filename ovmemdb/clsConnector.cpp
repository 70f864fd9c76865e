/*
 * Offers the members program on the desktop session bus, under names built from ConnectorProgID.
 * Calls that arrive from other programs are passed on to the running program's host.
 */
#include "ovmemdb/clsConnector.h"

#include <QDBusConnectionInterface>

namespace ovmemdb {

QString ConnectorServiceName()
{
    return QLatin1String(ConnectorProgID);
}

QString ConnectorObjectPath()
{
    return QLatin1Char('/') + QString::fromLatin1(ConnectorProgID).replace(QLatin1Char('.'), QLatin1Char('/'));
}

clsConnector::clsConnector(IConnectorHost &host, QObject *parent)
    : QObject(parent)
    , m_host(host)
{ }

bool clsConnector::IsTurretRunning() const
{
    return m_host.QuickCheckShown();
}

bool clsConnector::Register(const QDBusConnection &bus)
{
    // A local copy is needed because the register and unregister calls of QDBusConnection are not
    // const.
    QDBusConnection connection = bus;
    if (!connection.isConnected())
        return false;
    if (!connection.registerObject(ConnectorObjectPath(), this,
            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals | QDBusConnection::ExportAllProperties))
        return false;
    if (!connection.registerService(ConnectorServiceName())) {
        // The object is taken off the bus again, so a failed Register leaves nothing offered.
        connection.unregisterObject(ConnectorObjectPath());
        return false;
    }
    return true;
}

void clsConnector::RunTurret()
{
    if (!m_host.ConnectToMembers())
        m_host.EndProgram();
    if (!m_host.QuickCheckShown())
        m_host.Show_Turret();
}

void clsConnector::RunMain() { }

} // namespace ovmemdb
