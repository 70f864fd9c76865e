// "5. Advanced": the log folders and their copy, the panel's security options, and the custom
// tools grid.
#include "tests/ovpro/config/OptionsFixture.h"
#include "tests/support/TestMain.h"

#include "ovdblib/clsHooks.h"
#include "ovpro/core/clsOV_Strings.h"

#include <QTest>

using namespace platform::vb;
using optionstest::columnTexts;
using optionstest::editCell;
using optionstest::Hall;
using optionstest::tickCell;
using ovpro::config::AdvancedTab;

class TestOptionsAdvanced : public QObject
{
    Q_OBJECT

private slots:
    // Settings, strings and a hook are stored before the dialog opens, since the tab reads them
    // when it loads.
    void loadsSettingsStringsAndHooks()
    {
        Hall hall;
        auto &settings = hall.settings();
        settings.setEnableClear(true);
        settings.setLockSartEndText(true);
        settings.setResetLogAtMidnight(false);
        settings.setWriteLogOnStart(true);
        settings.setUseHooks(true);
        auto strings = hall.console.root().OV_Options()->Strings();
        strings->setLogFileDefault(QStringLiteral("/halls/logs"));
        strings->setLogFileCopy(QStringLiteral("/halls/copy"));
        strings->setCreateLogFileCopy(1);
        // The item string puts start.sh into hook 4 with its wait flag set, which shows up as row
        // 4 with a location and a checked wait box.
        hall.console.root().Hooks()->CreateHookItem(QStringLiteral("4,/opt/hooks/start.sh,1"));
        auto &form = hall.open();
        auto &tab = form.advanced();
        QVERIFY(tab.chkEnableClear.Ticked());
        QVERIFY(tab.chkLockSatrtEndText.Ticked());
        QVERIFY(!tab.chkDisableStartEnd.Ticked());
        // ResetLogAtMidnight false is shown by the second reset option being selected.
        QVERIFY(tab.optResetLogFile_1.Value());
        QVERIFY(tab.chkWriteLogAfterStart.Ticked());
        QCOMPARE(tab.txtLogFileDefault.Text(), QStringLiteral("/halls/logs"));
        QCOMPARE(tab.txtLogFileCopy.Text(), QStringLiteral("/halls/copy"));
        QVERIFY(tab.chkLogFileCopy.Ticked());
        QVERIFY(tab.fgHooks.Enabled());

        const auto &hooks = tab.fgHooks.grid();
        // Row 0 is the header and rows 1 to 10 hold hooks 1 to 10, so row 10 is the last hook.
        QCOMPARE(hooks.Rows(), 11);
        QCOMPARE(hooks.TextMatrix(4, AdvancedTab::ColAction), QStringLiteral("After PC-panel Start"));
        QCOMPARE(hooks.TextMatrix(4, AdvancedTab::ColLocation), QStringLiteral("/opt/hooks/start.sh"));
        QCOMPARE(hooks.Cell(platform::flexcpChecked, 4, AdvancedTab::ColWait).toInt(), int(platform::flexChecked));
        QCOMPARE(hooks.TextMatrix(10, AdvancedTab::ColAction), QStringLiteral("After PC-panel Clear"));
    }

    // Ticking the start-after-start box forces the start-after-end box ticked and locks it;
    // unticking unlocks it but leaves it ticked, so Apply stores End true and Start false.
    void startAfterStartTicksStartAfterEnd()
    {
        Hall hall;
        auto &form = hall.open();
        auto &tab = form.advanced();
        tab.chkDisableStartAfterStart.click();
        QVERIFY(tab.chkDisableStartAfterEnd.Ticked());
        QVERIFY(!tab.chkDisableStartAfterEnd.Enabled());
        tab.chkDisableStartAfterStart.click();
        QVERIFY(tab.chkDisableStartAfterEnd.Ticked());
        QVERIFY(tab.chkDisableStartAfterEnd.Enabled());
        hall.apply(4);
        QVERIFY(form.DisableStartAfterEnd());
        QVERIFY(!form.DisableStartAfterStart());
    }

