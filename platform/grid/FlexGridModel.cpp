#include "platform/grid/FlexGridModel.h"

#include "platform/files/TextCodec.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Format.h"
#include "platform/vbrt/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace platform {
namespace {

constexpr int ReadOnlyProperty = 383;

[[noreturn]] void invalidIndex()
{
    vbrt::raise(flexerr::InvalidIndex, QStringLiteral("Subscript out of range"));
}

[[noreturn]] void invalidValue()
{
    vbrt::raise(flexerr::InvalidPropertyValue, QStringLiteral("Invalid property value"));
}

QChar delimiterOf(SaveLoadSettings mode)
{
    switch (mode) {
    case flexFileCommaText: return QLatin1Char(',');
    case flexFileTabText: return QLatin1Char('\t');
    default: break;
    }
    // The whole-grid and formatting modes are not part of the grid yet.
    vbrt::raise(vbrt::errnum::InvalidProcedureCall);
}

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
// the last record rather than opening an empty one.
std::vector<QStringList> parseDelimited(const QString &text, QChar delimiter)
{
    std::vector<QStringList> records;
    QStringList record;
    QString field;
    bool inQuotes = false;
    bool recordOpen = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = text.at(i);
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
        if (ch == QLatin1Char('"') && field.isEmpty()) {
            inQuotes = true;
            recordOpen = true;
        } else if (ch == delimiter) {
            record.append(field);
            field.clear();
            recordOpen = true;
        } else if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            if (ch == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            record.append(field);
            field.clear();
            records.push_back(record);
            record.clear();
            recordOpen = false;
        } else {
            field += ch;
            recordOpen = true;
        }
    }
    if (recordOpen) {
        record.append(field);
        records.push_back(record);
    }
    return records;
}

} // namespace

FlexGridModel::FlexGridModel(QObject *parent)
    : QObject(parent)
{
    resize(50, 10);
    m_fixedRows = 1;
    m_fixedCols = 1;
    m_row = 1;
    m_col = 1;
}

FlexGridModel::~FlexGridModel() = default;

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
    if (rows < 0 || cols < 0)
        invalidValue();
    emit shapeAboutToChange();
    m_cols = cols;
    m_columns.resize(static_cast<size_t>(cols));
    for (auto &row : m_cells)
        row.resize(static_cast<size_t>(cols));
    m_cells.resize(static_cast<size_t>(rows), emptyRow());
    m_fixedRows = std::min(m_fixedRows, rows);
    m_fixedCols = std::min(m_fixedCols, cols);
    emit shapeChanged();
    keepCurrentCellInside();
}

void FlexGridModel::setRows(int rows)
{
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
    return m_cells[size_t(row)][size_t(col)].text;
}

void FlexGridModel::setTextMatrix(int row, int col, const QString &text)
{
    checkCell(row, col);
    QString &stored = m_cells[size_t(row)][size_t(col)].text;
    if (stored == text)
        return;
    stored = text;
    emit CellChanged(row, col);
}

QString FlexGridModel::TextDisplay(int row, int col) const
{
    checkCell(row, col);
    const QString &text = m_cells[size_t(row)][size_t(col)].text;
    const QString &format = m_columns[size_t(col)].format;
    if (format.isEmpty() || row < m_fixedRows || col < m_fixedCols || !vbrt::IsNumeric(text))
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
    if (index == -1)
        index = Rows();
    if (index < 0 || index > Rows())
        invalidIndex();
    auto row = emptyRow();
    const QStringList fields = item.split(QLatin1Char('\t'));
    for (int c = 0; c < m_cols && c < fields.size(); ++c)
        row[size_t(c)].text = fields.at(c);
    emit shapeAboutToChange();
    m_cells.insert(m_cells.begin() + index, std::move(row));
    emit shapeChanged();
}

void FlexGridModel::RemoveItem(int row)
{
    if (row < m_fixedRows || row >= Rows())
        invalidIndex();
    emit shapeAboutToChange();
    m_cells.erase(m_cells.begin() + row);
    emit shapeChanged();
    keepCurrentCellInside();
}

void FlexGridModel::setCurrent(int row, int col)
{
    if (row == m_row && col == m_col)
        return;
    m_row = row;
    m_col = col;
    emit RowColChange();
}

