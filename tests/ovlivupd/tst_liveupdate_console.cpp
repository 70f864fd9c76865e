// The live update as the console starts it: the console, with its real main window, runs its
// weekly check at start-up; it starts the live-update program (the tests' copy of its entry,
// trusting only the test server's certificate) with the command line, and goes on. The program
// fetches from a real HTTPS server on 127.0.0.1, shows its window, and ends by itself. The
// console shows no error box, whether or not the server can be reached; the Go menu lists the
// served entries once the console has read its Go-menu file again.
#include "tests/ovpro/core/StartupFixture.h"

#include "ovdblib/clsOVRegItem.h"
#include "ovpro/ConsoleWindows.h"
#include "ovpro/core/clsOV_Main.h"
#include "ovpro/core/modOV_LiveUpdate.h"
#include "ovpro/window/OneWinMenus.h"
#include "ovpro/window/frmOV_OneWin.h"
#include "platform/net/HttpTransfer.h"
#include "platform/net/NetworkState.h"
#include "platform/settings/SettingsStore.h"
#include "platform/vbrt/Format.h"
#include "tests/support/ConsoleFakes.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMain.h"
#include "tests/support/WebServer.h"

#include <QAction>
#include <QCryptographicHash>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QTest>

#include <memory>
#include <utility>
#include <vector>

using namespace platform::vb;

namespace {

// Starts programs as children the test can wait for, with the environment the test's copy of
// the live-update program reads.
class ChildRunner : public platform::IProcessRunner
{
public:
    explicit ChildRunner(QProcessEnvironment environment)
        : m_environment(std::move(environment))
    { }
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        started << program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
        auto child = std::make_unique<QProcess>();
        child->setProcessEnvironment(m_environment);
        child->setProcessChannelMode(QProcess::SeparateChannels);
        child->start(program, arguments);
        if (!child->waitForStarted(10000))
            return false;
        children.push_back(std::move(child));
        return true;
    }
    bool runAndWait(const QString &program, const QStringList &arguments) override
    {
        return startDetached(program, arguments);
    }

    QStringList started;
    std::vector<std::unique_ptr<QProcess>> children;

private:
    QProcessEnvironment m_environment;
};

// A child's whole run, on a busy two-core machine: a program's start and its end, even where its
// server refuses at once, take their time under the checkers. (The suite's limit per test
// function, set where it is registered, leaves room for two of them.)
constexpr int kChildWait = 90000;

QStringList goMenuCaptions(ovpro::frmOV_OneWin *window)
{
    QStringList captions;
    for (QAction *action : window->menus()->mnuGo->actions()) {
        if (action->isVisible() && !action->text().isEmpty())
            captions << action->text() + QLatin1Char('=') + action->data().toString();
    }
    return captions;
}

} // namespace

