// One run of the live-update program, as the console starts it, against a real HTTPS server on
// 127.0.0.1: the Go-menu refresh, the update offer, the verified setup, and every failure ending
// the run quietly with one record in "ovluelog.dat".
#include "LiveUpdateFixture.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TestMain.h"

#include <QFileInfo>
#include <QMap>
#include <QTimer>

using namespace ovlivupd;
using namespace liveupdatetest;

namespace {

const QByteArray kGoMenu("Orvane home,https://home.example/|News, https://home.example/news ");
const QByteArray kSetup("#!/bin/sh\necho installing Orvane\n");
constexpr qint64 kMegabyte = 1024 * 1024;

QByteArray updateFile(const QString &entry)
{
    return "Orvane Pro updates\r\n" + entry.toUtf8() + "\r\n";
}

int recordsIn(const QString &log)
{
    int records = 0;
    for (const QString &line : log.split(QStringLiteral("\r\n")))
        records += line.startsWith(QLatin1Char('"')) ? 1 : 0;
    return records;
}

// The files directly in a folder, with their bytes.
QMap<QString, QByteArray> filesIn(const QString &folder)
{
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        files.insert(name, fileContent(folder + QLatin1Char('/') + name));
    return files;
}

} // namespace

class TestLiveUpdateRun : public QObject
{
    Q_OBJECT

private slots:
    // A silent run: StartLiveUpdate returns before anything is fetched, then the run replaces the
    // console's Go menu, leaves no downloaded file behind, shows nothing and ends the program.
    // A tick of the start timer inside the run starts no second one.
    void silentRunRefreshesTheGoMenu()
    {
        Run run;
        QVERIFY2(run.server.isListening(), qPrintable(run.server.errorString()));
        run.publish(QStringLiteral("update.txt"), updateFile(QStringLiteral("<Versions=3.8.4=https://h/s.exe=>")));
        run.publish(QStringLiteral("mgi.txt"), kGoMenu);

        run.objMain = std::make_unique<clsUPDMain>();
        run.objMain->setCurrentVersion(QStringLiteral("3.8.4"));
        run.objMain->StartLiveUpdate(run.hostFolder(), false);
        QVERIFY(run.objMain->IsBusy());
        QVERIFY(run.server.requests().isEmpty());
        QVERIFY(QTest::qWaitFor([] { return Ended(); }, kRunWaitMs));
        run.objMain->StartForm()->tmrAsync_Timer();

        QCOMPARE(fileContent(run.goMenuFile()), kGoMenu);
        QVERIFY(!QFile::exists(run.download(QStringLiteral("update.txt"))));
        QVERIFY(!QFile::exists(run.download(QStringLiteral("mgi.txt"))));
        QCOMPARE(run.server.requests(),
            (QStringList {
                kLocationPath + QStringLiteral("/update.txt"), kLocationPath + QStringLiteral("/mgi.txt") }));
        QCOMPARE(run.view->shown + run.view->shownModal, 0);
        QVERIFY(!run.objMain->IsBusy());
        QCOMPARE(run.ends, 1);
        QVERIFY(!QFile::exists(run.download(QStringLiteral("ovluelog.dat"))));
        QVERIFY(run.env.shell.webAddresses.isEmpty());
        QVERIFY(run.env.processes.calls.isEmpty());
    }

    // A server's other answers are no files: they never replace the console's Go menu, and for the
    // update information the run goes on with no entries.
    void errorPagesAreNoFiles_data()
    {
        QTest::addColumn<int>("updateStatus");
        QTest::addColumn<QByteArray>("mgiBody");
        QTest::addColumn<int>("mgiStatus");
        QTest::addColumn<bool>("goMenuReplaced");
        QTest::addColumn<QString>("modalStatus");
        const QByteArray page("<!DOCTYPE html>\n<html><body>Not Found</body></html>\n");
        QTest::newRow("404 page for mgi.txt") << 200 << page << 404 << false << "";
        QTest::newRow("HTML page with status 200 for mgi.txt")
            << 200 << QByteArray("<HTML><BODY>Moved</BODY>") << 200 << false << "";
        QTest::newRow("empty mgi.txt") << 200 << QByteArray() << 200 << false << "";
        QTest::newRow("500 for mgi.txt") << 200 << QByteArray("Home,https://x/") << 500 << false << "";
        QTest::newRow("404 page for update.txt: no updates found, Go menu still refreshed")
            << 404 << kGoMenu << 200 << true << "No updates found.\n";
    }
    void errorPagesAreNoFiles()
    {
        QFETCH(int, updateStatus);
        QFETCH(QByteArray, mgiBody);
        QFETCH(int, mgiStatus);
        QFETCH(bool, goMenuReplaced);
        QFETCH(QString, modalStatus);
        Run run;
        run.publish(QStringLiteral("update.txt"),
            updateStatus == 200 ? updateFile(QStringLiteral("<Versions=1.0.0=https://h/s.exe=>"))
                                : QByteArray("<!DOCTYPE html><html>404</html>"),
            updateStatus);
        run.publish(QStringLiteral("mgi.txt"), mgiBody, mgiStatus);

        QVERIFY(run.start(QStringLiteral("3.8.4"), !modalStatus.isEmpty()));

        QCOMPARE(fileContent(run.goMenuFile()), goMenuReplaced ? kGoMenu : QByteArray("Old,https://old.example/"));
        QVERIFY(!QFile::exists(run.download(QStringLiteral("mgi.txt"))));
        QVERIFY(!QFile::exists(run.download(QStringLiteral("update.txt"))));
        QVERIFY(!QFile::exists(run.download(QStringLiteral("ovluelog.dat"))));
        if (!modalStatus.isEmpty()) {
            QCOMPARE(run.view->shownModal, 1);
            QCOMPARE(run.view->modalStatusLine, modalStatus);
            QCOMPARE(run.view->icons[0], QStringLiteral("closed"));
            QVERIFY(run.view->statusLog.contains(QStringLiteral("ErrorCode: 404 : Not Found")));
        }
    }

