/*
 * Keeps a grid control's state in memory: each cell's text, formatting and data, settings for each
 * column and each row, the fixed rows and columns, and the current cell. Changes are reported
 * through signals. Shape changes are wrapped in shapeAboutToChange and shapeChanged, changed text
 * sends CellChanged, formatting sends formattingChanged, and column settings send columnChanged.
 * Events such as BeforeEdit and GetHeaderRow pass a value that listeners can set, and the code
 * reads it back after the emit. The grid saves and loads comma or tab delimited text, or a JSON
 * file of the whole grid. Both formats are written aside and renamed, and both are held to the
 * file limits below while they are read.
 */
#include "platform/grid/FlexGridModel.h"

#include "platform/files/FileStatements.h"
#include "platform/files/TextCodec.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Format.h"
#include "platform/vbrt/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {
namespace {

// Error number raised when setCell is asked to assign flexcpTextDisplay, which is only ever
// derived from the text and its format.
constexpr int ReadOnlyProperty = 383;

// Raised by every row, column and cell index check, and by AddItem and RemoveItem for positions
// outside what they accept.
[[noreturn]] void invalidIndex()
{
    vbrt::raise(flexerr::InvalidIndex, QStringLiteral("Subscript out of range"));
}

// Raised for a setting outside its accepted range, and for a setting enum value that no switch
// below handles.
[[noreturn]] void invalidValue()
{
    vbrt::raise(flexerr::InvalidPropertyValue, QStringLiteral("Invalid property value"));
}

// Limits of a grid file we are willing to read back: far beyond any report, small enough that
// a damaged or hostile file cannot make us allocate without bound.
constexpr int MaxFileRows = 100000;
constexpr int MaxFileCols = 1000;
// The limits are checked against rows times columns, so 500 rows of 1000 columns (500000 cells)
// pass, but 501 rows at that width are refused.
constexpr qint64 MaxFileCells = 500000;
// Compared with the file's size before it is read, in both load modes, so an oversized file is
// refused without being loaded.
constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;

// The one error for any file that is malformed or past a limit, whether found by the delimited
// parser or by the JSON readers.
[[noreturn]] void invalidFile()
{
    vbrt::raise(flexerr::InvalidFileFormat, QStringLiteral("Invalid file format"));
}

// SaveGrid and LoadGrid call this before they touch the path, so an unsupported mode raises even
// when the path is also bad.
QChar delimiterOf(SaveLoadSettings mode)
{
    switch (mode) {
    case flexFileCommaText:
        return QLatin1Char(',');
    case flexFileTabText:
        return QLatin1Char('\t');
    default:
        break;
    }
    // The whole-grid and formatting modes are not part of the grid yet.
    vbrt::raise(vbrt::errnum::InvalidProcedureCall);
}

// Quotes a field only when a reader could misread it. For example, with a comma delimiter, a"b,c
// is written as "a""b,c". In tab mode a comma alone does not force quotes.
QString quoted(const QString &field, QChar delimiter)
{
    const bool needsQuotes = field.contains(delimiter) || field.contains(QLatin1Char('"'))
        || field.contains(QLatin1Char('\r')) || field.contains(QLatin1Char('\n'));
    if (!needsQuotes)
        return field;
    QString inner = field;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// Records of delimited text: quoted fields may hold the delimiter, doubled quotes and line
// breaks; a record ends at CR LF, LF or CR outside quotes. A line break at the very end closes
// the last record rather than opening an empty one. The grid a file makes is as wide as its
// widest record and as long as its records, so a few kilobytes of separators could ask for
// gigabytes: a file past the grid file limits is refused while it is read.
std::vector<QStringList> parseDelimited(const QString &text, QChar delimiter)
{
    // recordOpen says whether anything has been read since the last line break, so a trailing
    // break does not add an empty record.
    std::vector<QStringList> records;
    QStringList record;
    QString field;
    bool inQuotes = false;
    bool recordOpen = false;
    qsizetype widest = 0;
    // widest covers every record so far, including this one, and is taken before the check. The
    // product then bounds the grid LoadGrid will build, which is rows times its widest record, not
    // the sum of the fields.
    const auto closeRecord = [&] {
        widest = std::max(widest, record.size());
        records.push_back(record);
        record.clear();
        if (static_cast<qint64>(records.size()) > MaxFileRows
            || static_cast<qint64>(records.size()) * widest > MaxFileCells)
            invalidFile();
    };
    // Checked as each field is added, so one very long line is refused as soon as it passes the
    // column limit.
    const auto closeField = [&] {
        record.append(field);
        field.clear();
        if (record.size() > MaxFileCols)
            invalidFile();
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = text.at(i);
        // Inside quotes, a doubled quote gives one literal quote and a lone quote ends the
        // quoting. Delimiters, CR and LF are kept as text.
        if (inQuotes) {
            if (ch == QLatin1Char('"')) {
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    field += ch;
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                field += ch;
            }
            continue;
        }
        // A quote opens quoting only at the start of a field. Characters after a closing quote
        // join the same field, so "ab"cd reads as abcd.
        if (ch == QLatin1Char('"') && field.isEmpty()) {
            inQuotes = true;
            // A field of just "" still marks the record as open, so a line holding only an empty
            // quoted field counts as a record.
            recordOpen = true;
        } else if (ch == delimiter) {
            closeField();
            recordOpen = true;
        } else if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            // CR LF is taken as a single break, and a lone CR or LF each end a record. A blank
            // line therefore gives a record of one empty field: "a\n\nb" gives ["a"], [""], ["b"].
            if (ch == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            closeField();
            closeRecord();
            recordOpen = false;
        } else {
            field += ch;
            recordOpen = true;
        }
    }
    // Closes a last record that has no line break after it. Empty text gives no records at all.
    if (recordOpen) {
        closeField();
        closeRecord();
    }
    return records;
}

// Written aside and renamed, so a failed save leaves the previous file whole.
void writeWhole(const QString &path, const QByteArray &bytes)
{
    // Name and folder are checked first, so those errors come before any file is created.
    if (path.trimmed().isEmpty())
        vbrt::raise(vbrt::errnum::BadFileNameOrNumber);
    if (!QFileInfo(path).absoluteDir().exists())
        vbrt::raise(vbrt::errnum::PathNotFound);
    // What the system said to the open is the reason told (no room, an I/O error, no right).
    QSaveFile file(path);
    platform::openChecked(file);
    platform::writeChecked(file, bytes);
    platform::commitChecked(file);
}

// Reads the whole file with no size bound of its own. Both callers check MaxFileBytes before they
// call it.
QByteArray readWhole(const QString &path)
{
    if (path.trimmed().isEmpty())
        vbrt::raise(vbrt::errnum::BadFileNameOrNumber);
    const QFileInfo info(path);
    // A missing file raises FileNotFound. A folder, or a file that will not open for reading,
    // raises PathFileAccessError.
    if (!info.exists())
        vbrt::raise(vbrt::errnum::FileNotFound);
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        vbrt::raise(vbrt::errnum::PathFileAccessError);
    return file.readAll();
}

// The value a whole-grid file must carry under "format". loadWholeGrid refuses any other value,
// and a missing key as well.
const QLatin1String WholeGridTag("orvane-flexgrid");

int intIn(const QJsonObject &object, const char *key, int low, int high, int fallback)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined())
        return fallback;
    if (!value.isDouble())
        invalidFile();
    const double number = value.toDouble();
    if (!vbrt::fitsWhole<int>(number) || number != std::trunc(number) || number < low || number > high)
        invalidFile();
    return static_cast<int>(number);
}

