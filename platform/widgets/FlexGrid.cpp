#include "platform/widgets/FlexGrid.h"

#include "platform/grid/FlexGridModel.h"
#include "platform/widgets/FlexGridItemModel.h"
#include "platform/widgets/VbGraphics.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace platform {
namespace {
// The original control's default column width and row height.
constexpr int DefaultColWidthTwips = 960;
constexpr int DefaultRowHeightTwips = 255;

// The ellipsis button's width: as wide as the row is high, as the control drew it.
int cellButtonWidth(const QRect &cell)
{
    return std::min(cell.height(), cell.width());
}

// Every typed character of an editor goes through the grid's KeyPressEdit before the editor
// sees it: swallowed (0), passed, or replaced by another character.
class KeyPressFilter : public QObject
{
public:
    KeyPressFilter(FlexGridModel &grid, int row, int col, QObject *parent)
        : QObject(parent)
        , m_grid(grid)
        , m_row(row)
        , m_col(col)
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        if (text.size() != 1 || (text.at(0).unicode() < 32 && text.at(0).unicode() != 8))
            return false;
        const int typed = text.at(0).unicode();
        const int kept = m_grid.keyPressEdit(m_row, m_col, typed);
        if (kept == typed)
            return false;
        if (kept != 0) {
            if (auto *editor = qobject_cast<QLineEdit *>(watched)) {
                if (kept == 8)
                    editor->backspace();
                else
                    editor->insert(QString(QChar(kept)));
            }
        }
        return true;
    }

private:
    FlexGridModel &m_grid;
    int m_row;
    int m_col;
};

// Cells with a picture are painted by the grid's own cell painter, so the picture sits where the
// cell's picture alignment puts it; the cells of a "..." column get their ellipsis button; every
// other cell is painted by Qt as usual. Editors pass their keys through KeyPressEdit.
class FlexDelegate : public QStyledItemDelegate
{
public:
    FlexDelegate(FlexGrid &view)
        : QStyledItemDelegate(&view)
        , m_view(view)
    { }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const FlexGridModel &grid = m_view.grid();
        if (index.row() < grid.Rows() && index.column() < grid.Cols()
            && !grid.Cell(flexcpPicture, index.row(), index.column()).toString().isEmpty()) {
            paintFlexCell(*painter, option.rect, grid, index.row(), index.column(), option.font, option.palette,
                m_view.pictures());
            return;
        }
        if (!grid.hasCellButton(index.row(), index.column())) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QRect button = buttonRect(option.rect);
        QStyleOptionViewItem textPart = option;
        textPart.rect.setRight(button.left() - 1);
        QStyledItemDelegate::paint(painter, textPart, index);
        QStyleOptionButton look;
        look.rect = button;
        look.text = QString::fromLatin1(CellButtonList);
        look.state = QStyle::State_Raised | (option.state & QStyle::State_Enabled);
        look.palette = option.palette;
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_PushButton, &look, painter, widget);
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (editor)
            editor->installEventFilter(new KeyPressFilter(m_view.grid(), index.row(), index.column(), editor));
        return editor;
    }

    void updateEditorGeometry(
        QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
        // The button stays visible and pressable beside the text being typed.
        if (m_view.grid().hasCellButton(index.row(), index.column())) {
            QRect rect = editor->geometry();
            rect.setRight(buttonRect(option.rect).left() - 1);
            editor->setGeometry(rect);
        }
    }

    static QRect buttonRect(const QRect &cell)
    {
        const int width = cellButtonWidth(cell);
        return QRect(cell.right() - width + 1, cell.top(), width, cell.height());
    }

private:
    FlexGrid &m_view;
};
} // namespace

FlexGrid::FlexGrid(QWidget *parent)
    : QTableView(parent)
    , m_grid(new FlexGridModel(this))
    , m_items(new FlexGridItemModel(*m_grid, this))
{
    setUp();
}

FlexGrid::FlexGrid(FlexGridModel &grid, QWidget *parent)
    : QTableView(parent)
    , m_grid(&grid)
    , m_items(new FlexGridItemModel(grid, this))
{
    setUp();
}

void FlexGrid::setUp()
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
    m_defaultHeight = std::max(twipsToPixelsY(DefaultRowHeightTwips, this), fontMetrics().height() + 4);
    verticalHeader()->setDefaultSectionSize(m_defaultHeight);
    setItemDelegate(new FlexDelegate(*this));
    setMouseTracking(true);

    m_grid->setTextMeasurer([this](const QString &text, bool bold, double pointSize) {
        QFont f = font();
        f.setBold(bold);
        if (pointSize > 0)
            f.setPointSizeF(pointSize);
        const int pixels = QFontMetrics(f, this).horizontalAdvance(text);
        return pixels * 1440 / std::max(1, logicalDpiX());
    });

    connect(m_items, &QAbstractItemModel::modelReset, this, [this] {
        applyColumns();
        applyRows();
        applySpans();
        showCurrentCell();
    });
    connect(m_grid, &FlexGridModel::columnChanged, this, &FlexGrid::applyColumn);
    connect(m_grid, &FlexGridModel::rowChanged, this, &FlexGrid::applyRow);
    connect(m_grid, &FlexGridModel::mergeChanged, this, &FlexGrid::applySpans);
    connect(m_grid, &FlexGridModel::CellChanged, this, [this](int row, int) {
        if (m_grid->MergeCells() != flexMergeNever && m_grid->MergeRow(row))
            applySpans();
    });
    connect(m_grid, &FlexGridModel::RowColChange, this, &FlexGrid::showCurrentCell);

    applyColumns();
    applyRows();
    showCurrentCell();
}

