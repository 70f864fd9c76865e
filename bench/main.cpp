// The speed harness: runs every measure (or those named on the command line) and prints each
// next to its baseline.

#include "bench/Measures.h"

#include "platform/AppPaths.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

namespace bench {

namespace {

// Milliseconds, or microseconds below one millisecond.
QString duration(double ms)
{
    return ms >= 1.0 ? QStringLiteral("%1 ms").arg(ms, 0, 'f', 3) : QStringLiteral("%1 us").arg(ms * 1000.0, 0, 'f', 3);
}

} // namespace

void Report::line(const QString &what, double ms, const QString &baseline, double baselineMs, const QString &note)
{
    const double ratio = baselineMs > 0 ? ms / baselineMs : 0.0;
    std::printf("  %-46s %13s   %-26s %13s   x%-7.2f %s\n", qPrintable(what), qPrintable(duration(ms)),
        qPrintable(baseline), qPrintable(duration(baselineMs)), ratio, qPrintable(note));
    std::fflush(stdout);
}

void Report::note(const QString &text)
{
    std::printf("  %s\n", qPrintable(text));
    std::fflush(stdout);
}

Scratch::Scratch()
    : m_previousProgramFolder(platform::programFolder())
    , m_previousSettingsFile(platform::settingsFile())
{
    QDir(m_dir.path()).mkpath(QStringLiteral("Orvane/Dll"));
    platform::setProgramFolder(m_dir.filePath(QStringLiteral("Orvane")));
    platform::setSettingsFile(m_dir.filePath(QStringLiteral("program-settings.ini")));
}

Scratch::~Scratch()
{
    platform::setProgramFolder(m_previousProgramFolder);
    platform::setSettingsFile(m_previousSettingsFile);
}

} // namespace bench

int main(int argc, char **argv)
{
    // The console measures set up and paint the main window (offscreen under scripts/bench.sh).
    QApplication app(argc, argv);
    const QStringList wanted = app.arguments().mid(1);
    if (wanted.value(0) == QLatin1String("hall"))
        return bench::hallChild(app.arguments());
    if (wanted.value(0) == QLatin1String("sessions-view-child"))
        return bench::sessionsViewChild(app.arguments());
    // Nothing a measure does may touch the user's own data folder or settings.
    bench::Scratch scratch;
    std::printf("  %-46s %13s   %-26s %13s   %-8s %s\n", "measure", "time", "baseline", "time", "ratio", "note");
    bench::Report report;
    for (const bench::Measure &measure : bench::kMeasures) {
        if (!wanted.isEmpty() && !wanted.contains(QLatin1String(measure.name)))
            continue;
        std::printf("%s\n", measure.name);
        measure.run(report);
    }
    return 0;
}