// A colour as the grid keeps it: a whole number of 32 bits (system colours are negative).
OleColor colorIn(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    const double number = value.toDouble();
    // The range runs from the smallest qint32 to the largest quint32, so both negative system
    // colours and unsigned values up to 0xFFFFFFFF are accepted. fitsWhole comes first so the cast
    // to qint64 is defined. A missing key reads as not a double and is refused, so callers check
    // contains first.
    if (!value.isDouble() || number != std::trunc(number) || !vbrt::fitsWhole<qint64>(number)
        || number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<quint32>::max())
        invalidFile();
    return static_cast<OleColor>(static_cast<qint64>(number));
}

// A missing key reads as empty text. A present value that is not a string is refused.
QString textIn(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined())
        return {};
    if (!value.isString())
        invalidFile();
    return value.toString();
}

} // namespace

FlexGridModel::FlexGridModel(QObject *parent)
    : QObject(parent)
{
    // resize runs before the fixed counts are set, so its clamping works on their initial values.
    // The default grid has 50 rows and 10 columns.
    resize(50, 10);
    m_fixedRows = 1;
    m_fixedCols = 1;
    // Set directly rather than through setCurrent, so construction sends no cell-change signals.
    m_row = 1;
    m_col = 1;
}

FlexGridModel::~FlexGridModel() = default;

// Editing is refused when it is switched off, for a fixed cell and for an index outside the grid.
// Otherwise any BeforeEdit listener that sets cancel vetoes it.
bool FlexGridModel::requestEdit(int row, int col)
{
    if (m_editable == flexEDNone || row < m_fixedRows || col < m_fixedCols || row >= Rows() || col >= m_cols)
        return false;
    bool cancel = false;
    emit BeforeEdit(row, col, cancel);
    return !cancel;
}

void FlexGridModel::resize(int rows, int cols)
{
    // A negative count raises before anything changes or any signal is sent.
    if (rows < 0 || cols < 0)
        invalidValue();
    emit shapeAboutToChange();
    // m_cols is set before new rows are made from emptyRow. Existing rows are widened or cut in
    // place, and shrinking drops trailing rows and columns together with their data.
    m_cols = cols;
    m_columns.resize(static_cast<size_t>(cols));
    for (auto &row : m_cells)
        row.resize(static_cast<size_t>(cols));
    m_cells.resize(static_cast<size_t>(rows), emptyRow());
    m_rowData.resize(static_cast<size_t>(rows));
    // Fixed counts are clamped to the new size, so a grid cut to 0 rows has 0 fixed rows.
    m_fixedRows = std::min(m_fixedRows, rows);
    m_fixedCols = std::min(m_fixedCols, cols);
    emit shapeChanged();
    // Runs after shapeChanged, so listeners see the new shape before the current cell moves. For
    // example, shrinking to 3 rows with row 10 current makes row 2 current.
    keepCurrentCellInside();
}

void FlexGridModel::setRows(int rows)
{
    // Skips an unchanged count so no shape signals are sent.
    if (rows != Rows())
        resize(rows, m_cols);
}

void FlexGridModel::setCols(int cols)
{
    if (cols != m_cols)
        resize(Rows(), cols);
}

void FlexGridModel::setFixedRows(int rows)
{
    // Up to Rows() fixed rows are accepted, so every row may be fixed.
    if (rows < 0 || rows > Rows())
        invalidValue();
    if (rows == m_fixedRows)
        return;
    emit shapeAboutToChange();
    m_fixedRows = rows;
    emit shapeChanged();
}

void FlexGridModel::setFixedCols(int cols)
{
    if (cols < 0 || cols > m_cols)
        invalidValue();
    if (cols == m_fixedCols)
        return;
    emit shapeAboutToChange();
    m_fixedCols = cols;
    emit shapeChanged();
}

