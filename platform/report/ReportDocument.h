#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

// What a band report is made of and what a run of it produces. Lengths are points (1/72 inch),
// measured from the top left of the section a control stands in.
namespace report {

// A control as the layout placed it: where it stands and how it looks. What a label or field
// says is its Shown, kept beside it.
struct Control
{
    enum Kind { Label, Field, Line, Box, Picture };

    Kind kind = Label;
    QString name;
    QRectF rect;
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QColor foreColor = Qt::black;
    QColor backColor = Qt::white;
    bool opaque = false; // label back colour painted (the caption bars)
    bool multiLine = false; // field text wraps inside its rectangle
    double lineWidth = 0.75; // lines and box frames
    QImage picture;

    // Labels and fields carry text; lines, boxes and pictures do not.
    bool holdsText() const { return kind == Label || kind == Field; }
};

// What a control shows: the text of a label or field, and for a figure its value, for an export
// that keeps numbers as numbers, with the display pattern its text was made with ("#,##0.00";
// empty: the value's plain text). A row changes only these, so the bands placed before it keep
// sharing their section's controls.
struct Shown
{
    QString text;
    std::optional<double> number;
    QString numberFormat;
};

struct Section
{
    enum Kind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };

    Kind kind = Detail;
    QString name;
    double height = 0;
    bool visible = true;
    QList<Control> controls;
    // What each control shows, at the control's own place in the list.
    QList<Shown> shown;

    Control *control(const QString &controlName);
    const Control *control(const QString &controlName) const;
};

// One section as it was printed: its controls with what they showed at that moment, each at the
// control's place.
struct PlacedBand
{
    Section::Kind kind = Section::Detail;
    QString section;
    double top = 0; // from the top of the page
    double height = 0;
    QList<Control> controls;
    QList<Shown> shown;
};

struct Page
{
    QList<PlacedBand> bands;
};

struct TocEntry
{
    QString path; // levels separated by "\"
    int page = 1; // 1-based
};

struct Document
{
    QString title;
    QSizeF pageSize; // points
    double margin = 0; // points, on every side
    QList<Page> pages;
    QList<TocEntry> toc;

    // Every band of every page in printing order.
    QList<const PlacedBand *> bands() const;
};

} // namespace report
