#include "platform/report/PageRenderer.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace report {

namespace {

void paintControl(QPainter &painter, const Control &c, double top)
{
    const QRectF rect = c.rect.translated(0, top);
    switch (c.kind) {
    case Control::Line:
        painter.setPen(QPen(c.foreColor, c.lineWidth));
        painter.drawLine(rect.topLeft(), rect.bottomRight());
        return;
    case Control::Box:
        painter.setPen(QPen(c.foreColor, c.lineWidth));
        painter.setBrush(c.opaque ? QBrush(c.backColor) : QBrush(Qt::NoBrush));
        painter.drawRect(rect);
        painter.setBrush(Qt::NoBrush);
        return;
    case Control::Picture:
        painter.drawImage(rect, c.picture);
        return;
    case Control::Label:
    case Control::Field:
        break;
    }
    if (c.opaque)
        painter.fillRect(rect, c.backColor);
    // Font sizes are points of the page; the painter already scales points to the device, so
    // the size is given in the device's own points to come out right once scaled.
    QFont font = c.font;
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 72;
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 72.0 / dpi);
    painter.setFont(font);
    painter.setPen(c.foreColor);
    painter.save();
    painter.setClipRect(rect);
    const int flags = int(c.alignment) | (c.multiLine ? Qt::TextWordWrap : Qt::TextSingleLine);
    painter.drawText(rect.adjusted(1, 0, -1, 0), flags, c.text);
    painter.restore();
}

} // namespace

void paintPage(QPainter &painter, const Document &document, int pageIndex)
{
    if (pageIndex < 0 || pageIndex >= document.pages.size())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const PlacedBand &band : document.pages.at(pageIndex).bands) {
        painter.save();
        painter.translate(document.margin, 0);
        for (const Control &c : band.controls)
            paintControl(painter, c, band.top);
        painter.restore();
    }
    painter.restore();
}

bool printDocument(const Document &document, QPagedPaintDevice &device)
{
    device.setPageSize(QPageSize(document.pageSize, QPageSize::Point));
    device.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const double scale = device.width() / document.pageSize.width();
    for (int i = 0; i < document.pages.size(); ++i) {
        if (i > 0)
            device.newPage();
        painter.save();
        painter.scale(scale, scale);
        paintPage(painter, document, i);
        painter.restore();
    }
    return painter.end();
}

bool writePdf(const Document &document, const QString &path)
{
    QPdfWriter writer(path);
    writer.setTitle(document.title);
    return printDocument(document, writer);
}

bool printToDefaultPrinter(const Document &document)
{
    if (QPrinterInfo::defaultPrinter().isNull())
        return false;
    QPrinter printer(QPrinterInfo::defaultPrinter());
    printer.setFullPage(true);
    printer.setDocName(document.title);
    return printDocument(document, printer);
}

} // namespace report
