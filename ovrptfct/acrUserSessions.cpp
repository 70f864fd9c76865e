#include "ovrptfct/acrUserSessions.h"

#include "common/modErrorHandling.h"
#include "ovrptfct/modRPTFunc.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Format.h"

namespace ovrptfct {

namespace {

const QString kDate = QStringLiteral("dd/mmm/yyyy");

// The nine columns across the printable width (523 points on A4).
const report::Column kColumns[] = {
    { "User category", "fldUserCategory", 0, 84 },
    { "PC No", "fldPCNo", 84, 40 },
    { "Start", "fldStart", 124, 38 },
    { "End", "fldEnd", 162, 38 },
    { "Time spent", "fldTimeSpent", 200, 64, Qt::AlignRight },
    { "Total Goods", "fldTotalGoods", 264, 66, Qt::AlignRight },
    { "Charge", "fldCharge", 330, 58, Qt::AlignRight },
    { "Total paid", "fldTotalPaid", 388, 62, Qt::AlignRight },
    { "Log Date", "fldLogDate", 450, 73 },
};

} // namespace

acrUserSessions::acrUserSessions(clsRPTFactory &factory)
    : ReportLayout(factory, QStringLiteral("acrUserSession"))
{
    setTitle(QStringLiteral("Customers Sessions"));

    auto &page = addSection(report::Section::PageHeader, QStringLiteral("PageHeader"), 112);
    addPageTitle(page, QStringLiteral("lblTitle"), QStringLiteral("Customers Sessions"), false);
    addRangeBox(page, 42);

    auto &header = addSection(report::Section::GroupHeader, QStringLiteral("GroupHeader1"), 22);
    addCaptionBar(header, kColumns, 2);

    auto &detail = addSection(report::Section::Detail, QStringLiteral("Detail"), 15);
    addColumnFields(detail, kColumns, 1, 12);
    addRowRule(detail, 14.5);

    auto &footer = addSection(report::Section::GroupFooter, QStringLiteral("GroupFooter1"), 118);
    addColumnTotal(footer, QStringLiteral("fldETotalUsers"), kColumns[0], 2);
    addColumnTotal(footer, QStringLiteral("fldE_TotalTimeSpent"), kColumns[4], 2);
    addColumnTotal(footer, QStringLiteral("fldE_TotalGoods"), kColumns[5], 2);
    addColumnTotal(footer, QStringLiteral("fldE_TotalCharge"), kColumns[6], 2);
    addColumnTotal(footer, QStringLiteral("fldE_TotalPaid"), kColumns[7], 2);
    addFigureLines(footer, 30);

    addStandardPageFooter();
}

void acrUserSessions::reportStart()
{
    common::Procedure proc(common::Deliverable::OVRptFct, place("ActiveReport_ReportStart"));
    proc.run([&] {
        proc.step("01");
        ReportLayout::reportStart();
        proc.step("02");
        m_pcCount = mnGetPCNumbers();
        proc.step("03");
        fillRange(kDate);
    });
}

bool acrUserSessions::formatRow()
{
    common::Procedure proc(common::Deliverable::OVRptFct, place("Detail_Format"));
    bool printed = false;
    proc.run([&] {
        proc.step("01");
        // Every value is read before anything is shown or counted, so a row with a missing
        // value leaves the totals as they were.
        const QString charge = textOf(QStringLiteral("UserCharge"));
        const QString pc = textOf(QStringLiteral("PC_No"));
        const QString start = textOf(QStringLiteral("StartTime"));
        const QString timeSpent = textOf(QStringLiteral("TotalTime"));
        const QString goods = textOf(QStringLiteral("Goods"));
        const QString paid = textOf(QStringLiteral("Total"));
        const QString category = textOf(QStringLiteral("UserName"));
        const QString end = textOf(QStringLiteral("EndTime"));
        const double chargeValue = numberOf(QStringLiteral("UserCharge"));
        const double goodsValue = numberOf(QStringLiteral("Goods"));
        const double paidValue = numberOf(QStringLiteral("Total"));
        proc.step("02");
        const QString day = vbrt::Format(dateOf(QStringLiteral("LogDate")), kDate);
        const int32_t minutes = minutesOfTotalTime(timeSpent);

        proc.step("03");
        setText(QStringLiteral("fldCharge"), charge);
        setText(QStringLiteral("fldPCNo"), pc);
        setText(QStringLiteral("fldStart"), start);
        setText(QStringLiteral("fldTimeSpent"), timeSpent);
        setText(QStringLiteral("fldTotalGoods"), goods);
        setText(QStringLiteral("fldTotalPaid"), paid);
        setText(QStringLiteral("fldUserCategory"), category);
        setText(QStringLiteral("fldEnd"), end);
        setText(QStringLiteral("fldLogDate"), day);
        printed = true;
        proc.step("04");
        m_totals.add(chargeValue, goodsValue, paidValue, minutes);
        proc.step("05");
        m_rows.MoveNext();
    });
    return printed;
}

void acrUserSessions::detailAfterPrint()
{
    common::Procedure proc(common::Deliverable::OVRptFct, place("Detail_AfterPrint"));
    proc.run([&] {
        proc.step("01");
        const QString sep = QStringLiteral("\\");
        const QString category = text(QStringLiteral("fldUserCategory"));
        const QString pc = text(QStringLiteral("fldPCNo"));
        const QString paid = text(QStringLiteral("fldTotalPaid"));
        addTocEntry(QStringLiteral("Users") + sep + category + sep + pc + sep + paid);
        addTocEntry(QStringLiteral("Systems") + sep + pc + sep + category + sep + paid);
    });
}

void acrUserSessions::groupFooterFormat()
{
    common::Procedure proc(common::Deliverable::OVRptFct, place("GroupFooter1_Format"));
    proc.run([&] {
        proc.step("01");
        setText(QStringLiteral("fldE_TotalCharge"), vbrt::CStr(m_totals.charge));
        setText(QStringLiteral("fldE_TotalGoods"), vbrt::CStr(m_totals.goods));
        setText(QStringLiteral("fldE_TotalPaid"), vbrt::CStr(m_totals.paid));
        setText(QStringLiteral("fldETotalUsers"), QString::number(m_totals.sessions) + QStringLiteral(" users"));
        proc.step("02");
        const double hours = m_totals.minutes / 60.0;
        setText(QStringLiteral("fldE_TotalTimeSpent"),
            vbrt::Format(hours, QStringLiteral("#,##0.00")) + QStringLiteral(" hrs."));
        // Productivity divides by the hours as the footer shows them.
        fillFigureLines(m_totals, vbrt::Round(hours, 2), m_pcCount);
    });
}

} // namespace ovrptfct
