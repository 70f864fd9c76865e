#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <vector>

// What every measure of the speed harness shares. A measure times the suite's own code and a
// raw baseline doing the same work in the same run, and reports both:
//
//     void chargeEngine(bench::Report &report)
//     {
//         const double ours = bench::medianMs(5, [&] { ... });
//         const double raw = bench::medianMs(5, [&] { ... });
//         report.line(QStringLiteral("DeriveSpanCharge, 1000 spans"), ours, QStringLiteral("plain loop"), raw);
//     }
namespace bench {

class Report
{
public:
    // One measure next to its baseline, with the ratio of the two.
    void line(const QString &what, double ms, const QString &baseline, double baselineMs, const QString &note = {});
    // A figure that is not a time (lost replies, rows written).
    void note(const QString &text);
};

// The median of that many runs, in milliseconds; one untimed run first warms caches up.
inline double medianMs(int runs, const std::function<void()> &work)
{
    work();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The median of that many runs of a work that times a part of itself and gives that time in
// milliseconds (set-up that is not to be measured stays outside its timer).
inline double medianOfMs(int runs, const std::function<double()> &work)
{
    work();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(work());
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Milliseconds since the timer started.
inline double elapsedMs(const QElapsedTimer &timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// A program folder and a settings file of the measure's own, in a temporary folder, for as long
// as it lives; what was set before comes back afterwards.
class Scratch
{
public:
    Scratch();
    ~Scratch();
    Scratch(const Scratch &) = delete;
    Scratch &operator=(const Scratch &) = delete;

    // A path inside the temporary folder.
    QString path(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_previousProgramFolder;
    QString m_previousSettingsFile;
};

} // namespace bench
