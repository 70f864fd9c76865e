// A console killed in the middle of its work comes back with its sessions: a child process runs
// the real window and root object, its control timer saves the stations, SIGKILL ends it, and
// the next start in this process is checked against what the child held.

#include "tests/ovpro/window/RecoveryHall.h"

#include "ovpro/core/clsItemSession.h"
#include "ovpro/window/OneWinMenus.h"
#include "platform/files/RecordReader.h"
#include "platform/vbrt/Convert.h"
#include "tests/support/FileLines.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMain.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

namespace {

struct ChildState
{
    // The fields of the child's "ready" line after the word itself; empty when it never came.
    QStringList ready;
    QString stderrText;
};

// Runs the console child in that mode on the test's folders and kills it once it says it is
// ready.
ChildState runAndKill(
    testsupport::TestEnvironment &env, const QString &mode, const QDateTime &start, const QStringList &more = {})
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationDirPath() + QStringLiteral("/ovpro_recovery_child"),
        QStringList { mode, env.programFolder(), env.settingsFile(), start.toString(Qt::ISODate) } + more);
    ChildState state;
    if (!child.waitForStarted(10000))
        return state;
    QByteArray out;
    QDeadlineTimer deadline(60000);
    while (!out.contains('\n') && !deadline.hasExpired() && child.state() == QProcess::Running) {
        child.waitForReadyRead(500);
        out += child.readAllStandardOutput();
    }
    out += child.readAllStandardOutput();
    const QStringList fields = QString::fromUtf8(out).trimmed().split(QLatin1Char('\t'));
    if (fields.value(0) == QLatin1String("ready"))
        state.ready = fields.mid(1);
    // No orderly exit: the process dies as it would in a power cut.
    child.kill();
    child.waitForFinished(10000);
    state.stderrText = QString::fromUtf8(child.readAllStandardError());
    return state;
}

// A console of the recovery hall on the test's folders: its root object and its real window.
struct Console
{
    Console()
        : root(recoveryhall::makeRoot(components))
        , window(*root)
    { }
    ovpro::ComponentRegistry components;
    std::unique_ptr<ovpro::clsOV_Main> root;
    ovpro::frmOV_OneWin window;
};

} // namespace

