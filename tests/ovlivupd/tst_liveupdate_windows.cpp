// The live update's windows: the transfer window's logs, state line, icons and buttons in each
// state of a run (pictures saved to $ORVANE_SHOT_DIR when set), and the stand-alone start window
// from typing a version to the end of the program.
#include "LiveUpdateFixture.h"

#include "common/modErrorHandling.h"
#include "ovlivupd/clsUpdateInfo.h"
#include "ovlivupd/widgets/ProgramStart.h"
#include "ovlivupd/widgets/TransferDialog.h"
#include "ovlivupd/widgets/frmStart.h"
#include "tests/support/FakeHttpTransfer.h"
#include "tests/support/widgets/ModalDriver.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

using namespace ovlivupd;
using namespace liveupdatetest;
using testsupport::FakeHttpTransfer;

namespace {

// The bytes every test uses as a setup; the version entries below carry sha256Of(kSetup), so a
// file holding exactly these bytes matches its entry's checksum.
const QByteArray kSetup("#!/bin/sh\necho installing Orvane\n");

// Saves a picture only when ORVANE_SHOT_DIR holds a folder; when it is unset or empty nothing is
// written. For example, the name "start" gives <folder>/ovlivupd-start.png, and a failed save
// marks the current test as failed through QVERIFY.
void saveShot(QWidget &window, const QString &name)
{
    const QString folder = qEnvironmentVariable("ORVANE_SHOT_DIR");
    if (folder.isEmpty())
        return;
    QVERIFY(window.grab().save(folder + QStringLiteral("/ovlivupd-") + name + QStringLiteral(".png")));
}

// Builds a clsUpdateInfo from one line of an update list by handing the line to ProcessLine, then
// returns the object by value.
clsUpdateInfo entry(const QString &line)
{
    clsUpdateInfo objUI;
    objUI.ProcessLine(line);
    return objUI;
}

// A transfer window over a view (a recording one, or the real dialog) and a scripted transfer.
template <typename View> struct WindowOver
{
    // Declared first, so it is built before the form and, since members are destroyed in reverse
    // order, torn down after it.
    testsupport::TestEnvironment env;
    // Raw pointers taken before ownership moves into form; they stay usable only while form holds
    // the view and the transfer.
    View *view = nullptr;
    FakeHttpTransfer *inet = nullptr;
    std::unique_ptr<frmTransfer> form;

    WindowOver()
    {
        // Program end is routed to UnloadAllForms and endProcess becomes a no-op, so an end
        // reached by the form closes its windows without leaving the test process.
        common::setProgramEnd([] { UnloadAllForms(); });
        program().endProcess = [] {};
        // Each pointer is read before std::move hands the object over to frmTransfer.
        auto v = std::make_unique<View>();
        view = v.get();
        auto i = std::make_unique<FakeHttpTransfer>();
        inet = i.get();
        form = std::make_unique<frmTransfer>(std::move(v), std::move(i));
    }
};
using Window = WindowOver<RecordingView>;

// Uses the real TransferDialog as the view, and reads its widgets by object name as a user would
// see them.
struct DialogWindow : WindowOver<TransferDialog>
{
    // Initialised after the WindowOver base has run, so it copies the view pointer that the base
    // constructor set.
    TransferDialog *dialog = view;
    template <typename T> T *child(const char *name) const { return dialog->findChild<T *>(QLatin1String(name)); }
    QString statusLine() const { return child<QLabel>("lblStatus")->text(); }
    QString notices() const { return child<QPlainTextEdit>("txtUpdateInfo")->toPlainText(); }
    // An index of 0 reads imgState_0 and any other index reads imgState_1. A hidden icon reads as
    // an empty string, otherwise its "key" property, which is how "closed" with a hidden second
    // icon is told apart.
    QString icon(int i) const
    {
        QLabel *image = child<QLabel>(i == 0 ? "imgState_0" : "imgState_1");
        return image->isVisible() ? image->property("key").toString() : QString();
    }
    bool installEnabled() const { return child<QPushButton>("cmdInstall")->isEnabled(); }
};

} // namespace