void FlexGridModel::checkCell(int row, int col) const
{
    if (row < 0 || row >= Rows() || col < 0 || col >= m_cols)
        invalidIndex();
}

void FlexGridModel::checkCol(int col) const
{
    if (col < 0 || col >= m_cols)
        invalidIndex();
}

QString FlexGridModel::TextMatrix(int row, int col) const
{
    checkCell(row, col);
    // All indexes are zero-based and include the fixed rows and columns.
    return m_cells[size_t(row)][size_t(col)].text;
}

void FlexGridModel::setTextMatrix(int row, int col, const QString &text)
{
    checkCell(row, col);
    QString &stored = m_cells[size_t(row)][size_t(col)].text;
    // Assigning the text a cell already has sends no CellChanged. Clear and setCell rely on this,
    // so they signal only the cells that really change.
    if (stored == text)
        return;
    stored = text;
    emit CellChanged(row, col);
}

QString FlexGridModel::TextDisplay(int row, int col) const
{
    checkCell(row, col);
    const CellData &cell = m_cells[size_t(row)][size_t(col)];
    const QString &text = cell.text;
    // A cell's own format applies wherever it is set; the column's only to scrollable cells.
    QString format = cell.format;
    // Fixed cells never pick up the column's format. A cell's own format applies wherever it is
    // set.
    if (format.isEmpty() && row >= m_fixedRows && col >= m_fixedCols)
        format = m_columns[size_t(col)].format;
    // Only numeric text is formatted. For example, text "3.5" in a column formatted "0.00" is
    // passed to vbrt::Format as the double 3.5.
    if (format.isEmpty() || !vbrt::IsNumeric(text))
        return text;
    try {
        return vbrt::Format(vbrt::CDbl(text), format);
    } catch (const vbrt::VbError &) {
        // A pattern the formatter does not know shows the text as stored rather than nothing.
        return text;
    }
}

void FlexGridModel::AddItem(const QString &item, int index)
{
    // -1 appends. Otherwise any position from 0 to Rows() is accepted, with Rows() also appending.
    if (index == -1)
        index = Rows();
    if (index < 0 || index > Rows())
        invalidIndex();
    auto row = emptyRow();
    // Tab-separated fields fill the columns from the left. Fields past the last column are dropped
    // and missing ones stay empty, so "a\tb\tc" in a 2-column grid gives a and b.
    const QStringList fields = item.split(QLatin1Char('\t'));
    for (int c = 0; c < m_cols && c < fields.size(); ++c)
        row[size_t(c)].text = fields.at(c);
    emit shapeAboutToChange();
    m_cells.insert(m_cells.begin() + index, std::move(row));
    m_rowData.insert(m_rowData.begin() + index, RowSettings());
    emit shapeChanged();
}

void FlexGridModel::RemoveItem(int row)
{
    // Fixed rows cannot be removed.
    if (row < m_fixedRows || row >= Rows())
        invalidIndex();
    emit shapeAboutToChange();
    m_cells.erase(m_cells.begin() + row);
    m_rowData.erase(m_rowData.begin() + row);
    emit shapeChanged();
    // Removing the last row may leave the current row past the end, so it is pulled back in.
    keepCurrentCellInside();
}

void FlexGridModel::setCurrent(int row, int col)
{
    if (row == m_row && col == m_col)
        return;
    const int oldRow = m_row;
    const int oldCol = m_col;
    // The new position is stored before any signal. A listener that calls setCurrent again starts
    // its own sequence of signals, and movedOn then stops this one so listeners are not told of a
    // cell that is no longer current.
    m_row = row;
    m_col = col;
    const auto movedOn = [&] { return m_row != row || m_col != col; };
    emit RowColChange();
    if (movedOn())
        return;
    emit EnterCell();
    if (movedOn())
        return;
    emit AfterRowColChange(oldRow, oldCol, row, col);
}

void FlexGridModel::setRow(int row)
{
    // -1 means no current row, as keepCurrentCellInside leaves it on a grid with no rows.
    if (row < -1 || row >= Rows())
        invalidIndex();
    setCurrent(row, m_col);
}

void FlexGridModel::setCol(int col)
{
    if (col < -1 || col >= m_cols)
        invalidIndex();
    setCurrent(m_row, col);
}

void FlexGridModel::Select(int row, int col)
{
    if (row < -1 || row >= Rows() || col < -1 || col >= m_cols)
        invalidIndex();
    setCurrent(row, col);
}

void FlexGridModel::keepCurrentCellInside()
{
    // Only ever moves the current cell back. With 0 rows or 0 columns the result is -1.
    setCurrent(std::min(m_row, Rows() - 1), std::min(m_col, m_cols - 1));
}

FlexGridModel::Range FlexGridModel::range(int row1, int col1, int row2, int col2) const
{
    // A negative second corner means the range is just the first cell.
    if (row2 < 0)
        row2 = row1;
    if (col2 < 0)
        col2 = col1;
    checkCell(row1, col1);
    checkCell(row2, col2);
    // Both corners are checked and then ordered, so (5,3,2,1) gives rows 2 to 5 and columns 1 to
    // 3.
    return { std::min(row1, row2), std::min(col1, col2), std::max(row1, row2), std::max(col1, col2) };
}