class TestCrashRecovery : public QObject
{
    Q_OBJECT

private slots:
    // The recovery file is the only way back: killed after the timer saved, both sessions and
    // the takings return; killed before the save period passed too, since each start and each
    // payment wrote the file as it happened.
    void killedConsoleComesBack_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::newRow("killed after the timer saved") << 2;
        QTest::newRow("killed before the save period passed") << 0;
    }
    void killedConsoleComesBack()
    {
        QFETCH(int, minutes);
        testsupport::TestEnvironment env;
        // The child's clock starts where this test's does, so the recovery file it leaves is
        // minutes old here, whatever the real date.
        const QDateTime start = env.clock.now();
        const ChildState child = runAndKill(env, QStringLiteral("crash"), start, { QString::number(minutes) });
        QVERIFY2(child.ready.size() == 3, qPrintable(child.stderrText));
        QVERIFY2(!child.stderrText.contains(QLatin1String("box:")), qPrintable(child.stderrText));
        const QString startTime = child.ready.at(0);
        const QString b4State = child.ready.at(1);
        QVERIFY(!startTime.isEmpty());
        QVERIFY(!b4State.isEmpty());
        QCOMPARE(child.ready.at(2), QStringLiteral("2.5"));

        env.clock.set(start.addSecs((minutes + 2) * 60));
        Console next;
        const auto &root = next.root;
        auto &window = next.window;
        QVERIFY(window.Initialise());
        QCOMPARE(env.messageBox.calls.size(), 0);

        const auto members = recoveryhall::stations(window).oneWindow()->OWMembers();
        auto &postPaid = *members->item(1);
        auto &prePaid = *members->item(2);
        const QString sign = root->OV_Options()->Strings()->Sign();
        QVERIFY(postPaid.InUse());
        QVERIFY(prePaid.InUse());
        QVERIFY(!members->item(3)->InUse());
        QCOMPARE(window.statusPanelText(3), QStringLiteral("PC in Use: 2"));
        // Station 1 on the shared post-paid panel, running from its own start time.
        QVERIFY(!postPaid.LocalDefault());
        QCOMPARE(postPaid.StartTime(), startTime);
        QVERIFY(window.ovaScreen()->InUse());
        QCOMPARE(window.ovaScreen()->OW_StartTime(), startTime);
        // Station 2 on its own pre-paid panel, with the plan and limit it was bought with.
        QVERIFY(prePaid.LocalDefault());
        QCOMPARE(prePaid.B4StateString(), b4State);
        QVERIFY(window.ovaB4Screen(1));
        QVERIFY(window.ovaB4Screen(1)->InUse());
        QCOMPARE(window.ovaB4Screen(1)->ChargeName(), QStringLiteral("Example1"));
        // Its countdown goes on from the start time it was bought at; the tick count it kept
        // meant nothing outside the killed process and is made afresh.
        QStringList kept = b4State.split(QLatin1Char('~'));
        QStringList now = window.ovaB4Screen(1)->OW_GetState().split(QLatin1Char('~'));
        QCOMPARE(now.size(), 16);
        QCOMPARE(kept.value(5), QStringLiteral("3600000"));
        QVERIFY(!kept.value(15).isEmpty());
        kept[4] = now[4] = QString();
        QCOMPARE(now, kept);
        // The takings go on from where the killed console left them.
        QCOMPARE(root->PreviousTotal(), QStringLiteral("2.5"));
        QCOMPARE(root->DeriveRunningTotal(), 2.5);
        QCOMPARE(window.statusPanelText(2), QStringLiteral("Total:") + sign + QStringLiteral("2.5"));
    }

    // Killed right after a Save: the paid session stays paid and its takings stay taken. The
    // recovery file the control timer wrote before still held the station in use and the
    // takings of before; the Save itself writes it again.
    void killedRightAfterASave()
    {
        testsupport::TestEnvironment env;
        const QDateTime start = env.clock.now();
        const ChildState child = runAndKill(env, QStringLiteral("save"), start);
        QVERIFY2(child.ready.size() == 1, qPrintable(child.stderrText));
        QVERIFY2(!child.stderrText.contains(QLatin1String("box:")), qPrintable(child.stderrText));
        const QString takings = child.ready.at(0);
        QVERIFY(vbrt::Val(takings) > 0);

        env.clock.set(start.addSecs(50 * 60));
        Console next;
        const auto &root = next.root;
        auto &window = next.window;
        QVERIFY(window.Initialise());
        QCOMPARE(env.messageBox.calls.size(), 0);

        const auto members = recoveryhall::stations(window).oneWindow()->OWMembers();
        QVERIFY(!members->item(1)->InUse());
        QVERIFY(!window.ovaScreen()->InUse());
        QVERIFY(members->item(2)->InUse());
        QCOMPARE(window.statusPanelText(3), QStringLiteral("PC in Use: 1"));
        QCOMPARE(root->PreviousTotal(), takings);
        QCOMPARE(vbrt::CStr(root->DeriveRunningTotal()), takings);

        // No "End Total" line holds the killed console's takings: this run's exit writes them,
        // and the day's "End Total" lines add up to the sessions of its log.
        QVERIFY(root->WriteEndTotal());
        double sessions = 0;
        double endTotals = 0;
        for (const QString &line :
            testsupport::fileLines(platform::joinPath(platform::programFolder(), root->StartUpLogFileName()))) {
            const QString text = platform::RecordReader::unquoteLine(line);
            ovpro::clsItemSession session;
            if (text.startsWith(QLatin1String("End Total ")))
                endTotals += vbrt::Val(text.mid(10));
            else if (session.SetUp(text))
                sessions += session.Total().toDouble();
        }
        QCOMPARE(sessions, vbrt::Val(takings));
        QCOMPARE(endTotals, sessions);
    }

    // Killed right after goods were sold on a running session, post-paid and pre-paid: the
    // goods come back with their sessions. Each sale wrote the recovery file as it happened,
    // without waiting for the control timer or the next change of station.
    void killedRightAfterGoodsWereSold()
    {
        testsupport::TestEnvironment env;
        const QDateTime start = env.clock.now();
        const ChildState child = runAndKill(env, QStringLiteral("goods"), start);
        QVERIFY2(child.ready.size() == 3, qPrintable(child.stderrText));
        QVERIFY2(!child.stderrText.contains(QLatin1String("box:")), qPrintable(child.stderrText));
        // Coffee is the first goods line, Cola the second.
        QCOMPARE(child.ready.at(0), QStringLiteral("4,0,0,0,0"));
        QCOMPARE(child.ready.at(1), QStringLiteral("0,3,0,0,0"));
        QVERIFY2(child.ready.at(2).endsWith(QLatin1String("4.80")), qPrintable(child.ready.at(2)));

        env.clock.set(start.addSecs(60));
        Console next;
        auto &window = next.window;
        QVERIFY(window.Initialise());
        QCOMPARE(env.messageBox.calls.size(), 0);

        const auto members = recoveryhall::stations(window).oneWindow()->OWMembers();
        QVERIFY(members->item(1)->InUse());
        QVERIFY(members->item(2)->InUse());
        QCOMPARE(members->item(1)->GetGoodsQty(), child.ready.at(0));
        QCOMPARE(members->item(2)->GetGoodsQty(), child.ready.at(1));
        // Station 1 is back on the post-paid panel with its four coffees to pay.
        QCOMPARE(window.ovaScreen()->OW_TotalGoods(), child.ready.at(2));
    }

    // A pre-paid session the operator ended and had not billed yet ("ready to pay") comes back
    // after Save and Exit as it was: Save bills it, and the station is free again.
    void readyToPayComesBackBillable()
    {
        testsupport::TestEnvironment env;
        env.messageBox.answerAllWith(platform::vb::ResultYes);
        recoveryhall::prepareDatabase(4);
        {
            Console first;
            auto &window = first.window;
            QVERIFY(window.Initialise());
            recoveryhall::startPrePaid(window, 2, QStringLiteral("1"), QStringLiteral("00"));
            env.clock.advanceMinutes(40);
            auto *panel = window.ovaB4Screen(1);
            panel->tmrB4Timer_Timer();
            recoveryhall::child<QPushButton>(panel, "cmdAction")->click();
            QVERIFY(recoveryhall::child<QPushButton>(panel, "cmbSave")->isEnabled());
            window.menus()->mnuFileSaveExit->trigger();
        }

        env.clock.advanceMinutes(2);
        Console next;
        const auto &root = next.root;
        auto &window = next.window;
        QVERIFY(window.Initialise());
        QVERIFY(recoveryhall::stations(window).oneWindow()->OWMembers()->item(2)->InUse());
        QVERIFY(window.ovaB4Screen(1));
        // The operator looks at the station's panel.
        window.ovaB4Screen(1)->show();
        auto *save = recoveryhall::child<QPushButton>(window.ovaB4Screen(1), "cmbSave");
        QVERIFY(save->isEnabled());
        save->click();
        QVERIFY(!recoveryhall::stations(window).oneWindow()->OWMembers()->item(2)->InUse());
        QVERIFY(root->DeriveRunningTotal() > 0);
        const QStringList log
            = testsupport::fileLines(platform::joinPath(platform::programFolder(), root->StartUpLogFileName()));
        QCOMPARE(log.filter(QStringLiteral("\"PC 2, ")).size(), 1);
        QCOMPARE(env.messageBox.calls.size(), 1);
    }
};

ORVANE_TEST_MAIN(TestCrashRecovery)
#include "tst_ovpro_crashrecovery.moc"