void FlexGridModel::setRow(int row)
{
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

void FlexGridModel::keepCurrentCellInside()
{
    setCurrent(std::min(m_row, Rows() - 1), std::min(m_col, m_cols - 1));
}

FlexGridModel::Range FlexGridModel::range(int row1, int col1, int row2, int col2) const
{
    if (row2 < 0)
        row2 = row1;
    if (col2 < 0)
        col2 = col1;
    checkCell(row1, col1);
    checkCell(row2, col2);
    return {std::min(row1, row2), std::min(col1, col2), std::max(row1, row2), std::max(col1, col2)};
}

QVariant FlexGridModel::Cell(CellPropertySettings setting, int row1, int col1, int row2, int col2) const
{
    const Range r = range(row1, col1, row2, col2);
    const CellData &cell = m_cells[size_t(r.row1)][size_t(r.col1)];
    switch (setting) {
    case flexcpText: return cell.text;
    case flexcpTextDisplay: return TextDisplay(r.row1, r.col1);
    case flexcpBackColor: return cell.backColor ? QVariant::fromValue<OleColor>(*cell.backColor) : QVariant();
    }
    invalidValue();
}

void FlexGridModel::setCell(CellPropertySettings setting, int row1, int col1, const QVariant &value)
{
    setCell(setting, row1, col1, row1, col1, value);
}

void FlexGridModel::setCell(CellPropertySettings setting, int row1, int col1, int row2, int col2,
                            const QVariant &value)
{
    const Range r = range(row1, col1, row2, col2);
    switch (setting) {
    case flexcpText: {
        const QString text = value.toString();
        for (int row = r.row1; row <= r.row2; ++row)
            for (int col = r.col1; col <= r.col2; ++col)
                setTextMatrix(row, col, text);
        return;
    }
    case flexcpBackColor: {
        std::optional<OleColor> color;
        if (value.isValid()) {
            bool ok = false;
            // System colours arrive as negative 32-bit values from code that holds them as Long.
            const qlonglong number = value.toLongLong(&ok);
            if (!ok)
                vbrt::raise(vbrt::errnum::TypeMismatch);
            color = static_cast<OleColor>(number);
        }
        for (int row = r.row1; row <= r.row2; ++row)
            for (int col = r.col1; col <= r.col2; ++col)
                m_cells[size_t(row)][size_t(col)].backColor = color;
        emit formattingChanged(r.row1, r.col1, r.row2, r.col2);
        return;
    }
    case flexcpTextDisplay: break;
    }
    vbrt::raise(ReadOnlyProperty, QStringLiteral("Property is read-only"));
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
    const int row1 = where == flexClearScrollable ? m_fixedRows : 0;
    const int col1 = where == flexClearScrollable ? m_fixedCols : 0;
    if (row1 >= Rows() || col1 >= m_cols)
        return;
    if (what == flexClearEverything || what == flexClearFormatting) {
        for (int row = row1; row < Rows(); ++row)
            for (int col = col1; col < m_cols; ++col)
                m_cells[size_t(row)][size_t(col)].backColor.reset();
        emit formattingChanged(row1, col1, Rows() - 1, m_cols - 1);
    }
    if (what == flexClearEverything || what == flexClearText) {
        for (int row = row1; row < Rows(); ++row)
            for (int col = col1; col < m_cols; ++col)
                setTextMatrix(row, col, QString());
    }
}

void FlexGridModel::SaveGrid(const QString &path, SaveLoadSettings mode) const
{
    const QChar delimiter = delimiterOf(mode);
    if (path.trimmed().isEmpty())
        vbrt::raise(vbrt::errnum::BadFileNameOrNumber);

    QString text;
    for (int row = 0; row < Rows(); ++row) {
        for (int col = 0; col < m_cols; ++col) {
            if (col > 0)
                text += delimiter;
            text += quoted(TextDisplay(row, col), delimiter);
        }
        text += QStringLiteral("\r\n");
    }

    // Written aside and renamed, so a failed save leaves the previous file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (!QFileInfo(path).absoluteDir().exists())
            vbrt::raise(vbrt::errnum::PathNotFound);
        vbrt::raise(vbrt::errnum::PathFileAccessError);
    }
    file.write(text.toUtf8());
    if (!file.commit())
        vbrt::raise(vbrt::errnum::PathFileAccessError);
}

void FlexGridModel::LoadGrid(const QString &path, SaveLoadSettings mode)
{
    const QChar delimiter = delimiterOf(mode);
    if (path.trimmed().isEmpty())
        vbrt::raise(vbrt::errnum::BadFileNameOrNumber);
    const QFileInfo info(path);
    if (!info.exists())
        vbrt::raise(vbrt::errnum::FileNotFound);
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        vbrt::raise(vbrt::errnum::PathFileAccessError);
    const std::vector<QStringList> records = parseDelimited(platform::decodeText(file.readAll()), delimiter);

    int cols = m_fixedCols;
    for (const QStringList &record : records)
        cols = std::max(cols, static_cast<int>(record.size()));
    const int rows = std::max(m_fixedRows, static_cast<int>(records.size()));

    emit shapeAboutToChange();
    m_cols = cols;
    m_columns.resize(size_t(cols));
    m_cells.resize(size_t(rows));
    for (int row = 0; row < rows; ++row) {
        auto &cells = m_cells[size_t(row)];
        cells.resize(size_t(cols));
        const QStringList *record = row < static_cast<int>(records.size()) ? &records[size_t(row)] : nullptr;
        for (int col = 0; col < cols; ++col)
            cells[size_t(col)].text = record && col < record->size() ? record->at(col) : QString();
    }
    emit shapeChanged();
    keepCurrentCellInside();
}

} // namespace platform