    // A transfer that fails, or update information that cannot be read, ends the run with one
    // record in "ovluelog.dat" and nothing else: no box, the Go menu as it was, nothing more
    // fetched, no downloaded file left.
    void failuresEndTheRunWithOneRecord_data()
    {
        QTest::addColumn<QString>("update");
        QTest::addColumn<QString>("record");
        QTest::newRow("redirect to http refused")
            << "redirect"
            << QStringLiteral("\"%1\r\n03/frmTransfer:GetFile\r\n").arg(platform::httperror::RequestFailed);
        QTest::newRow("Versions line with three pieces")
            << "<Versions=3.8.4=https://h/s.exe>"
            << "\"9\r\n03/clsUPDWorker:mbReadInfoFile\r\nSubscript out of range\"\r\n";
        QTest::newRow("update information without a line break")
            << "<Versions=3.8.4=https://h/s.exe=>"
            << "\"5\r\n03/clsUPDWorker:mbReadInfoFile\r\nInvalid procedure call or argument\"\r\n";
    }
    void failuresEndTheRunWithOneRecord()
    {
        QFETCH(QString, update);
        QFETCH(QString, record);
        Run run;
        testsupport::WebServer plain(testsupport::WebServer::Scheme::Http);
        plain.serve(kLocationPath + QStringLiteral("/update.txt"), "<Versions=3.8.4=http://h/s.exe=>\r\n");
        const QString updatePath = kLocationPath + QStringLiteral("/update.txt");
        if (update == QLatin1String("redirect"))
            run.server.redirect(updatePath, plain.url(updatePath));
        else
            run.publish(QStringLiteral("update.txt"),
                update.toUtf8() + (update.contains(QLatin1String("s.exe>")) ? "\r\n" : ""));
        run.publish(QStringLiteral("mgi.txt"), kGoMenu);

        QVERIFY(run.start(QStringLiteral("3.8.4"), true));

        const QString log = run.errorLog();
        QVERIFY2(log.startsWith(record), qPrintable(log));
        QCOMPARE(recordsIn(log), 1);
        QCOMPARE(run.server.requests(), QStringList { updatePath });
        QVERIFY(plain.requests().isEmpty());
        QCOMPARE(fileContent(run.goMenuFile()), QByteArray("Old,https://old.example/"));
        QVERIFY(!run.objMain->IsBusy());
        QCOMPARE(run.view->shownModal, 0);
        QVERIFY(run.env.messageBox.calls.isEmpty());
        QVERIFY(run.env.shell.webAddresses.isEmpty());
        QCOMPARE(run.ends, 1);
        QCOMPARE(QDir(run.env.programFolder()).entryList(QDir::Files), QStringList { QStringLiteral("ovluelog.dat") });
        if (update == QLatin1String("redirect"))
            QVERIFY(run.view->updateInfo.contains(QStringLiteral("An error has occurred while communicating")));
    }

