#pragma once

#include "platform/VbColor.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The editable grid of the original forms (VSFlexGrid), without a window: shape, texts, the
// current cell, per-cell looks (colours, alignment, font, picture key, format), column and row
// settings, merged cells, the text and whole-grid file modes, and the header-row question of
// printing. The FlexGrid widget (platform/widgets/FlexGrid.h) draws and prints it; logic and
// tests use it alone.
//
// Rows and columns are 0-based; the first FixedRows rows and FixedCols columns are the fixed
// (header) cells, the rest are the scrollable cells. Bad indices raise 381, bad values 380.
namespace platform {

enum CellPropertySettings {
    flexcpText = 0,
    flexcpAlignment = 2, // AlignmentSettings; unset cells take the column's
    flexcpPicture = 3, // a picture key the view resolves ("" for none)
    flexcpPictureAlignment = 4, // AlignmentSettings of the picture in its cell
    flexcpChecked = 5, // CellCheckedSettings; 0 for a cell without a check box
    flexcpBackColor = 6,
    flexcpForeColor = 7,
    flexcpFontSize = 12, // points; unset cells use the grid's font
    flexcpFontBold = 13,
    flexcpTextDisplay = 19, // read only
    flexcpData = 20, // a value the program keeps with the cell; never shown nor saved
    flexcpFormat = 21, // a number pattern for this cell, over the column's ColFormat
};

enum AlignmentSettings {
    flexAlignLeftTop = 0,
    flexAlignLeftCenter = 1,
    flexAlignLeftBottom = 2,
    flexAlignCenterTop = 3,
    flexAlignCenterCenter = 4,
    flexAlignCenterBottom = 5,
    flexAlignRightTop = 6,
    flexAlignRightCenter = 7,
    flexAlignRightBottom = 8,
    flexAlignGeneral = 9, // numbers right, other text left
};

enum CellCheckedSettings {
    flexNoCheckbox = 0,
    flexChecked = 1,
    flexUnchecked = 2,
};

enum MergeSettings {
    flexMergeNever = 0,
    flexMergeFree = 1,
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

// How Sort orders the scrollable rows by the current column.
enum SortSettings {
    flexSortNone = 0,
    flexSortNumericAscending = 3,
    flexSortNumericDescending = 4,
};

// A column's ColComboList that gives its cells an ellipsis button instead of a list.
inline constexpr const char *CellButtonList = "...";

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
inline constexpr int InvalidFileFormat = 321;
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

    // The current cell. Moving it raises RowColChange, EnterCell and AfterRowColChange, in
    // that order, for a move by code as for the user's; a handler that moves it again ends the
    // first move's events there (its own move reports the cell it reached).
    int Row() const { return m_row; }
    void setRow(int row);
    int Col() const { return m_col; }
    void setCol(int col);
    // Makes (row, col) the current cell with one RowColChange, whichever of the two moved.
    void Select(int row, int col);

    // Ranged cell properties. A missing row2/col2 means the single cell row1, col1; the getter
    // reads the first cell of the range. A back colour never set reads as an invalid QVariant
    // (the grid's default colour).
    QVariant Cell(CellPropertySettings setting, int row1, int col1, int row2 = -1, int col2 = -1) const;
    void setCell(CellPropertySettings setting, int row1, int col1, const QVariant &value);
    void setCell(CellPropertySettings setting, int row1, int col1, int row2, int col2, const QVariant &value);

    // A value the program keeps with a row (any copyable type); it moves with its row, and
    // neither the files nor Clear touch it.
    QVariant RowData(int row) const;
    void setRowData(int row, const QVariant &value);

    // Sorts the scrollable rows by the current column's text read as a number (Val), keeping
    // the order of equal values; each row keeps its cells, their looks and its row data.
    void setSort(SortSettings order);

    // "..." gives each scrollable cell of the column an ellipsis button (CellButtonClick).
    QString ColComboList(int col) const;
    void setColComboList(int col, const QString &list);
    bool hasCellButton(int row, int col) const;
    // The user pressed the cell's button. The button belongs to an edit of the cell: BeforeEdit
    // is asked first (nothing happens when the grid is not editable or the edit is refused),
    // then the cell becomes the current one and CellButtonClick is raised.
    void clickCellButton(int row, int col);
    // The user typed a key while editing a cell: KeyPressEdit may change or swallow (0) it.
    // Gives the key to type.
    int keyPressEdit(int row, int col, int keyAscii);

    bool ColHidden(int col) const;
    void setColHidden(int col, bool hidden);
    // In twips; -1 (the initial value) means the default width.
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    // A number pattern of vbrt::Format ("#,###.##"); empty shows the text as stored.
    QString ColFormat(int col) const;
    void setColFormat(int col, const QString &format);

