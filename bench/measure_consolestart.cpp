// Console start: the root object of a hall with 250 stations and a full recovery file (every
// station in use, one in five on its pre-paid panel) made, and the main window set up, filled
// from the recovery file and painted once; against raw SQLite reads of the rows the start reads
// and a raw read of the recovery file's records.

#include "bench/ConsoleHall.h"
#include "bench/Measures.h"
#include "bench/RawSql.h"

#include "ovdblib/MainDatabase.h"
#include "ovpro/core/clsOneWindow.h"
#include "platform/AppPaths.h"

#include <QApplication>
#include <QFile>

namespace bench {

void consoleStart(Report &report)
{
    constexpr int kStations = 250;
    Scratch scratch;
    recoveryhall::prepareDatabase(kStations);
    ovpro::ComponentRegistry components;
    {
        const auto root = recoveryhall::makeRoot(components);
        ovpro::frmOV_OneWin window(*root);
        window.Initialise();
        recoveryhall::startPrePaid(window, 2, QStringLiteral("2"), QStringLiteral("00"));
        const QString b4State = recoveryhall::stations(window).oneWindow()->OWMembers()->item(2)->B4StateString();
        fillStations(window, kStations, b4State, 5);
        recoveryhall::stations(window).oneWindow()->AutoSave();
    }
    const QString arf = platform::joinPath(platform::programFolder(), QStringLiteral("arf.dat"));

    int inUse = 0;
    const double ours = medianOfMs(5, [&] {
        QElapsedTimer timer;
        timer.start();
        const auto root = recoveryhall::makeRoot(components);
        ovpro::frmOV_OneWin window(*root);
        const bool up = window.Initialise();
        window.show();
        QApplication::processEvents();
        const double ms = elapsedMs(timer);
        inUse = 0;
        for (const auto &member : *recoveryhall::stations(window).oneWindow()->OWMembers())
            inUse += member->InUse() ? 1 : 0;
        if (!up)
            inUse = -1;
        return ms;
    });
    const QString dbPath
        = platform::joinPath(platform::dllFolder(), QString::fromLatin1(ovdblib::MainDatabaseFileName));
    int fields = 0;
    const double raw = medianMs(5, [&] {
        RawSql sql(dbPath);
        fields = sql.readAll(QStringLiteral("SELECT * FROM PCItems"))
            + sql.readAll(QStringLiteral("SELECT * FROM Goods"))
            + sql.readAll(QStringLiteral("SELECT * FROM CalcNames"))
            + sql.readAll(QStringLiteral("SELECT * FROM StringData"))
            + sql.readAll(QStringLiteral("SELECT * FROM Hooks"));
        QFile file(arf);
        file.open(QIODevice::ReadOnly);
        while (!file.atEnd())
            fields += int(QString::fromUtf8(file.readLine()).split(QLatin1Char('@')).size());
    });
    report.line(QStringLiteral("start to main window, %1 stations, full ARF").arg(kStations), ours,
        QStringLiteral("raw SQLite + ARF reads"), raw,
        QStringLiteral("%1 in use, %2 fields; target < 1000 ms").arg(inUse).arg(fields));
}

} // namespace bench