    // A download the disk takes only part of is a failed transfer: nothing cut short is left to
    // be read as the update information, and the run ends with the one record.
    void aDownloadTheDiskCannotHoldEndsTheRun()
    {
        Run run;
        QByteArray update = "Orvane Pro updates\r\n";
        while (update.size() < 2000)
            update += "<Versions=3.8.4=https://h/s.exe=>\r\n";
        run.publish(QStringLiteral("update.txt"), update);
        run.publish(QStringLiteral("mgi.txt"), kGoMenu);

        bool ended = false;
        {
            testsupport::FullDisk full(600);
            QVERIFY(full.isActive());
            ended = run.start(QStringLiteral("3.8.4"), true);
        }
        QVERIFY(ended);

        const QString log = run.errorLog();
        QVERIFY2(log.startsWith(QStringLiteral("\"61\r\n03/frmTransfer:GetFile\r\n"))
                || log.startsWith(QStringLiteral("\"57\r\n03/frmTransfer:GetFile\r\n")),
            qPrintable(log));
        QCOMPARE(recordsIn(log), 1);
        QCOMPARE(QDir(run.env.programFolder()).entryList(QDir::Files), QStringList { QStringLiteral("ovluelog.dat") });
        QCOMPARE(fileContent(run.goMenuFile()), QByteArray("Old,https://old.example/"));
        QVERIFY(run.env.messageBox.calls.isEmpty());
        QCOMPARE(run.ends, 1);
    }

