// Log import: 200,000 session lines (eight daily logs of 25,000; a daily log numbers its lines
// in 16 bits) imported through clsLogAnalysis into a fresh reports database; against the same
// Session and Goods rows put into a fresh file through SQLite's own prepared inserts in one
// transaction.

#include "bench/Measures.h"

#include "ovlogimp/ReportsDatabase.h"
#include "ovlogimp/clsLogAnalysis.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <sqlite3.h>

#include <cstdio>
#include <vector>

namespace bench {
namespace {

// kDays times kLinesPerDay gives the 200,000 rows. Each log gets one block of 25,000 consecutive
// rows, and rawInsert derives Date_ID and LineNo from the same two constants.
constexpr int kDays = 8;
constexpr int kLinesPerDay = 25000;

struct Row
{
    int pc;
    QString start;
    QString end;
    QString used;
    double goods[3];
    double charge;
    double total;
    QString member;
};

// Builds row i deterministically, so the logs and the raw inserts carry identical values. For
// example, i=200: pc 1, start minute 1400%1380=20 ("00:20"), used 15+80=95, end minute 115
// ("01:55"), used "1:35". pc stays in 1..40 and used in 15..134. The end wraps past midnight
// through the modulo 1440: a start minute of 1379 plus a used of 134 gives 73, so "01:13".
Row rowFor(int i)
{
    Row row;
    row.pc = i % 40 + 1;
    const int startMinutes = (i * 7) % 1380;
    const int used = 15 + i % 120;
    row.start = QStringLiteral("%1:%2")
                    .arg(startMinutes / 60, 2, 10, QLatin1Char('0'))
                    .arg(startMinutes % 60, 2, 10, QLatin1Char('0'));
    const int endMinutes = (startMinutes + used) % 1440;
    row.end = QStringLiteral("%1:%2")
                  .arg(endMinutes / 60, 2, 10, QLatin1Char('0'))
                  .arg(endMinutes % 60, 2, 10, QLatin1Char('0'));
    row.used = QStringLiteral("%1:%2").arg(used / 60).arg(used % 60, 2, 10, QLatin1Char('0'));
    // With i=5, the goods are 3.0, 1 and 0. The charge is 20*0.05=1.0 and the total is 5.0. Only
    // every fourth row gets a member ID, in M0 to M899; the others have an empty one.
    row.goods[0] = (i % 3) * 1.5;
    row.goods[1] = i % 2;
    row.goods[2] = (i % 5) * 0.25;
    row.charge = used * 0.05;
    row.total = row.charge + row.goods[0] + row.goods[1] + row.goods[2];
    row.member = i % 4 == 0 ? QStringLiteral("M%1").arg(i % 900) : QString();
    return row;
}

QString money(double value)
{
    return QStringLiteral("$") + QString::number(value, 'f', 2);
}

QString sessionLine(const Row &row)
{
    // The three-string arg fills %2 to %4 at once. Goods print in the shortest number form and
    // money with two decimals. For i=0 the line is: PC 1, 00:00,00:15,0:15|0,0,0|Normal:$0.75,
    // $0.75,M0
    return QStringLiteral("PC %1, %2,%3,%4|%5,%6,%7|Normal:%8, %9,%10")
        .arg(row.pc)
        .arg(row.start, row.end, row.used)
        .arg(row.goods[0])
        .arg(row.goods[1])
        .arg(row.goods[2])
        .arg(money(row.charge), money(row.total), row.member);
}

void writeLog(const QString &path, int day, const std::vector<Row> &rows, int first)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray bytes;
    // The file is a header line naming the day, then one quoted, CRLF-ended session line per row
    // from first to first+kLinesPerDay-1, then a closing End Total line. The whole log is built in
    // memory and written in one call.
    bytes += QStringLiteral("#2026-11-%1 08:00:05#\r\n").arg(day, 2, 10, QLatin1Char('0')).toUtf8();
    for (int i = first; i < first + kLinesPerDay; ++i)
        bytes += (QLatin1Char('"') + sessionLine(rows[static_cast<size_t>(i)]) + QStringLiteral("\"\r\n")).toUtf8();
    bytes += "\"End Total 0\"\r\n";
    file.write(bytes);
}

bool check(int rc, sqlite3 *db)
{
    // sqlite3_step reports a finished insert as SQLITE_DONE, not SQLITE_OK, so both count as
    // success. Anything else prints SQLite's message for this connection.
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        return false;
    }
    return true;
}

