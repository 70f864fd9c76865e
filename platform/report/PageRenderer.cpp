#include "platform/report/PageRenderer.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <utility>
#include <vector>

namespace report {

namespace {

// The fonts of a page in the device's own points, made once per font rather than once per field.
class FontCache
{
public:
    explicit FontCache(QPaintDevice *device)
        : m_dpi(device ? device->logicalDpiY() : 72)
    { }

    const QFont &of(const QFont &font)
    {
        for (const auto &[page, device] : m_fonts)
            if (page == font)
                return device;
        // Font sizes are points of the page; the painter already scales points to the device,
        // so the size is given in the device's own points to come out right once scaled.
        QFont device = font;
        if (device.pointSizeF() > 0)
            device.setPointSizeF(device.pointSizeF() * 72.0 / m_dpi);
        m_fonts.emplace_back(font, device);
        return m_fonts.back().second;
    }

private:
    int m_dpi;
    std::vector<std::pair<QFont, QFont>> m_fonts;
};

// A figure clipped would read as another number, so one wider than its box is drawn in a
// smaller type that shows it whole; one that fits keeps its type.
void fitFigure(QPainter &painter, const QRectF &box, int flags, const QString &text)
{
    const double needed = painter.boundingRect(box, flags, text).width();
    if (needed <= box.width() || needed <= 0)
        return;
    QFont smaller = painter.font();
    // Type does not scale exactly with its size (hinting, rounding), so it is made smaller in
    // steps until it fits.
    double size = smaller.pointSizeF() * box.width() / needed;
    for (int step = 0; step < 20 && size > 0; ++step, size *= 0.97) {
        smaller.setPointSizeF(size);
        painter.setFont(smaller);
        if (painter.boundingRect(box, flags, text).width() <= box.width())
            return;
    }
}

void paintControl(QPainter &painter, FontCache &fonts, const Control &c, const Shown &shown, double top)
{
    const QRectF rect = c.rect.translated(0, top);
    switch (c.kind) {
    case Control::Line:
        painter.setPen(QPen(c.foreColor, c.lineWidth));
        painter.drawLine(rect.topLeft(), rect.bottomRight());
        return;
    case Control::Box:
        // A bar of no length is no bar at all.
        if (rect.width() <= 0 || rect.height() <= 0)
            return;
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
    if (shown.text.isEmpty())
        return;
    painter.setFont(fonts.of(c.font));
    painter.setPen(c.foreColor);
    // Drawn into a rectangle, a text that does not fit is clipped to it by the painter itself,
    // and only then: a clip of every field would cost each its own graphics state on a PDF page.
    const int flags = int(c.alignment) | (c.multiLine ? Qt::TextWordWrap : Qt::TextSingleLine);
    const QRectF box = rect.adjusted(1, 0, -1, 0);
    if (shown.number && !c.multiLine)
        fitFigure(painter, box, flags, shown.text);
    painter.drawText(box, flags, shown.text);
}

} // namespace

void paintPage(QPainter &painter, const Document &document, int pageIndex)
{
    if (pageIndex < 0 || pageIndex >= document.pages.size())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(document.margin, 0);
    FontCache fonts(painter.device());
    for (const PlacedBand &band : document.pages.at(pageIndex).bands)
        for (qsizetype i = 0; i < band.controls.size(); ++i)
            paintControl(painter, fonts, band.controls.at(i), band.shown.at(i), band.top);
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
