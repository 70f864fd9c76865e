/*
 * Counts and widens the Goods table's numbered goods columns, and turns one session's
 * comma-separated goods amounts into exact currency values written as one Goods row. SetUp must
 * run before DBUpdate: it fills the values and records whether the columns the row needs exist,
 * and DBUpdate refuses to write when that check did not succeed. GoodsColumns caches the column
 * count so that ALTER TABLE runs only for columns still missing.
 */
#include "ovlogimp/clsItemGoods.h"

#include "common/LoggedMoney.h"
#include "common/modErrorHandling.h"
#include "ovlogimp/ImportStatements.h"
#include "ovlogimp/ReportsDatabase.h"
#include "ovlogimp/clsConnection.h"
#include "ovlogimp/modMainLog.h"
#include "platform/db/Recordset.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Currency.h"

namespace ovlogimp {

using common::Deliverable;

int GoodsColumns::count()
{
    // m_count starts at -1, so the table is read only on the first call; later calls use the count
    // that ensure keeps in step.
    if (m_count < 0) {
        db::Recordset rs = m_connection.DBConnection()->query(QStringLiteral("PRAGMA table_info(Goods)"));
        int columns = 0;
        while (!rs.Eof()) {
            ++columns;
            rs.MoveNext();
        }
        // table_info gives one row per column, and two columns hold Date_ID and Session_ID, so a
        // table of 7 columns has 5 goods columns.
        m_count = columns - 2;
    }
    return m_count;
}

void GoodsColumns::ensure(int wanted)
{
    const int have = count();
    // Example: with 3 columns and 5 wanted, columns 4 and 5 are added; wanting 3 or fewer adds
    // nothing.
    for (int n = have + 1; n <= wanted; ++n) {
        // The name comes from the number alone; nothing of the log reaches this statement.
        m_connection.DBConnection()->Execute(
            QStringLiteral("ALTER TABLE Goods ADD COLUMN ") + goodsColumnName(n) + QStringLiteral(" REAL"));
        // The count moves after each added column, so when a later ALTER raises, m_count still
        // matches the columns that exist.
        m_count = n;
    }
}

bool clsItemGoods::SetUp(const QString &sGoodsLine, GoodsColumns &columns)
{
    common::Procedure proc(Deliverable::OVLogImp, QStringLiteral("clsItemGoods:SetUp"));
    bool result = false;
    proc.run([&] {
        proc.step("01");
        // Example: "1.50,2" gives two amounts; an empty part still gives one amount, so Count is
        // never zero.
        m_amounts = sGoodsLine.isEmpty() ? QStringList { QStringLiteral("0") } : sGoodsLine.split(QLatin1Char(','));
        m_values.clear();
        m_total = {};
        proc.step("02");
        // Each amount is read exactly and they are added as currency: 0.1 and 0.2 make 0.3.
        vbrt::Currency total;
        for (const QString &amount : std::as_const(m_amounts)) {
            const vbrt::Currency value = common::ValMoney(amount);
            m_values.append(value);
            total += value;
        }
        m_total = total;
        proc.step("03");
        m_checked = false;
        // m_checked takes the nested run's result, so a failing ensure is caught there and SetUp
        // still goes on to return true.
        m_checked = proc.run([&] { columns.ensure(Count()); });
        result = true;
    });
    return result;
}

bool clsItemGoods::DBUpdate(oveDBAction, ImportStatements &statements)
{
    common::Procedure proc(Deliverable::OVLogImp, QStringLiteral("clsItemGoods:DBUpdate"));
    bool result = false;
    proc.run([&] {
        proc.step("01");
        // The message names the highest column this row needs.
        if (!m_checked)
            vbrt::raise(vbrt::errnum::E_FAIL, QStringLiteral("no such column: ") + goodsColumnName(Count()));
        QVariantList values;
        values.reserve(m_values.size() + 2);
        // Row order: Date_ID, Session_ID, then one value per amount for Goods_1 onward.
        values << m_dateId << m_sessionId;
        for (const vbrt::Currency value : std::as_const(m_values))
            values << MoneyColumn(value);
        proc.step("02");
        statements.insertGoods(values);
        result = true;
    });
    return result;
}

} // namespace ovlogimp
