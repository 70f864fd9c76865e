/*
 * Sets what a layout's labels and fields show, and adds the standard pieces of a table report to a
 * section. setText and setFigure replace the whole Shown entry that shown(name) returns, so a
 * control's text, value and pattern always change together. The add helpers build on the inherited
 * addLabel, addField, addLine and addBox, and return controls that a layout can still adjust.
 */
#include "platform/report/TableLayout.h"

#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Format.h"
#include "platform/vbrt/FormatCurrency.h"

namespace report {

void TableLayout::setText(const QString &name, const QString &text)
{
    // Clearing number and pattern makes an export keep this control as text.
    shown(name) = Shown { text, std::nullopt, QString() };
}

void TableLayout::setFigure(const QString &name, double value, const QString &format)
{
    // Without a pattern the text comes from vbrt::CStr, with one from vbrt::Format. The raw value
    // and the pattern are kept for exports.
    shown(name) = Shown { format.isEmpty() ? vbrt::CStr(value) : vbrt::Format(value, format), value, format };
}

void TableLayout::setFigure(const QString &name, vbrt::Currency value, const QString &format)
{
    // The text from every digit the amount holds; a workbook gets the nearest number.
    shown(name) = Shown { vbrt::Format(value, format), value.toDouble(), format };
}

QFont TableLayout::titleFont(double points)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

Control &TableLayout::addTitle(
    Section &section, const QString &name, const QString &caption, const QRectF &rect, bool centred)
{
    Control &title = addLabel(
        section, name, caption, rect, titleFont(), (centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    // Only a centred title turns navy; a left-aligned one keeps the label's default colour.
    if (centred)
        title.foreColor = navy();
    return title;
}

void TableLayout::addCaptionBar(Section &section, std::span<const Column> columns, double top, double height)
{
    // The bar is added before its captions: paintPage draws controls in list order, so the white
    // labels land on top of it.
    Control &bar = addBox(section, QStringLiteral("shpCaptionBar"), QRectF(0, top, printableWidth(), height));
    bar.opaque = true;
    bar.backColor = navy();
    bar.foreColor = navy();
    for (const Column &c : columns) {
        // The field name minus its first three characters: "fldAmount" gives "lblAmount".
        Control &label = addLabel(section, QStringLiteral("lbl") + QLatin1String(c.field + 3), QLatin1String(c.caption),
            c.cell(top, height), arial(9, true), c.alignment());
        label.foreColor = Qt::white;
    }
}

void TableLayout::addColumnFields(
    Section &section, std::span<const Column> columns, double top, double height, double points)
{
    for (const Column &c : columns)
        addField(section, QLatin1String(c.field), c.cell(top, height), arial(points), c.alignment());
}

Control &TableLayout::addRowRule(Section &section, double y)
{
    Control &rule = addLine(section, QStringLiteral("linRow"), QPointF(0, y), QPointF(printableWidth(), y));
    rule.foreColor = QColor(0xC0, 0xC0, 0xC0);
    return rule;
}

Control &TableLayout::addColumnTotal(Section &section, const QString &name, const Column &column, double top)
{
    // The total sits 3 points below the rule and is 13 points high. The rule is named like the
    // field past three characters, so "fldTotal" gives "linTotal".
    const QRectF cell = column.cell(top + 3, 13);
    addLine(section, QStringLiteral("lin") + name.mid(3), QPointF(cell.left() + 2, top), QPointF(cell.right(), top));
    return addField(section, name, cell, arial(8, true), column.alignment());
}

Control &TableLayout::addLabelledField(Section &section, const QString &label, const QString &caption,
    const QString &field, const QRectF &labelRect, double fieldWidth)
{
    addLabel(section, label, caption, labelRect, arial(9, true));
    // The field starts 2 points right of the label, with the same top and height.
    return addField(
        section, field, QRectF(labelRect.right() + 2, labelRect.top(), fieldWidth, labelRect.height()), arial(9));
}

} // namespace report
