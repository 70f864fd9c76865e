// Control tick: one tick of the main window's control timer with 300 stations in use on the
// post-paid panel, the recovery file due and the grid times due (the heaviest tick there is),
// on the GUI thread up to the repaint; against a raw write of the same recovery file and the
// same 300 texts set in a plain table widget.

#include "bench/ConsoleHall.h"
#include "bench/Measures.h"

#include "ovpro/core/clsOneWindow.h"
#include "platform/AppPaths.h"
#include "platform/Services.h"

#include <QApplication>
#include <QFile>
#include <QTableWidget>

namespace bench {

void controlTick(Report &report)
{
    constexpr int kStations = 300;
    Scratch scratch;
    recoveryhall::prepareDatabase(kStations);
    ovpro::ComponentRegistry components;
    const auto root = recoveryhall::makeRoot(components);
    ovpro::frmOV_OneWin window(*root);
    window.Initialise();
    fillStations(window, kStations, QString(), 0);
    window.show();
    QApplication::processEvents();
    recoveryhall::ControlTimer timer(window);

    const double ours = medianOfMs(9, [&] {
        // Both the save and the grid times are due on this tick.
        timer.controller().m_dtLastAutoSave = platform::clock().now().addSecs(-120);
        timer.controller().m_bGridTimeTick = false;
        QElapsedTimer elapsed;
        elapsed.start();
        timer.tick();
        QApplication::processEvents();
        return elapsedMs(elapsed);
    });

    const QString arf = platform::joinPath(platform::programFolder(), QStringLiteral("arf.dat"));
    QFile saved(arf);
    saved.open(QIODevice::ReadOnly);
    const QByteArray bytes = saved.readAll();
    saved.close();
    QTableWidget table(kStations, 6);
    table.resize(900, 600);
    table.show();
    QApplication::processEvents();
    int round = 0;
    const double raw = medianOfMs(9, [&] {
        ++round;
        QElapsedTimer elapsed;
        elapsed.start();
        QFile file(platform::joinPath(platform::programFolder(), QStringLiteral("raw-arf.dat")));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.close();
        for (int row = 0; row < kStations; ++row)
            table.setItem(
                row, 4, new QTableWidgetItem(QStringLiteral("00:%1").arg(round % 60, 2, 10, QLatin1Char('0'))));
        QApplication::processEvents();
        return elapsedMs(elapsed);
    });
    report.line(QStringLiteral("control tick, %1 in use, save + grid times").arg(kStations), ours,
        QStringLiteral("raw file write + 300 cells"), raw,
        QStringLiteral("%1 bytes saved; target < 20 ms").arg(bytes.size()));
}

} // namespace bench