// Reads only the range's top-left cell. An unset colour, picture alignment or font size gives an
// invalid QVariant, an unset alignment falls back to the column's, and unset bold reads as false.
QVariant FlexGridModel::Cell(CellPropertySettings setting, int row1, int col1, int row2, int col2) const
{
    const Range r = range(row1, col1, row2, col2);
    const CellData &cell = m_cells[size_t(r.row1)][size_t(r.col1)];
    switch (setting) {
    case flexcpText:
        return cell.text;
    case flexcpTextDisplay:
        return TextDisplay(r.row1, r.col1);
    case flexcpBackColor:
        return cell.backColor ? QVariant::fromValue<OleColor>(*cell.backColor) : QVariant();
    case flexcpForeColor:
        return cell.foreColor ? QVariant::fromValue<OleColor>(*cell.foreColor) : QVariant();
    case flexcpAlignment:
        return cell.alignment.value_or(m_columns[size_t(r.col1)].alignment);
    case flexcpPicture:
        return cell.picture;
    case flexcpPictureAlignment:
        return cell.pictureAlignment ? QVariant(*cell.pictureAlignment) : QVariant();
    case flexcpChecked:
        return cell.checked;
    case flexcpFontBold:
        return cell.bold.value_or(false);
    case flexcpFontSize:
        return cell.fontSize ? QVariant(*cell.fontSize) : QVariant();
    case flexcpFormat:
        return cell.format;
    case flexcpData:
        return cell.data;
    }
    // Reached only for a setting value the switch does not name.
    invalidValue();
}

void FlexGridModel::setCell(CellPropertySettings setting, int row1, int col1, const QVariant &value)
{
    setCell(setting, row1, col1, row1, col1, value);
}

void FlexGridModel::setCell(CellPropertySettings setting, int row1, int col1, int row2, int col2, const QVariant &value)
{
    const Range r = range(row1, col1, row2, col2);
    switch (setting) {
    // Text goes through setTextMatrix cell by cell, so each cell that changes sends its own
    // CellChanged.
    case flexcpText: {
        const QString text = value.toString();
        for (int row = r.row1; row <= r.row2; ++row)
            for (int col = r.col1; col <= r.col2; ++col)
                setTextMatrix(row, col, text);
        return;
    }
    case flexcpTextDisplay:
        vbrt::raise(ReadOnlyProperty, QStringLiteral("Property is read-only"));
    default:
        break;
    }
    // Applies a change to every cell of the range, then sends a single formattingChanged for the
    // whole range.
    const auto forEach = [&](const auto &apply) {
        for (int row = r.row1; row <= r.row2; ++row)
            for (int col = r.col1; col <= r.col2; ++col)
                apply(m_cells[size_t(row)][size_t(col)]);
        emit formattingChanged(r.row1, r.col1, r.row2, r.col2);
    };
    switch (setting) {
    case flexcpBackColor:
    case flexcpForeColor: {
        std::optional<OleColor> color;
        // An invalid QVariant clears the colour. Anything that is not a number raises
        // TypeMismatch.
        if (value.isValid()) {
            bool ok = false;
            // System colours arrive as negative 32-bit values from code that holds them as Long.
            const qlonglong number = value.toLongLong(&ok);
            if (!ok)
                vbrt::raise(vbrt::errnum::TypeMismatch);
            color = static_cast<OleColor>(number);
        }
        if (setting == flexcpBackColor)
            forEach([&](CellData &cell) { cell.backColor = color; });
        else
            forEach([&](CellData &cell) { cell.foreColor = color; });
        return;
    }
    case flexcpAlignment:
    case flexcpPictureAlignment: {
        std::optional<int> alignment;
        // An invalid QVariant clears the alignment. A value outside flexAlignLeftTop to
        // flexAlignGeneral is refused before any cell changes.
        if (value.isValid()) {
            bool ok = false;
            alignment = value.toInt(&ok);
            if (!ok || *alignment < flexAlignLeftTop || *alignment > flexAlignGeneral)
                invalidValue();
        }
        if (setting == flexcpAlignment)
            forEach([&](CellData &cell) { cell.alignment = alignment; });
        else
            forEach([&](CellData &cell) { cell.pictureAlignment = alignment; });
        return;
    }
    case flexcpPicture: {
        const QString key = value.toString();
        forEach([&](CellData &cell) { cell.picture = key; });
        return;
    }
    case flexcpChecked: {
        bool ok = false;
        // An invalid QVariant removes the checkbox. Otherwise only flexNoCheckbox to flexUnchecked
        // are accepted.
        const int checked = value.isValid() ? value.toInt(&ok) : flexNoCheckbox;
        if (value.isValid() && (!ok || checked < flexNoCheckbox || checked > flexUnchecked))
            invalidValue();
        // A tick is part of the cell's content: each cell whose tick changes is a changed cell.
        std::vector<std::pair<int, int>> changed;
        // The changed cells are gathered before the new value is written, so the comparison sees
        // the old ticks. They are signalled after formattingChanged.
        for (int row = r.row1; row <= r.row2; ++row)
            for (int col = r.col1; col <= r.col2; ++col)
                if (m_cells[size_t(row)][size_t(col)].checked != checked)
                    changed.emplace_back(row, col);
        forEach([&](CellData &cell) { cell.checked = checked; });
        for (const auto &[row, col] : changed)
            emit CellChanged(row, col);
        return;
    }
    case flexcpFontBold: {
        // Bold is always stored as set, even when false. There is no way here to return it to
        // unset.
        const bool bold = value.toBool();
        forEach([&](CellData &cell) { cell.bold = bold; });
        return;
    }
    case flexcpFontSize: {
        std::optional<double> size;
        if (value.isValid()) {
            bool ok = false;
            size = value.toDouble(&ok);
            // Sizes must be above 0 and at most 400. An invalid QVariant clears the size.
            if (!ok || *size <= 0 || *size > 400)
                invalidValue();
        }
        forEach([&](CellData &cell) { cell.fontSize = size; });
        return;
    }
    case flexcpFormat: {
        const QString format = value.toString();
        // An empty string leaves the cell without a format of its own, because TextDisplay treats
        // an empty format as unset.
        forEach([&](CellData &cell) { cell.format = format; });
        return;
    }
    case flexcpData: {
        // Data is stored with no signal, because it is not shown.
        for (int row = r.row1; row <= r.row2; ++row)
            for (int col = r.col1; col <= r.col2; ++col)
                m_cells[size_t(row)][size_t(col)].data = value;
        return;
    }
    default:
        break;
    }
    invalidValue();
}
QVariant FlexGridModel::RowData(int row) const
{
    checkRow(row);
    return m_rowData[size_t(row)].data;
}

