// Cold start: the data service opening the main database of a hall with 250 stations and
// loading its collections (stations, goods, billing categories, settings strings, hooks),
// against raw SQLite reads of the same rows.

#include "bench/Measures.h"
#include "bench/RawSql.h"

#include "ovdblib/MainDatabase.h"
#include "ovdblib/clsMain.h"
#include "platform/AppPaths.h"

namespace bench {

void coldStart(Report &report)
{
    Scratch scratch;
    const QString path = platform::joinPath(platform::dllFolder(), QString::fromLatin1(ovdblib::MainDatabaseFileName));
    ovdblib::CreateNewMainDatabase(path);
    {
        // The first start writes the stations; 40 goods make the menu of a small bar.
        ovdblib::clsMain data;
        data.setArrMax(250);
        data.Get_PCItems();
        RawSql raw(path);
        QSqlQuery insert(raw.database());
        for (int i = 1; i <= 40; ++i) {
            insert.prepare(QStringLiteral("INSERT INTO Goods VALUES (?, ?, ?)"));
            insert.addBindValue(i);
            insert.addBindValue(QStringLiteral("Item %1").arg(i));
            insert.addBindValue(0.5 + i / 10.0);
            insert.exec();
        }
    }

    bool loaded = true;
    const double ours = medianMs(7, [&] {
        ovdblib::clsMain data;
        data.setArrMax(250);
        loaded = data.Get_PCItems() && data.Get_ValuesCollection() && data.Get_UsersCollection()
            && data.Get_StringDataCollection() && data.Get_Hooks() && data.PCItems()->count() == 250 && loaded;
    });
    int fields = 0;
    const double raw = medianMs(7, [&] {
        RawSql sql(path);
        fields = sql.readAll(QStringLiteral("SELECT * FROM PCItems"))
            + sql.readAll(QStringLiteral("SELECT * FROM Goods"))
            + sql.readAll(QStringLiteral("SELECT * FROM CalcNames"))
            + sql.readAll(QStringLiteral("SELECT * FROM StringData"))
            + sql.readAll(QStringLiteral("SELECT * FROM Hooks"));
    });
    report.line(QStringLiteral("open and load (250 stations)"), ours, QStringLiteral("raw SQLite reads"), raw,
        loaded ? QStringLiteral("%1 fields").arg(fields) : QStringLiteral("LOAD FAILED"));
}

} // namespace bench
