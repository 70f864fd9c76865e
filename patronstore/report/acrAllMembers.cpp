#include "patronstore/report/acrAllMembers.h"

#include "common/modErrorHandling.h"
#include "common/ovComFuncs.h"
#include "patronstore/report/IReport.h"
#include "platform/Services.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Format.h"

namespace patronstore {

namespace {

struct Column
{
    const char *caption;
    const char *field;
    double left;
    double width;
    bool right;
};

// Across the printable width of A4 (523 points).
const Column kColumns[] = {
    { "ID", "fldID", 0, 40, false },
    { "First Name", "fldFirstName", 40, 70, false },
    { "Last Name", "fldLastName", 110, 75, false },
    { "Start Date", "fldStartDate", 185, 58, false },
    { "End Date", "fldEndDate", 243, 58, false },
    { "Email", "fldEmail", 301, 100, false },
    { "Balance", "fldBalance", 401, 56, true },
    { "Time spent", "fldTimeSpent", 457, 66, true },
};

QRectF cell(const Column &c, double top, double height)
{
    return QRectF(c.left, top, c.width - (c.right ? 4 : 2), height);
}

const common::Module kModule(common::Deliverable::PatronStore, "acrAllMembers");

} // namespace

acrAllMembers::acrAllMembers()
{
    setTitle(QStringLiteral("OV Memberships"));
    const double w = printableWidth();

    auto &page = addSection(report::Section::PageHeader, QStringLiteral("PageHeader"), 78);
    QFont title(QStringLiteral("Times New Roman"));
    title.setPointSizeF(18);
    title.setBold(true);
    addLabel(page, QStringLiteral("lblName"), QStringLiteral("All Members"), QRectF(0, 0, 330, 28), title);
    addLine(page, QStringLiteral("linTitle"), QPointF(0, 33), QPointF(w, 33));
    addBox(page, QStringLiteral("shpHeader"), QRectF(0, 40, 300, 34));
    addLabel(page, QStringLiteral("Label15"), QStringLiteral("Report Date:"), QRectF(8, 43, 80, 13), arial(9, true));
    addField(page, QStringLiteral("fldReportDate"), QRectF(90, 43, 100, 13), arial(9));
    addLabel(page, QStringLiteral("Label17"), QStringLiteral("Sort by:"), QRectF(8, 58, 80, 13), arial(9, true));
    addField(page, QStringLiteral("fldSortBy"), QRectF(90, 58, 200, 13), arial(9));

    auto &header = addSection(report::Section::GroupHeader, QStringLiteral("GroupHeader1"), 22);
    auto &bar = addBox(header, QStringLiteral("shpCaptionBar"), QRectF(0, 2, w, 17));
    bar.opaque = true;
    bar.backColor = QColor(0x00, 0x00, 0x80);
    bar.foreColor = bar.backColor;
    for (const Column &c : kColumns) {
        auto &label = addLabel(header, QStringLiteral("lbl") + QLatin1String(c.field + 3), QLatin1String(c.caption),
            cell(c, 2, 17), arial(9, true), alignOf(c.right));
        label.foreColor = Qt::white;
    }

    auto &detail = addSection(report::Section::Detail, QStringLiteral("Detail"), 15);
    for (const Column &c : kColumns)
        addField(detail, QLatin1String(c.field), cell(c, 1, 12), arial(8), alignOf(c.right));
    addLine(detail, QStringLiteral("linRow"), QPointF(0, 14.5), QPointF(w, 14.5)).foreColor = QColor(0xC0, 0xC0, 0xC0);

    auto &footer = addSection(report::Section::GroupFooter, QStringLiteral("GroupFooter1"), 24);
    addLine(footer, QStringLiteral("linTotals"), QPointF(0, 2), QPointF(w, 2));
    addField(footer, QStringLiteral("fldETotalUsers"), QRectF(0, 6, 110, 13), arial(8, true));
    addField(footer, QStringLiteral("fldE_TotalBalance"), cell(kColumns[6], 6, 13), arial(8, true), alignOf(true));
    addField(footer, QStringLiteral("fldE_TotalTimeSpent"), cell(kColumns[7], 6, 13), arial(8, true), alignOf(true));

    addStandardPageFooter();
}

void acrAllMembers::setText(const char *field, const QString &text)
{
    control(QLatin1String(field)).text = text;
}

void acrAllMembers::setReportName(const QString &name)
{
    control(QStringLiteral("lblName")).text = name;
}

void acrAllMembers::setSortBy(int eSort)
{
    setText("fldSortBy", SortByText(eSort));
}

void acrAllMembers::reportStart()
{
    common::Procedure proc = kModule.procedure("ActiveReport_ReportStart");
    proc.run([&] {
        proc.step("01");
        m_position = 0;
        m_memberCount = 0;
        m_totalBalance = 0;
        m_totalMinutes = 0;
        // The page header of the first page is laid out before the group header, so the date
        // is there from the start.
        setText("fldReportDate", vbrt::Format(platform::clock().today(), QStringLiteral("dd/mm/yyyy")));
    });
}

void acrAllMembers::groupHeaderFormat()
{
    common::Procedure proc = kModule.procedure("GroupHeader1_Format");
    proc.run([&] {
        proc.step("01");
        setText("fldReportDate", vbrt::Format(platform::clock().today(), QStringLiteral("dd/mm/yyyy")));
    });
}

bool acrAllMembers::detailFormat()
{
    if (m_position >= m_rows.size())
        return false;
    common::Procedure proc = kModule.procedure("Detail_Format");
    proc.run([&] {
        proc.step("01");
        const MemberListRow &row = m_rows.at(m_position);
        setText("fldID", row.ID);
        setText("fldFirstName", row.FirstName);
        setText("fldLastName", row.LastName);
        setText("fldStartDate", row.CreatedDate);
        setText("fldEndDate", row.DueDate);
        setText("fldEmail", row.Email);
        setText("fldBalance", vbrt::CStr(row.Ballance));
        proc.step("02");
        const int32_t minutes = vbrt::toWhole<int32_t>(vbrt::Round(row.MinutesUsed, 0));
        setText("fldTimeSpent", common::MinutesToTimeStringColon(minutes));
        proc.step("03");
        m_totalBalance += row.Ballance;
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
        setText("fldE_TotalBalance", vbrt::CStr(m_totalBalance));
        setText("fldETotalUsers", QString::number(m_memberCount) + QStringLiteral(" users"));
        setText("fldE_TotalTimeSpent", common::MinutesToTimeStringColon(m_totalMinutes));
    });
}

void acrAllMembers::pageFooterFormat(int page)
{
    common::ignoringErrors([&] {
        setText("fldPage", QStringLiteral("Page ") + QString::number(page));
        setText("fldVersion", QStringLiteral("Members summary ") + ServiceVersion());
        setText("fldPrintedAt", vbrt::GeneralDate(platform::clock().now()));
    });
}

void acrAllMembers::reportEnd()
{
    m_rows.clear();
}

} // namespace patronstore