void FlexGridModel::setRowData(int row, const QVariant &value)
{
    checkRow(row);
    // Stored with no signal.
    m_rowData[size_t(row)].data = value;
}

void FlexGridModel::setSort(SortSettings order)
{
    if (order == flexSortNone)
        return;
    // Only numeric ascending and descending are accepted. flexSortNone does nothing.
    if (order != flexSortNumericAscending && order != flexSortNumericDescending)
        invalidValue();
    const int col = m_col;
    // The sort key comes from the current column, so with no current column (-1) this raises.
    checkCol(col);
    if (Rows() - m_fixedRows < 2)
        return;
    struct Line
    {
        double key;
        std::vector<CellData> cells;
        RowSettings settings;
    };
    std::vector<Line> lines;
    // Only scrollable rows take part. Their cells are moved out and their settings copied, so each
    // row keeps its settings as it moves.
    for (int row = m_fixedRows; row < Rows(); ++row) {
        lines.push_back({ vbrt::Val(m_cells[size_t(row)][size_t(col)].text), std::move(m_cells[size_t(row)]),
            m_rowData[size_t(row)] });
    }
    // The stable sort keeps rows with equal keys in their order: keys 3, 1, 3 ascending give 1,
    // then the first 3, then the second.
    std::stable_sort(lines.begin(), lines.end(), [order](const Line &a, const Line &b) {
        return order == flexSortNumericAscending ? a.key < b.key : a.key > b.key;
    });
    emit shapeAboutToChange();
    for (size_t i = 0; i < lines.size(); ++i) {
        m_cells[size_t(m_fixedRows) + i] = std::move(lines[i].cells);
        m_rowData[size_t(m_fixedRows) + i] = lines[i].settings;
    }
    emit shapeChanged();
}

QString FlexGridModel::ColComboList(int col) const
{
    checkCol(col);
    return m_columns[size_t(col)].comboList;
}

void FlexGridModel::setColComboList(int col, const QString &list)
{
    checkCol(col);
    if (m_columns[size_t(col)].comboList == list)
        return;
    m_columns[size_t(col)].comboList = list;
    // Sent only when the list really changes.
    emit columnChanged(col);
}

bool FlexGridModel::hasCellButton(int row, int col) const
{
    if (row < m_fixedRows || col < m_fixedCols || row >= Rows() || col >= m_cols)
        return false;
    // Only scrollable cells can have a button, and only in a column whose combo list is exactly
    // CellButtonList.
    return m_columns[size_t(col)].comboList == QLatin1String(CellButtonList);
}

void FlexGridModel::clickCellButton(int row, int col)
{
    // The button belongs to the cell being edited, so the edit is asked for first.
    if (!hasCellButton(row, col) || !requestEdit(row, col))
        return;
    // The cell becomes current before CellButtonClick, so handlers find it as the current cell.
    setCurrent(row, col);
    emit CellButtonClick(row, col);
}

int FlexGridModel::keyPressEdit(int row, int col, int keyAscii)
{
    emit KeyPressEdit(row, col, keyAscii);
    // Returns keyAscii as it stands after the signal.
    return keyAscii;
}

bool FlexGridModel::ColHidden(int col) const
{
    checkCol(col);
    return m_columns[size_t(col)].hidden;
}

void FlexGridModel::setColHidden(int col, bool hidden)
{
    checkCol(col);
    if (m_columns[size_t(col)].hidden == hidden)
        return;
    m_columns[size_t(col)].hidden = hidden;
    emit columnChanged(col);
}

int FlexGridModel::ColWidth(int col) const
{
    checkCol(col);
    return m_columns[size_t(col)].width;
}

void FlexGridModel::setColWidth(int col, int twips)
{
    checkCol(col);
    // -1 is the lowest width accepted, and AutoSize never asks for less than PaddingTwips.
    if (twips < -1)
        invalidValue();
    if (m_columns[size_t(col)].width == twips)
        return;
    m_columns[size_t(col)].width = twips;
    emit columnChanged(col);
}

QString FlexGridModel::ColFormat(int col) const
{
    checkCol(col);
    return m_columns[size_t(col)].format;
}

void FlexGridModel::setColFormat(int col, const QString &format)
{
    checkCol(col);
    if (m_columns[size_t(col)].format == format)
        return;
    m_columns[size_t(col)].format = format;
    emit columnChanged(col);
}

void FlexGridModel::Clear(ClearWhereSettings where, ClearWhatSettings what)
{
    // flexClearScrollable starts at the first scrollable row and column. Any other where clears
    // from row 0 and column 0.
    const int row1 = where == flexClearScrollable ? m_fixedRows : 0;
    const int col1 = where == flexClearScrollable ? m_fixedCols : 0;
    // Nothing to clear, for example when every row is fixed.
    if (row1 >= Rows() || col1 >= m_cols)
        return;
    // Formatting is cleared first and signalled once for the whole region.
    if (what == flexClearEverything || what == flexClearFormatting) {
        for (int row = row1; row < Rows(); ++row)
            for (int col = col1; col < m_cols; ++col)
                m_cells[size_t(row)][size_t(col)].clearFormatting();
        emit formattingChanged(row1, col1, Rows() - 1, m_cols - 1);
    }
    // Text is cleared through setTextMatrix, so only cells that had text send CellChanged. Any
    // what other than these three values clears nothing.
    if (what == flexClearEverything || what == flexClearText) {
        for (int row = row1; row < Rows(); ++row)
            for (int col = col1; col < m_cols; ++col)
                setTextMatrix(row, col, QString());
    }
}