// The same Session and Goods rows through SQLite's own prepared inserts, in one transaction;
// the time in milliseconds, 0 when an insert failed.
double rawInsert(const QString &path, const std::vector<Row> &rows)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    QElapsedTimer timer;
    // The timer starts after the open, so opening is not measured, but preparing both statements
    // is.
    timer.start();
    sqlite3_stmt *session = nullptr;
    sqlite3_stmt *goods = nullptr;
    sqlite3_prepare_v2(db,
        "INSERT INTO Session (Session_ID,Date_ID,LineNo,PC_No,StartTime,EndTime,TotalTime,TotalGoods,User_ID,"
        "UserCharge,Total,MemberID) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)",
        -1, &session, nullptr);
    sqlite3_prepare_v2(
        db, "INSERT INTO Goods (Date_ID,Session_ID,Goods_1,Goods_2,Goods_3) VALUES (?,?,?,?,?)", -1, &goods, nullptr);
    // IMMEDIATE takes the write lock at once. All rows then go in under this one transaction.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row &row = rows[i];
        // Session_ID runs 1..200,000 across all days. Date_ID and LineNo restart per day, and a
        // day's first session gets LineNo 2: i=25,000 gives Date_ID 2 and LineNo 2.
        const int id = static_cast<int>(i) + 1;
        const int dateId = static_cast<int>(i) / kLinesPerDay + 1;
        const QByteArray pc = QStringLiteral("PC %1").arg(row.pc).toUtf8();
        const QByteArray start = row.start.toUtf8();
        const QByteArray end = row.end.toUtf8();
        const QByteArray used = row.used.toUtf8();
        // An empty member ID is stored as a single space.
        const QByteArray member = row.member.isEmpty() ? QByteArray(" ") : row.member.toUtf8();
        sqlite3_bind_int(session, 1, id);
        sqlite3_bind_int(session, 2, dateId);
        sqlite3_bind_int(session, 3, static_cast<int>(i) % kLinesPerDay + 2);
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because these QByteArrays
        // are destroyed at the end of each iteration.
        sqlite3_bind_text(session, 4, pc.constData(), static_cast<int>(pc.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(session, 5, start.constData(), static_cast<int>(start.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(session, 6, end.constData(), static_cast<int>(end.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(session, 7, used.constData(), static_cast<int>(used.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(session, 8, row.goods[0] + row.goods[1] + row.goods[2]);
        sqlite3_bind_int(session, 9, 1);
        sqlite3_bind_double(session, 10, row.charge);
        sqlite3_bind_double(session, 11, row.total);
        sqlite3_bind_text(session, 12, member.constData(), static_cast<int>(member.size()), SQLITE_TRANSIENT);
        if (!check(sqlite3_step(session), db))
            return 0;
        sqlite3_reset(session);
        sqlite3_bind_int(goods, 1, dateId);
        sqlite3_bind_int(goods, 2, id);
        for (int g = 0; g < 3; ++g)
            sqlite3_bind_double(goods, 3 + g, row.goods[g]);
        if (!check(sqlite3_step(goods), db))
            return 0;
        sqlite3_reset(goods);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // The time is taken before finalize and close, so tearing down the connection stays out of the
    // figure.
    const double ms = elapsedMs(timer);
    sqlite3_finalize(session);
    sqlite3_finalize(goods);
    sqlite3_close(db);
    return ms;
}

} // namespace

void logImport(Report &report)
{
    Scratch scratch;
    // The rows are built once and shared. The logs are written from them, and rawInsert inserts
    // the same vector.
    std::vector<Row> rows;
    rows.reserve(kDays * kLinesPerDay);
    for (int i = 0; i < kDays * kLinesPerDay; ++i)
        rows.push_back(rowFor(i));
    QStringList logs;
    for (int day = 1; day <= kDays; ++day) {
        const QString path = scratch.path(QStringLiteral("%1-11-2026.txt").arg(day, 2, 10, QLatin1Char('0')));
        writeLog(path, day, rows, (day - 1) * kLinesPerDay);
        logs << path;
    }

    // Each run on a fresh file, made before its timer starts.
    int run = 0;
    // The run counter is shared by both sides, so every run gets its own file: ours uses import1
    // to import3, the raw side raw4 to raw6.
    bool failed = false;
    const double ours = medianOfMs(3, [&] {
        const QString path = scratch.path(QStringLiteral("import%1.mdb").arg(++run));
        ovlogimp::CreateNewReportsDatabase(path);
        ovlogimp::clsLogAnalysis import;
        import.Initialize(path);
        QElapsedTimer timer;
        timer.start();
        for (const QString &log : std::as_const(logs))
            failed = !import.ProcessLogFile(log) || failed;
        return elapsedMs(timer);
    });
    const double raw = medianOfMs(3, [&] {
        const QString path = scratch.path(QStringLiteral("raw%1.mdb").arg(++run));
        ovlogimp::CreateNewReportsDatabase(path);
        return rawInsert(path, rows);
    });
    // Lines per second come from the median: 200,000 lines in 4,000 ms gives 50000 lines/s.
    report.line(QStringLiteral("log import, %1 lines in %2 daily logs").arg(rows.size()).arg(kDays), ours,
        QStringLiteral("SQLite prepared inserts"), raw,
        failed ? QStringLiteral("an import failed!")
               : QStringLiteral("%1 lines/s").arg(static_cast<double>(rows.size()) * 1000.0 / ours, 0, 'f', 0));
}

} // namespace bench