// Each private slot is one test; a slot ending in _data supplies the rows for the test of the same
// name.
class TestLiveUpdateWindows : public QObject
{
    Q_OBJECT

private slots:
    // Each state of the transfer adds its line to the connection log; an error also goes to the
    // notices and closes the connection.
    void stateTexts_data()
    {
        // Each state number is paired with the exact line it adds to the log. The row for 11
        // includes the code and text that stateTexts sets on the transfer, and 13 lies past the
        // listed states and gets the generic text.
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "No state information is available.";
        QTest::newRow("1") << 1 << "Looking up the IP address for the remote server.";
        QTest::newRow("2") << 2 << "Found the IP address for the remote server.";
        QTest::newRow("3") << 3 << "Connecting to the remote server.";
        QTest::newRow("4") << 4 << "Connected to the remote server.";
        QTest::newRow("5") << 5 << "Requesting information from the remote server.";
        QTest::newRow("6") << 6 << "The request was sent successfully to the remote server.";
        QTest::newRow("7") << 7 << "Receiving a response from the remote server.";
        QTest::newRow("8") << 8 << "The response was received successfully from the remote server.";
        QTest::newRow("9") << 9 << "Disconnecting from the remote server.";
        QTest::newRow("10") << 10 << "Disconnected from the remote server.";
        QTest::newRow("11") << 11
                            << "An error has occurred while communicating with the remote server.\n"
                               "ErrorCode: 404 : Not Found";
        QTest::newRow("12") << 12 << "The request was completed, all data has been received.";
        QTest::newRow("13") << 13 << "Unknown state: 13";
    }
    void stateTexts()
    {
        QFETCH(int, state);
        QFETCH(QString, text);
        // A fresh window per row, so the log and notices start empty.
        Window w;
        // Code and info appear only in state 11's text, giving "ErrorCode: 404 : Not Found".
        w.inet->code = 404;
        w.inet->info = QStringLiteral("Not Found");

        w.form->Inet_StateChanged(state);

        // Every state adds its text plus a newline to the log. Only state 11 also writes to the
        // notices and sends CLOSE then QUIT, in that order, to the transfer.
        QCOMPARE(w.view->statusLog, text + QLatin1Char('\n'));
        QCOMPARE(w.view->updateInfo, state == 11 ? text + QLatin1Char('\n') : QString());
        QCOMPARE(w.inet->executed, state == 11 ? (QStringList { "CLOSE", "QUIT" }) : QStringList());
    }

    // The two icons step through their five pictures, the interval changing after the third and
    // fifth; stopping shows "closed" and hides the second icon.
    void iconAnimation()
    {
        // A new form is already animating, with the status "Looking for updates...", Cancel
        // enabled and Install disabled.
        Window w;
        QVERIFY(w.form->Animating());
        QCOMPARE(w.view->statusLine, QStringLiteral("Looking for updates..."));
        QVERIFY(w.view->cancelEnabled && !w.view->installEnabled);
        // Six pairs for six ticks; the sixth pair equals the first, so the pictures return to
        // their start after five ticks.
        const QStringList expected { "blue darkblue", "netblue darkblue", "netblue green", "netgreen green",
            "blue netgreen", "blue darkblue" };
        QStringList shown;
        for (int tick = 0; tick < expected.size(); ++tick) {
            // The timer handler is called directly, so no real timer runs and every tick is
            // counted exactly.
            w.form->tmrState_Timer();
            shown << w.view->icons[0] + QLatin1Char(' ') + w.view->icons[1];
        }
        QCOMPARE(shown, expected);

        // UpdateNotFound stops the animation and sets the final icons and status.
        w.form->UpdateNotFound();

        QVERIFY(!w.form->Animating());
        QCOMPARE(w.view->icons[0], QStringLiteral("closed"));
        QCOMPARE(w.view->icons[1], QString());
        QCOMPARE(w.view->statusLine, QStringLiteral("No updates found.\n"));
    }

