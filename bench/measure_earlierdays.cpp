// Earlier days at a start: the root object's closing of the earlier days left open
// (CloseEarlierDay) over three years of daily logs (1,100, each closed: a date line, 40 session
// lines and its "End Total" line), beside the same with one earlier log; against a raw read of
// each file's last line, the least that tells a closed day.

#include "bench/ConsoleHall.h"
#include "bench/Measures.h"

#include "platform/AppPaths.h"
#include "platform/Services.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace bench {
namespace {

constexpr int kLinesPerDay = 40;

void writeDay(const QString &folder, const QDate &date)
{
    QByteArray bytes = date.toString(QStringLiteral("'#'yyyy-MM-dd 08:00:05'#'\r\n")).toUtf8();
    for (int i = 0; i < kLinesPerDay; ++i) {
        const int start = 8 * 60 + i * 20;
        bytes += QStringLiteral("\"PC %1, %2:%3,%4:%5,0:45|1.5,,|Standard:\u00a32.25, \u00a33.75,\"\r\n")
                     .arg(i % 12 + 1)
                     .arg(start / 60, 2, 10, QLatin1Char('0'))
                     .arg(start % 60, 2, 10, QLatin1Char('0'))
                     .arg((start + 45) / 60 % 24, 2, 10, QLatin1Char('0'))
                     .arg((start + 45) % 60, 2, 10, QLatin1Char('0'))
                     .toUtf8();
    }
    bytes += "\"End Total 150\"\r\n";
    QFile file(platform::joinPath(folder, date.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(".txt")));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

// The raw decision: every day file listed and its last line read from its end; the number of
// days that line closes.
int rawClosedDays(const QString &folder)
{
    int closed = 0;
    const QStringList names = QDir(folder).entryList({ QStringLiteral("\?\?-\?\?-\?\?\?\?.txt") }, QDir::Files);
    for (const QString &name : names) {
        QFile file(platform::joinPath(folder, name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        file.seek(std::max<qint64>(0, file.size() - 4096));
        const QByteArray tail = file.readAll().trimmed();
        const qsizetype lineStart = tail.lastIndexOf('\n') + 1;
        if (tail.mid(lineStart).startsWith("\"End Total"))
            ++closed;
    }
    return closed;
}

} // namespace

void earlierDays(Report &report)
{
    for (const int days : { 1, 1100 }) {
        Scratch scratch;
        recoveryhall::prepareDatabase(4);
        const QString folder = platform::programFolder();
        const QDate today = platform::clock().now().date();
        for (int d = 1; d <= days; ++d)
            writeDay(folder, today.addDays(-d));
        ovpro::ComponentRegistry components;
        // Today's log and its date line, as the start has them before it closes earlier days.
        const auto root = recoveryhall::makeRoot(components);
        const double ours = medianMs(5, [&] { root->CloseEarlierDay(); });
        int closed = 0;
        const double raw = medianMs(5, [&] { closed = rawClosedDays(folder); });
        report.line(QStringLiteral("closing earlier days, %1 earlier log(s)").arg(days), ours,
            QStringLiteral("raw read of each last line"), raw,
            QStringLiteral("%1 of %2 earlier days closed").arg(closed).arg(days));
    }
}

} // namespace bench
