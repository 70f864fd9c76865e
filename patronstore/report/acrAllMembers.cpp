/*
 * Lays out and fills the member list. The constructor builds the page header, caption bar, one
 * detail line, totals footer and standard page footer, and the layout's handlers fill them in.
 * reportStart resets the position and totals. Each detailFormat call shows the next row of m_rows
 * and adds it to the totals, until it returns false at the end of the rows, and groupFooterFormat
 * writes the totals. The rows are set by setRPTRecordSet before a run and let go in reportEnd, so
 * a further run lists no rows unless they are set again.
 */
#include "patronstore/report/acrAllMembers.h"

#include "common/modErrorHandling.h"
#include "common/ovComFuncs.h"
#include "patronstore/report/IReport.h"
#include "platform/Services.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Format.h"

namespace patronstore {

namespace {

// Across the printable width of A4 (523 points).
const report::Column kColumns[] = {
    { "ID", "fldID", 0, 40 },
    { "First Name", "fldFirstName", 40, 70 },
    { "Last Name", "fldLastName", 110, 75 },
    { "Start Date", "fldStartDate", 185, 58 },
    { "End Date", "fldEndDate", 243, 58 },
    { "Email", "fldEmail", 301, 100 },
    { "Balance", "fldBalance", 401, 56, Qt::AlignRight },
    { "Time spent", "fldTimeSpent", 457, 66, Qt::AlignRight },
};

// Each procedure below is made from this module, under the PatronStore deliverable.
const common::Module kModule(common::Deliverable::PatronStore, "acrAllMembers");

} // namespace

acrAllMembers::acrAllMembers()
{
    setTitle(QStringLiteral("OV Memberships"));
    // The title rule and the totals rule both span the full printable width.
    const double w = printableWidth();

    auto &page = addSection(report::Section::PageHeader, QStringLiteral("PageHeader"), 78);
    addTitle(page, QStringLiteral("lblName"), QStringLiteral("All Members"), QRectF(0, 0, 330, 28));
    addLine(page, QStringLiteral("linTitle"), QPointF(0, 33), QPointF(w, 33));
    addBox(page, QStringLiteral("shpHeader"), QRectF(0, 40, 300, 34));
    addLabel(page, QStringLiteral("Label15"), QStringLiteral("Report Date:"), QRectF(8, 43, 80, 13), arial(9, true));
    addField(page, QStringLiteral("fldReportDate"), QRectF(90, 43, 100, 13), arial(9));
    addLabel(page, QStringLiteral("Label17"), QStringLiteral("Sort by:"), QRectF(8, 58, 80, 13), arial(9, true));
    addField(page, QStringLiteral("fldSortBy"), QRectF(90, 58, 200, 13), arial(9));

    auto &header = addSection(report::Section::GroupHeader, QStringLiteral("GroupHeader1"), 22);
    addCaptionBar(header, kColumns, 2);

    auto &detail = addSection(report::Section::Detail, QStringLiteral("Detail"), 15);
    addColumnFields(detail, kColumns, 1, 12);
    addRowRule(detail, 14.5);

    auto &footer = addSection(report::Section::GroupFooter, QStringLiteral("GroupFooter1"), 24);
    addLine(footer, QStringLiteral("linTotals"), QPointF(0, 2), QPointF(w, 2));
    addField(footer, QStringLiteral("fldETotalUsers"), QRectF(0, 6, 110, 13), arial(8, true));
    // The totals sit in the cells of columns 6 and 7, Balance and Time spent, so they line up
    // under the figures they add.
    addField(footer, QStringLiteral("fldE_TotalBalance"), kColumns[6].cell(6, 13), arial(8, true), alignOf(true));
    addField(footer, QStringLiteral("fldE_TotalTimeSpent"), kColumns[7].cell(6, 13), arial(8, true), alignOf(true));

    addStandardPageFooter();
}

void acrAllMembers::setReportName(const QString &name)
{
    setText(QStringLiteral("lblName"), name);
}

void acrAllMembers::setSortBy(int eSort)
{
    setText(QStringLiteral("fldSortBy"), SortByText(eSort));
}

void acrAllMembers::reportStart()
{
    common::Procedure proc = kModule.procedure("ActiveReport_ReportStart");
    proc.run([&] {
        proc.step("01");
        // Resetting here lets each run start from the first row with empty totals.
        m_position = 0;
        m_memberCount = 0;
        m_totalBalance.clear();
        m_totalMinutes = 0;
        // The page header of the first page is laid out before the group header, so the date
        // is there from the start.
        setText(QStringLiteral("fldReportDate"), vbrt::Format(platform::clock().today(), QStringLiteral("dd/mm/yyyy")));
    });
}

void acrAllMembers::groupHeaderFormat()
{
    common::Procedure proc = kModule.procedure("GroupHeader1_Format");
    proc.run([&] {
        proc.step("01");
        setText(QStringLiteral("fldReportDate"), vbrt::Format(platform::clock().today(), QStringLiteral("dd/mm/yyyy")));
    });
}

bool acrAllMembers::detailFormat()
{
    // Past the last row, false ends the detail lines; with no rows the list shows only headers and
    // totals.
    if (m_position >= m_rows.size())
        return false;
    common::Procedure proc = kModule.procedure("Detail_Format");
    proc.run([&] {
        proc.step("01");
        const MemberListRow &row = m_rows.at(m_position);
        setText(QStringLiteral("fldID"), row.ID);
        setText(QStringLiteral("fldFirstName"), row.FirstName);
        setText(QStringLiteral("fldLastName"), row.LastName);
        setText(QStringLiteral("fldStartDate"), row.CreatedDate);
        setText(QStringLiteral("fldEndDate"), row.DueDate);
        setText(QStringLiteral("fldEmail"), row.Email);
        setMoneyFigure(*this, QStringLiteral("fldBalance"), row.Ballance);
        proc.step("02");
        // Minutes are rounded to whole numbers before they are shown and totalled, so 89.6 shows
        // as 90 and the total is the sum of the shown figures.
        const int32_t minutes = vbrt::toWhole<int32_t>(vbrt::Round(row.MinutesUsed, 0));
        setText(QStringLiteral("fldTimeSpent"), common::MinutesToTimeStringColon(minutes));
        proc.step("03");
        // Balances go into the exact sum in ten-thousandths; one balance beyond the range marks
        // the whole total as beyond it.
        m_totalBalance.add(row.Ballance);
        // The additions are made in 64 bits and only then narrowed by toInt16 and toInt32 to the
        // fields' widths.
        m_memberCount = vbrt::toInt16(qint64(m_memberCount) + 1);
        m_totalMinutes = vbrt::toInt32(qint64(m_totalMinutes) + minutes);
    });
    // The row is passed whether or not it could be shown, so the list always comes to its end.
    ++m_position;
    return true;
}

void acrAllMembers::groupFooterFormat()
{
    common::Procedure proc = kModule.procedure("GroupFooter1_Format");
    proc.run([&] {
        proc.step("01");
        m_totalBalance.show(*this, QStringLiteral("fldE_TotalBalance"));
        // With twelve members this reads "12 users".
        setText(QStringLiteral("fldETotalUsers"), QString::number(m_memberCount) + QStringLiteral(" users"));
        setText(QStringLiteral("fldE_TotalTimeSpent"), common::MinutesToTimeStringColon(m_totalMinutes));
    });
}

void acrAllMembers::pageFooterFormat(int page)
{
    // The footer is filled with errors ignored, so a failure there does not stop the page.
    common::ignoringErrors([&] {
        setText(QStringLiteral("fldPage"), QStringLiteral("Page ") + QString::number(page));
        setText(QStringLiteral("fldVersion"), QStringLiteral("Members summary ") + ServiceVersion());
        setText(QStringLiteral("fldPrintedAt"), vbrt::GeneralDate(platform::clock().now()));
    });
}

void acrAllMembers::reportEnd()
{
    m_rows.clear();
}

} // namespace patronstore
