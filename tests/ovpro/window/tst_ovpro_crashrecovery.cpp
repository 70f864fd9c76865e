// A console killed in the middle of its work comes back with its sessions: a child process runs
// the real window and root object, its control timer saves the stations, SIGKILL ends it, and
// the next start in this process is checked against what the child held.

#include "tests/ovpro/window/RecoveryHall.h"

#include "platform/vbrt/Convert.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMain.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

namespace {

struct ChildState
{
    bool ready = false;
    QString startTime;
    QString b4State;
    QString takings;
    QString stderrText;
};

// Runs the console child on the test's folders and kills it once it says it is ready.
ChildState runAndKill(testsupport::TestEnvironment &env, const QDateTime &start, int minutes)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationDirPath() + QStringLiteral("/ovpro_recovery_child"),
        { QStringLiteral("crash"), env.programFolder(), env.settingsFile(), start.toString(Qt::ISODate),
            QString::number(minutes) });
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
    state.ready = fields.value(0) == QLatin1String("ready") && fields.size() == 4;
    state.startTime = fields.value(1);
    state.b4State = fields.value(2);
    state.takings = fields.value(3);
    // No orderly exit: the process dies as it would in a power cut.
    child.kill();
    child.waitForFinished(10000);
    state.stderrText = QString::fromUtf8(child.readAllStandardError());
    return state;
}

} // namespace

class TestCrashRecovery : public QObject
{
    Q_OBJECT

private slots:
    // The recovery file is the only way back: killed after the timer saved, both sessions and
    // the takings return; killed before the save period passed, the console starts empty.
    void killedConsoleComesBack_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("restored");
        QTest::newRow("killed after the timer saved") << 2 << true;
        QTest::newRow("killed before the save period passed") << 0 << false;
    }
    void killedConsoleComesBack()
    {
        QFETCH(int, minutes);
        QFETCH(bool, restored);
        testsupport::TestEnvironment env;
        // The child's clock starts where this test's does, so the recovery file it leaves is
        // minutes old here, whatever the real date.
        const QDateTime start = env.clock.now();
        const ChildState child = runAndKill(env, start, minutes);
        QVERIFY2(child.ready, qPrintable(child.stderrText));
        QVERIFY2(!child.stderrText.contains(QLatin1String("box:")), qPrintable(child.stderrText));
        QVERIFY(!child.startTime.isEmpty());
        QVERIFY(!child.b4State.isEmpty());
        QCOMPARE(child.takings, QStringLiteral("2.5"));

        env.clock.set(start.addSecs((minutes + 2) * 60));
        ovpro::ComponentRegistry components;
        const auto root = recoveryhall::makeRoot(components);
        ovpro::frmOV_OneWin window(*root);
        QVERIFY(window.Initialise());
        QCOMPARE(env.messageBox.calls.size(), 0);

        const auto members = window.oneWindow()->OWMembers();
        auto &postPaid = *members->item(1);
        auto &prePaid = *members->item(2);
        const QString sign = root->OV_Options()->Strings()->Sign();
        QCOMPARE(postPaid.InUse(), restored);
        QCOMPARE(prePaid.InUse(), restored);
        QVERIFY(!members->item(3)->InUse());
        QCOMPARE(window.statusPanelText(3), QStringLiteral("PC in Use: %1").arg(restored ? 2 : 0));
        if (!restored) {
            QCOMPARE(root->DeriveRunningTotal(), 0.0);
            QVERIFY(!window.isB4Loaded(1));
            return;
        }
        // Station 1 on the shared post-paid panel, running from its own start time.
        QVERIFY(!postPaid.LocalDefault());
        QCOMPARE(postPaid.StartTime(), child.startTime);
        QVERIFY(window.ovaScreen()->InUse());
        QCOMPARE(window.ovaScreen()->OW_StartTime(), child.startTime);
        // Station 2 on its own pre-paid panel, with the plan and limit it was bought with.
        QVERIFY(prePaid.LocalDefault());
        QCOMPARE(prePaid.B4StateString(), child.b4State);
        QVERIFY(window.isB4Loaded(1));
        QVERIFY(window.ovaB4Screen(1)->InUse());
        QCOMPARE(window.ovaB4Screen(1)->ChargeName(), QStringLiteral("Example1"));
        // Its countdown goes on from the start time it was bought at; the tick count it kept
        // meant nothing outside the killed process and is made afresh.
        QStringList kept = child.b4State.split(QLatin1Char('~'));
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
};

ORVANE_TEST_MAIN(TestCrashRecovery)
#include "tst_ovpro_crashrecovery.moc"
