#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

// The members program's public class "OVMemDB.clsConnector", which other programs reach on the
// desktop's session message bus while the program runs: the service and the interface carry
// that name, the object path is "/OVMemDB/clsConnector".
namespace ovmemdb {

inline constexpr const char *ConnectorProgID = "OVMemDB.clsConnector";
QString ConnectorServiceName();
QString ConnectorObjectPath();

// What the connector asks of the running program.
class IConnectorHost
{
public:
    virtual ~IConnectorHost() = default;
    // DBMember.ConnectTo with an empty path.
    virtual bool ConnectToMembers() = 0;
    virtual void EndProgram() = 0;
    // The quick-check flag.
    virtual bool QuickCheckShown() const = 0;
    virtual bool Show_Turret() = 0;
};

class clsConnector : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "OVMemDB.clsConnector")
    Q_PROPERTY(bool IsTurretRunning READ IsTurretRunning)

public:
    explicit clsConnector(IConnectorHost &host, QObject *parent = nullptr);

    bool IsTurretRunning() const;

    // Offers the object on the bus. False when there is no such bus, or when another process
    // already serves the name (the object is then not offered).
    bool Register(const QDBusConnection &bus = QDBusConnection::sessionBus());

public slots:
    // Opens the members database and shows the quick-check window unless it was shown before.
    void RunTurret();
    // Does nothing.
    void RunMain();

signals:
    // Declared for clients; never raised.
    void QuitingTurret();

private:
    IConnectorHost &m_host;
};

} // namespace ovmemdb
