/*
 * Tests clsHooks: reading lines of the form point,program,wait into records keyed by point,
 * writing them back, replacing a point's record, describing each point, and starting a hook's
 * program. Most tests start programs through TestEnvironment's recorded process service, which
 * keeps the program, its arguments and whether the call waited. The last four tests switch to real
 * processes, and two of them use scripts from waitForThenMark, whose marker file shows whether the
 * program saw a cue the test creates. Failures inside the class are checked either as message
 * boxes or as a VbError reaching the caller.
 */
#include "ovdblib/clsHooks.h"

#include "platform/Services.h"
#include "platform/vbrt/VbError.h"
#include "tests/support/Scripts.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

using namespace ovdblib;
using platform::vb::Critical;

namespace {

// Builds a record directly, for tests that skip line parsing; wait 1 means the call waits for the
// program and 0 means it does not.
std::shared_ptr<clsHookItem> hook(EHookID id, const QString &path, int16_t wait)
{
    auto item = std::make_shared<clsHookItem>();
    item->setHookID(id);
    item->setAppExecPath(path);
    item->setWait(wait);
    return item;
}

// Shell lines that wait until the file exists, then write "done" to the marker; after twenty
// seconds without it (a test function's time-out is thirty) they write "gave up" instead, so a
// hook whose cue never comes fails its test instead of hanging it.
QByteArray waitForThenMark(const QString &cue, const QString &marker)
{
    const QByteArray c = "'" + cue.toUtf8() + "'";
    const QByteArray m = "'" + marker.toUtf8() + "'";
    // The loop checks up to 1000 times at 0.02-second intervals, about 20 seconds in all; the
    // single quotes keep blanks in the test folder from splitting a path.
    QByteArray lines = "i=0\n";
    lines += "while [ ! -e " + c + " ] && [ $i -lt 1000 ]; do sleep 0.02; i=$((i + 1)); done\n";
    lines += "if [ -e " + c + " ]; then echo done > " + m + "; else echo 'gave up' > " + m + "; fi";
    return lines;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as <missing>, and the content is trimmed so echo's line
    // break drops off.
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll().trimmed();
}

} // namespace

class TestHooks : public QObject
{
    Q_OBJECT

private slots:
    void hookLineParses_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("point");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("wait");
        QTest::addColumn<QString>("description");

