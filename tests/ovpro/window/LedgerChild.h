#pragma once

#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>

#include <unistd.h>

// The scripted console child (ovpro_recovery_child's "ledger" mode) run on a test's folders: its
// steps as the operator does them, until it says it is ready (and is killed where it stands, as
// in a power cut) or has ended.
namespace ledgerchild {

// Whether a child console still gets on with its work. One stuck where nothing will wake it (a
// file it opens that is a pipe, a wait on a lock or a box nobody answers) says nothing and uses
// no processor time; one only slowed down by a busy machine still gets its share of a core, far
// more than a hundredth of it. So a child that has neither said anything (on either output) nor
// used a hundredth of the time for kIdle is stuck, and its row fails then, instead of after a
// bound long enough for the slowest machine. (A child spinning in a loop is no such wait: the
// caller's overall bound ends it.)
class ChildWatch
{
public:
    explicit ChildWatch(QProcess &child)
        : m_child(child)
    {
        restart();
    }
    // The child said a line on its output.
    void heard() { restart(); }
    // False once the child is stuck. What it says on its error output counts as its word, and
    // is kept for the test to read.
    bool goesOn()
    {
        const QByteArray said = m_child.readAllStandardError();
        if (!said.isEmpty()) {
            m_errors += said;
            restart();
        }
        if (m_idle.elapsed() < kIdle)
            return true;
        if ((processorTicks() - m_ticks) * 1000 >= kIdle / 100 * ::sysconf(_SC_CLK_TCK)) {
            restart();
            return true;
        }
        return false;
    }
    QString errorText()
    {
        m_errors += m_child.readAllStandardError();
        return QString::fromUtf8(m_errors);
    }
    static QString stuck()
    {
        return QStringLiteral("the child is stuck: for %1 s it said nothing and used no processor time")
            .arg(kIdle / 1000);
    }

private:
    static constexpr qint64 kIdle = 15000;

    void restart()
    {
        m_idle.start();
        m_ticks = processorTicks();
    }
    // The processor time the child's threads have used, user and system, in clock ticks: the
    // 14th and 15th fields of its stat line, counted after the program name's parenthesis.
    qint64 processorTicks() const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(m_child.processId()));
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        return fields.value(11).toLongLong() + fields.value(12).toLongLong();
    }

    QProcess &m_child;
    QElapsedTimer m_idle;
    qint64 m_ticks = 0;
    QByteArray m_errors;
};

// One run of the scripted console child (its "ledger" mode): the sessions it saved, how it
// stopped ("ready" when it was killed, "ended" after its own exit) and its clock then.
struct LedgerRun
{
    int saved = 0;
    QString stop;
    QDateTime clock;
    // Once it has "ended": the exit code the console ended the program with.
    int status = -1;
    QString failure;
    QString stderrText;
    // With "trace": each write, sync and cut of a file, "wrote", "synced" or "cut", the file and
    // what the recovery file held then, separated by tabs; with "making trace", "changed", the
    // file and the kind of change.
    QStringList events;
};

// The texts of the boxes a run of the child showed, but for the questions the operator answers on
// the way (File > Exit's, Save and Exit's, the end-of-shift report's, the one about an old
// recovery file). A box's lines end in "\r\n"; the first line end without "\r" ends the box (what
// follows is the child's own word).
inline QStringList boxesShown(const LedgerRun &run)
{
    QStringList boxes = run.stderrText.split(QStringLiteral("box: ")).mid(1);
    for (QString &box : boxes) {
        for (qsizetype at = box.indexOf(QLatin1Char('\n')); at >= 0; at = box.indexOf(QLatin1Char('\n'), at + 1)) {
            if (at == 0 || box.at(at - 1) != QLatin1Char('\r')) {
                box.truncate(at);
                break;
            }
        }
        box = box.trimmed();
    }
    boxes.removeIf([](const QString &text) {
        return text.startsWith(QLatin1String("Do you wish to exit?"))
            || text.startsWith(QLatin1String("Do you wish to save active sessions and exit?"))
            || text.startsWith(QLatin1String("Are you sure you want to exit?"))
            || text.startsWith(QLatin1String("Auto-recovery file is more than 3 hours old."))
            || text.startsWith(QLatin1String("Would you like to create End Of Shift report?"));
    });
    return boxes;
}

// whilePaused: what another program does while the child waits at a "making pause" step; it goes
// on after that.
inline LedgerRun runScript(testsupport::TestEnvironment &env, const QDateTime &start, const QString &steps,
    const std::function<void()> &whilePaused = {})
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationDirPath() + QStringLiteral("/ovpro_recovery_child"),
        { QStringLiteral("ledger"), env.programFolder(), env.settingsFile(), start.toString(Qt::ISODate), steps });
    LedgerRun run;
    if (!child.waitForStarted(10000)) {
        run.failure = QStringLiteral("the child did not start");
        return run;
    }
    QDeadlineTimer deadline(120000);
    ChildWatch watch(child);
    while (run.stop.isEmpty() && run.failure.isEmpty() && !deadline.hasExpired()) {
        if (!child.canReadLine() && !child.waitForReadyRead(500) && child.state() != QProcess::Running)
            break;
        if (!child.canReadLine() && !watch.goesOn()) {
            run.failure = ChildWatch::stuck();
            break;
        }
        if (child.canReadLine())
            watch.heard();
        while (child.canReadLine()) {
            const QStringList fields = QString::fromUtf8(child.readLine()).trimmed().split(QLatin1Char('\t'));
            if (fields.value(0) == QLatin1String("saved"))
                ++run.saved;
            else if (fields.value(0) == QLatin1String("wrote") || fields.value(0) == QLatin1String("synced")
                || fields.value(0) == QLatin1String("cut") || fields.value(0) == QLatin1String("changed"))
                run.events << fields.join(QLatin1Char('\t'));
            else if (fields.value(0) == QLatin1String("failed"))
                run.failure = fields.value(1);
            else if (fields.value(0) == QLatin1String("paused")) {
                if (whilePaused)
                    whilePaused();
                child.write("\n");
            } else if (fields.value(0) == QLatin1String("ready") || fields.value(0) == QLatin1String("ended")) {
                run.stop = fields.value(0);
                run.clock = QDateTime::fromString(fields.value(1), Qt::ISODate);
                if (run.stop == QLatin1String("ended"))
                    run.status = fields.value(2).toInt();
            }
        }
    }
    if (run.stop == QLatin1String("ended"))
        child.waitForFinished(30000);
    // Killed where it stands, as in a power cut.
    child.kill();
    child.waitForFinished(10000);
    run.stderrText = watch.errorText();
    if (run.stop.isEmpty() && run.failure.isEmpty())
        run.failure = QStringLiteral("the child stopped without a word");
    return run;
}

// Runs each script of runs (separated by "|") as one life of the console, each from where the last
// one's clock stopped; gives the sessions they saved, or -1, the test failed, where one could not
// be carried out.
inline int runLives(testsupport::TestEnvironment &env, QDateTime clock, const QString &runs)
{
    int saved = 0;
    for (const QString &raw : runs.split(QLatin1Char('|'))) {
        const QString steps = raw.trimmed();
        const LedgerRun run = runScript(env, clock, steps);
        if (!run.failure.isEmpty()) {
            QTest::qFail(
                qPrintable(QStringLiteral("[%1] %2\n%3").arg(steps, run.failure, run.stderrText)), __FILE__, __LINE__);
            return -1;
        }
        saved += run.saved;
        clock = run.clock;
    }
    return saved;
}

} // namespace ledgerchild
