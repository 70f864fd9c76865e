#include "ovrptfct/ReportLayout.h"

#include "common/modErrorHandling.h"
#include "ovlogimp/clsConnection.h"
#include "ovrptfct/clsRPTFactory.h"
#include "ovrptfct/modRPTFunc.h"
#include "platform/db/Connection.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Format.h"

namespace ovrptfct {

void SessionTotals::add(double rowCharge, double rowGoods, double rowPaid, int32_t rowMinutes)
{
    const int32_t newMinutes = vbrt::toInt32(qint64(minutes) + rowMinutes);
    const int32_t newSessions = vbrt::toInt32(qint64(sessions) + 1);
    charge += rowCharge;
    goods += rowGoods;
    paid += rowPaid;
    minutes = newMinutes;
    sessions = newSessions;
}

QString ratio(double dividend, double divisor)
{
    return vbrt::Format(divisor == 0 ? 0.0 : dividend / divisor, QStringLiteral("#,##0.00"));
}

int32_t minutesOfTotalTime(const QString &totalTime)
{
    const qsizetype colon = totalTime.indexOf(QLatin1Char(':'));
    const qint64 hours = static_cast<qint64>(vbrt::Val(colon < 0 ? totalTime : totalTime.left(colon)));
    const qint64 minutes = colon < 0 ? 0 : static_cast<qint64>(vbrt::Val(totalTime.mid(colon + 1)));
    return vbrt::toInt32(hours * 60 + minutes);
}

FactoryLayout::FactoryLayout(clsRPTFactory &factory, QString moduleLabel)
    : m_factory(factory)
    , m_label(std::move(moduleLabel))
{ }

void FactoryLayout::setRPTSort(const QString &sort)
{
    setText(QStringLiteral("fldSortBy"), sort);
}

QString FactoryLayout::place(const char *procedure) const
{
    return m_label + QLatin1Char(':') + QLatin1String(procedure);
}

void FactoryLayout::pageFooterFormat(int page)
{
    common::ignoringErrors([&] {
        FillPageFooter(page, control(QStringLiteral("fldPrintedAt")), control(QStringLiteral("fldPage")),
            control(QStringLiteral("fldVersion")));
    });
}

void FactoryLayout::addPageTitle(report::Section &section, const QString &name, const QString &caption, bool centred)
{
    const double w = printableWidth();
    // A centred title keeps clear of the logo.
    addTitle(section, name, caption, centred ? QRectF(0, 0, w - 140, 28) : QRectF(0, 0, 330, 28), centred);
    addPicture(section, QStringLiteral("imgLogo"), QRectF(w - 134, 6, 134, 17), ProductLogo());
    addLine(section, QStringLiteral("linTitle"), QPointF(0, 33), QPointF(w, 33));
}

void FactoryLayout::addRangeBox(report::Section &section, double top)
{
    addBox(section, QStringLiteral("shpRange"), QRectF(0, top, 300, 60));
    addLabelledField(section, QStringLiteral("lblLogDateFrom"), QStringLiteral("Log Date From:"),
        QStringLiteral("fldLogDateFrom"), QRectF(8, top + 8, 80, 14), 80);
    addLabelledField(section, QStringLiteral("lblLogDateTo"), QStringLiteral("Log Date To:"),
        QStringLiteral("fldLogDateTo"), QRectF(8, top + 30, 80, 14), 80);
    addLabel(section, QStringLiteral("lblSortBy"), QStringLiteral("Sort by:"), QRectF(184, top + 8, 110, 14),
        arial(9, true));
    addField(section, QStringLiteral("fldSortBy"), QRectF(184, top + 30, 110, 14), arial(9));
}

void FactoryLayout::fillRange(const QString &format)
{
    setText(QStringLiteral("fldLogDateTo"), vbrt::Format(m_factory.dateTo(), format));
    setText(QStringLiteral("fldLogDateFrom"), vbrt::Format(m_factory.dateFrom(), format));
}

void ReportLayout::reportStart()
{
    m_rows.MoveFirst();
}

bool ReportLayout::detailFormat()
{
    while (!m_rows.Bof() && !m_rows.Eof()) {
        if (formatRow())
            return true;
        common::ignoringErrors([&] { m_rows.MoveNext(); });
    }
    return false;
}

void ReportLayout::reportEnd()
{
    common::ignoringErrors([&] {
        if (m_rows.State() != 0)
            m_rows.Close();
    });
}

QString ReportLayout::textOf(const QString &column) const
{
    return m_rows.Fields(column).Value().toString();
}

double ReportLayout::numberOf(const QString &column) const
{
    return m_rows.Fields(column).Value().toDouble();
}

QDate ReportLayout::dateOf(const QString &column) const
{
    return dateTimeOf(column).date();
}

QDateTime ReportLayout::dateTimeOf(const QString &column) const
{
    const vbrt::Variant value = m_rows.Fields(column).Value();
    const QVariant &raw = value.value();
    if (raw.typeId() == QMetaType::QDate)
        return QDateTime(raw.toDate(), QTime(0, 0), Qt::UTC);
    if (raw.typeId() == QMetaType::QDateTime)
        return raw.toDateTime();
    // The database hands dates out as the ISO text they were stored as; read so, a row's date
    // never needs the machine's time zone (only the wall-clock fields are shown).
    const QString text = value.toString();
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    if (date.isValid() && text.size() == 10)
        return QDateTime(date, QTime(0, 0), Qt::UTC);
    if (date.isValid() && text.size() == 19 && text.at(10) == QLatin1Char(' ')) {
        const QTime time = QTime::fromString(text.mid(11), QStringLiteral("HH:mm:ss"));
        if (time.isValid())
            return QDateTime(date, time, Qt::UTC);
    }
    return vbrt::CDate(text);
}

int32_t ReportLayout::mnGetPCNumbers()
{
    common::Procedure proc(common::Deliverable::OVRptFct, place("mnGetPCNumbers"));
    int32_t result = 0;
    proc.run([&] {
        proc.step("01");
        db::Recordset pcs = m_factory.RPTConnection()->DBConnection()->query(
            QStringLiteral("SELECT Distinct PC_No FROM Session"), {}, db::adOpenDynamic);
        proc.step("02");
        int32_t count = 0;
        while (!pcs.Eof()) {
            ++count;
            pcs.MoveNext();
        }
        result = count;
        pcs.Close();
    });
    return result;
}

void ReportLayout::addFigureLines(report::Section &section, double top)
{
    const char *const figures[][2] = {
        { "Productivity [TotalPaid/TotalHoursSpent] =", "fldProductivity" },
        { "User Efficiency [TotaPaid/UserCount] =", "fldAverageIncome" },
        { "System Usage [TotalHrsSpent/PCCount] =", "fldSystemUsage" },
        { "System Utilisation [UsersCount/PCCount] =", "fldUtilisation" },
        { "System Efficiency [TotalPaid/PCCount] =", "fldSystemEffectivity" },
    };
    for (int i = 0; i < 5; ++i) {
        const double y = top + i * 16;
        addLabel(section, QStringLiteral("lbl") + QLatin1String(figures[i][1] + 3), QLatin1String(figures[i][0]),
            QRectF(0, y, 250, 14), arial(9, true));
        addField(section, QLatin1String(figures[i][1]), QRectF(250, y, 90, 14), arial(9), alignOf(true));
    }
}

void ReportLayout::fillFigureLines(const SessionTotals &totals, double hours, int32_t pcCount)
{
    setText(QStringLiteral("fldProductivity"), ratio(totals.paid, hours));
    setText(QStringLiteral("fldSystemUsage"), ratio(totals.minutes / 60.0, pcCount));
    setText(QStringLiteral("fldUtilisation"), ratio(totals.sessions, pcCount));
    setText(QStringLiteral("fldAverageIncome"), ratio(totals.paid, totals.sessions));
    setText(QStringLiteral("fldSystemEffectivity"), ratio(totals.paid, pcCount));
}

} // namespace ovrptfct
