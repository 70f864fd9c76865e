/*
 * Sums each goods column of the reports database over the range into a single row. beforeQuery
 * reads the goods names of the main database and the goods column count of the Goods table, and
 * keeps both in members. selectFrom then builds one SUM per listed column, one combined SUM for
 * the columns past the list, and the session goods total. makeLayout hands the row and the names
 * to the layout. beforeQuery must run before selectFrom, since the counts it stores shape the
 * SELECT.
 */
#include "ovrptfct/clsR_GoodsSummary.h"

#include "common/modErrorHandling.h"
#include "ovdblib/clsMain.h"
#include "ovlogimp/clsConnection.h"
#include "ovrptfct/acrGoodsSummary.h"
#include "ovrptfct/clsRPTFactory.h"
#include "platform/Services.h"
#include "platform/db/Connection.h"

namespace ovrptfct {

clsR_GoodsSummary::clsR_GoodsSummary(clsRPTFactory &factory)
    : ReportClass(factory, "clsR_GoodsSummary")
{ }

int clsR_GoodsSummary::mnGetGoodsNamesAndCount(QStringList &names)
{
    common::Procedure proc = procedure("mnGetGoodsNamesAndCount");
    int count = 0;
    // Reset on each call, so an earlier empty result or column count does not carry over into this
    // run.
    m_noGoodsRows = false;
    m_columns = 0;
    platform::HourglassScope hourglass;
    proc.run([&] {
        proc.step("01");
        db::Recordset goods = factory().RPTConnection()->DBConnection()->query(QStringLiteral("SELECT * FROM Goods"));
        proc.step("02");
        if (goods.Eof()) {
            m_noGoodsRows = true;
            platform::MsgBox(QStringLiteral("No records found."), platform::vb::Information,
                common::errorTitle(common::Deliverable::OVRptFct));
            goods.Close();
            return;
        }
        proc.step("03");
        ovdblib::clsMain data;
        if (!data.Get_ValuesCollection())
            return;
        // Date_ID and Session_ID stand before the goods columns.
        const int columns = goods.Fields().Count() - 2;
        m_columns = columns;
        const int items = data.ValuesCollection()->count();
        proc.step("04");
        // Items are numbered from 1, and the loop stops at the shorter of the list and the
        // columns: 7 goods items and 5 columns give 5 names.
        for (int i = 1; i <= std::min(items, columns); ++i)
            names.append(data.ValuesCollection()->item(i)->POSName());
        count = static_cast<int>(names.size());
        goods.Close();
    });
    return count;
}

bool clsR_GoodsSummary::beforeQuery()
{
    m_names.clear();
    m_count = mnGetGoodsNamesAndCount(m_names);
    // False only when the Goods table had no rows, and the "No records found." message has then
    // already been shown.
    return !m_noGoodsRows;
}

QString clsR_GoodsSummary::selectFrom() const
{
    // One row of sums over the range, money added as currency: no grouping, no order.
    QString sql = QStringLiteral("SELECT");
    for (int i = 1; i <= m_count; ++i) {
        sql += QLatin1Char(' ') + sumOfMoneySql(moneyUnitsSql(QStringLiteral("Goods.Goods_%1").arg(i)))
            + QStringLiteral(" AS SumOfGoods_%1,").arg(i);
    }
    // A column past the list holds different goods for different sessions: only their sum
    // means anything.
    QStringList offTheList;
    // With m_count 5 and m_columns 7, columns Goods_6 and Goods_7 are added into one sum, each
    // Null read as 0.
    for (int i = m_count + 1; i <= m_columns; ++i)
        offTheList << QStringLiteral("IFNULL(") + moneyUnitsSql(QStringLiteral("Goods.Goods_%1").arg(i))
                + QStringLiteral(", 0)");
    // With no column past the list, the off-list column is a plain NULL, so the SELECT keeps the
    // same set of columns.
    sql += offTheList.isEmpty()
        ? QStringLiteral(" NULL")
        : QLatin1Char(' ') + sumOfMoneySql(QLatin1Char('(') + offTheList.join(QLatin1Char('+')) + QLatin1Char(')'));
    sql += QStringLiteral(" AS ") + QLatin1String(acrGoodsSummary::OffTheListColumn) + QLatin1Char(',');
    return sql + QLatin1Char(' ') + sumOfMoneySql(moneyUnitsSql(QStringLiteral("Session.TotalGoods")))
        + QStringLiteral(" AS TotalGoods ")
        + QStringLiteral("FROM (DateRange INNER JOIN [Session] ON DateRange.Date_ID = Session.Date_ID) ")
        + QStringLiteral("INNER JOIN Goods ON (Session.Session_ID = Goods.Session_ID) ")
        + QStringLiteral("AND (DateRange.Date_ID = Goods.Date_ID)");
}

QString clsR_GoodsSummary::orderBy(int) const
{
    return QString();
}

std::unique_ptr<ReportLayout> clsR_GoodsSummary::makeLayout(db::Recordset rows)
{
    auto layout = std::make_unique<acrGoodsSummary>(factory());
    layout->setRPTRecordSet(std::move(rows));
    layout->setRPTGoodsNames(m_names);
    return layout;
}

} // namespace ovrptfct