    // The copy of the log: the box, its folder and the comment lines, as applied.
    void logCopy_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("applyEnabled");
        QTest::addColumn<int>("createCopy");
        QTest::addColumn<QString>("copyFolder");
        QTest::addColumn<bool>("writeOnStart");
        // Ticked with a folder stores the copy; ticked with no folder keeps Apply disabled, stores
        // 0 and leaves the old folder; clearing the box stores 0 and also turns WriteLogOnStart
        // off.
        QTest::newRow("ticked with a folder") << true << "/halls/copy" << true << 1 << "/halls/copy" << true;
        QTest::newRow("ticked without a folder: the old one stays") << true << "" << false << 0 << "/old/copy" << true;
        QTest::newRow("cleared") << false << "" << true << 0 << "/old/copy" << false;
    }
    void logCopy()
    {
        QFETCH(bool, ticked);
        QFETCH(QString, folder);
        QFETCH(bool, applyEnabled);
        QFETCH(int, createCopy);
        QFETCH(QString, copyFolder);
        QFETCH(bool, writeOnStart);
        Hall hall;
        hall.settings().setWriteLogOnStart(true);
        auto strings = hall.console.root().OV_Options()->Strings();
        strings->setLogFileCopy(QStringLiteral("/old/copy"));
        strings->setCreateLogFileCopy(1);
        auto &form = hall.open();
        auto &tab = form.advanced();
        // The copy starts ticked, so this first click clears it, which empties and disables the
        // folder box.
        tab.chkLogFileCopy.click();
        QVERIFY(!tab.txtLogFileCopy.Enabled());
        QCOMPARE(tab.txtLogFileCopy.Text(), QString());
        if (ticked) {
            tab.chkLogFileCopy.click();
            tab.txtLogFileCopy.setText(folder);
        }
        QCOMPARE(form.cmdApply(4).Enabled(), applyEnabled);
        hall.apply(5);
        QCOMPARE(int(strings->CreateLogFileCopy()), createCopy);
        QCOMPARE(strings->LogFileCopy(), copyFolder);
        QCOMPARE(form.WriteLogOnStart(), writeOnStart);
    }

    // The copy folder chosen through a file: the folder of whatever file name came back, when
    // it is no longer than 50 characters.
    void copyFolderChoice_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("message");
        // fifty is "/" plus 49 letters, 50 characters in total; fiftyOne is one longer.
        const QString fifty = QStringLiteral("/") + QString(49, QLatin1Char('f'));
        const QString fiftyOne = QStringLiteral("/") + QString(50, QLatin1Char('f'));
        QTest::newRow("the suggested name kept") << "/halls/copy/14-12-2026.txt"
                                                 << "/halls/copy"
                                                 << "";
        QTest::newRow("a name of another length") << "/halls/copy/log.txt"
                                                  << "/halls/copy"
                                                  << "";
        // An empty answer is a cancelled dialog, and the old folder stays in the box.
        QTest::newRow("cancelled") << ""
                                   << "/old/copy"
                                   << "";
        QTest::newRow("50 characters") << fifty + "/x.txt" << fifty << "";
        // Past 50 characters the folder box ends up empty and an information message names the
        // rejected folder.
        QTest::newRow("51 characters") << fiftyOne + "/x.txt"
                                       << ""
                                       << fiftyOne
                + "\r\n\r\nPath must be less than 50 charcters long.\r\nPlease select Path for the copy of Log File "
                  "again.";
    }
    void copyFolderChoice()
    {
        QFETCH(QString, answer);
        QFETCH(QString, folder);
        QFETCH(QString, message);
        Hall hall;
        hall.console.startLog(true, false);
        hall.console.root().OV_Options()->Strings()->setLogFileCopy(QStringLiteral("/old/copy"));
        hall.console.root().OV_Options()->Strings()->setCreateLogFileCopy(1);
        auto &form = hall.open();
        // expect queues the file name the next file dialog returns.
        hall.console.env.fileDialog.expect(answer);
        form.advanced().cmdBrowse.click();
        const auto &request = hall.console.env.fileDialog.requests.last();
        // The dialog suggests a file name and uses a pipe-separated filter.
        QCOMPARE(request.fileName, QStringLiteral("14-12-2026.txt"));
        QCOMPARE(request.title, QStringLiteral("Where would you like to create a copy of log files?"));
        QCOMPARE(request.filter, QStringLiteral("Log File (*.txt)|*.txt|"));
        QCOMPARE(form.advanced().txtLogFileCopy.Text(), folder);
        if (message.isEmpty()) {
            QVERIFY(hall.console.env.messageBox.calls.isEmpty());
        } else {
            QCOMPARE(hall.console.env.messageBox.last().text, message);
            QCOMPARE(hall.console.env.messageBox.last().icon(), Information);
        }
    }

    // The hooks grid: only the location and, once there is a program, the wait box can be
    // edited; a row without a program cannot wait.
    void hookCellsThatCanBeEdited_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<bool>("withProgram");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<int>("waitAfter");
        // waitAfter is the wait box's raw state afterwards: it stays at 1 when the row has a
        // program or the location cell is asked, and becomes 2 when a row without a program is
        // asked to edit its wait or action cell.
        QTest::newRow("location") << int(AdvancedTab::ColLocation) << false << true << 1;
        QTest::newRow("wait, with a program") << int(AdvancedTab::ColWait) << true << true << 1;
        QTest::newRow("wait, without a program") << int(AdvancedTab::ColWait) << false << false << 2;
        QTest::newRow("the action, without a program") << int(AdvancedTab::ColAction) << false << false << 2;
        QTest::newRow("the number, with a program") << int(AdvancedTab::ColHookID) << true << false << 1;
    }
    void hookCellsThatCanBeEdited()
    {
        QFETCH(int, col);
        QFETCH(bool, withProgram);
        QFETCH(bool, allowed);
        QFETCH(int, waitAfter);
        Hall hall;
        hall.settings().setUseHooks(true);
        auto &form = hall.open();
        auto &hooks = form.advanced().fgHooks.grid();
        // Row 3 gets either a program or an empty location, and its wait box is ticked, so
        // requestEdit sees both states.
        hooks.setTextMatrix(3, AdvancedTab::ColLocation, withProgram ? QStringLiteral("/opt/x") : QString());
        hooks.setCell(platform::flexcpChecked, 3, AdvancedTab::ColWait, platform::flexChecked);
        QCOMPARE(hooks.requestEdit(3, col), allowed);
        QCOMPARE(hooks.Cell(platform::flexcpChecked, 3, AdvancedTab::ColWait).toInt(), waitAfter);
    }

    // The location's button: the program chosen, or an empty cell when cancelled; Apply hands
    // the grid back as the hook list; ticking the box again reloads the saved hooks.
    void hooksFromTheGrid()
    {
        Hall hall;
        hall.settings().setUseHooks(true);
        auto &form = hall.open();
        auto &tab = form.advanced();
        auto &hooks = tab.fgHooks.grid();
        hall.console.env.fileDialog.expect(QStringLiteral("/opt/hooks/open.sh"));
        // The cell button opens the file dialog, and the queued answer fills row 1's location.
        hooks.clickCellButton(1, AdvancedTab::ColLocation);
        QCOMPARE(
            hall.console.env.fileDialog.requests.last().title, QStringLiteral("Select a program or a batch file."));
        QVERIFY(tickCell(hooks, 1, AdvancedTab::ColWait, true));
        QVERIFY(editCell(hooks, 2, AdvancedTab::ColLocation, QStringLiteral("/opt/hooks/close.sh")));
        // Apply turns the grid into ten hooks keyed "1" to "10"; row 2's wait box was never
        // ticked, so its Wait is 0.
        hall.apply(4);
        const auto list = form.Hooks();
        QCOMPARE(list->count(), 10);
        QCOMPARE(list->item(QStringLiteral("1"))->AppExecPath(), QStringLiteral("/opt/hooks/open.sh"));
        QCOMPARE(int(list->item(QStringLiteral("1"))->Wait()), 1);
        QCOMPARE(list->item(QStringLiteral("2"))->AppExecPath(), QStringLiteral("/opt/hooks/close.sh"));
        QCOMPARE(int(list->item(QStringLiteral("2"))->Wait()), 0);
        QCOMPARE(list->item(QStringLiteral("10"))->Description(), QStringLiteral("After PC-panel Clear"));

        // A cancelled choice empties the cell rather than keeping the earlier program.
        hall.console.env.fileDialog.expect(QString());
        hooks.clickCellButton(2, AdvancedTab::ColLocation);
        QCOMPARE(hooks.TextMatrix(2, AdvancedTab::ColLocation), QString());

        // Unticking disables the grid; after it is ticked again, all ten location cells are empty
        // and the programs applied above do not come back.
        tab.chkUseHooks.click();
        QVERIFY(!tab.fgHooks.Enabled());
        tab.chkUseHooks.click();
        QCOMPARE(columnTexts(hooks, AdvancedTab::ColLocation), QStringList(10, QString()));
    }
};

ORVANE_TEST_GUILESS_MAIN(TestOptionsAdvanced)
#include "tst_options_advanced.moc"
