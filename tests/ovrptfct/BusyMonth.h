#pragma once

#include "tests/ovlogimp/LogFixture.h"

#include "ovlogimp/ReportsDatabase.h"
#include "ovlogimp/clsLogAnalysis.h"

#include <QDate>
#include <QDir>
#include <QString>

#include <algorithm>
#include <cmath>

// A busy month of a hall: daily logs of many sessions each, written as the console writes them,
// and imported by the log import into a fresh reports database. Shared by the report tests and
// the speed harness.
namespace busymonth {

inline const char *const kCategories[] = { "Normal", "Student", "Guest" };

// Session i of a day, 0-based: 40 PCs in turn, 15 minutes to two hours and a quarter, goods of
// two positions, every session paid through one of 50 member accounts.
struct Session
{
    int pc;
    QString start;
    QString end;
    QString used;
    int minutes;
    double goods1;
    double goods2;
    double charge;
    QString category;
    QString member;

    double total() const { return charge + goods1 + goods2; }
};

inline Session sessionOf(int i)
{
    Session s;
    s.pc = i % 40 + 1;
    const int start = (i * 7) % 1380;
    s.minutes = 15 + i % 121;
    const int end = (start + s.minutes) % 1440;
    s.start = QStringLiteral("%1:%2").arg(start / 60, 2, 10, QLatin1Char('0')).arg(start % 60, 2, 10, QLatin1Char('0'));
    s.end = QStringLiteral("%1:%2").arg(end / 60, 2, 10, QLatin1Char('0')).arg(end % 60, 2, 10, QLatin1Char('0'));
    s.used = QStringLiteral("%1:%2").arg(s.minutes / 60).arg(s.minutes % 60, 2, 10, QLatin1Char('0'));
    s.goods1 = (i % 3) * 0.5;
    s.goods2 = i % 2;
    s.charge = s.minutes * 0.05;
    s.category = QLatin1String(kCategories[i % 3]);
    s.member = QStringLiteral("M%1").arg(i % 50 + 1);
    return s;
}

// Session i of day d as a real month's vary: 30 PCs in no order, 5 minutes to five hours at the
// category's rate per minute (50 cents at least), goods bought in one session of two: nearly every
// total paid is one of its own. The PC, category and member follow one mix of i and d.
inline Session variedSessionOf(int i, int d)
{
    const quint32 mix = (quint32(i) * 2654435761u) ^ (quint32(d) * 40503u + 0x9e3779b9u);
    const quint32 next = mix * 1103515245u + 12345u;
    static constexpr double kRates[] = { 0.021, 0.017, 0.026 }; // per minute, by category
    static constexpr double kPrices[] = { 0.35, 0.60, 0.95, 1.25, 1.80, 2.40 };
    Session s;
    s.pc = int(mix % 30) + 1;
    const int category = int((mix >> 8) % 3);
    s.minutes = 5 + int((next >> 4) % 296);
    const int start = (i * 7 + d) % 1380;
    const int end = (start + s.minutes) % 1440;
    s.start = QStringLiteral("%1:%2").arg(start / 60, 2, 10, QLatin1Char('0')).arg(start % 60, 2, 10, QLatin1Char('0'));
    s.end = QStringLiteral("%1:%2").arg(end / 60, 2, 10, QLatin1Char('0')).arg(end % 60, 2, 10, QLatin1Char('0'));
    s.used = QStringLiteral("%1:%2").arg(s.minutes / 60).arg(s.minutes % 60, 2, 10, QLatin1Char('0'));
    const bool bought = (next >> 16) % 2 == 0;
    s.goods1 = bought ? kPrices[(next >> 18) % 6] * double(1 + (next >> 21) % 3) : 0.0;
    s.goods2 = bought ? kPrices[(next >> 23) % 6] * double((next >> 26) % 2) : 0.0;
    s.charge = std::max(0.5, std::round(s.minutes * kRates[category] * 100.0) / 100.0);
    s.category = QLatin1String(kCategories[category]);
    s.member = QStringLiteral("M%1").arg((mix >> 12) % 50 + 1);
    return s;
}

inline QString money(double value)
{
    return QStringLiteral("$") + QString::number(value, 'f', 2);
}

// The amounts of a month written: the few of sessionOf, or the many of variedSessionOf.
enum class Amounts { Few, Varied };

// Writes the days' logs into the folder and imports them into <folder>/ovrpt.mdb, the first day
// 1 October 2005; returns the database's path, or an empty text when the import refused a day.
inline QString importBusyMonth(const QString &folder, int days, int sessionsPerDay, Amounts amounts = Amounts::Few)
{
    const QString database = QDir(folder).filePath(QStringLiteral("ovrpt.mdb"));
    ovlogimp::CreateNewReportsDatabase(database);
    ovlogimp::clsLogAnalysis import;
    import.Initialize(database);
    for (int d = 0; d < days; ++d) {
        const QDate day = QDate(2005, 10, 1).addDays(d);
        QStringList records { logfixture::date(QDateTime(day, QTime(8, 0, 0))) };
        double takings = 0;
        for (int i = 0; i < sessionsPerDay; ++i) {
            const Session s = amounts == Amounts::Varied ? variedSessionOf(i, d) : sessionOf(i);
            takings += s.total();
            records << logfixture::text(logfixture::session(s.pc, s.start, s.end, s.used,
                QString::number(s.goods1) + QLatin1Char(',') + QString::number(s.goods2), s.category, money(s.charge),
                money(s.total()), s.member));
        }
        records << logfixture::text(QStringLiteral("End Total ") + QString::number(takings, 'f', 2));
        const QString path = QDir(folder).filePath(day.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(".txt"));
        logfixture::writeLog(path, records);
        if (!import.ProcessLogFile(path))
            return {};
    }
    return database;
}

} // namespace busymonth
