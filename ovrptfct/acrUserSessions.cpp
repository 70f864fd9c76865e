/*
 * Builds "Customers Sessions" on top of SessionsLayout, handing the columns and a list of column
 * indices to the base. formatRow fills one session line, adds its charge, goods, paid amount and
 * minutes to m_totals, and moves to the next row. detailAfterPrint then files the printed line
 * under two table-of-contents entries. totalTimeText and productivityHours both derive the
 * footer's hours from the total minutes.
 */
#include "ovrptfct/acrUserSessions.h"

#include "common/modErrorHandling.h"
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
    : SessionsLayout(factory, "acrUserSession", QStringLiteral("lblTitle"), QStringLiteral("Customers Sessions"), false,
        kColumns, { 0, 4, 5, 6, 7 })
{ }

bool acrUserSessions::formatRow()
{
    common::Procedure proc = procedure("Detail_Format");
    bool printed = false;
    proc.run([&] {
        proc.step("01");
        // Every value is read before anything is shown or counted, so a row with a missing
        // value leaves the totals as they were.
        const QString pc = textOf(QStringLiteral("PC_No"));
        const QString start = textOf(QStringLiteral("StartTime"));
        const QString timeSpent = textOf(QStringLiteral("TotalTime"));
        const QString category = textOf(QStringLiteral("UserName"));
        const QString end = textOf(QStringLiteral("EndTime"));
        const double chargeValue = numberOf(QStringLiteral("UserCharge"));
        const double goodsValue = numberOf(QStringLiteral("Goods"));
        const double paidValue = numberOf(QStringLiteral("Total"));
        proc.step("02");
        const QString day = vbrt::Format(dateOf(QStringLiteral("LogDate")), kDate);
        // The minutes added to the totals are derived from the same text shown in the Time spent
        // column.
        const int32_t minutes = minutesOfTotalTime(timeSpent);

        proc.step("03");
        setFigure(QStringLiteral("fldCharge"), chargeValue);
        setText(QStringLiteral("fldPCNo"), pc);
        setText(QStringLiteral("fldStart"), start);
        setText(QStringLiteral("fldTimeSpent"), timeSpent);
        setFigure(QStringLiteral("fldTotalGoods"), goodsValue);
        setFigure(QStringLiteral("fldTotalPaid"), paidValue);
        setText(QStringLiteral("fldUserCategory"), category);
        setText(QStringLiteral("fldEnd"), end);
        setText(QStringLiteral("fldLogDate"), day);
        printed = true;
        proc.step("04");
        // Totals are added only after every field of the line is set.
        m_totals.add(chargeValue, goodsValue, paidValue, minutes);
        proc.step("05");
        m_rows.MoveNext();
    });
    return printed;
}

void acrUserSessions::detailAfterPrint()
{
    common::Procedure proc = procedure("Detail_AfterPrint");
    proc.run([&] {
        proc.step("01");
        // A backslash separates the entry levels. For example, category "Guest", PC "3" and paid
        // "5.00" give "Users\Guest\3\5.00" and "Systems\3\Guest\5.00". The texts are read back
        // from the fields formatRow has just set.
        const QString sep = QStringLiteral("\\");
        const QString category = text(QStringLiteral("fldUserCategory"));
        const QString pc = text(QStringLiteral("fldPCNo"));
        const QString paid = text(QStringLiteral("fldTotalPaid"));
        addTocEntry(QStringLiteral("Users") + sep + category + sep + pc + sep + paid);
        addTocEntry(QStringLiteral("Systems") + sep + pc + sep + category + sep + paid);
    });
}

QString acrUserSessions::totalTimeText() const
{
    // For example, 150 minutes become 2.5 hours, shown in the money format followed by " hrs.".
    return vbrt::Format(m_totals.minutes / 60.0, kMoneyFormat) + QStringLiteral(" hrs.");
}

// For example, 100 minutes give 1.67, matching the figure printed in the footer.
double acrUserSessions::productivityHours() const
{
    // The hours as the footer shows them.
    return vbrt::Round(m_totals.minutes / 60.0, 2);
}

} // namespace ovrptfct