void FlexGridModel::SaveGrid(const QString &path, SaveLoadSettings mode) const
{
    // The whole-grid mode goes to JSON before the delimiter is chosen.
    if (mode == flexFileAll) {
        saveWholeGrid(path);
        return;
    }
    const QChar delimiter = delimiterOf(mode);
    if (path.trimmed().isEmpty())
        vbrt::raise(vbrt::errnum::BadFileNameOrNumber);

    QString text;
    // Every cell is written, fixed ones included, as shown by TextDisplay, so formatted numbers
    // are saved formatted. Each record ends in CR LF, and the text is encoded as UTF-8.
    for (int row = 0; row < Rows(); ++row) {
        for (int col = 0; col < m_cols; ++col) {
            if (col > 0)
                text += delimiter;
            text += quoted(TextDisplay(row, col), delimiter);
        }
        text += QStringLiteral("\r\n");
    }

    writeWhole(path, text.toUtf8());
}

void FlexGridModel::LoadGrid(const QString &path, SaveLoadSettings mode)
{
    if (mode == flexFileAll) {
        loadWholeGrid(path);
        return;
    }
    const QChar delimiter = delimiterOf(mode);
    const QFileInfo info(path);
    // A missing file skips the size check and reaches readWhole, which raises FileNotFound.
    if (info.exists() && info.size() > MaxFileBytes)
        invalidFile();
    // Parsing raises before any signal or change, so a refused file leaves the grid as it was.
    const std::vector<QStringList> records = parseDelimited(platform::decodeText(readWhole(path)), delimiter);

    // The grid is never made smaller than its fixed rows and columns. For example, with 1 fixed
    // row and 1 fixed column, a file of 3 records whose widest has 4 fields gives 3 rows and 4
    // columns, while an empty file gives 1 row and 1 column.
    int cols = m_fixedCols;
    for (const QStringList &record : records)
        cols = std::max(cols, static_cast<int>(record.size()));
    const int rows = std::max(m_fixedRows, static_cast<int>(records.size()));

    emit shapeAboutToChange();
    m_cols = cols;
    m_columns.resize(size_t(cols));
    m_cells.resize(size_t(rows));
    m_rowData.resize(size_t(rows));
    // Only text is replaced. Cells, columns and row settings that existed before keep their
    // formatting and data, and cells with no field in the file are emptied.
    for (int row = 0; row < rows; ++row) {
        auto &cells = m_cells[size_t(row)];
        cells.resize(size_t(cols));
        const QStringList *record = row < static_cast<int>(records.size()) ? &records[size_t(row)] : nullptr;
        for (int col = 0; col < cols; ++col)
            cells[size_t(col)].text = record && col < record->size() ? record->at(col) : QString();
    }
    emit shapeChanged();
    // Current cell pulled into the new shape, after listeners have seen it.
    keepCurrentCellInside();
}

void FlexGridModel::checkRow(int row) const
{
    if (row < 0 || row >= Rows())
        invalidIndex();
}

int FlexGridModel::ColAlignment(int col) const
{
    checkCol(col);
    return m_columns[size_t(col)].alignment;
}

void FlexGridModel::setColAlignment(int col, int alignment)
{
    checkCol(col);
    // The same range setCell accepts for a cell's alignment.
    if (alignment < flexAlignLeftTop || alignment > flexAlignGeneral)
        invalidValue();
    if (m_columns[size_t(col)].alignment == alignment)
        return;
    m_columns[size_t(col)].alignment = alignment;
    emit columnChanged(col);
}

int FlexGridModel::RowHeight(int row) const
{
    checkRow(row);
    return m_rowData[size_t(row)].height;
}

void FlexGridModel::setRowHeight(int row, int twips)
{
    checkRow(row);
    if (twips < -1)
        invalidValue();
    if (m_rowData[size_t(row)].height == twips)
        return;
    m_rowData[size_t(row)].height = twips;
    emit rowChanged(row);
}

void FlexGridModel::setMergeCells(MergeSettings mode)
{
    // Only Never and Free are accepted.
    if (mode != flexMergeNever && mode != flexMergeFree)
        invalidValue();
    if (m_mergeCells == mode)
        return;
    m_mergeCells = mode;
    emit mergeChanged();
}

bool FlexGridModel::MergeRow(int row) const
{
    checkRow(row);
    return m_rowData[size_t(row)].merge;
}

void FlexGridModel::setMergeRow(int row, bool merge)
{
    checkRow(row);
    if (m_rowData[size_t(row)].merge == merge)
        return;
    m_rowData[size_t(row)].merge = merge;
    emit mergeChanged();
}

std::pair<int, int> FlexGridModel::MergedColumns(int row, int col) const
{
    checkCell(row, col);
    // A cell spans only itself unless merging is on and its row's merge flag is set.
    if (m_mergeCells == flexMergeNever || !m_rowData[size_t(row)].merge)
        return { col, col };
    const auto &cells = m_cells[size_t(row)];
    const QString &text = cells[size_t(col)].text;
    // Empty cells never merge. Otherwise the span covers the adjacent cells with the same text,
    // fixed ones included: in a row A, A, B, A, column 1 spans 0 to 1 and column 3 spans only
    // itself.
    if (text.isEmpty())
        return { col, col };
    int first = col;
    while (first > 0 && cells[size_t(first - 1)].text == text)
        --first;
    int last = col;
    while (last + 1 < m_cols && cells[size_t(last + 1)].text == text)
        ++last;
    return { first, last };
}

