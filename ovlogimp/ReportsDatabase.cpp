/*
 * Holds the reports database's fixed table names, identifier columns and creation DDL. tableName
 * and identifierColumn map the rt numbers to names, so any table name placed into SQL comes only
 * from these lists. goodsColumnName gives the numbered goods columns, used both here and by the
 * import's insert statements. CreateNewReportsDatabase passes the DDL list to
 * db::createNewDatabase.
 */
#include "ovlogimp/ReportsDatabase.h"

#include "platform/db/CreateDatabase.h"
#include "platform/vbrt/VbError.h"

namespace ovlogimp {

QString tableName(int table)
{
    switch (table) {
    case rtDateRange:
        return QStringLiteral("DateRange");
    case rtShift:
        return QStringLiteral("Shift");
    case rtSession:
        return QStringLiteral("Session");
    case rtUser:
        return QStringLiteral("User");
    default:
        // Any number outside 1 to 4 raises InvalidProcedureCall, so no name is returned for it.
        vbrt::raise(vbrt::errnum::InvalidProcedureCall);
    }
}

QString identifierColumn(int table)
{
    switch (table) {
    case rtDateRange:
        return QStringLiteral("Date_ID");
    case rtShift:
        return QStringLiteral("Shift_ID");
    case rtSession:
        return QStringLiteral("Session_ID");
    case rtUser:
        return QStringLiteral("User_ID");
    default:
        // Same rule as tableName: only the four known tables have an identifier column.
        vbrt::raise(vbrt::errnum::InvalidProcedureCall);
    }
}

// For example, 3 gives "Goods_3". n is not checked here.
QString goodsColumnName(int n)
{
    return QStringLiteral("Goods_") + QString::number(n);
}

QStringList reportsDatabaseStatements()
{
    // With DeliveredGoodsColumns at 9, this gives Goods_1 to Goods_9 as REAL after Date_ID and
    // Session_ID. Each index in the returned list follows the table it is made on, because an
    // index cannot be created before its table.
    QString goods = QStringLiteral("CREATE TABLE Goods (Date_ID INTEGER, Session_ID INTEGER");
    for (int n = 1; n <= DeliveredGoodsColumns; ++n)
        goods += QStringLiteral(", ") + goodsColumnName(n) + QStringLiteral(" REAL");
    goods += QLatin1Char(')');

    // Dates are ISO texts. Text columns compare without regard to case, as Jet compared them,
    // so 'Normal' and 'NORMAL' are one category. The indexes serve the reports' joins and the
    // removal of a date's rows.
    return {
        QStringLiteral("CREATE TABLE DateRange (Date_ID INTEGER PRIMARY KEY, LogDate DATE, DateTotal REAL, "
                       "DateImported DATETIME)"),
        QStringLiteral("CREATE TABLE Session (Session_ID INTEGER PRIMARY KEY, Date_ID INTEGER, LineNo INTEGER, "
                       "PC_No TEXT COLLATE NOCASE, StartTime TEXT COLLATE NOCASE, EndTime TEXT COLLATE NOCASE, "
                       "TotalTime TEXT COLLATE NOCASE, TotalGoods REAL, User_ID INTEGER, UserCharge REAL, "
                       "Total REAL, MemberID TEXT COLLATE NOCASE)"),
        QStringLiteral("CREATE INDEX SessionDate ON Session (Date_ID)"),
        goods,
        QStringLiteral("CREATE INDEX GoodsSession ON Goods (Session_ID)"),
        QStringLiteral("CREATE TABLE User (User_ID INTEGER PRIMARY KEY, UserName TEXT COLLATE NOCASE)"),
        QStringLiteral("CREATE TABLE Shift (Shift_ID INTEGER PRIMARY KEY, Date_ID INTEGER, LineNo INTEGER, "
                       "SignOn TEXT COLLATE NOCASE, SignOff TEXT COLLATE NOCASE, SignDateTime DATETIME)"),
        QStringLiteral("CREATE INDEX ShiftDate ON Shift (Date_ID)"),
    };
}

// The result is createNewDatabase's own, with this file's fixed statements.
bool CreateNewReportsDatabase(const QString &path)
{
    return db::createNewDatabase(path, reportsDatabaseStatements());
}

} // namespace ovlogimp
