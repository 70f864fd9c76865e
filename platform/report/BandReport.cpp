/*
 * Lays out a banded report whose layout subclass fills the fields from virtual format events.
 * Sections hold controls with a parallel list of shown texts, and placing a band copies both onto
 * the current page, so later changes to a section do not alter bands already placed. Run drives
 * the events in a fixed order (report start, page headers, group header, details, group footers,
 * report footer, page footer, report end), breaks pages when a band would cross the footer, and
 * keeps the finished document for later calls. Controls are found by name through an index that is
 * rebuilt whenever a name is missing from it.
 */
#include "platform/report/BandReport.h"

#include "platform/report/ExportFilter.h"
#include "platform/vbrt/VbError.h"

#include <QPageSize>

namespace report {

// Case-insensitive linear search of this section alone; the first match wins.
Control *Section::control(const QString &controlName)
{
    for (Control &c : controls)
        if (c.name.compare(controlName, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const Control *Section::control(const QString &controlName) const
{
    return const_cast<Section *>(this)->control(controlName);
}

QList<const PlacedBand *> Document::bands() const
{
    QList<const PlacedBand *> all;
    for (const Page &page : pages)
        for (const PlacedBand &band : page.bands)
            all.append(&band);
    return all;
}

BandReport::BandReport()
    : m_pageSize(QPageSize(QPageSize::A4).size(QPageSize::Point))
{ }

BandReport::~BandReport() = default;

void BandReport::setPage(const QSizeF &size, double margin)
{
    m_pageSize = size;
    m_margin = margin;
}

// The reference points into the section list, so it only holds until the next section is added.
Section &BandReport::addSection(Section::Kind kind, const QString &name, double height)
{
    Section s;
    s.kind = kind;
    s.name = name;
    s.height = height;
    m_sections.append(s);
    return m_sections.last();
}

// Only the first section of a kind is ever found, so Run never places a second section of the same
// kind.
Section *BandReport::section(Section::Kind kind)
{
    for (Section &s : m_sections)
        if (s.kind == kind)
            return &s;
    return nullptr;
}

Section *BandReport::section(const QString &name)
{
    for (Section &s : m_sections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

// The name as written is tried before its case-folded form, so an exact match wins over a control
// differing only in case.
BandReport::ControlPlace BandReport::placeOf(const QString &name) const
{
    auto found = m_controlIndex.constFind(name);
    if (found == m_controlIndex.cend())
        found = m_controlIndex.constFind(name.toCaseFolded());
    if (found == m_controlIndex.cend()) {
        // The first of equal names wins, as a search of the sections in order finds it.
        m_controlIndex.clear();
        // Sections and controls are walked backwards, so for equal names the entry of the earliest
        // section and control is inserted last and overwrites the others.
        for (qsizetype s = m_sections.size() - 1; s >= 0; --s) {
            for (qsizetype c = m_sections.at(s).controls.size() - 1; c >= 0; --c) {
                const QString &controlName = m_sections.at(s).controls.at(c).name;
                m_controlIndex.insert(controlName, { s, c });
                m_controlIndex.insert(controlName.toCaseFolded(), { s, c });
            }
        }
        found = m_controlIndex.constFind(name);
        if (found == m_controlIndex.cend())
            found = m_controlIndex.constFind(name.toCaseFolded());
        if (found == m_controlIndex.cend())
            throw vbrt::VbError(vbrt::errnum::InvalidProcedureCall, QStringLiteral("No control named ") + name);
    }
    return *found;
}

Control &BandReport::control(const QString &name)
{
    const ControlPlace place = placeOf(name);
    return m_sections[place.section].controls[place.index];
}

const Control &BandReport::control(const QString &name) const
{
    const ControlPlace place = placeOf(name);
    return m_sections.at(place.section).controls.at(place.index);
}

Shown &BandReport::shown(const QString &name)
{
    const ControlPlace place = placeOf(name);
    // Writing through the non-const list leaves bands already placed with the texts they had; the
    // change appears only in bands placed afterwards.
    return m_sections[place.section].shown[place.index];
}

const Shown &BandReport::shown(const QString &name) const
{
    const ControlPlace place = placeOf(name);
    return m_sections.at(place.section).shown.at(place.index);
}

Control &BandReport::appendControl(Section &section, Control c, const QString &text)
{
    section.controls.append(std::move(c));
    // Each control has its Shown at the same index, which shown() and the band log both rely on.
    section.shown.append(Shown { text, std::nullopt, QString() });
    return section.controls.last();
}

Control &BandReport::addLabel(Section &section, const QString &name, const QString &caption, const QRectF &rect,
    const QFont &font, Qt::Alignment alignment)
{
    Control c;
    c.kind = Control::Label;
    c.name = name;
    c.rect = rect;
    c.font = font;
    c.alignment = alignment;
    return appendControl(section, c, caption);
}

Control &BandReport::addField(
    Section &section, const QString &name, const QRectF &rect, const QFont &font, Qt::Alignment alignment)
{
    // A field shows its own name until the code fills it, as the layout designer left it.
    Control &c = addLabel(section, name, name, rect, font, alignment);
    // The field starts as a label whose caption is its own name, then takes the field kind.
    c.kind = Control::Field;
    return c;
}

Control &BandReport::addLine(Section &section, const QString &name, const QPointF &from, const QPointF &to)
{
    Control c;
    c.kind = Control::Line;
    c.name = name;
    // The two end points are kept as the rectangle's corners.
    c.rect = QRectF(from, to);
    return appendControl(section, c);
}

Control &BandReport::addBox(Section &section, const QString &name, const QRectF &rect)
{
    Control c;
    c.kind = Control::Box;
    c.name = name;
    c.rect = rect;
    return appendControl(section, c);
}

Control &BandReport::addPicture(Section &section, const QString &name, const QRectF &rect, const QImage &picture)
{
    Control c;
    c.kind = Control::Picture;
    c.name = name;
    c.rect = rect;
    c.picture = picture;
    return appendControl(section, c);
}

QFont BandReport::arial(double points, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

Qt::Alignment BandReport::alignOf(bool right)
{
    return (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

Section &BandReport::addStandardPageFooter()
{
    // On A4 with 36-point margins w is about 523, so fldVersion (0 to 260) and fldPrintedAt (263
    // to 523) share the second row without overlap.
    const double w = printableWidth();
    auto &footer = addSection(Section::PageFooter, QStringLiteral("PageFooter"), 34);
    addLine(footer, QStringLiteral("linPageFooter"), QPointF(0, 2), QPointF(w, 2));
    addField(footer, QStringLiteral("fldPage"), QRectF(w - 120, 5, 120, 12), arial(8), alignOf(true));
    addField(footer, QStringLiteral("fldVersion"), QRectF(0, 19, 260, 12), arial(8));
    addField(footer, QStringLiteral("fldPrintedAt"), QRectF(w - 260, 19, 260, 12), arial(8), alignOf(true));
    return footer;
}

// Only hides the detail band for this turn; Run makes it visible again before the next
// detailFormat, and true keeps the details going.
bool BandReport::headerAlone()
{
    if (Section *detail = section(Section::Detail))
        detail->visible = false;
    return true;
}

void BandReport::addTocEntry(const QString &path)
{
    // Ignored before Run has created the document.
    if (m_document)
        m_document->toc.append({ path, m_pageNumber });
}

double BandReport::bodyBottom() const
{
    const Section *footer = const_cast<BandReport *>(this)->section(Section::PageFooter);
    const double footerHeight = footer && footer->visible ? footer->height : 0;
    // On A4 (842 points high) with a 36-point margin and the 34-point standard footer, the body
    // ends at 772.
    return m_pageSize.height() - m_margin - footerHeight;
}

void BandReport::startPage()
{
    ++m_pageNumber;
    m_document->pages.append(Page());
    m_y = m_margin;
    // The report header prints only on the first page, above that page's header; the page header
    // prints on every page.
    if (m_pageNumber == 1) {
        if (Section *header = section(Section::ReportHeader)) {
            reportHeaderFormat();
            place(header);
        }
    }
    if (Section *header = section(Section::PageHeader)) {
        pageHeaderFormat();
        place(header);
    }
}

void BandReport::finishPage()
{
    Section *footer = section(Section::PageFooter);
    if (!footer || !footer->visible)
        return;
    pageFooterFormat(m_pageNumber);
    // The footer is placed at the body's bottom rather than at m_y, so it always sits at the foot
    // of the page, after pageFooterFormat has filled it for this page number.
    PlacedBand band { footer->kind, footer->name, bodyBottom(), footer->height, footer->controls, footer->shown };
    m_document->pages.last().bands.append(band);
}

void BandReport::place(Section *section)
{
    if (!section || !section->visible)
        return;
    // A page holding only its page header has no body yet, so the first band on a fresh page is
    // placed without a break.
    const bool pageHasBody = std::any_of(m_document->pages.last().bands.cbegin(), m_document->pages.last().bands.cend(),
        [](const PlacedBand &b) { return b.kind != Section::PageHeader; });
    // A band never splits; one taller than a whole page still prints rather than loop.
    if (m_y + section->height > bodyBottom() && pageHasBody && section->kind != Section::PageHeader) {
        // With m_y at 760, a 20-point band and the body ending at 772, the current page gets its
        // footer and the band moves to the next page.
        finishPage();
        startPage();
    }
    m_document->pages.last().bands.append(
        { section->kind, section->name, m_y, section->height, section->controls, section->shown });
    m_y += section->height;
}

const Document &BandReport::Run()
{
    // A second Run raises no events and returns the same pages.
    if (m_document)
        return *m_document;
    m_document = std::make_unique<Document>();
    m_document->title = m_title;
    m_document->pageSize = m_pageSize;
    m_document->margin = m_margin;
    m_pageNumber = 0;

    reportStart();
    startPage();

    Section *groupHeader = section(Section::GroupHeader);
    Section *groupFooter = section(Section::GroupFooter);
    Section *detail = section(Section::Detail);
    bool first = true;
    QVariant lastBreak;
    // Both values start null, so a layout that never sets a break prints the group header only on
    // the first turn.
    m_groupBreak = QVariant();
    // A detail band left out for a lone header (headerAlone) is back for the next turn.
    const auto nextDetail = [&] {
        if (detail)
            detail->visible = true;
        return detailFormat();
    };
    while (nextDetail()) {
        // The break is set by this row's detailFormat and compared with the previous row's: values
        // "A", "A", "B" print a header before the first row, then a footer and a new header before
        // the third.
        if (first || m_groupBreak != lastBreak) {
            if (!first) {
                groupFooterFormat();
                place(groupFooter);
            }
            groupHeaderFormat();
            place(groupHeader);
            groupHeaderAfterPrint();
        }
        first = false;
        lastBreak = m_groupBreak;
        place(detail);
        detailAfterPrint();
    }
    // With no detail rows the group header still prints once, followed by the group footer below.
    if (first) {
        groupHeaderFormat();
        place(groupHeader);
        groupHeaderAfterPrint();
    }
    groupFooterFormat();
    place(groupFooter);

    if (Section *footer = section(Section::ReportFooter)) {
        reportFooterFormat();
        place(footer);
    }
    // The last page gets its footer before reportEnd runs.
    finishPage();
    reportEnd();
    return *m_document;
}

void BandReport::Export(ExportFilter &filter)
{
    // Runs the report only if it has not run yet; otherwise the kept document is written.
    filter.write(Run());
}

} // namespace report