void FlexGridModel::AutoSize(int col1, int col2)
{
    // A negative col2 means only col1. The two may be given in either order.
    if (col2 < 0)
        col2 = col1;
    checkCol(col1);
    checkCol(col2);
    // Padding on both sides of the text, as the control left it.
    constexpr int PaddingTwips = 120;
    // A measurer set on the grid wins. Otherwise this estimate is used: 10 characters at 8 points,
    // not bold, give 10 × 105 = 1050 twips, so the column becomes 1170. An unset font size counts
    // as 8 points.
    const TextMeasurer measure = m_measurer ? m_measurer : [](const QString &text, bool bold, double pointSize) {
        // About 7 pixels a character at 8 points on a 96 dpi screen.
        const double perChar = 105.0 * (pointSize > 0 ? pointSize / 8.0 : 1.0) * (bold ? 1.1 : 1.0);
        return static_cast<int>(text.size() * perChar);
    };
    // Every row is measured, fixed ones included.
    for (int col = std::min(col1, col2); col <= std::max(col1, col2); ++col) {
        int widest = 0;
        for (int row = 0; row < Rows(); ++row) {
            // Cells that span several columns are skipped, because their text does not have to fit
            // one column.
            const auto span = MergedColumns(row, col);
            if (span.first != span.second)
                continue;
            const CellData &cell = m_cells[size_t(row)][size_t(col)];
            // The shown text is measured, so formatting counts. An empty column ends up
            // PaddingTwips wide.
            const QString shown = TextDisplay(row, col);
            if (shown.isEmpty())
                continue;
            widest = std::max(widest, measure(shown, cell.bold.value_or(false), cell.fontSize.value_or(0.0)));
        }
        setColWidth(col, widest + PaddingTwips);
    }
}

int FlexGridModel::headerRowFor(int row)
{
    int headerRow = -1;
    // -1 unless a GetHeaderRow listener sets it. A row past the end is treated as no header row.
    emit GetHeaderRow(row, headerRow);
    if (headerRow >= Rows())
        headerRow = -1;
    return headerRow;
}

void FlexGridModel::saveWholeGrid(const QString &path) const
{
    QJsonObject root;
    root.insert(QStringLiteral("format"), WholeGridTag);
    // loadWholeGrid accepts only version 1.
    root.insert(QStringLiteral("version"), 1);
    root.insert(QStringLiteral("rows"), Rows());
    root.insert(QStringLiteral("cols"), m_cols);
    root.insert(QStringLiteral("fixedRows"), m_fixedRows);
    root.insert(QStringLiteral("fixedCols"), m_fixedCols);
    root.insert(QStringLiteral("mergeCells"), static_cast<int>(m_mergeCells));

    QJsonArray columns;
    for (const ColumnData &c : m_columns) {
        QJsonObject column;
        column.insert(QStringLiteral("width"), c.width);
        column.insert(QStringLiteral("hidden"), c.hidden);
        column.insert(QStringLiteral("format"), c.format);
        column.insert(QStringLiteral("alignment"), c.alignment);
        columns.append(column);
    }
    root.insert(QStringLiteral("columns"), columns);

    // rowSettings has one entry per row and columns one per column. The loader insists on those
    // lengths when the arrays are present.
    QJsonArray rows;
    QJsonArray cells;
    for (int r = 0; r < Rows(); ++r) {
        const RowSettings &data = m_rowData[size_t(r)];
        QJsonObject row;
        row.insert(QStringLiteral("height"), data.height);
        row.insert(QStringLiteral("merge"), data.merge);
        rows.append(row);
        for (int c = 0; c < m_cols; ++c) {
            const CellData &cell = m_cells[size_t(r)][size_t(c)];
            // Only set properties are written, and a cell with none is left out. Tick state and
            // data are never written, so a loaded cell has them as a new cell does.
            QJsonObject o;
            if (!cell.text.isEmpty())
                o.insert(QStringLiteral("text"), cell.text);
            if (cell.backColor)
                o.insert(QStringLiteral("back"), static_cast<qint64>(*cell.backColor));
            if (cell.foreColor)
                o.insert(QStringLiteral("fore"), static_cast<qint64>(*cell.foreColor));
            if (cell.alignment)
                o.insert(QStringLiteral("align"), *cell.alignment);
            if (!cell.picture.isEmpty())
                o.insert(QStringLiteral("picture"), cell.picture);
            if (cell.pictureAlignment)
                o.insert(QStringLiteral("pictureAlign"), *cell.pictureAlignment);
            if (cell.bold)
                o.insert(QStringLiteral("bold"), *cell.bold);
            if (cell.fontSize)
                o.insert(QStringLiteral("size"), *cell.fontSize);
            if (!cell.format.isEmpty())
                o.insert(QStringLiteral("cellFormat"), cell.format);
            if (o.isEmpty())
                continue;
            o.insert(QStringLiteral("r"), r);
            o.insert(QStringLiteral("c"), c);
            cells.append(o);
        }
    }
    root.insert(QStringLiteral("rowSettings"), rows);
    root.insert(QStringLiteral("cells"), cells);
    // writeWhole keeps the previous file if any step of the save fails.
    writeWhole(path, QJsonDocument(root).toJson(QJsonDocument::Indented));
}

