/*
 * Keeps one prepared statement per row shape for the length of an import. Each is created on first
 * use and reused for every later row. Callers pass values in the order of each statement's column
 * list.
 */
#include "ovlogimp/ImportStatements.h"

#include "ovlogimp/ReportsDatabase.h"
#include "platform/db/Connection.h"

namespace ovlogimp {

ImportStatements::ImportStatements(db::Connection &connection)
    : m_connection(connection)
{ }

ImportStatements::~ImportStatements() = default;

void ImportStatements::insertSession(const QVariantList &values)
{
    if (!m_session) {
        m_session = std::make_unique<db::PreparedStatement>(m_connection,
            QStringLiteral("INSERT INTO Session (Session_ID,Date_ID,LineNo,PC_No,StartTime,EndTime,TotalTime,"
                           "TotalGoods,User_ID,UserCharge,Total,MemberID) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"));
    }
    // values must hold twelve entries, in the column order of the SQL above.
    m_session->Execute(values);
}

void ImportStatements::insertGoods(const QVariantList &values)
{
    // The first two values are Date_ID and Session_ID, and the rest are goods amounts. For
    // example, 11 values give columns 9, so the statement is keyed 9, and a line with 12 positions
    // gets its own statement with key 12.
    const int columns = static_cast<int>(values.size()) - 2;
    auto &statement = m_goods[columns];
    if (!statement) {
        QString names;
        QString marks;
        // Builds the column list and the markers in step: columns 2 gives ",Goods_1,Goods_2" and
        // ",?,?".
        for (int n = 1; n <= columns; ++n) {
            names += QLatin1Char(',') + goodsColumnName(n);
            marks += QStringLiteral(",?");
        }
        statement = std::make_unique<db::PreparedStatement>(m_connection,
            QStringLiteral("INSERT INTO Goods (Date_ID,Session_ID") + names + QStringLiteral(") VALUES (?,?") + marks
                + QStringLiteral(")"));
    }
    statement->Execute(values);
}

void ImportStatements::insertShift(const QVariantList &values)
{
    if (!m_shift) {
        m_shift = std::make_unique<db::PreparedStatement>(m_connection,
            QStringLiteral(
                "INSERT INTO Shift (Shift_ID,Date_ID,LineNo,SignOn,SignOff,SignDateTime) VALUES (?,?,?,?,?,?)"));
    }
    // Six values, in the order Shift_ID, Date_ID, LineNo, SignOn, SignOff, SignDateTime.
    m_shift->Execute(values);
}

} // namespace ovlogimp
