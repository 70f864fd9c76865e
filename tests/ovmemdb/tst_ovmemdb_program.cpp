// The members program's start, its end, and what its module does for every window: the start-up
// views, an unreachable database, a second start, the main window's closing, the quick-check
// window's closing, help, home page and about, and the connector other programs call.

#include "tests/ovmemdb/MemDBFixture.h"

#include "ovmemdb/clsConnector.h"
#include "ovmemdb/widgets/frmAbout.h"
#include "ovmemdb/widgets/frmMain.h"
#include "ovmemdb/widgets/frmMemberDetails.h"
#include "ovmemdb/widgets/frmTurret.h"
#include "platform/widgets/ListView.h"
#include "tests/support/widgets/ModalDriver.h"
#include "tests/support/ProgramPath.h"
#include "tests/support/TestMain.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>

using namespace ovmemdb;
using namespace memdbtest;
using platform::ListView;

// Each test builds its own MemDBFixture, so the program, the registry and the fake environment
// (message boxes, shell, pointer, processes) start fresh for every case, and all checks read the
// program's state after the called method returns.
class TestMemDBProgram : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a stored start-up view with the window expected. View 1 shows only the
    // quick-check window. Views 2 and 3 show the main window and fill only their own list: three
    // members in the all list for view 2, one in the due list for view 3, and the other list stays
    // empty.
    void startUpViews_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<bool>("turret");
        QTest::addColumn<bool>("main");
        QTest::addColumn<int>("allRows");
        QTest::addColumn<int>("dueRows");
        QTest::newRow("quick start") << 1 << true << false << 0 << 0;
        QTest::newRow("all members") << 2 << false << true << 3 << 0;
        QTest::newRow("due members") << 3 << false << true << 0 << 1;
    }
    // The view is stored in the registry before Main() runs, because Main() reads it from there.
    void startUpViews()
    {
        QFETCH(int, view);
        QFETCH(bool, turret);
        QFETCH(bool, main);
        QFETCH(int, allRows);
        QFETCH(int, dueRows);
        MemDBFixture f;
        f.threeMembers();
        f.store(&patronstore::clsRegistry::setStartUpForm, view);

        f.program->Main();

        // Both window checks test for null before isVisible(), so a view that never builds a
        // window compares false instead of dereferencing null; the program's own shown flags must
        // agree with what is visible.
        QCOMPARE(f.program->Turret() && f.program->Turret()->isVisible(), turret);
        QCOMPARE(f.program->QuickCheckShown(), turret);
        QCOMPARE(f.program->MainWindow() && f.program->MainWindow()->isVisible(), main);
        QCOMPARE(f.program->MainWindowShown(), main);
        if (main) {
            QCOMPARE(child<ListView>(f.program->MainWindow(), "lvwAll")->itemCount(), allRows);
            QCOMPARE(child<ListView>(f.program->MainWindow(), "lvwDue")->itemCount(), dueRows);
            // ViewMode must equal the stored view, so 2 stays 2 and 3 stays 3 after start-up.
            QCOMPARE(f.program->MainWindow()->ViewMode(), view);
        }
        // Every row expects the program to keep running, f.offered to be exactly 1, the pointer
        // back to default and no message box at all.
        QCOMPARE(f.ended, 0);
        QCOMPARE(f.offered, 1);
        QCOMPARE(f.env.pointer.screen(), platform::PointerDefault);
        QVERIFY(f.env.messageBox.calls.isEmpty());
    }

    // View 4 runs the create-member window before the main window is shown; the main window
    // then comes with empty lists, whatever was created.
    void newMemberViewCreatesFirstThenShowsEmptyLists()
    {
        MemDBFixture f;
        f.threeMembers();
        f.store(&patronstore::clsRegistry::setStartUpForm, 4);
        // This starts as true, so the check below also fails if the modal never opened and the
        // lambda never ran.
        bool mainShownMeanwhile = true;
        QString title;
        // Rejecting the dialog cancels the creation. The visibility sample is taken while the
        // dialog runs, which shows the main window is not up yet at that point.
        auto drive = testsupport::whenModalShows<frmMemberDetails>([&](frmMemberDetails *details) {
            mainShownMeanwhile = f.program->MainWindow() && f.program->MainWindow()->isVisible();
            title = details->windowTitle();
            details->reject();
        });

        f.program->Main();

        QCOMPARE(title, QStringLiteral("Create New Member"));
        QVERIFY(!mainShownMeanwhile);
        QVERIFY(f.program->MainWindow()->isVisible());
        // The list is empty even though threeMembers() put three members in the store.
        QCOMPARE(child<ListView>(f.program->MainWindow(), "lvwAll")->itemCount(), 0);
        QCOMPARE(f.ended, 0);
    }

    // View 5 lies outside 1 to 4, so no window is built and the program ends once; no members are
    // needed because nothing is listed.
    void anyOtherViewOpensNothingAndEnds()
    {
        MemDBFixture f;
        f.store(&patronstore::clsRegistry::setStartUpForm, 5);
        f.program->Main();
        QVERIFY(!f.program->MainWindow());
        QVERIFY(!f.program->Turret());
        QCOMPARE(f.ended, 1);
        QVERIFY(f.program->Ended());
    }

    void unreachableDatabaseEndsWithoutAWindow()
    {
        MemDBFixture f;
        // The path points into a folder that does not exist, and SaveSettings() is needed because
        // Main() reads the path from the stored settings.
        f.registry().setDBPath(f.env.path(QStringLiteral("gone/memdb.mdb")));
        f.registry().SaveSettings();
        f.program->Main();
        // Exactly two boxes: only the last one is the critical sign-on report; the program then
        // ends once with neither window and the pointer restored.
        QCOMPARE(f.env.messageBox.calls.size(), 2);
        QCOMPARE(f.env.messageBox.calls.at(0).title, QStringLiteral("Membership DB Service"));
        QCOMPARE(f.env.messageBox.last().text, QStringLiteral("Couldn't sign on database."));
        QCOMPARE(f.env.messageBox.last().icon(), platform::vb::Critical);
        QCOMPARE(f.env.messageBox.last().title, QStringLiteral("OV Membership database"));
        QVERIFY(!f.program->MainWindow());
        QVERIFY(!f.program->Turret());
        QCOMPARE(f.ended, 1);
        QCOMPARE(f.env.pointer.screen(), platform::PointerDefault);
    }

    void secondStartBeepsTwiceAndEnds()
    {
        MemDBFixture f;
        // With anotherInstance set, Main() stops before the globals are made: two beeps, one end,
        // no quick-check window, nothing offered and no message box.
        f.anotherInstance = true;
        f.program->Main();
        QCOMPARE(f.env.shell.beeps, 2);
        QCOMPARE(f.ended, 1);
        QVERIFY(!f.program->HasGlobals());
        QVERIFY(!f.program->Turret());
        QCOMPARE(f.offered, 0);
        QVERIFY(f.env.messageBox.calls.isEmpty());
    }

    void endProgramWhileTheMainWindowIsShownChangesNothing()
    {
        MemDBFixture f;
        f.threeMembers();
        f.store(&patronstore::clsRegistry::setStartUpForm, 2);
        f.program->Main();
        // EndProgram does nothing while the main window is shown: ended stays 0, the window stays
        // visible and the globals remain.
        f.program->EndProgram();
        QCOMPARE(f.ended, 0);
        QVERIFY(f.program->MainWindow()->isVisible());
        QVERIFY(f.program->HasGlobals());
    }

    // The close box asks; Exit does not. Without the quick-check window shown before, closing
    // the main window ends the program.
    void closingTheMainWindow_data()
    {
        // answer is an int so that one column carries ResultNo, ResultYes, or 0 for the Exit row,
        // where no box is expected.
        QTest::addColumn<bool>("closeBox");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::newRow("close box, No") << true << int(platform::vb::ResultNo) << false;
        QTest::newRow("close box, Yes") << true << int(platform::vb::ResultYes) << true;
        QTest::newRow("Exit asks nothing") << false << 0 << true;
    }
    void closingTheMainWindow()
    {
        QFETCH(bool, closeBox);
        QFETCH(int, answer);
        QFETCH(bool, closed);
        MemDBFixture f;
        f.store(&patronstore::clsRegistry::setStartUpForm, 2);
        f.program->Main();
        frmMain *main = f.program->MainWindow();
        // A reply is queued only for the close-box rows; the Exit row queues none because Exit
        // asks nothing.
        if (answer)
            f.env.messageBox.expect(answer);
        if (closeBox)
            main->close();
        else
            child<QAction>(main, "mnuExit")->trigger();

        // Traced rows: close box with No gives one question, window still shown, ended 0; close
        // box with Yes gives one question, shown false, ended 1; Exit gives no question, shown
        // false, ended 1.
        QCOMPARE(f.env.messageBox.calls.size(), closeBox ? 1 : 0);
        if (closeBox) {
            QCOMPARE(f.env.messageBox.last().text, QStringLiteral("Do you wish to exit?"));
            QCOMPARE(f.env.messageBox.last().style, platform::vb::YesNo | platform::vb::Question);
        }
        QCOMPARE(f.program->MainWindowShown(), !closed);
        QCOMPARE(f.ended, closed ? 1 : 0);
        // View 2 never builds the quick-check window, and closing the main window must not create
        // one.
        QVERIFY(!f.program->Turret());
    }

    // Once the quick-check window was shown, closing the main window brings it back instead.
    void closingTheMainWindowAfterQuickCheckShowsItAgain()
    {
        MemDBFixture f;
        // With no view stored, Main() shows the quick-check window; cmdRunMain hides it and opens
        // the main window.
        f.program->Main();
        frmTurret *turret = f.program->Turret();
        child<QPushButton>(turret, "cmdRunMain")->click();
        QVERIFY(!turret->isVisible());
        QVERIFY(f.program->MainWindow()->isVisible());

        child<QAction>(f.program->MainWindow(), "mnuExit")->trigger();

        QVERIFY(f.program->Turret()->isVisible());
        QCOMPARE(f.ended, 0);
        // QuickCheckShown stays true after the return, so a later Exit again hands back to the
        // quick-check window instead of ending.
        QVERIFY(f.program->QuickCheckShown());
        // The next Data Base makes a new main window.
        child<QPushButton>(f.program->Turret(), "cmdRunMain")->click();
        QVERIFY(f.program->MainWindow());
        QVERIFY(f.program->MainWindow()->isVisible());
    }

    void closingTheQuickCheckWindowEndsUnlessTheMainWindowIsShown()
    {
        MemDBFixture f;
        f.program->Main();
        child<QPushButton>(f.program->Turret(), "cmdRunMain")->click();
        // Closing the quick-check window while the main window is visible leaves the program
        // running.
        f.program->Turret()->close();
        QCOMPARE(f.ended, 0);
        QVERIFY(f.program->MainWindow()->isVisible());

        // Show_Turret re-shows the closed window, so that Exit hands back to it; closing it then
        // is the last window going, which ends the program, clears QuickCheckShown and drops the
        // globals.
        f.program->Show_Turret();
        child<QAction>(f.program->MainWindow(), "mnuExit")->trigger();
        QVERIFY(f.program->Turret()->isVisible());
        f.program->Turret()->close();
        QCOMPARE(f.ended, 1);
        QVERIFY(!f.program->QuickCheckShown());
        QVERIFY(!f.program->HasGlobals());
    }

    // Help opens the help file of the install folder; Home Page has no address to open and
    // opens nothing (the shell would open whatever it likes for an empty name).
    void helpAndHomePage_data()
    {
        // Rows name a QAction by its object name; the help menu entry and the toolbar button must
        // open the same file.
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("help");
        QTest::newRow("Home Page") << "mnuHomePage" << false;
        QTest::newRow("Help menu") << "mnuHelpContents" << true;
        QTest::newRow("Help button") << "tbr_Help" << true;
    }
    void helpAndHomePage()
    {
        QFETCH(QString, action);
        QFETCH(bool, help);
        MemDBFixture f;
        f.store(&patronstore::clsRegistry::setStartUpForm, 2);
        f.program->Main();
        child<QAction>(f.program->MainWindow(), action.toLatin1().constData())->trigger();
        // The expected file is joined from the install folder at run time. For every row,
        // including Home Page, no web address may be opened and no process started.
        const QString file = platform::joinPath(platform::installFolder(), QStringLiteral("OVHelp.chm"));
        QCOMPARE(f.env.shell.documents, help ? QStringList { file } : QStringList());
        QVERIFY(f.env.shell.webAddresses.isEmpty());
        QVERIFY(f.env.processes.calls.isEmpty());
    }

    // The About box's System Info starts the desktop's system-information program, or says
    // there is none.
    void aboutBoxSystemInfo_data()
    {
        // Each row sets which programs ProgramPath offers; the empty row offers none.
        QTest::addColumn<QStringList>("installed");
        QTest::newRow("none installed") << QStringList {};
        QTest::newRow("hardinfo installed") << QStringList { "hardinfo" };
    }
    void aboutBoxSystemInfo()
    {
        QFETCH(QStringList, installed);
        // The environment is declared before the dialog, so it exists for the dialog's whole life
        // and records its calls.
        testsupport::TestEnvironment env;
        testsupport::ProgramPath programs(installed);
        frmAbout about;
        QCOMPARE(about.windowTitle(), QStringLiteral("About OV Membership database"));
        child<QPushButton>(&about, "cmdSysInfo")->click();
        if (installed.isEmpty()) {
            QCOMPARE(env.messageBox.calls.size(), 1);
            QCOMPARE(env.messageBox.last().text, QStringLiteral("System Information Is Unavailable At This Time"));
            QVERIFY(env.processes.calls.isEmpty());
        } else {
            QVERIFY(env.messageBox.calls.isEmpty());
            QCOMPARE(env.processes.calls.size(), 1);
            // The started program is the full path ProgramPath gives for the first name, not the
            // bare name.
            QCOMPARE(env.processes.calls.first().program, programs.path(installed.first()));
        }
    }

    // What another program reaches through the connector, called in the process here (the
    // session bus is tested in tst_ovmemdb_connector).
    void connectorRunsTheQuickCheckWindowOnce()
    {
        MemDBFixture f;
        // View 2 builds only the main window, so IsTurretRunning starts false.
        f.store(&patronstore::clsRegistry::setStartUpForm, 2);
        f.program->Main();
        clsConnector connector(*f.program);
        QVERIFY(!connector.IsTurretRunning());

        connector.RunTurret();
        QVERIFY(connector.IsTurretRunning());
        frmTurret *turret = f.program->Turret();
        QVERIFY(turret->isVisible());
        turret->hide();
        // The second RunTurret keeps the same window and leaves it hidden, so the connector builds
        // at most one quick-check window and does not re-show it. RunMain with the main window
        // already up must not end the program.
        connector.RunTurret();
        QCOMPARE(f.program->Turret(), turret);
        QVERIFY(!turret->isVisible());
        connector.RunMain();
        QCOMPARE(f.ended, 0);
    }

    void connectorOnAnUnreachableDatabaseEndsTheProgram()
    {
        MemDBFixture f;
        f.program->Main();
        // The path is broken only after Main(), so start-up succeeds and the connector is the
        // first to reach the missing database.
        f.registry().setDBPath(f.env.path(QStringLiteral("gone/memdb.mdb")));
        // Every box the failure raises is answered OK; with the window hidden, RunTurret then ends
        // the program once and reports no quick-check window running.
        f.env.messageBox.answerAllWith(platform::vb::ResultOK);
        f.program->Turret()->hide();
        clsConnector connector(*f.program);
        connector.RunTurret();
        QCOMPARE(f.ended, 1);
        QVERIFY(!connector.IsTurretRunning());
    }
};

ORVANE_TEST_MAIN(TestMemDBProgram)
#include "tst_ovmemdb_program.moc"
