/*
 * Draws single grid cells and prints whole grids from a FlexGridModel's cell properties.
 * flexAlignment and flexCellAlignment turn the grid's alignment codes into Qt alignment,
 * flexCellFont derives a cell font from a base font, and paintFlexCell uses them to paint one
 * cell's background, picture and text. printFlexGrid lays columns and rows out in printer pixels
 * from their twip sizes, shrinks the drawing when the grid is wider than the page, and calls
 * paintFlexCell row by row, breaking pages only between rows.
 */
#include "platform/widgets/FlexGridPainter.h"

#include "platform/grid/FlexGridModel.h"
#include "platform/vbrt/Convert.h"
#include "platform/widgets/VbGraphics.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {
namespace {

// The original control's default column width and row height.
constexpr int DefaultColWidthTwips = 960;
constexpr int DefaultRowHeightTwips = 255;
// The gap kept between a cell's edges and its text: 45 twips is 3 pixels at 96 DPI.
constexpr int TextMarginTwips = 45;

} // namespace

Qt::Alignment flexAlignment(int alignment)
{
    Qt::Alignment horizontal = Qt::AlignLeft;
    // Horizontal placement comes from the band of codes the value falls in; anything outside both
    // bands stays left.
    if (alignment >= flexAlignCenterTop && alignment <= flexAlignCenterBottom)
        horizontal = Qt::AlignHCenter;
    else if (alignment >= flexAlignRightTop && alignment <= flexAlignRightBottom)
        horizontal = Qt::AlignRight;
    Qt::Alignment vertical = Qt::AlignVCenter;
    // Within a band, a remainder of 0 by 3 means top, 2 means bottom and 1 stays centred; the
    // general code is always centred vertically.
    if (alignment != flexAlignGeneral) {
        if (alignment % 3 == 0)
            vertical = Qt::AlignTop;
        else if (alignment % 3 == 2)
            vertical = Qt::AlignBottom;
    }
    return horizontal | vertical;
}

Qt::Alignment flexCellAlignment(const FlexGridModel &grid, int row, int col)
{
    const int alignment = grid.Cell(flexcpAlignment, row, col).toInt();
    // General alignment depends on the content, so the cell's text is tested for being numeric
    // each time it is laid out.
    if (alignment == flexAlignGeneral) {
        // The control's general alignment: numbers to the right, other text to the left.
        const bool number = vbrt::IsNumeric(grid.TextMatrix(row, col));
        return Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft);
    }
    return flexAlignment(alignment);
}

QFont flexCellFont(const FlexGridModel &grid, int row, int col, const QFont &base)
{
    QFont font = base;
    if (grid.Cell(flexcpFontBold, row, col).toBool())
        font.setBold(true);
    const QVariant size = grid.Cell(flexcpFontSize, row, col);
    if (size.isValid())
        font.setPointSizeF(size.toDouble());
    return font;
}

void paintFlexCell(QPainter &painter, const QRect &rect, const FlexGridModel &grid, int row, int col,
    const QFont &baseFont, const QPalette &palette, const FlexGridPictures &pictures)
{
    painter.save();
    const bool fixed = row < grid.FixedRows() || col < grid.FixedCols();
    const QVariant back = grid.Cell(flexcpBackColor, row, col);
    if (back.isValid())
        painter.fillRect(rect, toQColor(back.value<OleColor>(), palette));
    else if (fixed)
        painter.fillRect(rect, palette.color(QPalette::Button));

    const QString key = grid.Cell(flexcpPicture, row, col).toString();
    const auto picture = pictures.constFind(key);
    // The picture is drawn only when the key is non-empty, present in pictures and its pixmap has
    // content; an unknown key draws nothing.
    if (!key.isEmpty() && picture != pictures.constEnd() && !picture->isNull()) {
        const QVariant pictureAlignment = grid.Cell(flexcpPictureAlignment, row, col);
        const Qt::Alignment where
            = flexAlignment(pictureAlignment.isValid() ? pictureAlignment.toInt() : flexAlignCenterCenter);
        // The picture keeps its proportions and never grows beyond the cell.
        const QSizeF size = picture->deviceIndependentSize();
        // The scale is capped at 1 so small pictures keep their size: a 64x32 picture in a 32x32
        // cell gives min(1, 0.5, 1) = 0.5 and a 32x16 target.
        const double scale = std::min(
            { 1.0, rect.width() / std::max(1.0, size.width()), rect.height() / std::max(1.0, size.height()) });
        const QSize target(static_cast<int>(size.width() * scale), static_cast<int>(size.height() * scale));
        // On a printer the picture is sized like the cells: twips at the device's resolution.
        QSize drawn = target;
        // On a device whose DPI is not 96 the fitted size is replaced by the picture's own size
        // times DPI/96, cut to the cell: at 600 DPI a 16x16 picture becomes 100x100 before
        // bounding.
        if (painter.device() && painter.device()->logicalDpiX() != 96) {
            const double factor = painter.device()->logicalDpiX() / 96.0;
            drawn = QSize(static_cast<int>(size.width() * factor), static_cast<int>(size.height() * factor));
            drawn = drawn.boundedTo(rect.size());
        }
        const QRect placed = QStyle::alignedRect(Qt::LeftToRight, where, drawn, rect);
        painter.drawPixmap(placed, *picture);
    }

    const QString text = grid.TextDisplay(row, col);
    // Blank or whitespace-only text skips pen and font setup entirely.
    if (!text.trimmed().isEmpty()) {
        const QVariant fore = grid.Cell(flexcpForeColor, row, col);
        painter.setPen(fore.isValid() ? toQColor(fore.value<OleColor>(), palette)
                                      : palette.color(fixed ? QPalette::ButtonText : QPalette::Text));
        painter.setFont(flexCellFont(grid, row, col, baseFont));
        // 45 twips at the device's DPI, at least 1 pixel: 3 at 96 DPI, 18 at 600 DPI (18.75
        // truncated); without a device it falls back to 3.
        const int margin = std::max(1, painter.device() ? painter.device()->logicalDpiX() * TextMarginTwips / 1440 : 3);
        painter.drawText(
            rect.adjusted(margin, 0, -margin, 0), static_cast<int>(flexCellAlignment(grid, row, col)), text);
    }
    painter.restore();
}

