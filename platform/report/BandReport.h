#pragma once

#include "platform/report/ReportDocument.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace report {

class ExportFilter;

// A banded report driven by its own code (unbound): a layout derives from BandReport, builds
// its sections in its constructor and fills the fields in the format events. Run() lays the
// bands out on pages once; the document is kept, so preview, print and export show the same
// pages.
//
//     detailFormat() fills the detail fields from the current row, moves to the next row and
//     returns true; it returns false when there is no row left, which ends the details.
//
// A group header with no break value prints once above the first detail band and its footer
// once below the last. A layout that calls setGroupBreak() from detailFormat() gets a new
// footer/header pair wherever the value changes.
class BandReport
{
public:
    BandReport();
    virtual ~BandReport();
    BandReport(const BandReport &) = delete;
    BandReport &operator=(const BandReport &) = delete;

    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }

    // A4 portrait with half-inch margins unless a layout says otherwise.
    void setPage(const QSizeF &size, double margin);
    QSizeF pageSize() const { return m_pageSize; }
    double margin() const { return m_margin; }
    double printableWidth() const { return m_pageSize.width() - 2 * m_margin; }

    Section &addSection(Section::Kind kind, const QString &name, double height);
    Section *section(Section::Kind kind);
    Section *section(const QString &name);
    // The control of that name in any section (any case); raises 5 for an unknown name, as a
    // missing control of the layout is a programming fault. Layouts fill their fields by name
    // for every row, so the names are looked up in an index. The bands already placed share
    // their section's controls until one changes: a control is read through the const form,
    // which copies nothing, and a row's texts go to shown(), which leaves the controls shared.
    Control &control(const QString &name);
    const Control &control(const QString &name) const;
    // What the control of that name shows; raises 5 for an unknown name, as control() does.
    Shown &shown(const QString &name);
    const Shown &shown(const QString &name) const;

    // Adds a control to a section; returns it for further settings.
    Control &addLabel(Section &section, const QString &name, const QString &caption, const QRectF &rect,
        const QFont &font, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    Control &addField(Section &section, const QString &name, const QRectF &rect, const QFont &font,
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    Control &addLine(Section &section, const QString &name, const QPointF &from, const QPointF &to);
    Control &addBox(Section &section, const QString &name, const QRectF &rect);
    Control &addPicture(Section &section, const QString &name, const QRectF &rect, const QImage &picture);

    // The suite's reports share one type face and put figures on the right.
    static QFont arial(double points, bool bold = false);
    static Qt::Alignment alignOf(bool right);
    // The page footer every report of the suite ends its pages with: a rule, then "fldPage" on the
    // right, "fldVersion" below on the left and "fldPrintedAt" below on the right, filled by the
    // layout's pageFooterFormat.
    Section &addStandardPageFooter();

    // Called by the layout while a detail band is formatted.
    void setGroupBreak(const QVariant &value) { m_groupBreak = value; }
    // What detailFormat returns for a group of no detail lines: the group's header and footer
    // print, the detail band of this turn does not.
    bool headerAlone();
    // Table of contents entry on the page being laid out ("Users\Normal\PC 1\3").
    void addTocEntry(const QString &path);
    // The page being laid out (1-based); in pageFooterFormat the page whose footer it is.
    int pageNumber() const { return m_pageNumber; }

    // Lays the report out (once) and returns the document.
    const Document &Run();
    bool hasRun() const { return m_document != nullptr; }

    // Runs the report when needed and hands the document to the filter, which writes its file.
    void Export(ExportFilter &filter);

protected:
    virtual void reportStart() { }
    virtual void reportEnd() { }
    virtual void reportHeaderFormat() { }
    virtual void pageHeaderFormat() { }
    virtual void groupHeaderFormat() { }
    virtual void groupHeaderAfterPrint() { }
    virtual bool detailFormat() { return false; }
    virtual void detailAfterPrint() { }
    virtual void groupFooterFormat() { }
    virtual void pageFooterFormat(int page) { (void)page; }
    virtual void reportFooterFormat() { }

private:
    struct ControlPlace
    {
        qsizetype section;
        qsizetype index;
    };

    // Where the control of that name stands; raises 5 for an unknown name.
    ControlPlace placeOf(const QString &name) const;
    Control &appendControl(Section &section, Control control, const QString &text = {});
    void place(Section *section);
    void startPage();
    void finishPage();
    double bodyBottom() const;

    QString m_title;
    QSizeF m_pageSize;
    double m_margin = 36;
    QList<Section> m_sections;
    // Names as written and case-folded, to where the control stands; built on a miss.
    mutable QHash<QString, ControlPlace> m_controlIndex;
    std::unique_ptr<Document> m_document;
    double m_y = 0;
    int m_pageNumber = 0;
    QVariant m_groupBreak;
};

} // namespace report
