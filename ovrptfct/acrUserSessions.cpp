#include "ovrptfct/acrUserSessions.h"

#include "common/modErrorHandling.h"
#include "ovlogimp/clsConnection.h"
#include "ovrptfct/clsRPTFactory.h"
#include "ovrptfct/modRPTFunc.h"
#include "platform/db/Connection.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Format.h"
#include "platform/vbrt/VbError.h"

namespace ovrptfct {

namespace {

const QString kMoney = QStringLiteral("#,##0.00");
const QString kDate = QStringLiteral("dd/mmm/yyyy");

struct Column
{
    const char *caption;
    const char *field;
    double left;
    double width;
    bool right; // figures stand right-aligned
};

// The nine columns across the printable width (523 points on A4).
const Column kColumns[] = {
    { "User category", "fldUserCategory", 0, 84, false },
    { "PC No", "fldPCNo", 84, 40, false },
    { "Start", "fldStart", 124, 38, false },
    { "End", "fldEnd", 162, 38, false },
    { "Time spent", "fldTimeSpent", 200, 64, true },
    { "Total Goods", "fldTotalGoods", 264, 66, true },
    { "Charge", "fldCharge", 330, 58, true },
    { "Total paid", "fldTotalPaid", 388, 62, true },
    { "Log Date", "fldLogDate", 450, 73, false },
};

// Figures keep a little space before the column to their right.
QRectF cell(const Column &c, double top, double height)
{
    return QRectF(c.left, top, c.width - (c.right ? 6 : 0), height);
}

// A stored log date: a date, or its ISO text as the database hands it out.
QDate logDate(const vbrt::Variant &value)
{
    const QVariant &raw = value.value();
    if (raw.typeId() == QMetaType::QDate)
        return raw.toDate();
    if (raw.typeId() == QMetaType::QDateTime)
        return raw.toDateTime().date();
    return vbrt::CDate(value.toString()).date();
}

QString ratio(double dividend, double divisor)
{
    // An empty range of time or PCs shows 0.00 rather than failing the whole footer.
    return vbrt::Format(divisor == 0 ? 0.0 : dividend / divisor, kMoney);
}

} // namespace

acrUserSessions::acrUserSessions(clsRPTFactory &factory)
    : ReportLayout(factory, QStringLiteral("acrUserSession"))
{
    setTitle(QStringLiteral("Customers Sessions"));
    const double w = printableWidth();

    auto &page = addSection(report::Section::PageHeader, QStringLiteral("PageHeader"), 112);
    QFont title(QStringLiteral("Times New Roman"));
    title.setPointSizeF(18);
    title.setBold(true);
    addLabel(page, QStringLiteral("lblTitle"), QStringLiteral("Customers Sessions"), QRectF(0, 0, 330, 28), title);
    addPicture(page, QStringLiteral("imgLogo"), QRectF(w - 134, 6, 134, 17), ProductLogo());
    addLine(page, QStringLiteral("linTitle"), QPointF(0, 33), QPointF(w, 33));
    addBox(page, QStringLiteral("shpRange"), QRectF(0, 42, 300, 60));
    addLabel(page, QStringLiteral("lblLogDateFrom"), QStringLiteral("Log Date From:"), QRectF(8, 50, 80, 14),
        arial(9, true));
    addField(page, QStringLiteral("fldLogDateFrom"), QRectF(90, 50, 80, 14), arial(9));
    addLabel(
        page, QStringLiteral("lblLogDateTo"), QStringLiteral("Log Date To:"), QRectF(8, 72, 80, 14), arial(9, true));
    addField(page, QStringLiteral("fldLogDateTo"), QRectF(90, 72, 80, 14), arial(9));
    addLabel(page, QStringLiteral("lblSortBy"), QStringLiteral("Sort by:"), QRectF(184, 50, 110, 14), arial(9, true));
    addField(page, QStringLiteral("fldSortBy"), QRectF(184, 72, 110, 14), arial(9));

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

    auto &footer = addSection(report::Section::GroupFooter, QStringLiteral("GroupFooter1"), 118);
    const auto total = [&](const char *name, const Column &c) {
        addLine(footer, QStringLiteral("lin") + QLatin1String(name + 3), QPointF(c.left + 4, 2),
            QPointF(cell(c, 0, 0).right(), 2));
        addField(footer, QLatin1String(name), cell(c, 5, 13), arial(8, true), alignOf(c.right));
    };
    total("fldETotalUsers", kColumns[0]);
    total("fldE_TotalTimeSpent", kColumns[4]);
    total("fldE_TotalGoods", kColumns[5]);
    total("fldE_TotalCharge", kColumns[6]);
    total("fldE_TotalPaid", kColumns[7]);
    const char *const figures[][2] = {
        { "Productivity [TotalPaid/TotalHoursSpent] =", "fldProductivity" },
        { "User Efficiency [TotaPaid/UserCount] =", "fldAverageIncome" },
        { "System Usage [TotalHrsSpent/PCCount] =", "fldSystemUsage" },
        { "System Utilisation [UsersCount/PCCount] =", "fldUtilisation" },
        { "System Efficiency [TotalPaid/PCCount] =", "fldSystemEffectivity" },
    };
    for (int i = 0; i < 5; ++i) {
        const double y = 30 + i * 16;
        addLabel(footer, QStringLiteral("lbl") + QLatin1String(figures[i][1] + 3), QLatin1String(figures[i][0]),
            QRectF(0, y, 250, 14), arial(9, true));
        addField(footer, QLatin1String(figures[i][1]), QRectF(250, y, 90, 14), arial(9), alignOf(true));
    }

    addStandardPageFooter();
}

int32_t acrUserSessions::minutesOf(const QString &totalTime)
{
    const QStringList parts = totalTime.split(QLatin1Char(':'));
    // A time from a log may hold any number: one that no count of minutes can hold is an
    // overflow, reported for its row, never a wrapped total.
    const qint64 hours = vbrt::toWhole<int32_t>(vbrt::Val(parts.value(0)));
    const qint64 minutes = vbrt::toWhole<int32_t>(vbrt::Val(parts.value(1)));
    return vbrt::toInt32(hours * 60 + minutes);
}

void acrUserSessions::setText(const char *field, const QString &text)
{
    control(QLatin1String(field)).text = text;
}

QString acrUserSessions::text(const char *field)
{
    return control(QLatin1String(field)).text;
}

void acrUserSessions::mnGetPCNumbers()
{
    common::Procedure proc(common::Deliverable::OVRptFct, place("mnGetPCNumbers"));
    proc.run([&] {
        proc.step("01");
        db::Recordset pcs = m_factory.RPTConnection()->DBConnection()->query(
            QStringLiteral("SELECT Distinct PC_No FROM Session"), {}, db::adOpenDynamic);
        int16_t count = 0;
        proc.step("02");
        while (!pcs.Eof()) {
            count = vbrt::toInt16(count + 1);
            pcs.MoveNext();
        }
        m_pcCount = count;
        pcs.Close();
    });
}

void acrUserSessions::reportStart()
{
    common::Procedure proc(common::Deliverable::OVRptFct, place("ActiveReport_ReportStart"));
    proc.run([&] {
        proc.step("01");
        m_rows.MoveFirst();
        proc.step("02");
        mnGetPCNumbers();
        proc.step("03");
        setText("fldLogDateTo", vbrt::Format(m_factory.dateTo(), kDate));
        setText("fldLogDateFrom", vbrt::Format(m_factory.dateFrom(), kDate));
    });
}

bool acrUserSessions::detailFormat()
{
    // A row that cannot be shown is reported and passed over, so the rows after it still
    // print and the same row is not tried again for ever.
    while (!m_rows.Bof() && !m_rows.Eof()) {
        if (formatRow())
            return true;
        common::ignoringErrors([&] { m_rows.MoveNext(); });
    }
    return false;
}

bool acrUserSessions::formatRow()
{
    common::Procedure proc(common::Deliverable::OVRptFct, place("Detail_Format"));
    bool printed = false;
    proc.run([&] {
        proc.step("01");
        // Every value is read before anything is shown or counted, so a row with a missing
        // value leaves the totals as they were.
        const QString charge = m_rows.Fields(QStringLiteral("UserCharge")).Value().toString();
        const QString pc = m_rows.Fields(QStringLiteral("PC_No")).Value().toString();
        const QString start = m_rows.Fields(QStringLiteral("StartTime")).Value().toString();
        const QString timeSpent = m_rows.Fields(QStringLiteral("TotalTime")).Value().toString();
        const QString goods = m_rows.Fields(QStringLiteral("Goods")).Value().toString();
        const QString paid = m_rows.Fields(QStringLiteral("Total")).Value().toString();
        const QString category = m_rows.Fields(QStringLiteral("UserName")).Value().toString();
        const QString end = m_rows.Fields(QStringLiteral("EndTime")).Value().toString();
        const double chargeValue = m_rows.Fields(QStringLiteral("UserCharge")).Value().toDouble();
        const double goodsValue = m_rows.Fields(QStringLiteral("Goods")).Value().toDouble();
        const double paidValue = m_rows.Fields(QStringLiteral("Total")).Value().toDouble();
        proc.step("02");
        const QString day = vbrt::Format(logDate(m_rows.Fields(QStringLiteral("LogDate")).Value()), kDate);
        const int16_t users = vbrt::toInt16(qint64(m_usersCount) + 1);
        const int32_t minutes = vbrt::toInt32(qint64(m_totalMinutes) + minutesOf(timeSpent));

        proc.step("03");
        setText("fldCharge", charge);
        setText("fldPCNo", pc);
        setText("fldStart", start);
        setText("fldTimeSpent", timeSpent);
        setText("fldTotalGoods", goods);
        setText("fldTotalPaid", paid);
        setText("fldUserCategory", category);
        setText("fldEnd", end);
        setText("fldLogDate", day);
        printed = true;
        proc.step("04");
        m_totalCharge += chargeValue;
        m_totalGoods += goodsValue;
        m_totalPaid += paidValue;
        m_usersCount = users;
        proc.step("05");
        m_totalMinutes = minutes;
        proc.step("06");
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
        addTocEntry(QStringLiteral("Users") + sep + text("fldUserCategory") + sep + text("fldPCNo") + sep
            + text("fldTotalPaid"));
        addTocEntry(QStringLiteral("Systems") + sep + text("fldPCNo") + sep + text("fldUserCategory") + sep
            + text("fldTotalPaid"));
    });
}

void acrUserSessions::groupFooterFormat()
{
    common::Procedure proc(common::Deliverable::OVRptFct, place("GroupFooter1_Format"));
    proc.run([&] {
        proc.step("01");
        setText("fldE_TotalCharge", vbrt::CStr(m_totalCharge));
        setText("fldE_TotalGoods", vbrt::CStr(m_totalGoods));
        setText("fldE_TotalPaid", vbrt::CStr(m_totalPaid));
        setText("fldETotalUsers", QString::number(m_usersCount) + QStringLiteral(" users"));
        proc.step("02");
        const double hours = m_totalMinutes / 60.0;
        setText("fldE_TotalTimeSpent", vbrt::Format(hours, kMoney) + QStringLiteral(" hrs."));
        // Productivity divides by the hours as the footer shows them.
        setText("fldProductivity", ratio(m_totalPaid, vbrt::Round(hours, 2)));
        setText("fldSystemUsage", ratio(hours, m_pcCount));
        setText("fldUtilisation", ratio(m_usersCount, m_pcCount));
        setText("fldAverageIncome", ratio(m_totalPaid, m_usersCount));
        setText("fldSystemEffectivity", ratio(m_totalPaid, m_pcCount));
    });
}

} // namespace ovrptfct