class TestLiveUpdateConsole : public QObject
{
    Q_OBJECT

private slots:
    void weeklyCheckAtStartUp_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::newRow("server serving the update and the Go menu") << true;
        QTest::newRow("server that cannot be reached") << false;
    }
    void weeklyCheckAtStartUp()
    {
        QFETCH(bool, reachable);
        startuptest::Console c;
        testsupport::WebServer server;
        QVERIFY2(server.isListening(), qPrintable(server.errorString()));
        const QByteArray setup("#!/bin/sh\necho setup\n");
        server.serve(QStringLiteral("/liveupdate/ovp/update.txt"),
            "<Versions=3.8.3,3.8.4=" + server.url(QStringLiteral("/setups/OrvaneSetup.exe")).toUtf8()
                + "==sha256:" + QCryptographicHash::hash(setup, QCryptographicHash::Sha256).toHex() + ">\r\n");
        server.serve(QStringLiteral("/liveupdate/ovp/mgi.txt"),
            "Orvane home,https://home.example/|News,https://home.example/news");
        server.serve(QStringLiteral("/setups/OrvaneSetup.exe"), setup);

        const QString store = QStringLiteral("Quenlaris\\Orvane");
        const QString section = QStringLiteral("LiveUpdate");
        platform::SaveSetting(store, section, QStringLiteral("UpdateLocation"),
            reachable ? server.url(QStringLiteral("/liveupdate/ovp")) : QStringLiteral("https://127.0.0.1:1/ovp"));
        platform::SaveSetting(store, section, QStringLiteral("AutoCheck"), QStringLiteral("True"));
        platform::SaveSetting(store, section, QStringLiteral("LastCheckedDate"),
            vbrt::Format(c.env.clock.today().addDays(-7), QStringLiteral("dd/mm/yy")));

        // The console finds the program where it is installed.
        const QString install = c.env.path(QStringLiteral("install"));
        QVERIFY(QDir().mkpath(install));
        QVERIFY(QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/ovlivupd_child"),
            install + QStringLiteral("/ovlivupd")));
        platform::setInstallFolder(install);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ORVANE_TEST_CA"), server.certificateFile());
        environment.insert(QStringLiteral("ORVANE_TEST_SETTINGS"), c.env.settingsFile());
        environment.insert(QStringLiteral("ORVANE_TEST_PROGRAM_FOLDER"), c.env.programFolder());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        ChildRunner runner(environment);
        platform::Services services;
        services.processes = &runner;
        platform::install(services);

        testsupport::FakeNetworkState network;
        ovpro::OneWinWindow *made = nullptr;
        c.setup.createMainWindow = [&](ovpro::modOV_Main &start) {
            auto window = std::make_unique<ovpro::OneWinWindow>(start, nullptr, network);
            made = window.get();
            return window;
        };
        c.setup.autoCheck = [&network](ovpro::modOV_Main &start) {
            ovpro::modOV_LiveUpdate(*start.Main(), network, ovpro::GetAppVersion()).AutoCheck();
        };
        c.env.messageBox.expect(ResultOK);

        c.start().Sub_Main();

        QVERIFY(!c.start().Ended());
        QCOMPARE(runner.started.size(), 1);
        QVERIFY2(
            runner.started.first().endsWith(QStringLiteral(" --client --host %1 --version %2 --interactive --page %3")
                                                .arg(c.env.programFolder(), ovpro::GetAppVersion(),
                                                    c.start().Main()->OV_RegSettings()->OVRegItem()->LiveUpdateReg())),
            qPrintable(runner.started.first()));
        QProcess &child = *runner.children.front();
        // The server answers from this process's event loop.
        QVERIFY(QTest::qWaitFor([&child] { return child.state() == QProcess::NotRunning; }, kChildWait));
        const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
            qPrintable(QString::fromLocal8Bit(child.readAllStandardError())));

        // The console asked whether it is online and showed nothing else.
        QCOMPARE(c.env.messageBox.calls.size(), 1);
        QCOMPARE(c.env.messageBox.calls.first().text,
            QStringLiteral("Click OK if you are already connected to the Internet."));
        QCOMPARE(c.start().Main()->OV_RegSettings()->OVRegItem()->LastCheckedDate(),
            vbrt::Format(c.env.clock.today(), QStringLiteral("dd/mm/yy")));

        const QString log = c.env.programFolder() + QStringLiteral("/ovluelog.dat");
        if (!reachable) {
            QVERIFY(output.isEmpty());
            QFile record(log);
            QVERIFY(record.open(QIODevice::ReadOnly));
            QVERIFY(record.readAll().contains("/frmTransfer:GetFile"));
            QVERIFY(!QFile::exists(c.env.dllFolder() + QStringLiteral("/mgi.mgi")));
            return;
        }
        QVERIFY2(output.contains(QStringLiteral("modal: Ready to Install!\n")), qPrintable(output));
        QVERIFY(output.contains(QStringLiteral("open: ")
            + c.start().Main()->OV_RegSettings()->OVRegItem()->LiveUpdateReg() + QLatin1Char('\n')));
        QVERIFY(!QFile::exists(log));
        QVERIFY(QFileInfo(c.env.programFolder() + QStringLiteral("/OrvaneSetup.exe")).isExecutable());

        // The Go menu was built before the check; the console's Refresh reads the new file.
        QVERIFY(made && made->window());
        QPointer<ovpro::frmOV_OneWin> old = made->window();
        QVERIFY(!goMenuCaptions(old).contains(QStringLiteral("Orvane home=https://home.example/")));
        old->menus()->mnuRefresh->trigger();
        QVERIFY(QTest::qWaitFor([&] { return made->window() && made->window() != old.data(); }, 5000));
        QCOMPARE(goMenuCaptions(made->window()),
            (QStringList { QStringLiteral("Orvane home=https://home.example/"),
                QStringLiteral("News=https://home.example/news") }));
        QCOMPARE(c.env.messageBox.calls.size(), 1);
    }

    // Two runs of the program into one folder, the second started while the first is asked for
    // its setup: the second fetches nothing, says so in its log and ends; the first offers the
    // setup it fetched, which is there to install.
    void aSecondRunWhileOneDownloadsEnds()
    {
        testsupport::TestEnvironment env;
        testsupport::WebServer server;
        QVERIFY2(server.isListening(), qPrintable(server.errorString()));
        const QByteArray setup("#!/bin/sh\necho setup\n");
        const QString setupPath = QStringLiteral("/setups/OrvaneSetup.exe");
        server.serve(QStringLiteral("/liveupdate/ovp/update.txt"),
            "<Versions=3.8.4=" + server.url(setupPath).toUtf8()
                + "==sha256:" + QCryptographicHash::hash(setup, QCryptographicHash::Sha256).toHex() + ">\r\n");
        server.serve(QStringLiteral("/liveupdate/ovp/mgi.txt"), "Orvane home,https://home.example/");
        server.serve(setupPath, setup);
        platform::SaveSetting(QStringLiteral("Quenlaris\\Orvane"), QStringLiteral("LiveUpdate"),
            QStringLiteral("UpdateLocation"), server.url(QStringLiteral("/liveupdate/ovp")));

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ORVANE_TEST_CA"), server.certificateFile());
        environment.insert(QStringLiteral("ORVANE_TEST_SETTINGS"), env.settingsFile());
        environment.insert(QStringLiteral("ORVANE_TEST_PROGRAM_FOLDER"), env.programFolder());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/ovlivupd_child");
        const QStringList arguments { QStringLiteral("--client"), QStringLiteral("--host"), env.programFolder(),
            QStringLiteral("--version"), QStringLiteral("3.8.4"), QStringLiteral("--interactive") };
        QProcess first;
        QProcess second;
        for (QProcess *run : { &first, &second })
            run->setProcessEnvironment(environment);
        // The first run's setup is answered once the second run has ended; the server answers
        // the second from this wait.
        bool secondStarted = false;
        server.whenAsked(setupPath, [&] {
            if (std::exchange(secondStarted, true))
                return;
            second.start(program, arguments);
            // Whether it ended in time is checked once the first run is over.
            if (second.waitForStarted(kChildWait))
                (void)QTest::qWaitFor([&second] { return second.state() == QProcess::NotRunning; }, kChildWait);
        });

        first.start(program, arguments);
        QVERIFY(QTest::qWaitFor([&first] { return first.state() == QProcess::NotRunning; }, kChildWait));

        const QString said = QStringLiteral("first: ") + QString::fromLocal8Bit(first.readAllStandardOutput())
            + QString::fromLocal8Bit(first.readAllStandardError()) + QStringLiteral("\nsecond: ")
            + QString::fromLocal8Bit(second.readAllStandardOutput())
            + QString::fromLocal8Bit(second.readAllStandardError());
        QCOMPARE(second.state(), QProcess::NotRunning);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(server.requests(),
            (QStringList {
                QStringLiteral("/liveupdate/ovp/update.txt"), QStringLiteral("/liveupdate/ovp/mgi.txt"), setupPath }));
        QVERIFY2(said.startsWith(QStringLiteral("first: modal: Ready to Install!\n")), qPrintable(said));
        QFile log(env.programFolder() + QStringLiteral("/ovluelog.dat"));
        QVERIFY2(log.open(QIODevice::ReadOnly), qPrintable(said));
        const QString record = QString::fromLocal8Bit(log.readAll());
        QVERIFY2(record.startsWith(QStringLiteral("\"55\r\n01/clsUPDWorker:StartFTP\r\nAnother run of the live update "
                                                  "is downloading into ")),
            qPrintable(record));
        QCOMPARE(record.count(QStringLiteral("/clsUPDWorker:StartFTP")), 1);
        const QFileInfo installed(env.programFolder() + QStringLiteral("/OrvaneSetup.exe"));
        QVERIFY(installed.isExecutable());
        QFile bytes(installed.filePath());
        QVERIFY(bytes.open(QIODevice::ReadOnly));
        QCOMPARE(bytes.readAll(), setup);
    }

    // The program itself, started without a screen's test helpers: arguments it cannot read end
    // it at once with a usage text; a client run whose server cannot be reached ends with one
    // record in its log and nothing shown.
    void programCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("record");
        QTest::newRow("unknown option") << QStringList { "--frobnicate" } << 2 << false;
        QTest::newRow("client without a version") << QStringList { "--client", "--host", "/tmp" } << 2 << false;
        QTest::newRow("silent client run, server out of reach")
            << QStringList { "--client", "--host", "HOST", "--version", "3.8.4" } << 0 << true;
    }
    void programCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(bool, record);
        testsupport::TestEnvironment env;
        const QString config = env.path(QStringLiteral("config"));
        const QString data = env.path(QStringLiteral("data"));
        const QString programFolder = data + QStringLiteral("/Quenlaris/Orvane");
        QVERIFY(QDir().mkpath(programFolder + QStringLiteral("/Dll")));
        QVERIFY(QDir().mkpath(config + QStringLiteral("/Quenlaris")));
        platform::setSettingsFile(config + QStringLiteral("/Quenlaris/program-settings.ini"));
        platform::SaveSetting(QStringLiteral("Quenlaris\\Orvane"), QStringLiteral("LiveUpdate"),
            QStringLiteral("UpdateLocation"), QStringLiteral("https://127.0.0.1:1/ovp"));
        arguments.replaceInStrings(QStringLiteral("HOST"), programFolder);

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/ovlivupd"), arguments);
        QVERIFY(program.waitForFinished(kChildWait));

        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), exitCode);
        if (exitCode == 2)
            QVERIFY(program.readAllStandardError().contains("usage: ovlivupd"));
        QFile log(programFolder + QStringLiteral("/ovluelog.dat"));
        QCOMPARE(log.exists(), record);
        if (record) {
            QVERIFY(log.open(QIODevice::ReadOnly));
            QVERIFY(log.readAll().startsWith(QByteArray::number(platform::httperror::RequestFailed).prepend('"')));
        }
    }
};

ORVANE_TEST_MAIN(TestLiveUpdateConsole)
#include "tst_liveupdate_console.moc"
