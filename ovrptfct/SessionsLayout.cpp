/*
 * Shared layout of the sessions reports. The constructor adds the list sections and a group footer
 * that holds five column totals and five derived figures. reportStart counts the distinct PCs
 * once, then starts the list. Subclasses' formatRow feeds m_totals through SessionTotals::add, and
 * groupFooterFormat turns those totals and the PC count into the footer text and ratios.
 * minutesOfTotalTime turns a row's "H:MM" text into minutes for those totals.
 */
#include "ovrptfct/SessionsLayout.h"

#include "common/modErrorHandling.h"
#include "ovlogimp/clsConnection.h"
#include "ovrptfct/clsRPTFactory.h"
#include "platform/db/Connection.h"
#include "platform/vbrt/Convert.h"

namespace ovrptfct {

void SessionTotals::add(double rowCharge, double rowGoods, double rowPaid, int32_t rowMinutes)
{
    // Each sum is widened to qint64 before toInt32 narrows it. For example, minutes 2147483600
    // plus 60 reaches the check as a 64-bit value and does not wrap.
    const int32_t newMinutes = vbrt::toInt32(qint64(minutes) + rowMinutes);
    const int32_t newSessions = vbrt::toInt32(qint64(sessions) + 1);
    const vbrt::Currency newCharge = charge + vbrt::Currency::fromDouble(rowCharge);
    const vbrt::Currency newGoods = goods + vbrt::Currency::fromDouble(rowGoods);
    const vbrt::Currency newPaid = paid + vbrt::Currency::fromDouble(rowPaid);
    charge = newCharge;
    goods = newGoods;
    paid = newPaid;
    minutes = newMinutes;
    sessions = newSessions;
}

int32_t minutesOfTotalTime(const QString &totalTime)
{
    // Without a colon the whole text counts as hours, so "3" gives 180. "2:05" gives 2 * 60 + 5 =
    // 125.
    const qsizetype colon = totalTime.indexOf(QLatin1Char(':'));
    // A time from a log may hold any number: one that no count of minutes can hold is an
    // overflow, reported for its row, never a wrapped total.
    const qint64 hours = vbrt::toWhole<int32_t>(vbrt::Val(colon < 0 ? totalTime : totalTime.left(colon)));
    const qint64 minutes = colon < 0 ? 0 : vbrt::toWhole<int32_t>(vbrt::Val(totalTime.mid(colon + 1)));
    // Hours and minutes each fit int32 but are multiplied and added in qint64. A huge hour count
    // therefore reaches toInt32 whole, not wrapped.
    return vbrt::toInt32(hours * 60 + minutes);
}

SessionsLayout::SessionsLayout(clsRPTFactory &factory, const char *moduleLabel, const QString &titleName,
    const QString &title, bool centred, std::span<const report::Column> columns, const std::array<int, 5> &totalColumns)
    : ReportLayout(factory, moduleLabel)
{
    addListSections(titleName, title, centred, columns);

    auto &footer = addSection(report::Section::GroupFooter, QStringLiteral("GroupFooter1"), 118);
    const char *const totals[]
        = { "fldETotalUsers", "fldE_TotalTimeSpent", "fldE_TotalGoods", "fldE_TotalCharge", "fldE_TotalPaid" };
    // totals[i] is placed under columns[totalColumns[i]]. The field names and the indexes pair up
    // by position: users, time, goods, charge, paid.
    for (int i = 0; i < 5; ++i)
        addColumnTotal(footer, QLatin1String(totals[i]), columns[totalColumns[i]], 2);
    const char *const figures[][2] = {
        { "Productivity [TotalPaid/TotalHoursSpent] =", "fldProductivity" },
        { "User Efficiency [TotaPaid/UserCount] =", "fldAverageIncome" },
        { "System Usage [TotalHrsSpent/PCCount] =", "fldSystemUsage" },
        { "System Utilisation [UsersCount/PCCount] =", "fldUtilisation" },
        { "System Efficiency [TotalPaid/PCCount] =", "fldSystemEffectivity" },
    };
    for (int i = 0; i < 5; ++i) {
        // The rows step down 16 from y 30 (30, 46, 62, 78, 94), each a 250-wide label followed by
        // a 90-wide right-aligned field, inside the 118-high footer.
        const double y = 30 + i * 16;
        // figures[i][1] + 3 skips the "fld" prefix, so fldProductivity gets the label
        // lblProductivity.
        addLabel(footer, QStringLiteral("lbl") + QLatin1String(figures[i][1] + 3), QLatin1String(figures[i][0]),
            QRectF(0, y, 250, 14), arial(9, true));
        addField(footer, QLatin1String(figures[i][1]), QRectF(250, y, 90, 14), arial(9), alignOf(true));
    }

    addStandardPageFooter();
}

int32_t SessionsLayout::mnGetPCNumbers()
{
    common::Procedure proc = procedure("mnGetPCNumbers");
    int32_t result = 0;
    proc.run([&] {
        proc.step("01");
        db::Recordset pcs = m_factory.RPTConnection()->DBConnection()->query(
            QStringLiteral("SELECT Distinct PC_No FROM Session"), {}, db::adOpenDynamic);
        proc.step("02");
        int32_t count = 0;
        // The count comes from walking the rows, not from a record count. An empty result leaves
        // it at 0.
        while (!pcs.Eof()) {
            ++count;
            pcs.MoveNext();
        }
        // result is set only after the walk finishes, so a failure partway through counting leaves
        // 0.
        result = count;
        pcs.Close();
    });
    return result;
}

void SessionsLayout::reportStart()
{
    common::Procedure proc = procedure("ActiveReport_ReportStart");
    proc.run([&] {
        proc.step("01");
        // The PC count is read before the list starts, so the three per-PC figures in
        // groupFooterFormat have it.
        m_pcCount = mnGetPCNumbers();
        proc.step("02");
        startList(QStringLiteral("dd/mmm/yyyy"));
    });
}

void SessionsLayout::groupFooterFormat()
{
    common::Procedure proc = procedure("GroupFooter1_Format");
    proc.run([&] {
        proc.step("01");
        setFigure(QStringLiteral("fldE_TotalCharge"), m_totals.charge);
        setFigure(QStringLiteral("fldE_TotalGoods"), m_totals.goods);
        setFigure(QStringLiteral("fldE_TotalPaid"), m_totals.paid);
        setText(QStringLiteral("fldETotalUsers"), QString::number(m_totals.sessions) + QStringLiteral(" users"));
        setText(QStringLiteral("fldE_TotalTimeSpent"), totalTimeText());
        proc.step("02");
        // Paid is converted to double once for the ratios. Example: paid 300 with 4 PCs gives
        // System Efficiency 75.00, and 600 minutes gives System Usage 10 / 4 = 2.50. With 0 PCs or
        // 0 sessions the ratio shows 0.00.
        const double paid = m_totals.paid.toDouble();
        setFigure(QStringLiteral("fldProductivity"), ratio(paid, productivityHours()), kMoneyFormat);
        // Minutes become hours before the division by PCs.
        setFigure(QStringLiteral("fldSystemUsage"), ratio(m_totals.minutes / 60.0, m_pcCount), kMoneyFormat);
        setFigure(QStringLiteral("fldUtilisation"), ratio(m_totals.sessions, m_pcCount), kMoneyFormat);
        setFigure(QStringLiteral("fldAverageIncome"), ratio(paid, m_totals.sessions), kMoneyFormat);
        setFigure(QStringLiteral("fldSystemEffectivity"), ratio(paid, m_pcCount), kMoneyFormat);
    });
}

} // namespace ovrptfct
