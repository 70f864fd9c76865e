/*
 * Checks the About boxes' system-information launcher. A fake program path lists which tools are
 * installed, and a fake process runner is set to succeed or fail. Each row then states which tool
 * must be started, or that the "unavailable" box must appear instead. A second check reads the
 * tool path through the key lookup and shows that only the machine-wide root answers it.
 */
#include "common/SysInfo.h"

#include "tests/support/ProgramPath.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMain.h"

#include <QTest>

// "System Info..." of the About boxes: the desktop's system-information program when one is
// installed, else the box that says there is none.
class TestSysInfo : public QObject
{
    Q_OBJECT

private slots:
    void startSysInfo_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<bool>("startFails");
        QTest::addColumn<QString>("started"); // "" when the box comes instead

        QTest::newRow("hardinfo") << QStringList { "hardinfo" } << false << "hardinfo";
        QTest::newRow("only the system monitor")
            << QStringList { "gnome-system-monitor" } << false << "gnome-system-monitor";
        // With both tools installed, the expected start is the one listed second, so the choice
        // follows a fixed preference and not the order of the list.
        QTest::newRow("both: hardinfo") << QStringList { "gnome-system-monitor", "hardinfo" } << false << "hardinfo";
        QTest::newRow("none installed") << QStringList {} << false << "";
        // A start that fails still counts as one process call, checked below, and then falls back
        // to the box.
        QTest::newRow("installed but does not start") << QStringList { "hardinfo" } << true << "";
    }

    void startSysInfo()
    {
        QFETCH(QStringList, installed);
        QFETCH(bool, startFails);
        QFETCH(QString, started);
        testsupport::TestEnvironment env;
        testsupport::ProgramPath programs(installed);
        env.processes.result = !startFails;
        // The box is expected only when no tool starts, and its answer is scripted before the call
        // so the fake box has one to return.
        if (started.isEmpty())
            env.messageBox.expect(platform::vb::ResultOK);

        common::StartSysInfo();

        if (started.isEmpty()) {
            QCOMPARE(env.messageBox.calls.size(), 1);
            QCOMPARE(env.messageBox.last().text, QStringLiteral("System Information Is Unavailable At This Time"));
            QCOMPARE(env.messageBox.last().style, platform::vb::OKOnly);
        } else {
            QCOMPARE(env.messageBox.calls.size(), 0);
        }
        // Started on its own, without arguments, never through a shell.
        QCOMPARE(env.processes.calls.size(), installed.isEmpty() ? 0 : 1);
        if (!started.isEmpty()) {
            QCOMPARE(env.processes.calls.first().program, programs.path(started));
            QVERIFY(env.processes.calls.first().arguments.isEmpty());
            QVERIFY(!env.processes.calls.first().waited);
        }
    }

    void onlyTheMachineWideKeysHoldTheTool()
    {
        testsupport::ProgramPath programs({ QStringLiteral("hardinfo") });
        QString value = QStringLiteral("unchanged");
        // The current-user root must fail and leave the output string untouched; the machine-wide
        // root must succeed and fill it with the installed tool's full path.
        QVERIFY(!common::GetKeyValue(QStringLiteral("HKEY_CURRENT_USER"),
            QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"), QStringLiteral("PATH"), value));
        QCOMPARE(value, QStringLiteral("unchanged"));
        QVERIFY(common::GetKeyValue(QStringLiteral("HKEY_LOCAL_MACHINE"),
            QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"), QStringLiteral("PATH"), value));
        QCOMPARE(value, programs.path(QStringLiteral("hardinfo")));
    }
};

ORVANE_TEST_GUILESS_MAIN(TestSysInfo)
#include "tst_sysinfo.moc"
