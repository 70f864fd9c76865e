#include "platform/widgets/FlexGrid.h"

#include "platform/grid/FlexGridModel.h"
#include "platform/widgets/FlexGridItemModel.h"
#include "platform/widgets/VbGraphics.h"

#include <QHeaderView>

#include <algorithm>

namespace platform {
namespace {
// The original control's default column width and row height.
constexpr int DefaultColWidthTwips = 960;
constexpr int DefaultRowHeightTwips = 255;
} // namespace

FlexGrid::FlexGrid(QWidget *parent)
    : QTableView(parent)
    , m_grid(new FlexGridModel(this))
    , m_items(new FlexGridItemModel(*m_grid, this))
{
    setModel(m_items);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Whether a cell may be edited is the grid's to say (Editable, BeforeEdit): see edit().
    setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);

    m_defaultWidth = twipsToPixelsX(DefaultColWidthTwips, this);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setDefaultSectionSize(m_defaultWidth);
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(
        std::max(twipsToPixelsY(DefaultRowHeightTwips, this), fontMetrics().height() + 4));

    connect(m_items, &QAbstractItemModel::modelReset, this, [this] {
        applyColumns();
        showCurrentCell();
    });
    connect(m_grid, &FlexGridModel::columnChanged, this, &FlexGrid::applyColumn);
    connect(m_grid, &FlexGridModel::RowColChange, this, &FlexGrid::showCurrentCell);

    applyColumns();
    showCurrentCell();
}

FlexGrid::~FlexGrid() = default;

void FlexGrid::applyColumn(int col)
{
    setColumnHidden(col, m_grid->ColHidden(col));
    const int twips = m_grid->ColWidth(col);
    setColumnWidth(col, twips < 0 ? m_defaultWidth : twipsToPixelsX(twips, this));
}

void FlexGrid::applyColumns()
{
    for (int col = 0; col < m_grid->Cols(); ++col)
        applyColumn(col);
}

void FlexGrid::showCurrentCell()
{
    if (m_syncing)
        return;
    m_syncing = true;
    const QModelIndex cell = m_items->index(m_grid->Row(), m_grid->Col());
    if (cell.isValid() && !m_items->isFixed(cell))
        setCurrentIndex(cell);
    else
        selectionModel()->clearCurrentIndex();
    m_syncing = false;
}

bool FlexGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // Only the user's edit triggers ask the grid; an editor already open is left to Qt.
    if (trigger != QAbstractItemView::NoEditTriggers && state() != QAbstractItemView::EditingState) {
        if (!index.isValid() || !m_grid->requestEdit(index.row(), index.column()))
            return false;
    }
    return QTableView::edit(index, trigger, event);
}

void FlexGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (m_syncing || !current.isValid())
        return;
    m_syncing = true;
    m_grid->setRow(current.row());
    m_grid->setCol(current.column());
    m_syncing = false;
}

} // namespace platform