    // The update information and the Go menu are a megabyte at most: a bigger one is refused as it
    // comes, before the rest of it is fetched, and ends the run with one record; nothing of it is
    // kept, and the Go menu stays as it was.
    void informationFilesAreAMegabyteAtMost_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("refused");
        QTest::newRow("update.txt of exactly a megabyte is read") << "update.txt" << kMegabyte << false;
        QTest::newRow("update.txt a byte over") << "update.txt" << kMegabyte + 1 << true;
        QTest::newRow("mgi.txt a byte over") << "mgi.txt" << kMegabyte + 1 << true;
        QTest::newRow("update.txt of 64 MB") << "update.txt" << 64 * kMegabyte << true;
    }
    void informationFilesAreAMegabyteAtMost()
    {
        QFETCH(QString, name);
        QFETCH(qint64, size);
        QFETCH(bool, refused);
        Run run;
        const QString offered = QStringLiteral("<Versions=3.8.4=%1=Unzip it.>\r\n")
                                    .arg(run.server.url(QStringLiteral("/setups/OrvaneSetup.zip")));
        run.publish(QStringLiteral("update.txt"), updateFile(offered));
        run.publish(QStringLiteral("mgi.txt"), kGoMenu);
        run.server.serve(QStringLiteral("/setups/OrvaneSetup.zip"), kSetup);
        const QString path = kLocationPath + QLatin1Char('/') + name;
        if (size <= 2 * kMegabyte) {
            // Real entries (or Go-menu lines), padded with lines that are no tag lines.
            QByteArray body = name == QLatin1String("update.txt") ? updateFile(offered) : kGoMenu + "\r\n";
            while (body.size() < size)
                body += QByteArray(qMin<qint64>(99, size - body.size() - 1), '-') + '\n';
            body.truncate(size);
            run.server.serve(path, body);
        } else {
            run.server.stream(path, size);
        }

        QVERIFY(run.start(QStringLiteral("3.8.4"), true));

        const QString log = run.errorLog();
        QCOMPARE(run.ends, 1);
        if (!refused) {
            QVERIFY2(!QFile::exists(run.download(QStringLiteral("ovluelog.dat"))), qPrintable(log));
            QVERIFY(run.view->updateInfo.startsWith(QStringLiteral("Downloading file from:\n")));
            return;
        }
        QVERIFY2(log.startsWith(
                     QStringLiteral("\"%1\r\n03/frmTransfer:GetFile\r\n").arg(platform::httperror::RequestFailed)),
            qPrintable(log));
        QCOMPARE(recordsIn(log), 1);
        QCOMPARE(QDir(run.env.programFolder()).entryList(QDir::Files), QStringList { QStringLiteral("ovluelog.dat") });
        QCOMPARE(fileContent(run.goMenuFile()), QByteArray("Old,https://old.example/"));
        QVERIFY(!run.server.requests().contains(QStringLiteral("/setups/OrvaneSetup.zip")));
        QCOMPARE(run.view->shownModal, 0);
        if (size > 2 * kMegabyte)
            QVERIFY2(run.server.bytesSent(path) < size / 2, qPrintable(QString::number(run.server.bytesSent(path))));
    }

    // A transfer that does not end in time, however slowly its data still come, fails: a silent
    // run ends with the one record; in an interactive run the window says so and stays until
    // Cancel, which ends the program. Nothing half fetched is kept.
    void aTransferThatTakesTooLongIsGivenUp_data()
    {
        QTest::addColumn<QString>("server"); // what the server does with the file asked for
        QTest::addColumn<bool>("interactive");
        QTest::addColumn<bool>("setup"); // the setup is the file, not "update.txt"
        QTest::newRow("update.txt from a server that never answers") << "hang" << true << false;
        QTest::newRow("update.txt a byte at a time") << "drip" << true << false;
        QTest::newRow("update.txt a byte at a time, silent run") << "drip" << false << false;
        QTest::newRow("setup a byte at a time") << "drip" << true << true;
        QTest::newRow("setup that stops half way") << "stall" << true << true;
    }
    void aTransferThatTakesTooLongIsGivenUp()
    {
        QFETCH(QString, server);
        QFETCH(bool, interactive);
        QFETCH(bool, setup);
        Run run;
        // A server that never answers meets the time-out between data; the others keep sending,
        // and meet the time the whole transfer is given, far below that time-out. The files before
        // the setup have time enough.
        run.transferTimeoutMs = server == QLatin1String("hang") ? 300 : kRunWaitMs;
        program().infoTransferLimitMs = setup ? kRunWaitMs / 2 : 300;
        program().setupTransferLimitMs = 300;
        const QString setupPath = QStringLiteral("/setups/OrvaneSetup.exe");
        const QString path = setup ? setupPath : kLocationPath + QStringLiteral("/update.txt");
        run.publish(QStringLiteral("update.txt"),
            updateFile(
                QStringLiteral("<Versions=3.8.4=%1==sha256:%2>").arg(run.server.url(setupPath), sha256Of(kSetup))));
        run.publish(QStringLiteral("mgi.txt"), kGoMenu);
        if (server == QLatin1String("hang"))
            run.server.hang(path);
        else if (server == QLatin1String("drip"))
            run.server.drip(path, 20);
        else
            run.server.stream(path, 4 * kMegabyte, kMegabyte);

        QVERIFY(run.start(QStringLiteral("3.8.4"), interactive, QStringLiteral("https://home.example/thanks")));

        const QString log = run.errorLog();
        QVERIFY2(log.startsWith(QStringLiteral("\"%1\r\n03/frmTransfer:GetFile\r\nRequest timed out\"\r\n")
                                    .arg(platform::httperror::TimedOut)),
            qPrintable(log));
        QCOMPARE(recordsIn(log), 1);
        QCOMPARE(run.ends, 1);
        QCOMPARE(run.view->shownModal, interactive ? 1 : 0);
        if (interactive) {
            QCOMPARE(run.view->modalStatusLine, QStringLiteral("The update server did not answer in time."));
            QVERIFY(!run.view->installEnabled);
            QVERIFY(run.window()->IsCanceled());
        }
        QCOMPARE(QDir(run.env.programFolder()).entryList(QDir::Files), QStringList { QStringLiteral("ovluelog.dat") });
        QCOMPARE(fileContent(run.goMenuFile()), setup ? kGoMenu : QByteArray("Old,https://old.example/"));
        QVERIFY(run.env.shell.webAddresses.isEmpty());
        QVERIFY(run.env.processes.calls.isEmpty());
    }

    // Cancel while a setup comes in stops the transfer and removes what came of it; the program
    // ends without an error record. What comes is written to disk as it arrives.
    void cancelStopsTheDownload()
    {
        Run run;
        // The server sends a megabyte of a 3 GB setup and then nothing; only Cancel ends the wait.
        run.transferTimeoutMs = 60000;
        const QString setupPath = QStringLiteral("/setups/OrvaneSetup.exe");
        run.publish(QStringLiteral("update.txt"),
            updateFile(
                QStringLiteral("<Versions=3.8.4=%1==sha256:%2>").arg(run.server.url(setupPath), sha256Of(kSetup))));
        run.publish(QStringLiteral("mgi.txt"), kGoMenu);
        run.server.stream(setupPath, 3'000'000'000LL, kMegabyte);
        const QString part = run.download(QStringLiteral("OrvaneSetup.exe.part"));
        qint64 partSizeAtCancel = -1;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            if (partSizeAtCancel < 0 && QFileInfo(part).size() == kMegabyte) {
                partSizeAtCancel = QFileInfo(part).size();
                run.view->onCancel();
            }
        });
        user.start(10);

        QVERIFY(run.start(QStringLiteral("3.8.4"), true, QStringLiteral("https://home.example/thanks")));

        QCOMPARE(partSizeAtCancel, kMegabyte);
        QVERIFY(run.window()->IsCanceled());
        QVERIFY2(!QFile::exists(run.download(QStringLiteral("ovluelog.dat"))), qPrintable(run.errorLog()));
        QCOMPARE(run.ends, 1);
        QCOMPARE(run.view->shownModal, 0);
        QVERIFY(QDir(run.env.programFolder()).entryList(QDir::Files).isEmpty());
        QVERIFY(run.env.processes.calls.isEmpty());
    }

    // A setup whose bytes do not match its digest is not kept: the window says the download failed
    // its check, and the next run of the program fetches it again.
    void aSetupThatFailsItsCheckIsFetchedAgain_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow(".exe") << "OrvaneSetup.exe";
        QTest::newRow(".zip") << "OrvaneSetup.zip";
    }
    void aSetupThatFailsItsCheckIsFetchedAgain()
    {
        QFETCH(QString, name);
        Run run;
        const QString setupPath = QStringLiteral("/setups/") + name;
        run.publish(QStringLiteral("update.txt"),
            updateFile(QStringLiteral("<Versions=3.8.4=%1=Run it.=sha256:%2>")
                           .arg(run.server.url(setupPath), sha256Of(kSetup))));
        run.publish(QStringLiteral("mgi.txt"), kGoMenu);
        run.server.serve(setupPath, "a setup damaged on its way");

        QVERIFY(run.start(QStringLiteral("3.8.4"), true));

        QCOMPARE(run.view->modalStatusLine, QStringLiteral("The download failed its check."));
        QVERIFY2(run.view->updateInfo.endsWith(
                     name.toUpper() + QStringLiteral(" did not match its update entry and was deleted.\n")),
            qPrintable(run.view->updateInfo));
        QVERIFY(!run.view->installEnabled);
        QVERIFY(!QFile::exists(run.download(name)));
        QVERIFY(run.env.processes.calls.isEmpty());

        // The next start of the program, with the setup now arriving whole.
        program().ended = false;
        run.server.serve(setupPath, kSetup);
        QVERIFY(run.start(QStringLiteral("3.8.4"), true));

        QCOMPARE(run.server.requests().count(setupPath), 2);
        QCOMPARE(fileContent(run.download(name)), kSetup);
        QVERIFY(!run.view->updateInfo.contains(QStringLiteral("already present")));
        QVERIFY(!QFile::exists(run.download(QStringLiteral("ovluelog.dat"))));
    }

    // Without a console folder to write into, the Go menu is not fetched and nothing is written
    // anywhere else; the run goes on. A folder without "Dll" gets nothing either.
    void goMenuNeedsTheConsoleFolder_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("fetched");
        QTest::newRow("no install folder (stand-alone run)") << "" << false;
        QTest::newRow("folder that does not exist") << "missing" << false;
        QTest::newRow("folder without Dll") << "bare" << true;
    }
    void goMenuNeedsTheConsoleFolder()
    {
        QFETCH(QString, host);
        QFETCH(bool, fetched);
        Run run;
        run.publish(QStringLiteral("update.txt"), updateFile(QStringLiteral("<Versions=1.0.0=https://h/s.exe=>")));
        run.publish(QStringLiteral("mgi.txt"), kGoMenu);
        const QString folder = host.isEmpty() ? QString() : run.env.path(host);
        if (host == QLatin1String("bare"))
            QVERIFY(QDir().mkpath(folder));

        QVERIFY(run.start(QStringLiteral("3.8.4"), true, {}, folder));

        QCOMPARE(run.server.requests().contains(kLocationPath + QStringLiteral("/mgi.txt")), fetched);
        QVERIFY(!QFile::exists(run.download(QStringLiteral("mgi.txt"))));
        if (!folder.isEmpty())
            QVERIFY(!QDir(folder + QStringLiteral("/Dll")).exists());
        QCOMPARE(fileContent(run.goMenuFile()), QByteArray("Old,https://old.example/"));
        QCOMPARE(run.view->modalStatusLine, QStringLiteral("No updates found.\n"));
        QVERIFY(!QFile::exists(run.download(QStringLiteral("ovluelog.dat"))));
    }

    // The entry offered is the first that lists the installed version whole: 3.8.1 is not found
    // in "3.8.10".
    void updateChosenByVersion_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("offered");
        QTest::newRow("3.8.1 gets its own entry, not 3.8.10's") << "3.8.1"
                                                                << "/setups/old.zip";
        QTest::newRow("3.8.10") << "3.8.10"
                                << "/setups/new.exe";
        QTest::newRow("3.8 is in neither") << "3.8"
                                           << "";
    }
    void updateChosenByVersion()
    {
        QFETCH(QString, version);
        QFETCH(QString, offered);
        Run run;
        run.publish(QStringLiteral("update.txt"),
            updateFile(QStringLiteral("<Versions=3.8.10,3.8.11=%1=>\r\n<Versions=3.8.0 3.8.1=%2=Unzip it.>")
                           .arg(run.server.url(QStringLiteral("/setups/new.exe")),
                               run.server.url(QStringLiteral("/setups/old.zip")))));
        run.publish(QStringLiteral("mgi.txt"), kGoMenu);
        run.server.serve(QStringLiteral("/setups/new.exe"), kSetup);
        run.server.serve(QStringLiteral("/setups/old.zip"), kSetup);

        QVERIFY(run.start(version, true));

        const QStringList setups = run.server.requests().filter(QStringLiteral("/setups/"));
        QCOMPARE(setups, offered.isEmpty() ? QStringList() : QStringList { offered });
        if (offered.isEmpty())
            QCOMPARE(run.view->modalStatusLine, QStringLiteral("No updates found.\n"));
        else
            QVERIFY(run.view->updateInfo.startsWith(
                QStringLiteral("Downloading file from:\n") + run.server.url(offered) + QLatin1Char('\n')));
    }

    // The offered setup: Install is enabled, and the file made runnable and started (with no
    // arguments), only for a name ending in ".EXE" whose bytes match the entry's digest; every
    // other setup takes the ".ZIP" road. The user presses Install in every case.
    void downloadedSetup_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("digest"); // "match" or "" (a setup that fails its check is not kept)
        QTest::addColumn<QString>("instructions");
        QTest::addColumn<bool>("installs");
        QTest::addColumn<QString>("statusLine");
        QTest::addColumn<QString>("icon");
        QTest::newRow(".exe whose digest matches") << "OrvaneSetup.exe"
                                                   << "match"
                                                   << "" << true << "Ready to Install!"
                                                   << "closed";
        QTest::newRow(".exe without a digest") << "OrvaneSetup.exe"
                                               << ""
                                               << "" << false << "Update available!\ndownloading..."
                                               << "grey";
        QTest::newRow(".zip with instructions")
            << "OrvaneSetup.zip"
            << "match"
            << "Unzip into the program folder." << false << "Cannot auto install.\nPlease read bellow."
            << "rainbow";
        QTest::newRow(".EXE.ZIP is a zip") << "SETUP.EXE.ZIP"
                                           << "match"
                                           << "" << false << "Update available!\ndownloading..."
                                           << "grey";
    }
    void downloadedSetup()
    {
        QFETCH(QString, name);
        QFETCH(QString, digest);
        QFETCH(QString, instructions);
        QFETCH(bool, installs);
        QFETCH(QString, statusLine);
        QFETCH(QString, icon);
        Run run;
        const QString digestPiece
            = digest == QLatin1String("match") ? QStringLiteral("=sha256:") + sha256Of(kSetup) : QString();
        const QString setupUrl = run.server.url(QStringLiteral("/setups/") + name);
        run.publish(QStringLiteral("update.txt"),
            updateFile(QStringLiteral("<Versions=3.8.3,3.8.4=%1=%2%3>").arg(setupUrl, instructions, digestPiece)));
        run.publish(QStringLiteral("mgi.txt"), kGoMenu);
        run.server.serve(QStringLiteral("/setups/") + name, kSetup);
        run.whenModal = [](RecordingView &view) { view.onInstall(); };

        QVERIFY(run.start(QStringLiteral("3.8.4"), true, QStringLiteral("https://home.example/thanks")));

        const QString path = run.download(name);
        QCOMPARE(fileContent(path), kSetup);
        QCOMPARE(run.view->modalStatusLine, statusLine);
        QCOMPARE(run.view->icons[0], icon);
        QCOMPARE(run.window()->InstallEnabled(), installs);
        QCOMPARE(QFileInfo(path).isExecutable(), installs);
        if (installs) {
            QCOMPARE(run.env.processes.calls.size(), 1);
            QCOMPARE(run.env.processes.calls.first().program, path);
            QVERIFY(run.env.processes.calls.first().arguments.isEmpty());
            QVERIFY(run.view->updateInfo.contains(QStringLiteral("Click Install now or Cancel to install later.")));
        } else {
            QVERIFY(run.env.processes.calls.isEmpty());
        }
        if (!instructions.isEmpty())
            QVERIFY(run.view->updateInfo.contains(QStringLiteral("SPECIAL INSTRUCTIONS: \n") + instructions));
        QCOMPARE(run.env.shell.webAddresses, QStringList { QStringLiteral("https://home.example/thanks") });
        QVERIFY(!QFile::exists(run.download(QStringLiteral("ovluelog.dat"))));
    }

    // A setup already in the program folder (under any case of its name) is not fetched again
    // when it is the published one, and an ".EXE" is offered for Install. Another file under its
    // name (a setup that failed its check before) is deleted and the setup fetched again, so a
    // bad file never blocks the update.
    void setupAlreadyPresent_data()
    {
        QTest::addColumn<QString>("name"); // as the entry names it; on disk in lower case
        QTest::addColumn<QByteArray>("present");
        QTest::addColumn<bool>("fetched");
        QTest::newRow("the published .EXE") << "OrvaneSetup.EXE" << kSetup << false;
        QTest::newRow("another file under the .EXE's name") << "OrvaneSetup.EXE" << QByteArray("older setup") << true;
        QTest::newRow("the published .ZIP") << "OrvaneSetup.ZIP" << kSetup << false;
        QTest::newRow("another file under the .ZIP's name") << "OrvaneSetup.ZIP" << QByteArray("older setup") << true;
    }
    void setupAlreadyPresent()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, present);
        QFETCH(bool, fetched);
        const bool exe = name.endsWith(QLatin1String(".EXE"));
        Run run;
        const QString setupPath = QStringLiteral("/setups/") + name;
        run.publish(QStringLiteral("update.txt"),
            updateFile(
                QStringLiteral("<Versions=3.8.4=%1==sha256:%2>").arg(run.server.url(setupPath), sha256Of(kSetup))));
        run.publish(QStringLiteral("mgi.txt"), kGoMenu);
        run.server.serve(setupPath, kSetup);
        writeFile(run.download(name.toLower()), present);
        run.whenModal = [](RecordingView &view) { view.onInstall(); };

        QVERIFY(run.start(QStringLiteral("3.8.4"), true));

        QCOMPARE(run.server.requests().contains(setupPath), fetched);
        QVERIFY(run.view->updateInfo.contains(QStringLiteral("Update intented for versions: 3.8.4\n")));
        QCOMPARE(run.view->updateInfo.contains(
                     name.toUpper() + QStringLiteral(" file is already present in ") + run.env.programFolder()),
            !fetched);
        const QStringList onDisk
            = QDir(run.env.programFolder()).entryList({ name.toLower(), name }, QDir::Files | QDir::CaseSensitive);
        QCOMPARE(onDisk.size(), 1);
        QCOMPARE(fileContent(run.download(onDisk.first())), kSetup);
        QCOMPARE(run.window()->InstallEnabled(), exe);
        QCOMPARE(run.env.processes.calls.size(), exe ? 1 : 0);
        if (exe) {
            const QString installed = run.env.processes.calls.first().program;
            QCOMPARE(installed, run.download(onDisk.first()));
            QVERIFY(QFileInfo(installed).isExecutable());
        }
        QVERIFY(!QFile::exists(run.download(QStringLiteral("ovluelog.dat"))));
    }

    // Only a setup is ever written: an entry whose address names anything else (one of the hall's
    // own files, present or not, or a name that is no plain setup name) is refused with one record
    // before anything is looked for, fetched or written. What the server gives under the name,
    // with the entry's digest, is a recovery file worth a million. In the race the console writes
    // its recovery file once the server has been asked for it and before it answers, as it would
    // during a slow download.
    void onlySetupsAreWritten_data()
    {
        QTest::addColumn<QString>("served"); // the last segment of the entry's address, as written there
        QTest::addColumn<QString>("hallFile"); // the hall's file it names ("" for none)
        QTest::addColumn<QString>("hall"); // that file "absent", "present" or "written while asked for"
        QTest::newRow("the recovery file, absent as after every orderly exit") << "arf.dat"
                                                                               << "arf.dat"
                                                                               << "absent";
        QTest::newRow("the recovery file, present") << "arf.dat"
                                                    << "arf.dat"
                                                    << "present";
        QTest::newRow("the recovery file named in capitals, present") << "ARF.DAT"
                                                                      << "arf.dat"
                                                                      << "present";
        QTest::newRow("the recovery file, written by the console while the server is asked for it")
            << "arf.dat"
            << "arf.dat"
            << "written while asked for";
        QTest::newRow("tomorrow's daily log") << "<tomorrow>.txt"
                                              << "<tomorrow>.txt"
                                              << "absent";
        QTest::newRow("today's daily log, present") << "<today>.txt"
                                                    << "<today>.txt"
                                                    << "present";
        QTest::newRow("the main database, present") << "ovdb21.mdb"
                                                    << "ovdb21.mdb"
                                                    << "present";
        QTest::newRow("the error log") << "ovluelog.dat"
                                       << ""
                                       << "absent";
        QTest::newRow(".exe alone") << ".exe"
                                    << ""
                                    << "absent";
        QTest::newRow(".ZIP alone") << ".ZIP"
                                    << ""
                                    << "absent";
        QTest::newRow("dots before .exe, a hidden file") << "..exe"
                                                         << ""
                                                         << "absent";
        QTest::newRow("a setup's name behind a dot, a hidden file") << ".OrvaneSetup.exe"
                                                                    << ""
                                                                    << "absent";
        QTest::newRow("a name that ends in exe without the dot") << "OrvaneSetupexe"
                                                                 << ""
                                                                 << "absent";
        QTest::newRow("a setup's part file") << "OrvaneSetup.exe.part"
                                             << ""
                                             << "absent";
        QTest::newRow("encoded slashes climbing out") << "..%2F..%2Fevil.exe"
                                                      << ""
                                                      << "absent";
        QTest::newRow("encoded slash") << "a%2Fevil.exe"
                                       << ""
                                       << "absent";
        QTest::newRow("dot-dot") << "%2E%2E"
                                 << ""
                                 << "absent";
        QTest::newRow("address ending in /") << ""
                                             << ""
                                             << "absent";
    }
    void onlySetupsAreWritten()
    {
        QFETCH(QString, served);
        QFETCH(QString, hallFile);
        QFETCH(QString, hall);
        Run run;
        const QDate today = run.env.clock.now().date();
        for (QString *name : { &served, &hallFile }) {
            name->replace(QStringLiteral("<today>"), today.toString(QStringLiteral("dd-MM-yyyy")));
            name->replace(QStringLiteral("<tomorrow>"), today.addDays(1).toString(QStringLiteral("dd-MM-yyyy")));
        }
        const QByteArray million("\"#1000000\"\r\n\"#1000000\"\r\n");
        const QString servedPath = QStringLiteral("/setups/") + served;
        run.publish(QStringLiteral("update.txt"),
            updateFile(
                QStringLiteral("<Versions=3.8.4=%1==sha256:%2>").arg(run.server.url(servedPath), sha256Of(million))));
        run.publish(QStringLiteral("mgi.txt"), kGoMenu);
        run.server.serve(servedPath, million);
        // The hall's program folder as the console leaves it during a day.
        const QByteArray recovery("\"2@True\"\r\n\"PC 1|14:05|0|Standard|2.00\"\r\n");
        QMap<QString, QByteArray> files {
            { QStringLiteral("arf.dat"), recovery },
            { today.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(".txt"),
                "#2026-12-14 09:00:12#\r\n\"PC 1\",\"09:10\",\"10:10\",2.00\r\n" },
            { QStringLiteral("ovdb21.mdb"), QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\1') },
        };
        if (hall != QLatin1String("present"))
            files.remove(hallFile);
        else
            QVERIFY(files.contains(hallFile));
        for (auto file = files.cbegin(); file != files.cend(); ++file)
            writeFile(run.download(file.key()), file.value());
        if (hall == QLatin1String("written while asked for")) {
            run.server.whenAsked(servedPath, [&] {
                writeFile(run.download(hallFile), recovery);
                files.insert(hallFile, recovery);
            });
        }
        const QMap<QString, QByteArray> around = filesIn(run.env.path(QString()));

        QVERIFY(run.start(QStringLiteral("3.8.4"), true, QStringLiteral("https://home.example/thanks")));

        QMap<QString, QByteArray> left = filesIn(run.env.programFolder());
        const QString log = QString::fromUtf8(left.take(QStringLiteral("ovluelog.dat")));
        QCOMPARE(left, files);
        QCOMPARE(filesIn(run.env.path(QString())), around);
        QCOMPARE(run.server.requests(),
            (QStringList {
                kLocationPath + QStringLiteral("/update.txt"), kLocationPath + QStringLiteral("/mgi.txt") }));
        QVERIFY2(log.startsWith(QStringLiteral("\"52\r\n02/frmTransfer:ProceedWithDownload\r\n")), qPrintable(log));
        QCOMPARE(recordsIn(log), 1);
        QCOMPARE(run.view->shownModal, 0);
        QVERIFY(!run.window()->InstallEnabled());
        QVERIFY(run.env.processes.calls.isEmpty());
        QVERIFY(run.env.shell.webAddresses.isEmpty());
        QVERIFY(run.env.messageBox.calls.isEmpty());
        QCOMPARE(run.ends, 1);
    }

    // The closing page is opened after the modal window only when it is an http or https address.
    void closingPage_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https page") << "https://home.example/thanks" << true;
        QTest::newRow("http page") << "http://home.example/thanks" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("local file") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("program path") << "/usr/bin/xterm" << false;
    }
    void closingPage()
    {
        QFETCH(QString, page);
        QFETCH(bool, opened);
        Run run;
        run.publish(QStringLiteral("update.txt"), updateFile(QStringLiteral("<Versions=1.0.0=https://h/s.exe=>")));
        run.publish(QStringLiteral("mgi.txt"), kGoMenu);

        QVERIFY(run.start(QStringLiteral("3.8.4"), true, page));

        QCOMPARE(run.view->shownModal, 1);
        QVERIFY(run.window()->IsCanceled());
        QCOMPARE(run.env.shell.webAddresses, opened ? QStringList { page } : QStringList());
    }
};

ORVANE_TEST_GUILESS_MAIN(TestLiveUpdateRun)
#include "tst_liveupdate_run.moc"