    // GetFile: a file lands under its own name in the program folder; an answer that is not a
    // success is no file (nothing written, an empty location); a failure raises ErrorOcured and
    // leaves one record.
    void getFile_data()
    {
        // A status of 0 means no answer is scripted for the URL, the "no answer" row.
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("error");
        QTest::newRow("200") << 200 << true << false;
        QTest::newRow("404 with an HTML page") << 404 << false << false;
        QTest::newRow("no answer") << 0 << false << true;
    }
    void getFile()
    {
        QFETCH(int, status);
        QFETCH(bool, written);
        QFETCH(bool, error);
        Window w;
        const QString url = QStringLiteral("https://h/ovp/mgi.txt");
        // Only a nonzero status scripts an answer. Its body starts as an HTML page, so the 404 row
        // checks that such a page is not saved.
        if (status)
            w.inet->answer(url, { status, QStringLiteral("Status"), "<!DOCTYPE html>\nHome,https://h/" });
        QSignalSpy complete(w.form.get(), &frmTransfer::GetComplete);
        QSignalSpy failed(w.form.get(), &frmTransfer::ErrorOcured);

        // The checks follow right after this call, so with the scripted transfer GetFile has
        // finished by the time it returns.
        w.form->GetFile(url, Download::Information);

        // The expected file keeps the URL's last part, mgi.txt, as its name in the program folder.
        const QString path = w.env.programFolder() + QStringLiteral("/mgi.txt");
        QCOMPARE(QFile::exists(path), written);
        QCOMPARE(failed.size(), error ? 1 : 0);
        QCOMPARE(complete.size(), error ? 0 : 1);
        // GetComplete's first argument is the location: the saved path for 200 and an empty string
        // for 404.
        if (!error)
            QCOMPARE(complete.first().first().toString(), written ? path : QString());
        QVERIFY(!w.form->IsBusy());
        // ovluelog.dat exists only in the failing row, as the one record of the failure.
        QCOMPARE(QFile::exists(w.env.programFolder() + QStringLiteral("/ovluelog.dat")), error);
    }

    // The real window in each state of a run, as the user sees it.
    void transferWindowStates()
    {
        // States 1, 3 and 5 only add log lines. The two ticks leave the icons at "netblue
        // darkblue", the second pair seen in iconAnimation.
        DialogWindow w;
        w.dialog->Show();
        QVERIFY(QTest::qWaitForWindowExposed(w.dialog));
        w.form->Inet_StateChanged(1);
        w.form->Inet_StateChanged(3);
        w.form->Inet_StateChanged(5);
        w.form->tmrState_Timer();
        w.form->tmrState_Timer();
        QCOMPARE(w.statusLine(), QStringLiteral("Looking for updates..."));
        QVERIFY(!w.installEnabled());
        QVERIFY(w.child<QPushButton>("cmdCancel")->isEnabled());
        QCOMPARE(w.icon(0), QStringLiteral("netblue"));
        QCOMPARE(w.icon(1), QStringLiteral("darkblue"));
        saveShot(*w.dialog, QStringLiteral("transfer-looking"));

        w.form->UpdateNotFound();
        QCOMPARE(w.statusLine(), QStringLiteral("No updates found.\n"));
        QCOMPARE(w.icon(0), QStringLiteral("closed"));
        QCOMPARE(w.icon(1), QString());
        saveShot(*w.dialog, QStringLiteral("transfer-none"));

        // An error of the transfer.
        w.inet->code = 35761;
        // The code and info set here are read into the notices text when state 11 arrives.
        w.inet->info = QStringLiteral("Request timed out");
        w.form->Inet_StateChanged(11);
        // Only part of the notices is checked, the error line built from the code and info set
        // above.
        QVERIFY(w.notices().contains(QStringLiteral("ErrorCode: 35761 : Request timed out")));
        saveShot(*w.dialog, QStringLiteral("transfer-error"));
    }

