#pragma once

#include <QTableView>

namespace platform {

class FlexGridItemModel;
class FlexGridModel;

// The grid control of the original forms: a table view over its own FlexGridModel. Fixed rows
// and columns are drawn as header cells inside the table (the view's own headers are hidden),
// column widths follow ColWidth in twips at the screen's DPI, hidden columns are hidden, and
// the current cell follows Row and Col both ways.
class FlexGrid : public QTableView
{
    Q_OBJECT

public:
    explicit FlexGrid(QWidget *parent = nullptr);
    ~FlexGrid() override;

    FlexGridModel &grid() { return *m_grid; }
    const FlexGridModel &grid() const { return *m_grid; }

protected:
    // Editing starts only where the grid allows it (Editable, BeforeEdit).
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void applyColumn(int col);
    void applyColumns();
    void showCurrentCell();

    FlexGridModel *m_grid;
    FlexGridItemModel *m_items;
    int m_defaultWidth = 0;
    bool m_syncing = false;
};

} // namespace platform