void FlexGridModel::loadWholeGrid(const QString &path)
{
    const QFileInfo info(path);
    // Checked before reading, so an oversized file is never loaded into memory.
    if (info.exists() && info.size() > MaxFileBytes)
        invalidFile();
    const QByteArray bytes = readWhole(path);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        invalidFile();
    const QJsonObject root = document.object();
    // A missing "format" reads as empty and is refused. A missing version gets the fallback 0, so
    // the version is required too.
    if (root.value(QStringLiteral("format")).toString() != WholeGridTag || intIn(root, "version", 1, 1, 0) != 1)
        invalidFile();
    // The -1 fallbacks make rows and cols required. Each has its own limit, and their product is
    // checked as well.
    const int rows = intIn(root, "rows", 0, MaxFileRows, -1);
    const int cols = intIn(root, "cols", 0, MaxFileCols, -1);
    if (rows < 0 || cols < 0 || static_cast<qint64>(rows) * cols > MaxFileCells)
        invalidFile();
    // Fixed counts may be as large as the grid itself.
    const int fixedRows = intIn(root, "fixedRows", 0, rows, 0);
    const int fixedCols = intIn(root, "fixedCols", 0, cols, 0);
    const int mergeCells = intIn(root, "mergeCells", flexMergeNever, flexMergeFree, flexMergeNever);

    // Everything is read into new storage first: a file refused half way leaves the grid whole.
    std::vector<ColumnData> columns(static_cast<size_t>(cols));
    const QJsonValue columnsValue = root.value(QStringLiteral("columns"));
    if (!columnsValue.isUndefined()) {
        // When present, the columns array must have exactly one object per column. A missing array
        // leaves every column with its default settings.
        if (!columnsValue.isArray() || columnsValue.toArray().size() != cols)
            invalidFile();
        const QJsonArray array = columnsValue.toArray();
        for (int c = 0; c < cols; ++c) {
            if (!array.at(c).isObject())
                invalidFile();
            const QJsonObject o = array.at(c).toObject();
            ColumnData &column = columns[size_t(c)];
            // Widths from -1 to 1000000 are accepted, and a missing width gives -1.
            column.width = intIn(o, "width", -1, 1000000, -1);
            // A hidden value that is not a boolean reads as false and is not refused.
            column.hidden = o.value(QStringLiteral("hidden")).toBool(false);
            column.format = textIn(o, "format");
            column.alignment = intIn(o, "alignment", flexAlignLeftTop, flexAlignGeneral, flexAlignGeneral);
        }
    }
    std::vector<RowSettings> rowData(static_cast<size_t>(rows));
    const QJsonValue rowsValue = root.value(QStringLiteral("rowSettings"));
    if (!rowsValue.isUndefined()) {
        // As with columns, there must be exactly one row entry per row when the array is present.
        if (!rowsValue.isArray() || rowsValue.toArray().size() != rows)
            invalidFile();
        const QJsonArray array = rowsValue.toArray();
        for (int r = 0; r < rows; ++r) {
            if (!array.at(r).isObject())
                invalidFile();
            const QJsonObject o = array.at(r).toObject();
            rowData[size_t(r)].height = intIn(o, "height", -1, 1000000, -1);
            rowData[size_t(r)].merge = o.value(QStringLiteral("merge")).toBool(false);
        }
    }
    std::vector<std::vector<CellData>> cells(
        static_cast<size_t>(rows), std::vector<CellData>(static_cast<size_t>(cols)));
    const QJsonValue cellsValue = root.value(QStringLiteral("cells"));
    if (!cellsValue.isUndefined()) {
        if (!cellsValue.isArray())
            invalidFile();
        for (const QJsonValue &value : cellsValue.toArray()) {
            if (!value.isObject())
                invalidFile();
            const QJsonObject o = value.toObject();
            // r and c are required and must lie inside the grid. A later entry for the same cell
            // overwrites its text, picture and format, but only the other properties it names.
            const int r = intIn(o, "r", 0, rows - 1, -1);
            const int c = intIn(o, "c", 0, cols - 1, -1);
            if (r < 0 || c < 0)
                invalidFile();
            CellData &cell = cells[size_t(r)][size_t(c)];
            cell.text = textIn(o, "text");
            cell.picture = textIn(o, "picture");
            cell.format = textIn(o, "cellFormat");
            if (o.contains(QStringLiteral("back")))
                cell.backColor = colorIn(o, "back");
            if (o.contains(QStringLiteral("fore")))
                cell.foreColor = colorIn(o, "fore");
            if (o.contains(QStringLiteral("align")))
                cell.alignment = intIn(o, "align", flexAlignLeftTop, flexAlignGeneral, flexAlignGeneral);
            if (o.contains(QStringLiteral("pictureAlign")))
                cell.pictureAlignment = intIn(o, "pictureAlign", flexAlignLeftTop, flexAlignGeneral, flexAlignGeneral);
            if (o.contains(QStringLiteral("bold")))
                cell.bold = o.value(QStringLiteral("bold")).toBool();
            if (o.contains(QStringLiteral("size"))) {
                const double size = o.value(QStringLiteral("size")).toDouble();
                // Also refuses NaN, and any non-number, which reads as 0.
                if (!(size > 0 && size <= 400))
                    invalidFile();
                cell.fontSize = size;
            }
        }
    }

    // Everything above has passed, so the new storage replaces the old in one step. mergeChanged
    // follows because the merge settings may differ.
    emit shapeAboutToChange();
    m_cells = std::move(cells);
    m_columns = std::move(columns);
    m_rowData = std::move(rowData);
    m_cols = cols;
    m_fixedRows = fixedRows;
    m_fixedCols = fixedCols;
    m_mergeCells = static_cast<MergeSettings>(mergeCells);
    emit shapeChanged();
    emit mergeChanged();
    keepCurrentCellInside();
}

} // namespace platform
