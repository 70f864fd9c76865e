// The members program's public class reached from another process: the real program runs on a
// private session bus of the test's own (dbus-run-session), with a fresh data folder, and this
// process calls it as a client would. The console's command that starts the members program
// finds the program beside it and starts it the same way.

#include "ovmemdb/clsConnector.h"
#include "ovpro/core/modOV_CodeShare.h"
#include "patronstore/clsRegistry.h"
#include "platform/AppPaths.h"
#include "tests/ovpro/core/ConsoleFixture.h"
#include "tests/support/TestMain.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

const QString kBusName = QStringLiteral("ovmemdb-test-bus");

} // namespace

class TestMemDBConnector : public QObject
{
    Q_OBJECT

    QProcess m_bus;
    QString m_address;
    QTemporaryDir m_home;

    QDBusConnection bus() const { return QDBusConnection(kBusName); }

    QString program() const { return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ovmemdb")); }

    bool served() const { return bus().interface()->isServiceRegistered(ovmemdb::ConnectorServiceName()).value(); }

    std::unique_ptr<QDBusInterface> connector() const
    {
        return std::make_unique<QDBusInterface>(ovmemdb::ConnectorServiceName(), ovmemdb::ConnectorObjectPath(),
            QStringLiteral("OVMemDB.clsConnector"), bus());
    }

    // The folders the program's children use: data, settings and runtime folder all fresh,
    // and the start-up view given.
    void prepareFolders(int startUp)
    {
        for (const char *folder : { "data", "config", "runtime" })
            QDir().mkpath(m_home.filePath(QLatin1String(folder)));
        QFile::setPermissions(m_home.filePath(QStringLiteral("runtime")),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_DATA_HOME", m_home.filePath(QStringLiteral("data")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", m_home.filePath(QStringLiteral("runtime")).toLocal8Bit());
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toLocal8Bit());
        // The program's settings file, as the child finds it.
        testsupport::TestEnvironment env;
        platform::setSettingsFile(m_home.filePath(QStringLiteral("config/Quenlaris/program-settings.ini")));
        patronstore::clsRegistry registry;
        registry.ReadSettings();
        registry.setStartUpForm(startUp);
        registry.SaveSettings();
    }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty())
            QSKIP("dbus-run-session is not installed (Debian package dbus-daemon)");
        QVERIFY(QFileInfo(program()).isExecutable());
        QVERIFY(m_home.isValid());
        // The bus lives as long as the shell under it reads its input.
        m_bus.start(QStringLiteral("dbus-run-session"),
            { QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"),
                QStringLiteral("echo \"$DBUS_SESSION_BUS_ADDRESS\"; exec cat") });
        QVERIFY(m_bus.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(m_bus.canReadLine(), 30000);
        m_address = QString::fromLocal8Bit(m_bus.readLine()).trimmed();
        QVERIFY(!m_address.isEmpty());
        QVERIFY(QDBusConnection::connectToBus(m_address, kBusName).isConnected());
    }

    void cleanupTestCase()
    {
        QDBusConnection::disconnectFromBus(kBusName);
        if (m_bus.state() != QProcess::NotRunning) {
            m_bus.closeWriteChannel();
            if (!m_bus.waitForFinished(30000))
                m_bus.kill();
        }
    }

    void anotherProcessCallsTheRunningProgram()
    {
        prepareFolders(2);
        QProcess members;
        members.start(program(), {});
        QVERIFY(members.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(served(), 30000);

        auto client = connector();
        QVERIFY(client->isValid());
        QCOMPARE(client->property("IsTurretRunning").toBool(), false);
        QDBusReply<void> run = client->call(QStringLiteral("RunTurret"));
        QVERIFY2(run.isValid(), qPrintable(run.error().message()));
        QCOMPARE(client->property("IsTurretRunning").toBool(), true);
        QDBusReply<void> main = client->call(QStringLiteral("RunMain"));
        QVERIFY(main.isValid());

        QDBusInterface introspect(ovmemdb::ConnectorServiceName(), ovmemdb::ConnectorObjectPath(),
            QStringLiteral("org.freedesktop.DBus.Introspectable"), bus());
        const QString xml = QDBusReply<QString>(introspect.call(QStringLiteral("Introspect"))).value();
        QVERIFY(xml.contains(QStringLiteral("<signal name=\"QuitingTurret\">")));
        QVERIFY(xml.contains(QStringLiteral("<method name=\"RunTurret\">")));
        QVERIFY(xml.contains(QStringLiteral("<property name=\"IsTurretRunning\" type=\"b\" access=\"read\"/>")));

        // A second start ends by itself; the running one goes on answering.
        QProcess second;
        second.start(program(), {});
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(members.state(), QProcess::Running);
        QCOMPARE(client->property("IsTurretRunning").toBool(), true);

        members.terminate();
        QVERIFY(members.waitForFinished(30000));
        QTRY_VERIFY_WITH_TIMEOUT(!served(), 30000);
    }

    // The console's members command starts the program installed beside the console.
    void theConsolesCommandStartsTheProgramBesideIt()
    {
        prepareFolders(1);
        consoletest::Console hall;
        hall.env.useRealProcesses();
        platform::setInstallFolder(QCoreApplication::applicationDirPath());

        ovpro::ShowFile(hall.root(), ovpro::sfMembersProgram, QString());

        QTRY_VERIFY_WITH_TIMEOUT(served(), 30000);
        const uint pid = bus().interface()->servicePid(ovmemdb::ConnectorServiceName()).value();
        QVERIFY(pid > 0);
        QCOMPARE(QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath(),
            QFileInfo(program()).canonicalFilePath());
        QCOMPARE(connector()->property("IsTurretRunning").toBool(), true);
        ::kill(pid_t(pid), SIGTERM);
        QTRY_VERIFY_WITH_TIMEOUT(!served(), 30000);
    }
};

ORVANE_TEST_GUILESS_MAIN(TestMemDBConnector)
#include "tst_ovmemdb_connector.moc"