        // Each row gives the input line, then the point, path, wait and description the record
        // must end with.
        QTest::newRow("program with wait")
            << "4,/opt/hooks/go.sh,1" << 4 << "/opt/hooks/go.sh" << 1 << "After PC-panel Start";
        QTest::newRow("windows path kept as stored")
            << "3,C:\\x.bat,1" << 3 << "C:\\x.bat" << 1 << "Before PC-panel Start";
        QTest::newRow("blank hook") << "3,,0" << 3 << "" << 0 << "Before PC-panel Start";
        QTest::newRow("blanks around the point, path kept untrimmed")
            << " 7 , /opt/my hooks/a.sh ,0" << 7 << " /opt/my hooks/a.sh " << 0 << "Before PC-panel Save";
        QTest::newRow("fields beyond the third ignored")
            << "10,/x,1,extra,more" << 10 << "/x" << 1 << "After PC-panel Clear";
        // The point text is rounded, so 2.6 becomes 3, and in the next row the wait comes from the
        // leading digits of 1yes.
        QTest::newRow("decimal point rounds") << "2.6,/x,0" << 3 << "/x" << 0 << "Before PC-panel Start";
        QTest::newRow("wait read as a leading number") << "1,/x,1yes" << 1 << "/x" << 1 << "After OV Start";
        // Only point 0 is refused: a row for another number is kept and written back as it came.
        QTest::newRow("point past the ten kept, without a text") << "11,/x,1" << 11 << "/x" << 1 << "";
        QTest::newRow("negative point kept, without a text") << "-1,/x,0" << -1 << "/x" << 0 << "";
    }

    void hookLineParses()
    {
        QFETCH(QString, line);
        QFETCH(int, point);
        QFETCH(QString, path);
        QFETCH(int, wait);
        QFETCH(QString, description);
        testsupport::TestEnvironment env;

        clsHooks hooks;
        QVERIFY(hooks.CreateHookItem(line));
        QCOMPARE(hooks.Count(), 1);
        // Records are looked up with the point's text as the key.
        const auto item = hooks.Hooks()->item(QString::number(point));
        QCOMPARE(int(item->HookID()), point);
        QCOMPARE(item->AppExecPath(), path);
        QCOMPARE(int(item->Wait()), wait);
        QCOMPARE(item->Description(), description);
        QVERIFY(env.messageBox.calls.isEmpty());
    }

    void hookLineAddsNothing_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("reportedStep");

        // The first four rows return true but add nothing; short lines return false and report a
        // step marker, 05 for one field and 06 for two.
        QTest::newRow("empty line") << "" << true << "";
        QTest::newRow("line of blanks") << "    " << true << "";
        QTest::newRow("point 0") << "0,/x,1" << true << "";
        QTest::newRow("point not a number") << "abc,/x,1" << true << "";
        QTest::newRow("two fields") << "5,C:\\x.bat" << false << "06";
        QTest::newRow("one field") << "5" << false << "05";
    }

    void hookLineAddsNothing()
    {
        QFETCH(QString, line);
        QFETCH(bool, result);
        QFETCH(QString, reportedStep);
        testsupport::TestEnvironment env;

        clsHooks hooks;
        QCOMPARE(hooks.CreateHookItem(line), result);
        QCOMPARE(hooks.Count(), 0);
        if (reportedStep.isEmpty()) {
            QVERIFY(env.messageBox.calls.isEmpty());
        } else {
            QCOMPARE(env.messageBox.calls.size(), 1);
            // Error 9 is reported as the number, a line break, the step marker joined to
            // /clsHooks:CreateHookItem, a line break and the description.
            QCOMPARE(env.messageBox.last().text,
                "9\r\n" + reportedStep + "/clsHooks:CreateHookItem\r\nSubscript out of range");
            QCOMPARE(env.messageBox.last().icon(), Critical);
            QCOMPARE(env.messageBox.last().title, QStringLiteral("OV DB Server.dll"));
        }
    }

    void hookLineWritesBackUnchanged_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("program with wait") << "4,/opt/hooks/go.sh,1";
        QTest::newRow("blank hook") << "3,,0";
        QTest::newRow("path with blanks") << "8, /srv/hall hooks/after save.sh ,0";
    }

    void hookLineWritesBackUnchanged()
    {
        QFETCH(QString, line);
        testsupport::TestEnvironment env;
        clsHooks hooks;
        QVERIFY(hooks.CreateHookItem(line));
        // The first record written back must equal its line exactly, including the blanks around
        // the path.
        QCOMPARE(hooks.CreateLine(*hooks.Hooks()->item(1)), line);
    }

    void secondLineForAPointReplacesTheFirst()
    {
        testsupport::TestEnvironment env;
        clsHooks hooks;
        QVERIFY(hooks.CreateHookItem(QStringLiteral("3,/first,1")));
        QVERIFY(hooks.CreateHookItem(QStringLiteral("4,/other,0")));
        // A second line for point 3 replaces the first, so two records remain.
        QVERIFY(hooks.CreateHookItem(QStringLiteral("3,/second,0")));

        QCOMPARE(hooks.Count(), 2);
        QCOMPARE(hooks.Hooks()->item(QStringLiteral("3"))->AppExecPath(), QStringLiteral("/second"));
        // The replacement goes to the end of the order.
        QCOMPARE(int(hooks.Hooks()->item(2)->HookID()), 3);
    }

    void resetEmptiesTheList()
    {
        testsupport::TestEnvironment env;
        clsHooks hooks;
        QVERIFY(hooks.CreateHookItem(QStringLiteral("1,/x,0")));
        const auto before = hooks.Hooks();
        // Reset puts in a new list rather than clearing the shared one.
        hooks.Reset();
        QCOMPARE(hooks.Count(), 0);
        // A holder of the old list keeps its records.
        QCOMPARE(before->count(), 1);
    }

    void addOverWriteRefusesOnlyPointZero_data()
    {
        QTest::addColumn<int>("point");
        QTest::addColumn<bool>("added");
        QTest::newRow("0") << 0 << false;
        QTest::newRow("1") << 1 << true;
        QTest::newRow("10") << 10 << true;
        QTest::newRow("11") << 11 << true;
        QTest::newRow("-3") << -3 << true;
    }

    void addOverWriteRefusesOnlyPointZero()
    {
        QFETCH(int, point);
        QFETCH(bool, added);
        testsupport::TestEnvironment env;
        clsHooks hooks;
        // Points outside 1 to 10 are still accepted; only 0 is refused, and no box is shown.
        QCOMPARE(hooks.AddOverWrite(hook(static_cast<EHookID>(point), QStringLiteral("/x"), 0)), added);
        QCOMPARE(hooks.Count(), added ? 1 : 0);
        QVERIFY(env.messageBox.calls.isEmpty());
    }

    void descriptions_data()
    {
        QTest::addColumn<int>("point");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "";
        QTest::newRow("1") << 1 << "After OV Start";
        QTest::newRow("2") << 2 << "Before OV End";
        QTest::newRow("3") << 3 << "Before PC-panel Start";
        QTest::newRow("4") << 4 << "After PC-panel Start";
        QTest::newRow("5") << 5 << "Before PC-panel End";
        QTest::newRow("6") << 6 << "After PC-panel End";
        QTest::newRow("7") << 7 << "Before PC-panel Save";
        QTest::newRow("8") << 8 << "After PC-panel Save";
        QTest::newRow("9") << 9 << "Before PC-panel Clear";
        QTest::newRow("10") << 10 << "After PC-panel Clear";
        QTest::newRow("11") << 11 << "";
    }

    void descriptions()
    {
        QFETCH(int, point);
        QFETCH(QString, text);
        clsHooks hooks;
        // Points 1 to 10 have texts, while 0 and 11 give an empty string.
        QCOMPARE(hooks.ConvertEHookToStr(static_cast<EHookID>(point)), text);
    }

    void executeHookWithoutProgramDoesNothing()
    {
        testsupport::TestEnvironment env;
        clsHooks hooks;
        QVERIFY(hooks.CreateHookItem(QStringLiteral("3,,1")));
        // A record with a blank program is not started: the call returns false, as it also does
        // for hiUnidentified, and no process is recorded.
        QVERIFY(!hooks.ExecuteHook(hiBeforeStart));
        QVERIFY(!hooks.ExecuteHook(hiUnidentified));
        QVERIFY(env.processes.calls.isEmpty());
    }

    void executeHookForAPointWithoutRecordFailsToTheCaller()
    {
        testsupport::TestEnvironment env;
        clsHooks hooks;
        QVERIFY(hooks.CreateHookItem(QStringLiteral("3,/x,1")));
        try {
            // Point hiAfterSave has no record, so the call throws error number 5 to the caller
            // without showing a box or starting a process.
            hooks.ExecuteHook(hiAfterSave);
            QFAIL("no failure");
        } catch (const vbrt::VbError &e) {
            QCOMPARE(e.number(), 5);
        }
        QVERIFY(env.processes.calls.isEmpty());
        QVERIFY(env.messageBox.calls.isEmpty());
    }

    // The configured path never goes through a shell: a whole path naming a file is the
    // program, anything else splits into program and arguments.
    void programAndArguments_data()
    {
        QTest::addColumn<bool>("wait");
        QTest::addColumn<QString>("configured"); // "%1" = the test's folder
        QTest::addColumn<QString>("existingFile"); // created first when not empty
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");

        // Every case is checked both with and without waiting.
        for (const bool wait : { true, false }) {
            const char *mode = wait ? "wait: " : "no wait: ";
            QTest::addRow("%sexisting file with blanks in its name", mode)
                << wait << "%1/my hall/after start.sh"
                << "my hall/after start.sh"
                << "%1/my hall/after start.sh" << QStringList();
            // Double quotes keep PC 3 as one argument and are removed from it.
            QTest::addRow("%sprogram and arguments", mode) << wait << "notify-hall --pc \"PC 3\" now"
                                                           << ""
                                                           << "notify-hall" << QStringList { "--pc", "PC 3", "now" };
            QTest::addRow("%squoted program with blanks", mode) << wait << "\"%1/my tools/run\" -q"
                                                                << ""
                                                                << "%1/my tools/run" << QStringList { "-q" };
            // With no shell involved, the semicolon stays part of the program name, and rm and its
            // options are only recorded as arguments.
            QTest::addRow("%sshell separators are plain text", mode)
                << wait << "/bin/true; rm -rf /tmp/x"
                << ""
                << "/bin/true;" << QStringList { "rm", "-rf", "/tmp/x" };
        }
    }

    void programAndArguments()
    {
        QFETCH(bool, wait);
        QFETCH(QString, configured);
        QFETCH(QString, existingFile);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        testsupport::TestEnvironment env;
        const QString folder = env.path(QStringLiteral("hooks"));
        QVERIFY(QDir().mkpath(folder));
        // The file is created first, so a configured path that names it, blanks included, counts
        // as the whole program.
        if (!existingFile.isEmpty()) {
            QVERIFY(QDir().mkpath(QFileInfo(folder + '/' + existingFile).path()));
            QVERIFY(!testsupport::writeScript(folder + '/' + existingFile, "true").isEmpty());
        }

        clsHooks hooks;
        // The folder replaces %1 here in the configured text and, below, in the expected program.
        QVERIFY(hooks.AddOverWrite(hook(hiAfterStart, configured.replace("%1", folder), wait ? 1 : 0)));
        QVERIFY(hooks.ExecuteHook(hiAfterStart));

        // Exactly one start is recorded, with its waiting mode, program and arguments.
        QCOMPARE(env.processes.calls.size(), 1);
        QCOMPARE(env.processes.calls[0].waited, wait);
        QCOMPARE(env.processes.calls[0].program, program.replace("%1", folder));
        QCOMPARE(env.processes.calls[0].arguments, arguments);
    }

    // The console waits for a hook marked to be waited for, and its timers go on meanwhile:
    // this hook ends only once a timer of the console has ticked three times.
    void executeHookWithWaitReturnsAfterTheProgramEnded()
    {
        testsupport::TestEnvironment env;
        env.useRealProcesses();
        // Real events are processed during the wait, which lets the timer below tick while the
        // hook runs.
        env.pump.processRealEvents = true;
        const QString ticked = env.path(QStringLiteral("ticked"));
        const QString marker = env.path(QStringLiteral("ended"));
        const QString script
            = testsupport::writeScript(env.path(QStringLiteral("slow hook.sh")), waitForThenMark(ticked, marker));
        QVERIFY(!script.isEmpty());

        clsHooks hooks;
        QVERIFY(hooks.AddOverWrite(hook(hiBeforeSave, script, 1)));

        int ticks = 0;
        QTimer timer;
        timer.setInterval(20);
        // The third tick, about 60 ms in, creates the cue file the script waits for.
        connect(&timer, &QTimer::timeout, this, [&] {
            if (++ticks == 3)
                QFile(ticked).open(QIODevice::WriteOnly);
        });
        timer.start();

        // If timers stopped during the wait, the script would give up after about 20 seconds and
        // the marker would read gave up.
        QVERIFY(hooks.ExecuteHook(hiBeforeSave));
        // "done": the program had ended, and it saw the third tick, which came during the wait.
        QCOMPARE(contentOf(marker), QByteArray("done"));
    }

    // A hook not waited for is left running: this one ends only once the call has returned.
    void executeHookWithoutWaitReturnsAtOnce()
    {
        testsupport::TestEnvironment env;
        env.useRealProcesses();
        const QString cue = env.path(QStringLiteral("returned"));
        const QString marker = env.path(QStringLiteral("ended"));
        const QString script
            = testsupport::writeScript(env.path(QStringLiteral("hook.sh")), waitForThenMark(cue, marker));
        clsHooks hooks;
        QVERIFY(hooks.AddOverWrite(hook(hiAfterEnd, script, 0)));

        // The call returns while the script still waits for its cue, so the marker cannot exist
        // yet.
        QVERIFY(hooks.ExecuteHook(hiAfterEnd));
        QVERIFY(!QFile::exists(marker));
        QVERIFY(QFile(cue).open(QIODevice::WriteOnly));
        // The 25-second limit is longer than the script's 20, so a script that never saw its cue
        // shows up as gave up rather than as a timeout.
        QTRY_COMPARE_WITH_TIMEOUT(contentOf(marker), QByteArray("done"), 25000);
    }

    void executeHookNeverRunsAShell()
    {
        testsupport::TestEnvironment env;
        env.useRealProcesses();
        // Both hooks are waited for, so each program has ended before the marker is checked.
        env.pump.processRealEvents = true;
        const QString marker = env.path(QStringLiteral("injected"));
        const QString script = testsupport::writeScript(env.path(QStringLiteral("hook.sh")), "true");

        clsHooks hooks;
        // Without a shell, ; and && are not separators, so neither configured line runs touch and
        // the marker must never appear.
        QVERIFY(hooks.AddOverWrite(hook(hiAfterClear, script + ";touch " + marker, 1)));
        QVERIFY(hooks.ExecuteHook(hiAfterClear));
        QVERIFY(hooks.AddOverWrite(hook(hiBeforeClear, "sh -c true && touch " + marker, 1)));
        QVERIFY(hooks.ExecuteHook(hiBeforeClear));
        QVERIFY(!QFile::exists(marker));
    }

    void aProgramThatCannotStartEndsTheWaitSilently()
    {
        testsupport::TestEnvironment env;
        env.useRealProcesses();
        clsHooks hooks;
        // The program file does not exist; with wait set the call still returns true and shows no
        // box.
        QVERIFY(hooks.AddOverWrite(hook(hiBeforeEnd, env.path(QStringLiteral("missing/hook.sh")), 1)));
        QVERIFY(hooks.ExecuteHook(hiBeforeEnd));
        QVERIFY(env.messageBox.calls.isEmpty());
    }
};

ORVANE_TEST_GUILESS_MAIN(TestHooks)
#include "tst_hooks.moc"
