/*
 * Shared summary layout: one detail line per row, keyed by a PC or category column, showing hours,
 * goods, charge, total paid and that row's productivity. The constructor builds the page header, a
 * group header with the range box and captions, the detail band, a totals footer and the page
 * footer. groupHeaderFormat fills the range. formatRow reads and prints a row, then adds it to
 * four currency totals. groupFooterFormat prints those totals and derives overall productivity
 * from them.
 */
#include "ovrptfct/SummaryLayout.h"

#include "common/modErrorHandling.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Format.h"

#include <array>

namespace ovrptfct {

namespace {

std::array<report::Column, 6> columns(const char *keyCaption, const char *keyField, const char *hoursCaption)
{
    // Each column starts where the previous one ends: 0 + 98 = 98, 98 + 90 = 188, and so on, up to
    // 434 + 89 = 523.
    return { {
        { keyCaption, keyField, 0, 98 },
        { hoursCaption, "fldTimeSpent", 98, 90, Qt::AlignRight },
        { "Total Goods", "fldTotalGoods", 188, 82, Qt::AlignRight },
        { "Charge", "fldCharge", 270, 82, Qt::AlignRight },
        { "Total paid", "fldTotalPaid", 352, 82, Qt::AlignRight },
        { "Productivity", "fldProductivity", 434, 89, Qt::AlignRight },
    } };
}

} // namespace

SummaryLayout::SummaryLayout(clsRPTFactory &factory, const char *moduleLabel, const QString &title,
    const char *keyCaption, const char *keyField, const char *keyColumn)
    : ReportLayout(factory, moduleLabel)
    , m_keyField(keyField)
    , m_keyColumn(keyColumn)
{
    setTitle(title);
    // The PC summary spells its hours caption with a capital S.
    const auto cols = columns(keyCaption, keyField,
        QLatin1String(keyField) == QLatin1String("fldPCNo") ? "Time Spent [hrs.]" : "Time spent [hrs.]");

    // The page header is only 40 high and holds just the title and rule. The range box moves to
    // the group header.
    auto &page = addSection(report::Section::PageHeader, QStringLiteral("PageHeader"), 40);
    addPageTitle(page, QStringLiteral("lblTitle"), title, false);

    // The range and sort stand in the group header, above the captions.
    auto &header = addSection(report::Section::GroupHeader, QStringLiteral("GroupHeader1"), 90);
    // The box fills y 2 to 62 of the 90-high group header, so the captions at 70 sit clear below
    // it.
    addRangeBox(header, 2);
    addCaptionBar(header, cols, 70);

    auto &detail = addSection(report::Section::Detail, QStringLiteral("Detail"), 15);
    addColumnFields(detail, cols, 1, 12);
    addRowRule(detail, 14.5);

    auto &footer = addSection(report::Section::GroupFooter, QStringLiteral("GroupFooter1"), 44);
    addColumnTotal(footer, QStringLiteral("fldE_TotalTimeSpent"), cols[1], 2);
    addColumnTotal(footer, QStringLiteral("fldE_TotalGoods"), cols[2], 2);
    addColumnTotal(footer, QStringLiteral("fldE_TotalCharge"), cols[3], 2);
    addColumnTotal(footer, QStringLiteral("fldE_TotalPaid"), cols[4], 2);
    // This total is not summed from rows; groupFooterFormat computes it from the paid and hours
    // totals.
    addColumnTotal(footer, QStringLiteral("fldE_TotalProductivity"), cols[5], 2);
    addLabel(footer, QStringLiteral("lblProductivity"), QStringLiteral("Productivity= TotalPaid/TotalHoursSpent"),
        QRectF(0, 26, 300, 14), arial(9, true));

    addStandardPageFooter();
}

void SummaryLayout::groupHeaderFormat()
{
    common::Procedure proc = procedure("GroupHeader1_Format");
    proc.run([&] {
        proc.step("01");
        // Unlike startList, the range is filled here, when the group header is formatted.
        fillRange(QStringLiteral("dd/mmm/yyyy"));
    });
}

bool SummaryLayout::formatRow()
{
    common::Procedure proc = procedure("Detail_Format");
    bool printed = false;
    proc.run([&] {
        proc.step("01");
        const QString key = textOf(QLatin1String(m_keyColumn));
        const double hours = numberOf(QStringLiteral("SumOfTotalTime"));
        // A category of no time has no productivity of its own: it shows 0.00.
        const vbrt::Variant productivity = m_rows.Fields(QStringLiteral("Productivity")).Value();
        const double chargeValue = moneyOf(QStringLiteral("SumOfUserCharge"));
        const double goodsValue = moneyOf(QStringLiteral("Goods"));
        const double paidValue = moneyOf(QStringLiteral("SumOfTotal"));
        // The totals are added as currency; the hours as the rows show them, to the hundredth.
        const vbrt::Currency totalCharge = m_totalCharge + vbrt::Currency::fromDouble(chargeValue);
        const vbrt::Currency totalGoods = m_totalGoods + vbrt::Currency::fromDouble(goodsValue);
        const vbrt::Currency totalPaid = m_totalPaid + vbrt::Currency::fromDouble(paidValue);
        // Hours are rounded to two places before they are added, so the total matches the figures
        // shown. For example, 1.234 + 1.234 adds as 1.23 + 1.23 = 2.46, not 2.47.
        const vbrt::Currency totalHours = m_totalHours + vbrt::Currency::fromDouble(vbrt::Round(hours, 2));
        proc.step("02");
        setText(QLatin1String(m_keyField), key);
        setFigure(QStringLiteral("fldCharge"), chargeValue);
        setFigure(QStringLiteral("fldTotalGoods"), goodsValue);
        setFigure(QStringLiteral("fldTotalPaid"), paidValue);
        setFigure(QStringLiteral("fldTimeSpent"), hours, kMoneyFormat);
        setFigure(
            QStringLiteral("fldProductivity"), productivity.isNull() ? 0.0 : productivity.toDouble(), kMoneyFormat);
        printed = true;
        proc.step("03");
        // The totals were computed into locals and are stored only here, after the line's fields
        // are set. A row that fails while being read or shown therefore adds nothing.
        m_totalCharge = totalCharge;
        m_totalGoods = totalGoods;
        m_totalPaid = totalPaid;
        m_totalHours = totalHours;
        proc.step("04");
        // Moving on here is what lets detailFormat's loop reach the next row after a success.
        m_rows.MoveNext();
    });
    return printed;
}

void SummaryLayout::groupFooterFormat()
{
    common::Procedure proc = procedure("GroupFooter1_Format");
    proc.run([&] {
        proc.step("01");
        setFigure(QStringLiteral("fldE_TotalCharge"), m_totalCharge);
        setFigure(QStringLiteral("fldE_TotalGoods"), m_totalGoods);
        setFigure(QStringLiteral("fldE_TotalPaid"), m_totalPaid);
        setFigure(QStringLiteral("fldE_TotalTimeSpent"), m_totalHours);
        proc.step("02");
        // Overall productivity is total paid over total hours, not a sum of row figures. Paid 500
        // over 20.00 hours shows 25.00, and zero hours shows 0.00.
        setFigure(QStringLiteral("fldE_TotalProductivity"), ratio(m_totalPaid.toDouble(), m_totalHours.toDouble()),
            kMoneyFormat);
    });
}

} // namespace ovrptfct
