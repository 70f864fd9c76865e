/*
 * Builds the "Goods Summary" layout and fills it from one row of sums. The detail passes walk
 * m_column from 1 up to N + 1, where N is the number of names given by setRPTGoodsNames. Column n
 * reads SumOfGoods_n and shows the name at index n - 1, and step N + 1 reads the off-the-list
 * column. reportStart must reset m_column before the first detail pass. detailFormat advances the
 * counter itself and returns false once the columns or the rows run out, and the footer reads
 * TotalGoods from that same row.
 */
#include "ovrptfct/acrGoodsSummary.h"

#include "common/modErrorHandling.h"
#include "patronstore/modFunctions.h"
#include "platform/vbrt/Format.h"

namespace ovrptfct {

namespace {

// ID, name and total columns, with offsets and widths in points; each one starts where the one
// before it ends (0 + 40 = 40, 40 + 330 = 370).
const report::Column kColumns[] = {
    { "", "fldID", 0, 40 },
    { "Name", "fldGoodsName", 40, 330 },
    { "Total", "fldGoodsTotal", 370, 153, Qt::AlignRight },
};

} // namespace

acrGoodsSummary::acrGoodsSummary(clsRPTFactory &factory)
    : ReportLayout(factory, "acrGoodsSummary")
{
    setTitle(QStringLiteral("Goods Summary"));

    auto &page = addSection(report::Section::PageHeader, QStringLiteral("PageHeader"), 40);
    addPageTitle(page, QStringLiteral("Label13"), QStringLiteral("Goods Summary"), true);

    auto &header = addSection(report::Section::GroupHeader, QStringLiteral("GroupHeader1"), 90);
    addRangeBox(header, 2);
    addCaptionBar(header, kColumns, 70);

    auto &detail = addSection(report::Section::Detail, QStringLiteral("Detail"), 15);
    addColumnFields(detail, kColumns, 1, 12);
    detail.control(QStringLiteral("fldGoodsName"))->font.setBold(true);
    addRowRule(detail, 14.5);

    auto &footer = addSection(report::Section::GroupFooter, QStringLiteral("GroupFooter1"), 22);
    // The grand total sits under the third column, so it lines up with the per-item totals.
    addColumnTotal(footer, QStringLiteral("fldE_TotalGoods"), kColumns[2], 2);

    addStandardPageFooter();
}

void acrGoodsSummary::reportStart()
{
    common::Procedure proc = procedure("ActiveReport_ReportStart");
    proc.run([&] {
        proc.step("01");
        ReportLayout::reportStart();
        // The counter is reset after the base start, so every run begins again at SumOfGoods_1.
        m_column = 1;
    });
}

void acrGoodsSummary::groupHeaderFormat()
{
    common::Procedure proc = procedure("GroupHeader1_Format");
    proc.run([&] {
        proc.step("01");
        fillRange(QStringLiteral("dd/mmm/yyyy"));
    });
}

bool acrGoodsSummary::detailFormat()
{
    // One line per goods item of the list, then the goods past the list when they sum to anything.
    const int items = static_cast<int>(m_names.size());
    // With three names the loop visits columns 1, 2 and 3, then 4 as the off-the-list column, and
    // stops at 5. Several columns can be tried in one call when lines are skipped.
    while (!m_rows.Eof() && m_column <= items + 1) {
        common::Procedure proc = procedure("Detail_Format");
        bool printed = false;
        proc.run([&] {
            proc.step("01");
            const bool offTheList = m_column > items;
            const QString column
                = offTheList ? QString::fromLatin1(OffTheListColumn) : QStringLiteral("SumOfGoods_%1").arg(m_column);
            // A range in which nothing of an item was sold sums to nothing: it shows 0.00.
            const double sum = patronstore::NullToDbl(m_rows.Fields(column).Value());
            // An off-the-list sum of 0 prints no line: the counter still moves past items + 1 and
            // the loop ends with false.
            if (offTheList && sum == 0.0)
                return;
            setText(QStringLiteral("fldID"), offTheList ? QString() : QString::number(m_column));
            setFigure(QStringLiteral("fldGoodsTotal"), sum, kMoneyFormat);
            setText(QStringLiteral("fldGoodsName"),
                offTheList ? QString::fromLatin1(OffTheListName) : m_names.value(m_column - 1));
            printed = true;
        });
        // The counter is advanced outside the lambda, so it moves on whether or not the lambda
        // filled a line.
        ++m_column;
        // One filled line per call; the next call resumes at the following column.
        if (printed)
            return true;
    }
    return false;
}

void acrGoodsSummary::groupFooterFormat()
{
    common::Procedure proc = procedure("GroupFooter1_Format");
    proc.run([&] {
        proc.step("01");
        // The one row of sums stays current to the end.
        const double total = patronstore::NullToDbl(m_rows.Fields(QStringLiteral("TotalGoods")).Value());
        setFigure(QStringLiteral("fldE_TotalGoods"), total, kMoneyFormat);
    });
}

} // namespace ovrptfct
