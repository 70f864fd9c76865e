#pragma once

#include "platform/VbColor.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

// The editable grid of the original forms (VSFlexGrid), without a window: shape, texts, the
// current cell, per-cell back colours, column settings and the text file modes. The FlexGrid
// widget (platform/widgets/FlexGrid.h) draws it; logic and tests use it alone.
//
// Rows and columns are 0-based; the first FixedRows rows and FixedCols columns are the fixed
// (header) cells, the rest are the scrollable cells. Bad indices raise 381, bad values 380.
namespace platform {

enum CellPropertySettings {
    flexcpText = 0,
    flexcpBackColor = 6,
    flexcpTextDisplay = 19, // read only
};

enum ClearWhereSettings {
    flexClearEverywhere = 0,
    flexClearScrollable = 1,
};

enum ClearWhatSettings {
    flexClearEverything = 0,
    flexClearText = 1,
    flexClearFormatting = 2,
};

enum EditableSettings {
    flexEDNone = 0,
    flexEDKbd = 1,
    flexEDKbdMouse = 2,
};

enum SaveLoadSettings {
    flexFileAll = 0,
    flexFileData = 1,
    flexFileFormat = 2,
    flexFileCommaText = 3,
    flexFileTabText = 4,
};

namespace flexerr {
inline constexpr int InvalidPropertyValue = 380;
inline constexpr int InvalidIndex = 381;
} // namespace flexerr

class FlexGridModel : public QObject
{
    Q_OBJECT

public:
    // The control's own defaults: 50 rows, 10 columns, one fixed row and one fixed column.
    explicit FlexGridModel(QObject *parent = nullptr);
    ~FlexGridModel() override;

    // Setting adds empty rows or columns at the end, or cuts them off; fixed counts shrink with it.
    int Rows() const { return static_cast<int>(m_cells.size()); }
    void setRows(int rows);
    int Cols() const { return m_cols; }
    void setCols(int cols);
    int FixedRows() const { return m_fixedRows; }
    void setFixedRows(int rows);
    int FixedCols() const { return m_fixedCols; }
    void setFixedCols(int cols);

    // The stored text.
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);

    // The text as the grid shows it: scrollable cells of a column with a ColFormat show numeric
    // text through that format; everything else shows as stored.
    QString TextDisplay(int row, int col) const;

    // A new row at the end, or before row `index`; the item's tab-separated fields fill
    // columns 0, 1, ...
    void AddItem(const QString &item, int index = -1);
    // Removes a scrollable row (a fixed row or a row outside the grid raises 381).
    void RemoveItem(int row);

    // The current cell.
    int Row() const { return m_row; }
    void setRow(int row);
    int Col() const { return m_col; }
    void setCol(int col);

    // Ranged cell properties. A missing row2/col2 means the single cell row1, col1; the getter
    // reads the first cell of the range. A back colour never set reads as an invalid QVariant
    // (the grid's default colour).
    QVariant Cell(CellPropertySettings setting, int row1, int col1, int row2 = -1, int col2 = -1) const;
    void setCell(CellPropertySettings setting, int row1, int col1, const QVariant &value);
    void setCell(CellPropertySettings setting, int row1, int col1, int row2, int col2, const QVariant &value);

    bool ColHidden(int col) const;
    void setColHidden(int col, bool hidden);
    // In twips; -1 (the initial value) means the default width.
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    // A number pattern of vbrt::Format ("#,###.##"); empty shows the text as stored.
    QString ColFormat(int col) const;
    void setColFormat(int col, const QString &format);

    // Clears text, formatting (back colours) or both, of every cell or of the scrollable ones.
    void Clear(ClearWhereSettings where = flexClearEverywhere, ClearWhatSettings what = flexClearEverything);

    // Whether the user may edit the scrollable cells (none by default). Each edit asks
    // BeforeEdit first, which may refuse it.
    EditableSettings Editable() const { return m_editable; }
    void setEditable(EditableSettings editable) { m_editable = editable; }
    // True when the user may start editing the cell now: the grid is editable, the cell is
    // scrollable and no BeforeEdit handler cancelled.
    bool requestEdit(int row, int col);

    // Text modes (flexFileCommaText, flexFileTabText): one grid row per line, fixed rows
    // included, cells as displayed; a field holding the delimiter, a quote or a line break is
    // quoted with inner quotes doubled. LoadGrid reads that form back and sizes the grid to it.
    // A missing file raises 53; other modes raise 5 for now.
    void SaveGrid(const QString &path, SaveLoadSettings mode) const;
    void LoadGrid(const QString &path, SaveLoadSettings mode);

signals:
    // A cell's text changed, by code or by the user.
    void CellChanged(int row, int col);
    // The user is about to edit a cell; setting cancel refuses the edit.
    void BeforeEdit(int row, int col, bool &cancel);
    // The user has edited a cell (its text is already stored).
    void AfterEdit(int row, int col);
    // Row or Col changed.
    void RowColChange();

    // For views: rows or columns are about to be added, removed or replaced, and have been.
    void shapeAboutToChange();
    void shapeChanged();
    // Back colours of a range changed.
    void formattingChanged(int row1, int col1, int row2, int col2);
    // Width, hidden state or format of a column changed.
    void columnChanged(int col);

private:
    struct CellData
    {
        QString text;
        std::optional<OleColor> backColor;
    };
    struct ColumnData
    {
        bool hidden = false;
        int width = -1;
        QString format;
    };
    struct Range
    {
        int row1, col1, row2, col2;
    };

    void checkCell(int row, int col) const;
    void checkCol(int col) const;
    Range range(int row1, int col1, int row2, int col2) const;
    std::vector<CellData> emptyRow() const { return std::vector<CellData>(static_cast<size_t>(m_cols)); }
    void resize(int rows, int cols);
    void keepCurrentCellInside();
    void setCurrent(int row, int col);

    std::vector<std::vector<CellData>> m_cells;
    std::vector<ColumnData> m_columns;
    int m_cols = 0;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    int m_row = -1;
    int m_col = -1;
    EditableSettings m_editable = flexEDNone;
};

} // namespace platform
