#pragma once

#include <QString>
#include <QStringList>

// The reports database "ovrpt.mdb": what the log import writes and the report factory reads.
namespace ovlogimp {

inline constexpr const char *ReportsDatabaseFileName = "ovrpt.mdb";

// The goods columns a new file comes with: the nine goods positions of the older consoles.
// Further columns are added by the import when a session line carries more positions.
inline constexpr int DeliveredGoodsColumns = 9;

// Table numbers of the identifier procedures.
enum ReportTable {
    rtDateRange = 1,
    rtShift = 2,
    rtSession = 3,
    rtUser = 4,
};

// The table's name and its identifier column; both come from this fixed list only. An unknown
// number raises 5.
QString tableName(int table);
QString identifierColumn(int table);

// "Goods_<n>" for n >= 1.
QString goodsColumnName(int n);

// The fixed DDL of a new file.
QStringList reportsDatabaseStatements();

// Makes a new reports database at path with its five tables, whole or not at all
// (db::createNewDatabase): false, nothing made, when a file stands at the path or another program
// puts one there first. Raises, with the system's reason in words, when it cannot be made.
bool CreateNewReportsDatabase(const QString &path);

} // namespace ovlogimp
