#pragma once

#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

// The scripted console child (ovpro_recovery_child's "ledger" mode) run on a test's folders: its
// steps as the operator does them, until it says it is ready (and is killed where it stands, as
// in a power cut) or has ended.
namespace ledgerchild {

struct LedgerRun
{
    int saved = 0;
    // "ready" when it was killed, "ended" after its own exit.
    QString stop;
    QDateTime clock;
    QString failure;
    // What it said on its error output: each box it showed is a line "box: " and the text.
    QString stderrText;
};

inline LedgerRun runScript(testsupport::TestEnvironment &env, const QDateTime &start, const QString &steps)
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
    while (run.stop.isEmpty() && run.failure.isEmpty() && !deadline.hasExpired()) {
        if (!child.canReadLine() && !child.waitForReadyRead(500) && child.state() != QProcess::Running)
            break;
        while (child.canReadLine()) {
            const QStringList fields = QString::fromUtf8(child.readLine()).trimmed().split(QLatin1Char('\t'));
            if (fields.value(0) == QLatin1String("saved"))
                ++run.saved;
            else if (fields.value(0) == QLatin1String("failed"))
                run.failure = fields.value(1);
            else if (fields.value(0) == QLatin1String("ready") || fields.value(0) == QLatin1String("ended")) {
                run.stop = fields.value(0);
                run.clock = QDateTime::fromString(fields.value(1), Qt::ISODate);
            }
        }
    }
    if (run.stop == QLatin1String("ended"))
        child.waitForFinished(30000);
    child.kill();
    child.waitForFinished(10000);
    run.stderrText = QString::fromUtf8(child.readAllStandardError());
    if (run.stop.isEmpty() && run.failure.isEmpty())
        run.failure = QStringLiteral("the child stopped without a word");
    return run;
}

} // namespace ledgerchild
