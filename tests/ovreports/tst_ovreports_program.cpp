// The built reports program: started by the console's Reports command from beside the console,
// and one copy per user, a second one refused while the first waits at its logon.

#include "tests/ovreports/ReportsHall.h"
#include "tests/support/TestMain.h"

#include "ovlogimp/ReportsDatabase.h"
#include "ovreports/clsRPTMain.h"
#include "patronstore/MembersDatabase.h"
#include "ovpro/core/modOV_CodeShare.h"
#include "platform/AppPaths.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace reportshall;

namespace {

QString builtProgram()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ovreports"));
}

} // namespace

class TestReportsProgram : public QObject
{
    Q_OBJECT

private slots:
    void theConsolesReportsCommandStartsTheProgramBesideIt()
    {
        Hall hall;
        hall.console.startLog(false, false);
        ovpro::ShowFile(hall.console.root(), ovpro::sfReportsProgram);
        QCOMPARE(hall.env.processes.calls.size(), 1);
        const auto &call = hall.env.processes.calls.first();
        QCOMPARE(call.program, builtProgram());
        QVERIFY(call.arguments.isEmpty());
        QVERIFY(QFileInfo(call.program).isExecutable());
    }

    void aSecondCopyIsRefusedWhileTheFirstRuns()
    {
        QTemporaryDir user;
        QVERIFY(user.isValid());
        for (const char *folder : { "data", "config", "run" })
            QVERIFY(QDir(user.path()).mkpath(QLatin1String(folder)));
        QFile::setPermissions(user.filePath(QStringLiteral("run")),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcess first;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), user.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), user.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), user.filePath(QStringLiteral("run")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        first.setProcessEnvironment(environment);
        first.start(builtProgram(), {});
        QVERIFY(first.waitForStarted());
        // The first copy takes the lock and then waits at its logon (a new hall's first logon).
        const QString lock = user.filePath(QStringLiteral("run/ovreports.instance.lock"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(lock), 30000);
        // A fresh data folder got what the installer left: the main and reports databases.
        const QString data = user.filePath(QStringLiteral("data/Quenlaris/Orvane"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(data + QStringLiteral("/Reports/ovrpt.mdb")), 30000);
        QVERIFY(QFileInfo::exists(data + QStringLiteral("/Dll/ovdb21.mdb")));

        {
            Hall hall;
            logOnAs(1);
            int ends = 0;
            ovreports::modRPTMain::Setup setup;
            setup.instanceLockFolder = user.filePath(QStringLiteral("run"));
            setup.endProgram = [&ends] { ++ends; };
            ovreports::modRPTMain start(std::move(setup));
            start.Main();
            QVERIFY(start.Ended());
            QCOMPARE(ends, 1);
            QCOMPARE(hall.env.messageBox.calls.size(), 1);
            QCOMPARE(hall.env.messageBox.last().text, QStringLiteral("Another instance of the program is running."));
            QCOMPARE(hall.env.messageBox.last().title, QStringLiteral("OVReports"));
            QCOMPARE(hall.env.messageBox.last().icon(), platform::vb::Information);
            QVERIFY(LogonAs::programs().isEmpty());
        }

        QCOMPARE(first.state(), QProcess::Running);
        first.kill();
        QVERIFY(first.waitForFinished());
    }

    // A first start on a disk that takes no write says which database it cannot make, where, and
    // the system's reason in the suite's words, in one box titled with the program's title, and the
    // program is to end; nothing stands at that path, nor beside it.
    void aFirstStartThatCannotMakeADatabaseSaysWhyInOneBox_data()
    {
        QTest::addColumn<QString>("database");
        QTest::newRow("the hall's members database") << "members";
        QTest::newRow("the reports database") << "reports";
    }
    void aFirstStartThatCannotMakeADatabaseSaysWhyInOneBox()
    {
        QFETCH(QString, database);
        testsupport::TestEnvironment env;
        // A file larger than the disk takes is refused as EFBIG, which is a full disk. The hall's own
        // databases are there where the reports database is the one to make.
        const QString path = database == QLatin1String("reports")
            ? ovreports::clsRPTMain::DefaultDBPath()
            : platform::joinPath(platform::dllFolder(), QString::fromLatin1(patronstore::MembersDatabaseFileName));
        if (database == QLatin1String("reports")) {
            QVERIFY(ovreports::InstallDefaults());
            QVERIFY(QFile::remove(path));
        }
        bool installed = true;
        {
            testsupport::FullDisk full(0);
            QVERIFY(full.isActive());
            installed = ovreports::InstallDefaults();
        }
        QVERIFY(!installed);
        QCOMPARE(env.messageBox.calls.size(), 1);
        const auto &box = env.messageBox.last();
        QCOMPARE(box.title, QStringLiteral("OVReports"));
        QCOMPARE(box.icon(), platform::vb::Critical);
        QCOMPARE(box.text,
            QStringLiteral("The hall's %1 database cannot be made at %2: the disk is full.\r\nOVReports ends.")
                .arg(database, QDir::toNativeSeparators(path)));
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList({ QFileInfo(path).fileName() + QLatin1Char('*') }),
            QStringList());
    }
};

ORVANE_TEST_GUILESS_MAIN(TestReportsProgram)
#include "tst_ovreports_program.moc"