    // The alignment of a column's cells that have none of their own (flexAlignGeneral at first).
    int ColAlignment(int col) const;
    void setColAlignment(int col, int alignment);
    // In twips; -1 (the initial value) means the default height.
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);

    // Merging: with MergeCells other than flexMergeNever, neighbouring cells of a row marked by
    // MergeRow that hold the same, non-empty text show as one cell.
    MergeSettings MergeCells() const { return m_mergeCells; }
    void setMergeCells(MergeSettings mode);
    bool MergeRow(int row) const;
    void setMergeRow(int row, bool merge);
    // The first and last column of the merged cell that holds (row, col); (col, col) when the
    // cell stands alone.
    std::pair<int, int> MergedColumns(int row, int col) const;

    // Sizes the columns col1..col2 to their widest displayed text (merged cells spanning several
    // columns are left out). The text is measured by the measurer a view installs; without one
    // an estimate of the default font serves.
    void AutoSize(int col1, int col2 = -1);
    using TextMeasurer = std::function<int(const QString &text, bool bold, double pointSize)>; // twips
    void setTextMeasurer(TextMeasurer measurer) { m_measurer = std::move(measurer); }

    // The row printed at the top of each page when printing reaches `row`; -1 for none. Asks
    // the GetHeaderRow handlers.
    int headerRowFor(int row);

    // Clears text, formatting (every cell property but the text) or both, of every cell or of
    // the scrollable ones.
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
    // flexFileAll: the whole grid (shape, texts, every cell property, column and row settings,
    // merging) as a JSON document of data only. In every mode LoadGrid refuses a malformed file,
    // or one past the grid file limits (rows, columns, cells, bytes), with 321 and leaves the
    // grid as it was. A missing file raises 53; other modes raise 5. SaveGrid replaces the file
    // in one step: a failed save leaves the previous file whole.
    void SaveGrid(const QString &path, SaveLoadSettings mode) const;
    void LoadGrid(const QString &path, SaveLoadSettings mode);

signals:
    // A cell's text or tick changed, by code or by the user.
    void CellChanged(int row, int col);
    // The user is about to edit a cell; setting cancel refuses the edit.
    void BeforeEdit(int row, int col, bool &cancel);
    // The user has edited a cell (its text is already stored).
    void AfterEdit(int row, int col);
    // Row or Col changed.
    void RowColChange();
    // The current cell changed; Row and Col give the new one.
    void EnterCell();
    // The current cell moved from the old to the new one.
    void AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    // A key typed into the cell being edited; set keyAscii to 0 to swallow it, or to another
    // character to type that instead.
    void KeyPressEdit(int row, int col, int &keyAscii);
    // The ellipsis button of a cell was pressed.
    void CellButtonClick(int row, int col);
    // Printing asks which row to repeat at the top of the page that `row` starts; a handler
    // sets headerRow (-1: none).
    void GetHeaderRow(int row, int &headerRow);

    // For views: rows or columns are about to be added, removed or replaced, and have been.
    void shapeAboutToChange();
    void shapeChanged();
    // Back colours of a range changed.
    void formattingChanged(int row1, int col1, int row2, int col2);
    // Width, hidden state, format or alignment of a column changed.
    void columnChanged(int col);
    // Height of a row changed.
    void rowChanged(int row);
    // Merge mode or a row's merge mark changed.
    void mergeChanged();

private:
    struct CellData
    {
        QString text;
        std::optional<OleColor> backColor;
        std::optional<OleColor> foreColor;
        std::optional<int> alignment;
        QString picture;
        std::optional<int> pictureAlignment;
        int checked = flexNoCheckbox;
        std::optional<bool> bold;
        std::optional<double> fontSize;
        QString format;
        QVariant data;

        void clearFormatting()
        {
            const QString keep = text;
            *this = CellData();
            text = keep;
        }
    };
    struct ColumnData
    {
        bool hidden = false;
        int width = -1;
        QString format;
        int alignment = flexAlignGeneral;
        QString comboList;
    };
    struct RowSettings
    {
        int height = -1;
        bool merge = false;
        QVariant data;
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
    void checkRow(int row) const;
    void saveWholeGrid(const QString &path) const;
    void loadWholeGrid(const QString &path);

    std::vector<std::vector<CellData>> m_cells;
    std::vector<ColumnData> m_columns;
    std::vector<RowSettings> m_rowData;
    MergeSettings m_mergeCells = flexMergeNever;
    TextMeasurer m_measurer;
    int m_cols = 0;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    int m_row = -1;
    int m_col = -1;
    EditableSettings m_editable = flexEDNone;
};

} // namespace platform