FlexGrid::~FlexGrid()
{
    // A grid that outlives its view measures no more text with it.
    if (m_grid->parent() != this)
        m_grid->setTextMeasurer({});
}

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

void FlexGrid::applyRow(int row)
{
    const int twips = m_grid->RowHeight(row);
    setRowHeight(row, twips < 0 ? m_defaultHeight : twipsToPixelsY(twips, this));
}

void FlexGrid::applyRows()
{
    for (int row = 0; row < m_grid->Rows(); ++row)
        applyRow(row);
}

void FlexGrid::applySpans()
{
    clearSpans();
    if (m_grid->MergeCells() == flexMergeNever)
        return;
    for (int row = 0; row < m_grid->Rows(); ++row) {
        if (!m_grid->MergeRow(row))
            continue;
        for (int col = 0; col < m_grid->Cols();) {
            const auto span = m_grid->MergedColumns(row, col);
            if (span.second > span.first)
                setSpan(row, span.first, 1, span.second - span.first + 1);
            col = span.second + 1;
        }
    }
}

void FlexGrid::setPicture(const QString &key, const QPixmap &picture)
{
    m_pictures.insert(key, picture);
    viewport()->update();
}

QPrinter &FlexGrid::printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

FlexGrid::PrintResult FlexGrid::PrintGrid(const QString &docName, bool showDialog)
{
    QPrinter &device = printer();
    if (showDialog) {
        // The dialog proposes a file named after the document when the printer writes one; a
        // document name holding "/" (a date) would make that a path that cannot be written.
        QString proposed;
        if (device.outputFormat() == QPrinter::PdfFormat && device.outputFileName().isEmpty()) {
            QString name = docName;
            for (QChar &c : name)
                if (QStringLiteral("/\\:*?\"<>|").contains(c))
                    c = QLatin1Char('-');
            proposed = QDir::home().filePath(name + QStringLiteral(".pdf"));
            device.setOutputFileName(proposed);
        }
        const bool confirmed = m_printDialog ? m_printDialog(device, this) : [&] {
            QPrintDialog dialog(&device, this);
            return dialog.exec() == QDialog::Accepted;
        }();
        if (!confirmed) {
            // A proposal nobody took is no choice of file for the next print.
            if (!proposed.isEmpty() && device.outputFileName() == proposed)
                device.setOutputFileName(QString());
            return PrintResult::Cancelled;
        }
    }
    device.setDocName(docName);
    if (printFlexGrid(*m_grid, device, font(), m_pictures))
        return PrintResult::Printed;
    m_printer.reset();
    return PrintResult::Failed;
}

void FlexGrid::mouseMoveEvent(QMouseEvent *event)
{
    QTableView::mouseMoveEvent(event);
    const QPoint at = event->position().toPoint();
    m_mouseRow = rowAt(at.y());
    m_mouseCol = columnAt(at.x());
    emit MouseMove();
}

QRect FlexGrid::cellButtonRect(int row, int col) const
{
    if (!m_grid->hasCellButton(row, col))
        return {};
    return FlexDelegate::buttonRect(visualRect(m_items->index(row, col)));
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

bool FlexGrid::hasCheckBox(const QModelIndex &index) const
{
    return index.isValid() && m_items->data(index, Qt::CheckStateRole).isValid();
}

void FlexGrid::toggleCheckBox(const QModelIndex &index)
{
    // The model asks BeforeEdit and raises AfterEdit, as for any edit of the cell.
    const bool checked = m_items->data(index, Qt::CheckStateRole).toInt() == Qt::Checked;
    m_items->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

bool FlexGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (hasCheckBox(index) && state() != QAbstractItemView::EditingState) {
        // The mouse toggled the box when its button went down (mousePressEvent).
        if (event && (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick))
            return true;
        if (trigger == QAbstractItemView::EditKeyPressed) {
            toggleCheckBox(index);
            return true;
        }
        // Space reaches the box through the item delegate; no other key opens an editor.
        return QTableView::edit(index, QAbstractItemView::NoEditTriggers, event);
    }
    // Only the user's edit triggers ask the grid; an editor already open is left to Qt.
    if (trigger != QAbstractItemView::NoEditTriggers && state() != QAbstractItemView::EditingState) {
        if (!index.isValid() || !m_grid->requestEdit(index.row(), index.column()))
            return false;
    }
    return QTableView::edit(index, trigger, event);
}

void FlexGrid::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // A press is where the mouse is, moved there or not.
    m_mouseRow = rowAt(at.y());
    m_mouseCol = columnAt(at.x());
    const QModelIndex index = indexAt(at);
    if (event->button() == Qt::LeftButton && index.isValid()
        && cellButtonRect(index.row(), index.column()).contains(at)) {
        // The button takes the press: an edit open in another cell ends first.
        if (state() == QAbstractItemView::EditingState)
            setFocus(Qt::MouseFocusReason);
        m_grid->clickCellButton(index.row(), index.column());
        return;
    }
    QTableView::mousePressEvent(event);
    // The box toggles as the button goes down, after the press has made the cell current: the
    // release may never reach the grid when what the new current cell starts lets pending
    // events run while its window is disabled.
    if (event->button() == Qt::LeftButton && hasCheckBox(index) && state() != QAbstractItemView::EditingState)
        toggleCheckBox(index);
}

QModelIndex FlexGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex to = QTableView::moveCursor(cursorAction, modifiers);
    if (!to.isValid() || !m_items->isFixed(to))
        return to;
    const QModelIndex inside
        = m_items->index(std::max(to.row(), m_grid->FixedRows()), std::max(to.column(), m_grid->FixedCols()));
    return inside.isValid() ? inside : currentIndex();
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
