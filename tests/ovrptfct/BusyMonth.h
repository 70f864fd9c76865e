#pragma once

#include "tests/ovlogimp/LogFixture.h"

#include "ovlogimp/ReportsDatabase.h"
#include "ovlogimp/clsLogAnalysis.h"

#include <QDate>
#include <QDir>
#include <QString>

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

inline QString money(double value)
{
    return QStringLiteral("$") + QString::number(value, 'f', 2);
}

// Writes the days' logs into the folder and imports them into <folder>/ovrpt.mdb, the first day
// 1 October 2005; returns the database's path, or an empty text when the import refused a day.
inline QString importBusyMonth(const QString &folder, int days, int sessionsPerDay)
{
    const QString database = QDir(folder).filePath(QStringLiteral("ovrpt.mdb"));
    ovlogimp::CreateReportsDatabase(database);
    ovlogimp::clsLogAnalysis import;
    import.Initialize(database);
    for (int d = 0; d < days; ++d) {
        const QDate day = QDate(2005, 10, 1).addDays(d);
        QStringList records { logfixture::date(QDateTime(day, QTime(8, 0, 0))) };
        double takings = 0;
        for (int i = 0; i < sessionsPerDay; ++i) {
            const Session s = sessionOf(i);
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
