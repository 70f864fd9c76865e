// Pre-paid hall: the console started on a hall of 250 stations that all stand on the pre-paid
// panel, next to the same hall on the post-paid panel; once free, once with every station in
// use from the recovery file. Each start runs in a child process of its own (this harness,
// started as "orvane_bench hall ..."), timed from the launch to the main window painted, and
// the memory is what the child holds then.

#include "bench/ConsoleHall.h"
#include "bench/Measures.h"

#include "ovpro/core/clsOneWindow.h"
#include "platform/AppPaths.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {
namespace {

constexpr int kStations = 250;
constexpr int kRuns = 5;

struct Start
{
    double ms = 0;
    double megabytes = 0;
};

// The resident memory of this process, in megabytes.
double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QString text = QString::fromLatin1(status.readAll());
    const auto match = QRegularExpression(QStringLiteral("VmRSS:\\s*(\\d+)\\s*kB")).match(text);
    return match.hasMatch() ? match.captured(1).toDouble() / 1024.0 : 0;
}

// The median launch-to-window time and memory of the starts of a child on the current folders.
Start medianStart(bool prePaid)
{
    std::vector<double> times;
    std::vector<double> memory;
    for (int run = 0; run <= kRuns; ++run) {
        QProcess child;
        QElapsedTimer timer;
        timer.start();
        child.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("hall"), prePaid ? QStringLiteral("pre") : QStringLiteral("post"),
                platform::programFolder(), platform::settingsFile() });
        child.waitForReadyRead(60000);
        const double ms = elapsedMs(timer);
        const QString line = QString::fromLatin1(child.readLine()).trimmed();
        child.closeWriteChannel();
        child.waitForFinished(60000);
        // The first start warms the file cache up.
        if (run == 0 || !line.startsWith(QLatin1String("ready")))
            continue;
        times.push_back(ms);
        memory.push_back(line.section(QLatin1Char(' '), 1, 1).toDouble());
    }
    if (times.empty())
        return {};
    std::sort(times.begin(), times.end());
    std::sort(memory.begin(), memory.end());
    return { times[times.size() / 2], memory[memory.size() / 2] };
}

// Every station in the recovery file, in use on the panel kind given.
void fillRecoveryFile(bool prePaid)
{
    ovpro::ComponentRegistry components;
    const auto root = recoveryhall::makeRoot(components);
    root->OV_RegSettings()->OVRegItem()->setBlueDefault(!prePaid);
    ovpro::frmOV_OneWin window(*root);
    window.Initialise();
    QString b4State;
    if (prePaid) {
        recoveryhall::startPrePaid(window, 2, QStringLiteral("2"), QStringLiteral("00"));
        b4State = recoveryhall::stations(window).oneWindow()->OWMembers()->item(2)->B4StateString();
    }
    fillStations(window, kStations, b4State, prePaid ? 1 : 0);
    recoveryhall::stations(window).oneWindow()->AutoSave();
}

void compare(Report &report, const QString &what)
{
    const QString arf = platform::joinPath(platform::programFolder(), QStringLiteral("arf.dat"));
    Start starts[2];
    for (const bool prePaid : { false, true }) {
        Scratch scratch;
        recoveryhall::prepareDatabase(kStations);
        recoveryhall::stockGoods();
        if (what == QLatin1String("in use"))
            fillRecoveryFile(prePaid);
        else
            QFile::remove(arf);
        starts[prePaid] = medianStart(prePaid);
    }
    report.line(QStringLiteral("start, %1 pre-paid stations %2").arg(kStations).arg(what), starts[1].ms,
        QStringLiteral("%1 post-paid stations").arg(kStations), starts[0].ms,
        QStringLiteral("memory %1 MB against %2 MB, x%3; target within x1.5 of both")
            .arg(starts[1].megabytes, 0, 'f', 1)
            .arg(starts[0].megabytes, 0, 'f', 1)
            .arg(starts[0].megabytes > 0 ? starts[1].megabytes / starts[0].megabytes : 0, 0, 'f', 2));
}

} // namespace

void prePaidHall(Report &report)
{
    compare(report, QStringLiteral("free"));
    compare(report, QStringLiteral("in use"));
}

int hallChild(const QStringList &args)
{
    // orvane_bench hall <pre|post> <program folder> <settings file>
    const bool prePaid = args.value(2) == QLatin1String("pre");
    platform::setProgramFolder(args.value(3));
    platform::setSettingsFile(args.value(4));
    ovpro::ComponentRegistry components;
    const auto root = recoveryhall::makeRoot(components);
    root->OV_RegSettings()->OVRegItem()->setBlueDefault(!prePaid);
    ovpro::frmOV_OneWin window(*root);
    if (!window.Initialise())
        return 2;
    window.show();
    QApplication::processEvents();
    std::printf("ready %.1f\n", residentMegabytes());
    std::fflush(stdout);
    return 0;
}

} // namespace bench
