/*
 * Builds the "Income History" layout: two lines per log date, one for money and one for hours,
 * each with a bar sized against the largest day of the range. reportStart first queries both
 * maxima over the range set by setRPTWhere, so that setter must be called before the report
 * starts. It then runs the base start and fills the range box. formatRow fills the current row,
 * narrows the bars, adds to the running money and hour totals and moves to the next row. The
 * footer prints the totals and their ratio.
 */
#include "ovrptfct/acrIncomeHistory.h"

#include "common/modErrorHandling.h"
#include "ovlogimp/clsConnection.h"
#include "ovrptfct/ReportClass.h"
#include "ovrptfct/clsRPTFactory.h"
#include "platform/Services.h"
#include "platform/db/Connection.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Format.h"

#include <algorithm>

namespace ovrptfct {

namespace {

const report::Column kColumns[] = {
    { "Log Date", "fldLogDate", 0, 100 },
    { "Totals", "fldTotals", 100, 160, Qt::AlignHCenter },
};

// The chart column: the full length of a bar.
const QRectF kChart(270, 2, 249, 17);

} // namespace

acrIncomeHistory::acrIncomeHistory(clsRPTFactory &factory)
    : ReportLayout(factory, "acrIncomeHistory")
{
    setTitle(QStringLiteral("Income History"));

    auto &page = addSection(report::Section::PageHeader, QStringLiteral("PageHeader"), 112);
    addPageTitle(page, QStringLiteral("Label13"), QStringLiteral("Income History"), true);
    addRangeBox(page, 42);

    auto &header = addSection(report::Section::GroupHeader, QStringLiteral("GroupHeader1"), 22);
    addCaptionBar(header, kColumns, 2);
    // A caption over the chart column, in white, spanning the same rectangle the bars fill.
    auto &chart = addLabel(header, QStringLiteral("lblChart"), QStringLiteral("Chart"), kChart, arial(9, true),
        Qt::AlignHCenter | Qt::AlignVCenter);
    chart.foreColor = Qt::white;

    auto &detail = addSection(report::Section::Detail, QStringLiteral("Detail"), 33);
    addField(detail, QStringLiteral("fldLogDate"), QRectF(2, 2, 94, 13), arial(8));
    addLabel(detail, QStringLiteral("Label18"), QStringLiteral("Money:"), QRectF(104, 2, 56, 13), arial(8));
    addField(detail, QStringLiteral("fldTotal"), QRectF(160, 2, 96, 13), arial(8, true), alignOf(true));
    addLabel(detail, QStringLiteral("Label19"), QStringLiteral("Time hrs:"), QRectF(104, 17, 56, 13), arial(8));
    addField(detail, QStringLiteral("fldTimeSpent"), QRectF(160, 17, 96, 13), arial(8, true), alignOf(true));
    // Both bars start at the chart's left edge at full width; setBar narrows them for each row.
    const double barLeft = kChart.left();
    auto &money = addBox(detail, QStringLiteral("shpScore"), QRectF(barLeft, 4, kChart.width(), 9));
    money.opaque = true;
    money.backColor = navy();
    money.foreColor = navy();
    auto &hours = addBox(detail, QStringLiteral("shpTimeSpent"), QRectF(barLeft, 19, kChart.width(), 9));
    hours.opaque = true;
    hours.backColor = QColor(0x00, 0x80, 0x80);
    hours.foreColor = hours.backColor;
    // Vertical rules mark the chart's right edge, where the bar of the largest day ends.
    addLine(detail, QStringLiteral("linMaxScore"), QPointF(kChart.right(), 1), QPointF(kChart.right(), 15));
    addLine(detail, QStringLiteral("Line8"), QPointF(kChart.right(), 16), QPointF(kChart.right(), 30));
    addLine(detail, QStringLiteral("Line7"), QPointF(0, 32.5), QPointF(printableWidth(), 32.5)).foreColor
        = QColor(0xC0, 0xC0, 0xC0);

    auto &footer = addSection(report::Section::GroupFooter, QStringLiteral("GroupFooter1"), 56);
    // Places a caption and its value field on one footer row at height y.
    const auto line = [&](const char *label, const char *caption, const char *field, double y) {
        addLabel(footer, QLatin1String(label), QLatin1String(caption), QRectF(2, y, 160, 14), arial(9, true));
        addField(footer, QLatin1String(field), QRectF(160, y, 96, 14), arial(9, true), alignOf(true));
    };
    line("Label20", "Total Money:", "fldE_TotalPaid", 4);
    line("Label21", "Total Time hrs:", "fldE_TotalTime", 20);
    line("Label22", "Productivity [Money/Time]:", "fldE_Productivity", 36);

    addStandardPageFooter();
}

void acrIncomeHistory::setRPTWhere(const QDate &from, const QDate &to)
{
    m_from = from;
    m_to = to;
}

// Runs a single-value query over the range and returns the first column of the first row. The
// result is -1 when no row comes back or the value is null, for example a Max over no rows.
double acrIncomeHistory::maximum(const QString &sql, const char *name)
{
    common::Procedure proc = procedure(name);
    double result = -1;
    platform::HourglassScope hourglass;
    proc.run([&] {
        proc.step("01");
        QVariantList params;
        const QString range = rangeCondition(m_from, m_to, &params);
        // A range condition "X" becomes "WHERE X"; an empty one drops the clause, and the query
        // covers every row.
        const QString where = range.isEmpty() ? QString() : QStringLiteral("WHERE ") + range;
        db::Recordset rs = m_factory.RPTConnection()->DBConnection()->query(
            QString(sql).replace(QLatin1String("{where}"), where), params, db::adOpenDynamic);
        proc.step("02");
        if (!rs.Eof()) {
            const vbrt::Variant value = rs.Fields(0).Value();
            result = value.isNull() ? -1 : value.toDouble();
        }
        rs.Close();
    });
    return result;
}

double acrIncomeHistory::mdblGetMaxIncome()
{
    return maximum(
        QStringLiteral("SELECT Max(DateRange.DateTotal) AS MaxOfDateTotal From DateRange {where}"), "mdblGetMaxIncome");
}

double acrIncomeHistory::mdblGetMaxTimeSpent()
{
    // The inner query sums each log date's session minutes into hours, and the outer query takes
    // the largest of those sums. The 60.0 keeps the division fractional, so 90 minutes give 1.5.
    // The range condition is placed before the grouping, so it filters sessions.
    return maximum(QStringLiteral("SELECT Max(SumOfTotalTime) AS MaxOfSumOfTotalTime ")
            + QStringLiteral("FROM (SELECT Sum(") + sessionMinutesSql()
            + QStringLiteral("/60.0) AS SumOfTotalTime, DateRange.LogDate ")
            + QStringLiteral("FROM DateRange INNER JOIN Session ON DateRange.Date_ID = Session.Date_ID  {where}")
            + QStringLiteral(" Group By DateRange.LogDate) AS TempTable"),
        "mdblGetMaxTimeSpent");
}

void acrIncomeHistory::reportStart()
{
    common::Procedure proc = procedure("ActiveReport_ReportStart");
    proc.run([&] {
        proc.step("01");
        // The maxima must be known before the first formatRow sizes any bar.
        m_maxIncome = mdblGetMaxIncome();
        m_maxHours = mdblGetMaxTimeSpent();
        proc.step("02");
        ReportLayout::reportStart();
        proc.step("03");
        fillRange(QStringLiteral("dd/mmm/yyyy"));
    });
}

void acrIncomeHistory::setBar(const QString &name, double value, double largest)
{
    // No largest day (nothing but empty days) draws no bar rather than stopping the report.
    const double share = largest > 0 ? std::clamp(value / largest, 0.0, 1.0) : 0.0;
    control(name).rect.setWidth(kChart.width() * share);
}

bool acrIncomeHistory::formatRow()
{
    common::Procedure proc = procedure("Detail_Format");
    bool printed = false;
    proc.run([&] {
        proc.step("01");
        const QString day = vbrt::Format(dateOf(QStringLiteral("LogDate")), QStringLiteral("dd/mmm/yyyy"));
        const double money = numberOf(QStringLiteral("DateTotal"));
        const double hours = numberOf(QStringLiteral("SumOfTotalTime"));
        // The days' takings are added as currency.
        const vbrt::Currency totalMoney = m_totalMoney + vbrt::Currency::fromDouble(money);
        proc.step("02");
        setText(QStringLiteral("fldLogDate"), day);
        setFigure(QStringLiteral("fldTotal"), money);
        setFigure(QStringLiteral("fldTimeSpent"), hours, kMoneyFormat);
        setBar(QStringLiteral("shpScore"), money, m_maxIncome);
        setBar(QStringLiteral("shpTimeSpent"), hours, m_maxHours);
        printed = true;
        proc.step("03");
        m_totalMoney = totalMoney;
        m_totalHours += hours;
        // The recordset moves on only after the row has been shown and counted.
        m_rows.MoveNext();
    });
    return printed;
}

void acrIncomeHistory::groupFooterFormat()
{
    common::Procedure proc = procedure("GroupFooter1_Format");
    proc.run([&] {
        proc.step("01");
        setFigure(QStringLiteral("fldE_TotalPaid"), m_totalMoney, kMoneyFormat);
        setFigure(QStringLiteral("fldE_TotalTime"), m_totalHours, kMoneyFormat);
        // The productivity figure is worked out from the running totals, money against hours.
        setFigure(QStringLiteral("fldE_Productivity"), ratio(m_totalMoney.toDouble(), m_totalHours), kMoneyFormat);
    });
}

} // namespace ovrptfct
