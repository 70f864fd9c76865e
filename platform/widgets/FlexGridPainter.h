#pragma once

#include <QFont>
#include <QHash>
#include <QPalette>
#include <QPixmap>
#include <QString>

class QPainter;
class QPrinter;
class QRect;

namespace platform {

class FlexGridModel;

// Pictures of a grid by the keys its cells hold (flexcpPicture).
using FlexGridPictures = QHash<QString, QPixmap>;

// How one cell of a grid looks, shared by the grid widget and its printout so both show the
// same report: font, alignment, colours and picture of the cell.
QFont flexCellFont(const FlexGridModel &grid, int row, int col, const QFont &base);
Qt::Alignment flexCellAlignment(const FlexGridModel &grid, int row, int col);
Qt::Alignment flexAlignment(int alignment);

// Paints the cell (or the merged cell it starts) into rect: background, picture, text.
// `fixedLook` paints header cells without a colour of their own in the button face.
void paintFlexCell(QPainter &painter, const QRect &rect, const FlexGridModel &grid, int row, int col,
    const QFont &baseFont, const QPalette &palette, const FlexGridPictures &pictures);

// Prints the whole grid on the printer: column widths and row heights in twips at the printer's
// resolution (scaled down when the grid is wider than the page), pages broken between rows, and
// at the top of every further page the row the grid's GetHeaderRow handlers name. False when
// the printer could not start the document.
bool printFlexGrid(FlexGridModel &grid, QPrinter &printer, const QFont &baseFont, const FlexGridPictures &pictures);

} // namespace platform