bool printFlexGrid(FlexGridModel &grid, QPrinter &printer, const QFont &baseFont, const FlexGridPictures &pictures)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const double dpiX = printer.logicalDpiX();
    const double dpiY = printer.logicalDpiY();
    QFont font = baseFont;
    const QFontMetrics metrics(font, &printer);

    // colX holds the left edge of each column plus the right edge of the last, so colX[c+1] -
    // colX[c] is column c's width and colX.back() the full width. Hidden columns get zero width; a
    // negative ColWidth takes the default, 960 twips being 400 pixels at 600 DPI.
    std::vector<int> colX(static_cast<size_t>(grid.Cols()) + 1, 0);
    for (int c = 0; c < grid.Cols(); ++c) {
        int width = 0;
        if (!grid.ColHidden(c)) {
            const int twips = grid.ColWidth(c) < 0 ? DefaultColWidthTwips : grid.ColWidth(c);
            width = static_cast<int>(std::lround(twips * dpiX / 1440.0));
        }
        colX[size_t(c) + 1] = colX[size_t(c)] + width;
    }
    const auto rowHeight = [&](int r) {
        const int twips = grid.RowHeight(r) < 0 ? DefaultRowHeightTwips : grid.RowHeight(r);
        // A row is never shorter than the font's line plus 2 pixels, whatever its twip height; the
        // default 255 twips give 106 pixels at 600 DPI.
        return std::max(static_cast<int>(std::lround(twips * dpiY / 1440.0)), metrics.height() + 2);
    };

    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const int pageWidth = page.width();
    const int pageHeight = page.height();
    // A grid wider than the page is printed smaller rather than cut off.
    const double scale = colX.back() > pageWidth ? double(pageWidth) / colX.back() : 1.0;
    painter.scale(scale, scale);
    // Heights are counted in the unscaled units the painter now uses: a grid 1200 pixels wide on a
    // 900-pixel page gives scale 0.75, so a 1000-pixel page holds 1333 units of rows.
    const int usableHeight = static_cast<int>(pageHeight / scale);

    const QPalette palette; // the application's palette, as on screen
    const QPen gridPen(QColor(192, 192, 192), 0);
    const auto paintRow = [&](int r, int y) {
        const int h = rowHeight(r);
        for (int c = 0; c < grid.Cols(); ++c) {
            if (grid.ColHidden(c))
                continue;
            // A merged cell is painted once, at its first shown column, with its first cell's
            // content (which may sit in a hidden column).
            const auto span = grid.MergedColumns(r, c);
            // A later column of a merge is skipped while an earlier shown column holds it; when
            // every column before it in the merge is hidden, their zero widths leave colX equal,
            // so this column paints the merge.
            if (span.first != c && colX[size_t(span.first)] != colX[size_t(c)])
                continue;
            // The rectangle runs to the right edge of the merge's last column, so it covers every
            // shown column in between.
            const QRect rect(colX[size_t(c)], y, colX[size_t(span.second) + 1] - colX[size_t(c)], h);
            if (rect.width() <= 0)
                continue;
            paintFlexCell(painter, rect, grid, r, span.first, font, palette, pictures);
            painter.setPen(gridPen);
            painter.drawRect(rect);
        }
        return h;
    };

    int y = 0;
    bool pageHasRows = false;
    for (int r = 0; r < grid.Rows(); ++r) {
        const int h = rowHeight(r);
        // pageHasRows lets a row taller than the page still print alone on a fresh page rather
        // than forcing a break before every row.
        if (pageHasRows && y + h > usableHeight) {
            // A failed page break ends the painter before reporting failure, so no open painter is
            // left on the printer.
            if (!printer.newPage()) {
                painter.end();
                return false;
            }
            y = 0;
            // After a break, the header row the grid names is painted first, unless the row being
            // printed is that header itself.
            const int header = grid.headerRowFor(r);
            if (header >= 0 && header != r)
                y += paintRow(header, y);
        }
        y += paintRow(r, y);
        pageHasRows = true;
    }
    // end() reports whether the printer finished the document.
    return painter.end();
}

} // namespace platform
