#include "ovrptfct/acrActiveMembers.h"

#include "common/modErrorHandling.h"
#include "common/ovComFuncs.h"
#include "patronstore/clsMemberItem.h"
#include "patronstore/modFunctions.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Format.h"

namespace ovrptfct {

namespace {

const QString kDate = QStringLiteral("dd/mmm/yyyy");

const report::Column kColumns[] = {
    { "Member ID", "fldMemberID", 0, 62 },
    { "Member Name", "fldMemberName", 62, 130 },
    { "Time spent", "fldTimeSpent", 192, 58, Qt::AlignHCenter },
    { "Goods", "fldTotalGoods", 250, 62, Qt::AlignRight },
    { "Charge", "fldCharge", 312, 62, Qt::AlignRight },
    { "Total paid", "fldTotalPaid", 374, 70, Qt::AlignRight },
    { "Log Date", "fldLogDate", 444, 79, Qt::AlignHCenter },
};

} // namespace

acrActiveMembers::acrActiveMembers(clsRPTFactory &factory)
    : ReportLayout(factory, QStringLiteral("acrActiveMembers"))
{
    setTitle(QStringLiteral("Active Members Sessions"));

    auto &page = addSection(report::Section::PageHeader, QStringLiteral("PageHeader"), 112);
    addPageTitle(page, QStringLiteral("Label13"), QStringLiteral("Active Members Sessions"), true);
    addRangeBox(page, 42);

    auto &header = addSection(report::Section::GroupHeader, QStringLiteral("GroupHeader1"), 22);
    addCaptionBar(header, kColumns, 2);

    auto &detail = addSection(report::Section::Detail, QStringLiteral("Detail"), 15);
    addColumnFields(detail, kColumns, 1, 12);
    addRowRule(detail, 14.5);

    auto &footer = addSection(report::Section::GroupFooter, QStringLiteral("GroupFooter1"), 118);
    addColumnTotal(footer, QStringLiteral("fldETotalUsers"), kColumns[0], 2);
    addColumnTotal(footer, QStringLiteral("fldE_TotalTimeSpent"), kColumns[2], 2);
    addColumnTotal(footer, QStringLiteral("fldE_TotalGoods"), kColumns[3], 2);
    addColumnTotal(footer, QStringLiteral("fldE_TotalCharge"), kColumns[4], 2);
    addColumnTotal(footer, QStringLiteral("fldE_TotalPaid"), kColumns[5], 2);
    addFigureLines(footer, 30);

    addStandardPageFooter();
}

QString acrActiveMembers::msGetMemberName(const QString &memberID) const
{
    QString name;
    common::ignoringErrors([&] {
        if (!m_members || memberID.trimmed().isEmpty())
            return;
        name = QStringLiteral(" ");
        const patronstore::MemberPtr member = m_members->item(memberID);
        name = member->FirstName() + QLatin1Char(' ') + member->LastName();
    });
    return name;
}

void acrActiveMembers::reportStart()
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

bool acrActiveMembers::formatRow()
{
    common::Procedure proc(common::Deliverable::OVRptFct, place("Detail_Format"));
    bool printed = false;
    proc.run([&] {
        proc.step("01");
        const QString memberID = patronstore::NullToStr(m_rows.Fields(QStringLiteral("MemberID")).Value());
        const QString charge = textOf(QStringLiteral("UserCharge"));
        const QString timeSpent = textOf(QStringLiteral("TotalTime"));
        const QString goods = textOf(QStringLiteral("Goods"));
        const QString paid = textOf(QStringLiteral("Total"));
        const QString day = vbrt::Format(dateOf(QStringLiteral("LogDate")), kDate);
        const double chargeValue = numberOf(QStringLiteral("UserCharge"));
        const double goodsValue = numberOf(QStringLiteral("Goods"));
        const double paidValue = numberOf(QStringLiteral("Total"));
        const int32_t minutes = minutesOfTotalTime(timeSpent);
        proc.step("02");
        setText(QStringLiteral("fldMemberID"), memberID);
        setText(QStringLiteral("fldMemberName"), msGetMemberName(memberID));
        setText(QStringLiteral("fldCharge"), charge);
        setText(QStringLiteral("fldTimeSpent"), timeSpent);
        setText(QStringLiteral("fldTotalGoods"), goods);
        setText(QStringLiteral("fldTotalPaid"), paid);
        setText(QStringLiteral("fldLogDate"), day);
        printed = true;
        proc.step("03");
        m_totals.add(chargeValue, goodsValue, paidValue, minutes);
        proc.step("04");
        m_rows.MoveNext();
    });
    return printed;
}

void acrActiveMembers::detailAfterPrint()
{
    common::Procedure proc(common::Deliverable::OVRptFct, place("Detail_AfterPrint"));
    proc.run([&] {
        proc.step("01");
        const QString name = text(QStringLiteral("fldMemberName"));
        if (m_members && !name.trimmed().isEmpty())
            addTocEntry(QStringLiteral("Members\\") + name + QLatin1Char('\\') + text(QStringLiteral("fldTotalPaid")));
    });
}

void acrActiveMembers::groupFooterFormat()
{
    common::Procedure proc(common::Deliverable::OVRptFct, place("GroupFooter1_Format"));
    proc.run([&] {
        proc.step("01");
        setText(QStringLiteral("fldE_TotalCharge"), vbrt::CStr(m_totals.charge));
        setText(QStringLiteral("fldE_TotalGoods"), vbrt::CStr(m_totals.goods));
        setText(QStringLiteral("fldE_TotalPaid"), vbrt::CStr(m_totals.paid));
        setText(QStringLiteral("fldETotalUsers"), QString::number(m_totals.sessions) + QStringLiteral(" users"));
        setText(QStringLiteral("fldE_TotalTimeSpent"),
            common::MinutesToTimeString(m_totals.minutes, common::Deliverable::OVRptFct));
        proc.step("02");
        fillFigureLines(m_totals, m_totals.minutes / 60.0, m_pcCount);
    });
}

} // namespace ovrptfct
