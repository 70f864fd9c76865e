// First start: a new hall's main database created and its 250 station records written by the
// data service, against raw SQLite doing the same in one transaction.

#include "bench/Measures.h"
#include "bench/RawSql.h"

#include "ovdblib/MainDatabase.h"
#include "ovdblib/clsMain.h"
#include "platform/AppPaths.h"

#include <QFile>
#include <QStringList>

namespace bench {
namespace {

// The station count both sides write: rawInsertStations numbers its rows PC 1 to PC 250 from it,
// and the data service gets it through setArrMax.
constexpr int kStations = 250;

void removeDatabase(const QString &path)
{
    QFile::remove(path);
    // SQLite keeps its rollback journal beside the database as <path>-journal. Removing both keeps
    // a journal left by an earlier run out of the next fresh database. A file that is not there
    // only makes the remove return false.
    QFile::remove(path + QStringLiteral("-journal"));
}

// The schema of a new main database, as the suite writes it.
QStringList schemaOf(const QString &path)
{
    QStringList statements;
    RawSql sql(path);
    QSqlQuery query(sql.database());
    // Rows whose sql is NULL are SQLite's automatic indexes, which come back with their tables.
    // Only the CREATE statements the suite wrote are collected, and the raw side replays them in
    // the order returned here.
    query.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE sql IS NOT NULL"));
    while (query.next())
        statements << query.value(0).toString();
    return statements;
}

void rawInsertStations(RawSql &sql)
{
    QSqlQuery insert(sql.database());
    // Prepared once, then rebound and run for each station. The caller supplies the transaction;
    // without one, SQLite would commit each exec on its own.
    insert.prepare(QStringLiteral("INSERT INTO PCItems (PC_ID,IPAddress,NetPath,Bookmark) VALUES (?,?,?,?)"));
    for (int n = 1; n <= kStations; ++n) {
        insert.addBindValue(QStringLiteral("PC %1").arg(n));
        insert.addBindValue(QStringLiteral("000.000.000.000"));
        insert.addBindValue(QStringLiteral("C:\\"));
        insert.addBindValue(QStringLiteral(" "));
        insert.exec();
    }
}

} // namespace

void firstStart(Report &report)
{
    Scratch scratch;
    const QString path = platform::joinPath(platform::dllFolder(), QString::fromLatin1(ovdblib::MainDatabaseFileName));
    // Created once, before any timing, so that schemaOf can read back exactly the schema the suite
    // writes. The raw side then builds its file from that list rather than from a schema of its
    // own.
    ovdblib::CreateNewMainDatabase(path);
    const QStringList schema = schemaOf(path);
    const QString rawPath = scratch.path(QStringLiteral("raw.sqlite"));

    int written = 0;
    const double whole = medianMs(5, [&] {
        removeDatabase(path);
        ovdblib::CreateNewMainDatabase(path);
        ovdblib::clsMain data;
        data.setArrMax(kStations);
        // The collection's count from the last run is reported beside the figures. A run that
        // yields no collection shows 0 records.
        data.Get_PCItems();
        written = data.PCItems() ? data.PCItems()->count() : 0;
    });
    const double rawWhole = medianMs(5, [&] {
        removeDatabase(rawPath);
        RawSql sql(rawPath);
        // Schema and records commit in two separate transactions, so the raw figure pays for one
        // commit each.
        sql.database().transaction();
        for (const QString &statement : schema)
            QSqlQuery(sql.database()).exec(statement);
        sql.database().commit();
        sql.database().transaction();
        rawInsertStations(sql);
        sql.database().commit();
    });
    report.line(QStringLiteral("create database + %1 station records").arg(kStations), whole,
        QStringLiteral("raw create + inserts"), rawWhole, QStringLiteral("%1 records").arg(written));

    // The records alone, on a new database that is open already.
    const double records = medianOfMs(5, [&] {
        removeDatabase(path);
        ovdblib::CreateNewMainDatabase(path);
        ovdblib::clsMain data;
        data.setArrMax(kStations);
        // The lambda returns its own timing. The timer starts only after the database is removed
        // and recreated and the clsMain is built, so only Get_PCItems counts.
        QElapsedTimer timer;
        timer.start();
        data.Get_PCItems();
        return elapsedMs(timer);
    });
    const double rawRecords = medianOfMs(5, [&] {
        removeDatabase(rawPath);
        RawSql sql(rawPath);
        // The schema is replayed outside the timer and without an explicit transaction, so only
        // the inserts and their single commit are measured.
        for (const QString &statement : schema)
            QSqlQuery(sql.database()).exec(statement);
        QElapsedTimer timer;
        timer.start();
        sql.database().transaction();
        rawInsertStations(sql);
        sql.database().commit();
        return elapsedMs(timer);
    });
    report.line(QStringLiteral("%1 station records alone").arg(kStations), records,
        QStringLiteral("raw inserts, 1 commit"), rawRecords);
}

} // namespace bench
