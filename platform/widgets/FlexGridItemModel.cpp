/*
 * Adapts a FlexGridModel to Qt's table-model interface so a view can show it. Every grid cell
 * becomes one index, fixed rows and columns included. data maps Qt roles to the grid's text and
 * cell properties, flags decides what may be selected, edited or checked, and setData writes edits
 * back and raises the grid's edit signals. The constructor ties the grid's change signals to the
 * model's reset and dataChanged notices, so views stay in step with the grid without polling it.
 */
#include "platform/widgets/FlexGridItemModel.h"

#include "platform/grid/FlexGridModel.h"
#include "platform/vbrt/Convert.h"
#include "platform/widgets/FlexGridPainter.h"
#include "platform/widgets/VbGraphics.h"

#include <QApplication>
#include <QBrush>

namespace platform {

FlexGridItemModel::FlexGridItemModel(FlexGridModel &grid, QObject *parent)
    : QAbstractTableModel(parent)
    , m_grid(grid)
{
    // A change of shape brackets a model reset: views drop their indices before the grid's rows or
    // columns change and reread everything afterwards.
    connect(&m_grid, &FlexGridModel::shapeAboutToChange, this, [this] { beginResetModel(); });
    connect(&m_grid, &FlexGridModel::shapeChanged, this, [this] { endResetModel(); });
    // A changed cell only alters its text, so just the display role is reported.
    connect(&m_grid, &FlexGridModel::CellChanged, this, [this](int row, int col) {
        const QModelIndex cell = index(row, col);
        emit dataChanged(cell, cell, { Qt::DisplayRole });
    });
    // With no roles given, every role in the rectangle counts as changed, since formatting touches
    // colours, fonts, alignment and check state alike.
    connect(&m_grid, &FlexGridModel::formattingChanged, this,
        [this](int row1, int col1, int row2, int col2) { emit dataChanged(index(row1, col1), index(row2, col2)); });
    connect(&m_grid, &FlexGridModel::columnChanged, this, [this](int col) {
        // With zero rows, index(-1, col) would be invalid, so the notice is skipped.
        if (m_grid.Rows() > 0)
            emit dataChanged(index(0, col), index(m_grid.Rows() - 1, col));
    });
}

int FlexGridItemModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_grid.Rows();
}

int FlexGridItemModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_grid.Cols();
}

bool FlexGridItemModel::isFixed(const QModelIndex &index) const
{
    return index.row() < m_grid.FixedRows() || index.column() < m_grid.FixedCols();
}

QVariant FlexGridItemModel::data(const QModelIndex &index, int role) const
{
    // An index left over from before a shape change can point past the grid; it yields no data.
    if (!index.isValid() || index.row() >= m_grid.Rows() || index.column() >= m_grid.Cols())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_grid.TextDisplay(index.row(), index.column());
    case Qt::EditRole:
        return m_grid.TextMatrix(index.row(), index.column());
    // The cell's own colour wins; otherwise fixed cells take the button face and all other cells
    // keep the view's default.
    case Qt::BackgroundRole: {
        const QVariant color = m_grid.Cell(flexcpBackColor, index.row(), index.column());
        if (color.isValid())
            return QBrush(toQColor(color.value<OleColor>()));
        if (isFixed(index))
            return QBrush(QApplication::palette().color(QPalette::Button));
        return {};
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue<Qt::Alignment>(flexCellAlignment(m_grid, index.row(), index.column()));
    case Qt::FontRole: {
        const bool bold = m_grid.Cell(flexcpFontBold, index.row(), index.column()).toBool();
        const QVariant size = m_grid.Cell(flexcpFontSize, index.row(), index.column());
        // Returning nothing keeps the view's font; only cells with bold set or a size of their own
        // get a font built from the application font.
        if (!bold && !size.isValid())
            return {};
        return flexCellFont(m_grid, index.row(), index.column(), QApplication::font());
    }
    case Qt::ForegroundRole: {
        const QVariant color = m_grid.Cell(flexcpForeColor, index.row(), index.column());
        if (color.isValid())
            return QBrush(toQColor(color.value<OleColor>()));
        if (isFixed(index))
            return QBrush(QApplication::palette().color(QPalette::ButtonText));
        return {};
    }
    case Qt::CheckStateRole: {
        const int checked = m_grid.Cell(flexcpChecked, index.row(), index.column()).toInt();
        // A null variant makes the view draw no box at all; any value other than flexChecked shows
        // as unchecked.
        if (checked == flexNoCheckbox)
            return {};
        return checked == flexChecked ? Qt::Checked : Qt::Unchecked;
    }
    default:
        return {};
    }
}

Qt::ItemFlags FlexGridItemModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Fixed cells are headers: they are never the current cell.
    if (isFixed(index))
        return Qt::ItemIsEnabled;
    const bool hasCheckbox = m_grid.Cell(flexcpChecked, index.row(), index.column()).toInt() != flexNoCheckbox;
    // Cells become editable and checkable only while Editable is not flexEDNone; otherwise they
    // can be selected but not changed.
    if (m_grid.Editable() != flexEDNone)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
            | (hasCheckbox ? Qt::ItemIsUserCheckable : Qt::NoItemFlags);
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

bool FlexGridItemModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // A check-box toggle is an edit of its own: a BeforeEdit handler may cancel it through cancel,
    // and otherwise the box is stored as flexChecked or flexUnchecked before AfterEdit.
    if (role == Qt::CheckStateRole && index.isValid() && !isFixed(index) && m_grid.Editable() != flexEDNone) {
        bool cancel = false;
        emit m_grid.BeforeEdit(index.row(), index.column(), cancel);
        if (cancel)
            return false;
        const bool checked = value.toInt() == Qt::Checked;
        m_grid.setCell(flexcpChecked, index.row(), index.column(), checked ? flexChecked : flexUnchecked);
        emit m_grid.AfterEdit(index.row(), index.column());
        return true;
    }
    // Unlike the check-box path, the text path raises no BeforeEdit here; fixed cells, other roles
    // and a read-only grid refuse the edit.
    if (role != Qt::EditRole || !index.isValid() || isFixed(index) || m_grid.Editable() == flexEDNone)
        return false;
    m_grid.setTextMatrix(index.row(), index.column(), value.toString());
    emit m_grid.AfterEdit(index.row(), index.column());
    return true;
}

} // namespace platform
