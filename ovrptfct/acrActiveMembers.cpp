/*
 * The Active Members Sessions report: a SessionsLayout with seven columns, member ID through log
 * date, whose totals sit under columns 0, 2, 3, 4 and 5. formatRow reads one session row, looks up
 * the member's name in the optional members collection, prints the line and adds the row to the
 * shared totals. detailAfterPrint then adds a table-of-contents entry built from the printed name
 * and paid amount. Both the footer time and the productivity hours come from the summed minutes.
 */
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

// Columns chain from x 0 to 444 + 79 = 523, the same right edge as the summaries.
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
    : SessionsLayout(factory, "acrActiveMembers", QStringLiteral("Label13"), QStringLiteral("Active Members Sessions"),
        true, kColumns, { 0, 2, 3, 4, 5 })
{ }

QString acrActiveMembers::msGetMemberName(const QString &memberID) const
{
    QString name;
    common::ignoringErrors([&] {
        if (!m_members || memberID.trimmed().isEmpty())
            return;
        // The single space is set before the lookup. If item() or the name calls fail, the name
        // stays " ", which detailAfterPrint trims to blank.
        name = QStringLiteral(" ");
        const patronstore::MemberPtr member = m_members->item(memberID);
        name = member->FirstName() + QLatin1Char(' ') + member->LastName();
    });
    return name;
}

bool acrActiveMembers::formatRow()
{
    common::Procedure proc = procedure("Detail_Format");
    bool printed = false;
    proc.run([&] {
        proc.step("01");
        const QString memberID = patronstore::NullToStr(m_rows.Fields(QStringLiteral("MemberID")).Value());
        const QString timeSpent = textOf(QStringLiteral("TotalTime"));
        const QString day = vbrt::Format(dateOf(QStringLiteral("LogDate")), kDate);
        const double chargeValue = numberOf(QStringLiteral("UserCharge"));
        const double goodsValue = numberOf(QStringLiteral("Goods"));
        const double paidValue = numberOf(QStringLiteral("Total"));
        // The minutes are parsed before any field is set, so a time that overflows fails the row
        // before anything is shown.
        const int32_t minutes = minutesOfTotalTime(timeSpent);
        proc.step("02");
        setText(QStringLiteral("fldMemberID"), memberID);
        setText(QStringLiteral("fldMemberName"), msGetMemberName(memberID));
        setFigure(QStringLiteral("fldCharge"), chargeValue);
        setText(QStringLiteral("fldTimeSpent"), timeSpent);
        setFigure(QStringLiteral("fldTotalGoods"), goodsValue);
        setFigure(QStringLiteral("fldTotalPaid"), paidValue);
        setText(QStringLiteral("fldLogDate"), day);
        printed = true;
        proc.step("03");
        // Totals are added only after every field is set, and the move to the next row comes last.
        m_totals.add(chargeValue, goodsValue, paidValue, minutes);
        proc.step("04");
        m_rows.MoveNext();
    });
    return printed;
}

void acrActiveMembers::detailAfterPrint()
{
    common::Procedure proc = procedure("Detail_AfterPrint");
    proc.run([&] {
        proc.step("01");
        const QString name = text(QStringLiteral("fldMemberName"));
        // The entry path is Members\name\paid, read back from the printed fields. Blank names, and
        // reports without a members collection, add no entry.
        if (m_members && !name.trimmed().isEmpty())
            addTocEntry(QStringLiteral("Members\\") + name + QLatin1Char('\\') + text(QStringLiteral("fldTotalPaid")));
    });
}

QString acrActiveMembers::totalTimeText() const
{
    return common::MinutesToTimeString(m_totals.minutes, common::Deliverable::OVRptFct);
}

double acrActiveMembers::productivityHours() const
{
    // For example, 600 minutes gives 10 hours.
    return m_totals.minutes / 60.0;
}

} // namespace ovrptfct
