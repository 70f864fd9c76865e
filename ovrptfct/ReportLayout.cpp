/*
 * Shared layout code for the factory's reports. FactoryLayout builds the title with logo and rule,
 * and the range-and-sort box; it fills the range from the factory and formats the page footer.
 * ReportLayout walks a recordset: reportStart puts it on the first row, and detailFormat hands
 * each row to the subclass's formatRow until Bof or Eof is reached. The column readers textOf,
 * numberOf, dateOf and dateTimeOf all read the recordset's current row, so they only make sense
 * while detailFormat is on a row.
 */
#include "ovrptfct/ReportLayout.h"

#include "common/modErrorHandling.h"
#include "ovlogimp/clsConnection.h"
#include "ovrptfct/clsRPTFactory.h"
#include "ovrptfct/modRPTFunc.h"
#include "platform/db/Connection.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Format.h"

namespace ovrptfct {

double ratio(double dividend, double divisor)
{
    // Gives 0.0 instead of infinity or NaN: ratio(150, 60) is 2.5, and ratio(150, 0) is 0.0.
    return divisor == 0 ? 0.0 : dividend / divisor;
}

FactoryLayout::FactoryLayout(clsRPTFactory &factory, const char *moduleLabel)
    : m_factory(factory)
    , m_module(common::Deliverable::OVRptFct, moduleLabel)
{ }

void FactoryLayout::setRPTSort(const QString &sort)
{
    setText(QStringLiteral("fldSortBy"), sort);
}

void FactoryLayout::pageFooterFormat(int page)
{
    common::ignoringErrors([&] {
        // FillPageFooter is told whether each of the printed-at, page and version fields is shown,
        // inside common::ignoringErrors.
        FillPageFooter(page, shown(QStringLiteral("fldPrintedAt")), shown(QStringLiteral("fldPage")),
            shown(QStringLiteral("fldVersion")));
    });
}

void FactoryLayout::addPageTitle(report::Section &section, const QString &name, const QString &caption, bool centred)
{
    const double w = printableWidth();
    // A centred title keeps clear of the logo.
    addTitle(section, name, caption, centred ? QRectF(0, 0, w - 140, 28) : QRectF(0, 0, 330, 28), centred);
    // The 134-wide logo is flush with the right edge at x = w - 134, so the w - 140 width of a
    // centred title leaves a 6-point gap before it.
    addPicture(section, QStringLiteral("imgLogo"), QRectF(w - 134, 6, 134, 17), ProductLogo());
    // The rule at y 33 spans the full printable width, 5 points under the 28-high title.
    addLine(section, QStringLiteral("linTitle"), QPointF(0, 33), QPointF(w, 33));
}

void FactoryLayout::addRangeBox(report::Section &section, double top)
{
    // The box is 300 by 60 from top. The date rows sit at top + 8 and top + 30, and the sort
    // caption and field take the right column at x 184.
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
    // Both ends of the range come from the factory and use the caller's pattern, such as
    // "dd/mmm/yyyy".
    setText(QStringLiteral("fldLogDateTo"), vbrt::Format(m_factory.dateTo(), format));
    setText(QStringLiteral("fldLogDateFrom"), vbrt::Format(m_factory.dateFrom(), format));
}

void ReportLayout::reportStart()
{
    // detailFormat only ever moves forward, so this is what puts it on the first row.
    m_rows.MoveFirst();
}

bool ReportLayout::detailFormat()
{
    // Bof or Eof means there is no current row, either because the recordset is empty or the last
    // row has passed; false then ends the detail. formatRow advances itself on success, so this
    // loop calls MoveNext only after a false return.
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
        // Close is called only when State() is not 0, so a recordset that was never opened, or is
        // already closed, is left alone.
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
    // The checks run in order: a native date, then a native date-time, then ISO text, and finally
    // CDate.
    const vbrt::Variant value = m_rows.Fields(column).Value();
    const QVariant &raw = value.value();
    // A native date is pinned to midnight UTC, the same as the text paths below, so date results
    // never depend on the local zone.
    if (raw.typeId() == QMetaType::QDate)
        return QDateTime(raw.toDate(), QTime(0, 0), Qt::UTC);
    if (raw.typeId() == QMetaType::QDateTime)
        return raw.toDateTime();
    // The database hands dates out as the ISO text they were stored as; read so, a row's date
    // never needs the machine's time zone (only the wall-clock fields are shown).
    const QString text = value.toString();
    // A 10-character "yyyy-MM-dd" text gives that day at midnight UTC. A 19-character "yyyy-MM-dd
    // HH:mm:ss" text, with a space at index 10, gives that date and time in UTC.
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    if (date.isValid() && text.size() == 10)
        return QDateTime(date, QTime(0, 0), Qt::UTC);
    if (date.isValid() && text.size() == 19 && text.at(10) == QLatin1Char(' ')) {
        const QTime time = QTime::fromString(text.mid(11), QStringLiteral("HH:mm:ss"));
        if (time.isValid())
            return QDateTime(date, time, Qt::UTC);
    }
    // Any other text falls back to vbrt::CDate. This includes an ISO date followed by anything
    // other than exactly " HH:mm:ss".
    return vbrt::CDate(text);
}

void ReportLayout::addListSections(
    const QString &titleName, const QString &title, bool centred, std::span<const report::Column> columns)
{
    setTitle(title);
    // The page header is 112 high. The title sits at the top and the range box at 42, below the
    // title rule at 33.
    auto &page = addSection(report::Section::PageHeader, QStringLiteral("PageHeader"), 112);
    addPageTitle(page, titleName, title, centred);
    addRangeBox(page, 42);

    auto &header = addSection(report::Section::GroupHeader, QStringLiteral("GroupHeader1"), 22);
    // Captions sit at y 2 of a 22-high group header. Detail fields take y 1 to 13 of a 15-high
    // band, with the rule at 14.5.
    addCaptionBar(header, columns, 2);

    auto &detail = addSection(report::Section::Detail, QStringLiteral("Detail"), 15);
    addColumnFields(detail, columns, 1, 12);
    addRowRule(detail, 14.5);
}

void ReportLayout::startList(const QString &dateFormat)
{
    // The qualified call avoids virtual dispatch. A subclass's reportStart calls startList, so a
    // virtual call here would call it again without end.
    ReportLayout::reportStart();
    // The page header of the first page is laid out after the report starts, so every page,
    // the first included, shows the range.
    fillRange(dateFormat);
}

} // namespace ovrptfct
