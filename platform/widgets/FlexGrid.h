#pragma once

#include "platform/widgets/FlexGridPainter.h"

#include <QTableView>

#include <functional>
#include <memory>

class QPrinter;

namespace platform {

class FlexGridItemModel;
class FlexGridModel;

// The grid control of the original forms: a table view over its own FlexGridModel. Fixed rows
// and columns are drawn as header cells inside the table (the view's own headers are hidden),
// column widths follow ColWidth in twips at the screen's DPI, hidden columns are hidden, and
// the current cell follows Row and Col both ways. A cell being edited passes every typed
// character through the grid's KeyPressEdit, and the cells of a "..." column show the ellipsis
// button that raises CellButtonClick.
class FlexGrid : public QTableView
{
    Q_OBJECT

public:
    explicit FlexGrid(QWidget *parent = nullptr);
    // Over a grid the caller keeps (a dialog's logic holds its grids without a window); it
    // must outlive the view.
    explicit FlexGrid(FlexGridModel &grid, QWidget *parent = nullptr);
    ~FlexGrid() override;

    // Where the ellipsis button of a cell sits (an empty rectangle for a cell without one).
    QRect cellButtonRect(int row, int col) const;

    FlexGridModel &grid() { return *m_grid; }
    const FlexGridModel &grid() const { return *m_grid; }

    // The picture a cell's flexcpPicture key stands for.
    void setPicture(const QString &key, const QPixmap &picture);
    const FlexGridPictures &pictures() const { return m_pictures; }

    // The printer the grid prints on, made on first use (the system's default printer).
    QPrinter &printer();
    // Shows the printer dialog for the grid's printer; true when the user confirmed. The
    // default shows the system's print dialog.
    using PrintDialog = std::function<bool(QPrinter &printer, QWidget *parent)>;
    void setPrintDialog(PrintDialog dialog) { m_printDialog = std::move(dialog); }
    // Prints the whole grid as one document named docName, with the printer dialog first when
    // asked (a refused dialog prints nothing). A print that fails leaves a new printer for the
    // next one: a printer whose job could not begin refuses every later change, another
    // printer or a file included.
    enum class PrintResult { Printed, Cancelled, Failed };
    PrintResult PrintGrid(const QString &docName, bool showDialog = false);

    // The grid row under the mouse at its last move or press (-1 outside the rows), as MouseRow
    // gave it.
    int MouseRow() const { return m_mouseRow; }
    int MouseCol() const { return m_mouseCol; }

signals:
    // The mouse moved over the grid; MouseRow and MouseCol are already those under it.
    void MouseMove();

protected:
    // Editing starts only where the grid allows it (Editable, BeforeEdit). A check box cell has
    // no text to edit: the mouse button going down, Space or F2 toggles its box instead.
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    // The keys move the cursor within the cells that are not fixed: Up on the first row, Page
    // Up or Ctrl+Home stop there instead of landing on a header.
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void setUp();
    void applyColumn(int col);
    void applyColumns();
    void showCurrentCell();
    void applyRow(int row);
    void applyRows();
    void applySpans();
    bool hasCheckBox(const QModelIndex &index) const;
    void toggleCheckBox(const QModelIndex &index);

    FlexGridModel *m_grid;
    FlexGridItemModel *m_items;
    FlexGridPictures m_pictures;
    std::unique_ptr<QPrinter> m_printer;
    PrintDialog m_printDialog;
    int m_mouseRow = -1;
    int m_mouseCol = -1;
    int m_defaultWidth = 0;
    int m_defaultHeight = 0;
    bool m_syncing = false;
};

} // namespace platform
