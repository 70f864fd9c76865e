// Runs one import in a process of its own for the kill test, and stops dead at a chosen point so
// the test can kill it there: "read <n>" at the n-th category row written while the file is read
// (the day's date row is written by then), "update <n>" at the n-th Session row written, "none"
// runs to the end. Prints "PAUSE" when it has stopped, "DONE <result>" at
// the end.
//
//     logimport_child <database> <log> <mode> [n]

#include "ovlogimp/clsLogAnalysis.h"
#include "platform/db/Hooks.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

namespace {

[[noreturn]] void pauseForever()
{
    std::printf("PAUSE\n");
    std::fflush(stdout);
    for (;;)
        QThread::sleep(60);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return 2;
    const QString mode = args.at(3);
    const int at = args.value(4).toInt();

    const QString pauseAt = mode == QLatin1String("update") ? QStringLiteral("INSERT INTO Session")
        : mode == QLatin1String("read")                     ? QStringLiteral("INSERT INTO User")
                                                            : QString();
    int seen = 0;
    if (!pauseAt.isEmpty()) {
        db::Hooks hooks;
        hooks.statement = [&](const QString &sql, const QVariantList &) {
            if (sql.startsWith(pauseAt) && ++seen == at)
                pauseForever();
        };
        db::setHooks(hooks);
    }

    ovlogimp::clsLogAnalysis import;
    import.Initialize(args.at(1));
    const bool result = import.ProcessLogFile(args.at(2));
    std::printf("DONE %d\n", result ? 1 : 0);
    return result ? 0 : 1;
}