    void transferWindowOffers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("instructions");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("statusLine");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("install");
        // The "ready" row has an .exe with no instructions, "instructions" has a .zip with
        // instruction text, and "present" has the setup already in the folder before the offer.
        QTest::newRow("ready") << "OrvaneSetup.exe"
                               << "" << false << "Ready to Install!"
                               << "closed" << true;
        QTest::newRow("instructions") << "OrvaneSetup.zip"
                                      << "Unzip it into the program folder, then run setup." << false
                                      << "Cannot auto install.\nPlease read bellow."
                                      << "rainbow" << false;
        QTest::newRow("present") << "OrvaneSetup.exe"
                                 << "" << true << "Update available!\ndownloading..."
                                 << "pink" << true;
    }
    void transferWindowOffers()
    {
        QFETCH(QString, name);
        QFETCH(QString, instructions);
        QFETCH(bool, present);
        QFETCH(QString, statusLine);
        QFETCH(QString, icon);
        QFETCH(bool, install);
        DialogWindow w;
        // The setup goes in the program folder under the row's name.
        const QString path = w.env.programFolder() + QLatin1Char('/') + name;
        writeFile(path, kSetup);
        // The entry lists versions 3.8.3 and 3.8.4, the setup URL ending in the row's name, the
        // instructions, and kSetup's sha256.
        const clsUpdateInfo objUI
            = entry(QStringLiteral("<Versions=3.8.3,3.8.4=https://updates.example/ovp/%1=%2=sha256:%3>")
                        .arg(name, instructions, sha256Of(kSetup)));
        // Only the "present" row keeps the file written above, so ProceedWithDownload finds it.
        if (!present)
            QFile::remove(path);
        w.dialog->Show();
        QVERIFY(QTest::qWaitForWindowExposed(w.dialog));

        // With the setup already present, ProceedWithDownload returns false. Otherwise it returns
        // true, and the test writes the setup itself and calls UpdateDownloaded in place of a real
        // transfer.
        const bool proceed = w.form->ProceedWithDownload(objUI);
        QCOMPARE(proceed, !present);
        if (proceed) {
            writeFile(path, kSetup);
            w.form->UpdateDownloaded(path, objUI);
        }

        QCOMPARE(w.statusLine(), statusLine);
        QCOMPARE(w.icon(0), icon);
        QCOMPARE(w.installEnabled(), install);
        // Instructions end the notices after a "SPECIAL INSTRUCTIONS: " header line.
        if (!instructions.isEmpty())
            QVERIFY(
                w.notices().endsWith(QStringLiteral("SPECIAL INSTRUCTIONS: \n") + instructions + QLatin1Char('\n')));
        // The picture is named after the data tag; for example, the "ready" row gives
        // transfer-ready.
        saveShot(*w.dialog, QStringLiteral("transfer-") + QString::fromLatin1(QTest::currentDataTag()));

        // Modal now, as at the end of a run; Install starts the setup and hides the window, Cancel
        // only hides it.
        auto answer = testsupport::whenModalShows<TransferDialog>([install](TransferDialog *d) {
            // Clicks Install in the rows where it is enabled ("ready" and "present") and Cancel in
            // the "instructions" row.
            d->findChild<QPushButton *>(QLatin1String(install ? "cmdInstall" : "cmdCancel"))->click();
        });
        // The window is hidden first so that ShowModal shows it again, now as modal.
        w.dialog->Hide();
        w.form->ShowModal();
        QVERIFY(!w.dialog->isVisible());
        // Only Cancel leaves the form canceled; Install starts exactly one process, the setup at
        // path, and Cancel starts none.
        QCOMPARE(w.form->IsCanceled(), !install);
        QCOMPARE(w.env.processes.calls.size(), install ? 1 : 0);
        if (install)
            QCOMPARE(w.env.processes.calls.first().program, path);
    }

    // What became of a setup, in the real window of an interactive run: a download that failed
    // its check, a server that stopped sending, and Cancel pressed while the setup comes in. Each
    // ends with nothing of the setup kept.
    void downloadOutcomeInTheWindow_data()
    {
        QTest::addColumn<QString>("server"); // "damaged", "stall" or "cancel"
        QTest::addColumn<QString>("modalStatus"); // "" when the window is not shown modal
        QTest::newRow("setup that fails its check") << "damaged"
                                                    << "The download failed its check.";
        QTest::newRow("server that stops sending") << "stall"
                                                   << "The update server did not answer in time.";
        QTest::newRow("Cancel while the setup comes in") << "cancel"
                                                         << "";
    }
    void downloadOutcomeInTheWindow()
    {
        QFETCH(QString, server);
        QFETCH(QString, modalStatus);
        // A full run against served files, with the program's own windows installed.
        Run run;
        installProgramWindows();
        // Transfers get 60000 ms. Only the "stall" row gets a 300 ms setup limit, so its endless
        // stream hits that limit.
        run.transferTimeoutMs = 60000;
        program().setupTransferLimitMs = server == QLatin1String("stall") ? 300 : 60000;
        const QString setupPath = QStringLiteral("/setups/OrvaneSetup.exe");
        // The update list offers one version, 3.8.4, with the setup on the run's server, no
        // instructions and kSetup's checksum. The "damaged" row serves other bytes, so its check
        // fails.
        run.publish(QStringLiteral("update.txt"),
            QStringLiteral("<Versions=3.8.4=%1==sha256:%2>\r\n")
                .arg(run.server.url(setupPath), sha256Of(kSetup))
                .toUtf8());
        run.publish(QStringLiteral("mgi.txt"), "Home,https://home.example/");
        if (server == QLatin1String("damaged"))
            run.server.serve(setupPath, "a setup damaged on its way");
        else
            run.server.stream(setupPath, 3'000'000'000LL, 1024 * 1024);

        // The user: presses Cancel on the window while the setup comes in, or once it is modal.
        QString shownModal;
        // Once the window turns modal, the callback records the status, saves a picture and
        // presses Cancel; kRunWaitMs bounds the wait.
        auto answer = testsupport::whenModalShows<TransferDialog>(
            [&shownModal](TransferDialog *d) {
                shownModal = d->findChild<QLabel *>(QStringLiteral("lblStatus"))->text();
                saveShot(*d, QStringLiteral("transfer-") + QString::fromLatin1(QTest::currentDataTag()));
                d->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
            },
            kRunWaitMs);
        // The .part file in the download folder is where the setup grows while it comes in.
        const QString part = run.download(QStringLiteral("OrvaneSetup.exe.part"));
        QString shownWhenCancelled;
        QTimer user;
        // Polls every 10 ms. Only in the "cancel" row, and only once the .part file holds
        // 1024*1024 = 1,048,576 bytes, it stops itself, then reads the status of each visible
        // TransferDialog and clicks its Cancel.
        QObject::connect(&user, &QTimer::timeout, [&] {
            if (server != QLatin1String("cancel") || QFileInfo(part).size() < 1024 * 1024)
                return;
            user.stop();
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *window = qobject_cast<TransferDialog *>(widget);
                if (window && window->isVisible()) {
                    shownWhenCancelled = window->findChild<QLabel *>(QStringLiteral("lblStatus"))->text();
                    window->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
                }
            }
        });
        user.start(10);

        // Starts the run for version 3.8.4 and checks that the start succeeds; the checks below
        // read what the run left behind.
        QVERIFY(run.start(QStringLiteral("3.8.4"), true));

        // The "cancel" row never reaches the modal window, so its shownModal stays empty.
        QCOMPARE(shownModal, modalStatus);
        QCOMPARE(shownWhenCancelled,
            server == QLatin1String("cancel") ? QStringLiteral("Update available!\ndownloading...") : QString());
        // No setup and no .part file is kept, no process is started, and a log file exists only in
        // the "stall" row.
        QVERIFY(!QFile::exists(run.download(QStringLiteral("OrvaneSetup.exe"))));
        QVERIFY(!QFile::exists(part));
        QVERIFY(run.env.processes.calls.isEmpty());
        QCOMPARE(QFile::exists(run.download(QStringLiteral("ovluelog.dat"))), server == QLatin1String("stall"));
        // The program ended and no top-level window is left visible; a failure names the widget by
        // its object name.
        QVERIFY(Ended());
        for (QWidget *widget : QApplication::topLevelWidgets())
            QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
    }

    // Closing the window from its title bar, or Escape, is Cancel.
    void closingTheWindowIsCancel()
    {
        // Escape on the shown dialog hides it and leaves the form canceled, the same as pressing
        // Cancel.
        DialogWindow w;
        w.dialog->Show();
        QVERIFY(QTest::qWaitForWindowExposed(w.dialog));
        QTest::keyClick(w.dialog, Qt::Key_Escape);
        QVERIFY(!w.dialog->isVisible());
        QVERIFY(w.form->IsCanceled());
    }

    // The version box takes digits, "." and Backspace only; Start is enabled while it holds
    // text.
    void startWindowVersionBox_data()
    {
        // Each row pairs the keys typed with the text the box ends up holding.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::newRow("a version") << "3.8.4"
                                   << "3.8.4";
        // The v, blank, a and ! are dropped, leaving 3.8.4.
        QTest::newRow("letters and blanks are dropped") << "v3 .8a.4!"
                                                        << "3.8.4";
        QTest::newRow("only letters") << "abc"
                                      << "";
    }
    void startWindowVersionBox()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        // The test environment, set up before frmStart is built.
        testsupport::TestEnvironment env;
        frmStart window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *version = window.findChild<QLineEdit *>(QStringLiteral("txtVersion"));
        auto *start = window.findChild<QPushButton *>(QStringLiteral("cmdSend"));
        // Start is disabled while the box is empty; the tooltips of Start and Exit are checked
        // alongside.
        QVERIFY(!start->isEnabled());
        QCOMPARE(start->toolTip(), QStringLiteral("Start live update"));
        QCOMPARE(
            window.findChild<QPushButton *>(QStringLiteral("cmdExit"))->toolTip(), QStringLiteral("Quit live update"));

        // keyClicks sends each character as its own key event, so the box's filter sees them one
        // at a time.
        QTest::keyClicks(version, typed);

        QCOMPARE(version->text(), text);
        QCOMPARE(start->isEnabled(), !text.isEmpty());
        if (!text.isEmpty()) {
            saveShot(window, QStringLiteral("start"));
            // Enter in the box presses Start.
            QSignalSpy pressed(start, &QPushButton::clicked);
            // Return in the box must emit Start's clicked exactly once.
            QTest::keyClick(version, Qt::Key_Return);
            QCOMPARE(pressed.size(), 1);
            // One Backspace per character empties the box and disables Start again.
            for (int i = 0; i < text.size(); ++i)
                QTest::keyClick(version, Qt::Key_Backspace);
            QVERIFY(version->text().isEmpty());
            QVERIFY(!start->isEnabled());
        }
    }

    // Stand-alone: the user types the version and presses Start; the run refreshes the Go menu of
    // the console's install folder and offers the update in the real transfer window; Cancel
    // ends the run, and the program ends with every window closed.
    void standAloneRun()
    {
        Run run;
        installProgramWindows();
        // The list offers only 1.0.0; the run expects "No updates found." for the typed 3.8.4.
        run.publish(QStringLiteral("update.txt"), "<Versions=1.0.0=https://h/s.exe=>\r\n");
        run.publish(QStringLiteral("mgi.txt"), "Home,https://home.example/");
        // Stores the run's host folder under Quenlaris, Install\OV, P; the Go menu file checked
        // below is read from the run.
        platform::SaveSetting(
            QStringLiteral("Quenlaris"), QStringLiteral("Install\\OV"), QStringLiteral("P"), run.hostFolder());
        // Run mode 1 is set before Start is pressed; the checks at the end read CurrentVersion and
        // DoRegUpld from this object.
        clsUPDMain objMain;
        objMain.setRunMode(1);
        // Deleted when it closes, so the QPointer turns null, which the QTRY_VERIFY at the end
        // waits for.
        auto *window = new frmStart;
        window->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<frmStart> alive(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTest::keyClicks(window->findChild<QLineEdit *>(QStringLiteral("txtVersion")), QStringLiteral("3.8.4"));

        QString modalStatus;
        auto answer = testsupport::whenModalShows<TransferDialog>(
            [&modalStatus](TransferDialog *d) {
                modalStatus = d->findChild<QLabel *>(QStringLiteral("lblStatus"))->text();
                saveShot(*d, QStringLiteral("transfer-standalone"));
                d->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
            },
            kRunWaitMs);
        // The click drives the whole run; the modal callback above presses Cancel to end it.
        window->findChild<QPushButton *>(QStringLiteral("cmdSend"))->click();

        QCOMPARE(modalStatus, QStringLiteral("No updates found.\n"));
        // The typed version is kept, and the Go menu file holds exactly mgi.txt's content.
        QCOMPARE(objMain.CurrentVersion(), QStringLiteral("3.8.4"));
        QVERIFY(objMain.DoRegUpld());
        QCOMPARE(fileContent(run.goMenuFile()), QByteArray("Home,https://home.example/"));
        QVERIFY(Ended());
        // The program end ran exactly once.
        QCOMPARE(run.ends, 1);
        QTRY_VERIFY(alive.isNull());
        for (QWidget *widget : QApplication::topLevelWidgets())
            QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
    }
};

// Because the test class with Q_OBJECT lives in this .cpp, its moc output is included below.
ORVANE_TEST_MAIN(TestLiveUpdateWindows)
#include "tst_liveupdate_windows.moc"
