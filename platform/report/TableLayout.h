#pragma once

#include "platform/report/BandReport.h"
#include "platform/vbrt/Currency.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <span>

namespace report {

// One column of a report's table: its caption in the caption bar, the field of the same column
// in the detail band and its totals below, all aligned alike (figures on the right).
struct Column
{
    const char *caption;
    const char *field;
    double left;
    double width;
    Qt::Alignment align = Qt::AlignLeft;

    Qt::Alignment alignment() const { return align | Qt::AlignVCenter; }

    // The column's cell at that height: a little space on either side, so neighbours never touch.
    QRectF cell(double top, double height) const { return QRectF(left + 2, top, width - 6, height); }
};

// What every layout of the suite repeats: the title, the navy caption bar with its white
// captions, a row of fields under the captions, the light rule under each row, a total under
// its column, the framed box of the header's labels and fields, and the page footer. The
// helpers build controls; a layout still places them where its report wants them.
class TableLayout : public BandReport
{
public:
    // The caption bars' and titles' navy.
    static QColor navy() { return QColor(0x00, 0x00, 0x80); }
    // Times New Roman, bold: the titles.
    static QFont titleFont(double points = 18);

    // The text of a label or field; raises 5 for a name the layout does not hold. A text is
    // no figure: an export keeps it as the text it is.
    void setText(const QString &name, const QString &text);
    // A figure: shown as the value's plain text, or in the display pattern given ("#,##0.00");
    // an export that knows numbers keeps it a number shown in that pattern.
    void setFigure(const QString &name, double value, const QString &format = {});
    void setFigure(const QString &name, vbrt::Currency value, const QString &format = {});
    // Read without copying the controls the bands already placed share.
    QString text(const QString &name) const { return shown(name).text; }

protected:
    Control &addTitle(
        Section &section, const QString &name, const QString &caption, const QRectF &rect, bool centred = false);
    // A navy bar across the printable width with each column's caption on it in white bold Arial
    // 9 points, named "lbl" and the field name without its "fld".
    void addCaptionBar(Section &section, std::span<const Column> columns, double top, double height = 17);
    // Each column's field in Arial of that size, aligned as the column says.
    void addColumnFields(
        Section &section, std::span<const Column> columns, double top, double height, double points = 8);
    // The light grey rule under a detail row.
    Control &addRowRule(Section &section, double y);
    // A short rule over the column and a bold field under it: a column's total in a footer.
    Control &addColumnTotal(Section &section, const QString &name, const Column &column, double top);
    // A label in bold Arial 9 points and the field to its right: the header's "Log Date From:" pairs.
    Control &addLabelledField(Section &section, const QString &label, const QString &caption, const QString &field,
        const QRectF &labelRect, double fieldWidth);
};

} // namespace report
