/*
 * Writes a laid-out report to a file in one of three forms: an RTF table, an xlsx workbook through
 * libxlsxwriter, or tab-separated UTF-8 text. Each write walks the document's bands in printing
 * order and makes one row of each band's text controls. textControls puts those controls in
 * reading order, and bands without text are skipped. Every form ends in saveWhole, whose QSaveFile
 * replaces the target only when the commit succeeds. A file that cannot be opened raises the
 * Path/File access error naming the path.
 */
#include "platform/report/ExportFilter.h"

#include "platform/files/FileStatements.h"
#include "platform/vbrt/VbError.h"

#include <QHash>
#include <QPair>
#include <QSaveFile>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

[[noreturn]] void raiseAccess(const QString &path)
{
    throw vbrt::VbError(vbrt::errnum::PathFileAccessError, QStringLiteral("Path/File access error: ") + path);
}

void saveWhole(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and swaps it in on commit, so a write that fails part
    // way leaves the earlier file untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        raiseAccess(path);
    platform::writeChecked(file, bytes);
    platform::commitChecked(file);
}

// RTF takes 7-bit text: control characters escaped, Latin-1 letters as code-page escapes
// (every reader knows those), anything beyond as \uN with "?" for readers without Unicode.
QByteArray rtfText(const QString &text)
{
    QByteArray out;
    for (const QChar ch : text) {
        const ushort u = ch.unicode();
        // Backslash and braces are RTF syntax, so each gets a backslash before it: "{" becomes
        // "\{".
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('{') || ch == QLatin1Char('}')) {
            out += '\\';
            out += char(u);
        } else if (ch == QLatin1Char('\n')) {
            // LF becomes a line break and CR is dropped, so a CR LF pair yields one break.
            out += "\\line ";
        } else if (ch == QLatin1Char('\r')) {
        } else if (ch == QLatin1Char('\t')) {
            out += "\\tab ";
        } else if (u < 0x80) {
            out += char(u);
        } else if (u >= 0xA0 && u <= 0xFF) {
            // Two lowercase hex digits of the code page value, e.g. U+00E9 becomes \'e9; U+0080 to
            // U+009F fall to the Unicode branch.
            out += "\\'" + QByteArray::number(u, 16);
        } else {
            out += "\\u" + QByteArray::number(static_cast<short>(u)) + '?';
        }
    }
    return out;
}

int twips(double points)
{
    // 20 twips per point: a 612-point page width becomes 12240.
    return static_cast<int>(std::lround(points * 20));
}

QString quoted(const QString &field)
{
    // A field with none of tab, quote, CR or LF is written unchanged.
    if (!field.contains(QLatin1Char('\t')) && !field.contains(QLatin1Char('"')) && !field.contains(QLatin1Char('\r'))
        && !field.contains(QLatin1Char('\n')))
        return field;
    QString inner = field;
    // Inner quotes are doubled, so a"b becomes "a""b".
    inner.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

} // namespace

QList<TextCell> textControls(const PlacedBand &band)
{
    QList<TextCell> list;
    // Each cell points into the band's own lists, so the result is valid only while the band lives
    // unchanged. A control's Shown is taken at the control's index.
    for (qsizetype i = 0; i < band.controls.size(); ++i)
        if (band.controls.at(i).holdsText())
            list.append({ &band.controls.at(i), &band.shown.at(i) });
    // Controls whose tops lie within two points of each other stand on one line.
    std::stable_sort(list.begin(), list.end(), [](const TextCell &a, const TextCell &b) {
        // Tops 10 and 11.5 count as one line and sort by left edge; tops 10 and 13 sort by top.
        if (std::abs(a.control->rect.top() - b.control->rect.top()) > 2)
            return a.control->rect.top() < b.control->rect.top();
        return a.control->rect.left() < b.control->rect.left();
    });
    return list;
}

void RtfExport::write(const Document &document)
{
    // \f0 and \f1 in the cells below refer to this font table.
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New "
                     "Roman;}}\r\n";
    // Only the left and right margins are set, from the one margin the document holds.
    rtf += "\\paperw" + QByteArray::number(twips(document.pageSize.width())) + "\\paperh"
        + QByteArray::number(twips(document.pageSize.height())) + "\\margl" + QByteArray::number(twips(document.margin))
        + "\\margr" + QByteArray::number(twips(document.margin)) + "\r\n";
    for (const PlacedBand *band : document.bands()) {
        const QList<TextCell> cells = textControls(*band);
        if (cells.isEmpty())
            continue;
        // Each band is one table row; \trgaph60 is 60 twips, 3 points of gap.
        QByteArray row = "\\trowd\\trgaph60";
        int lastRight = 0;
        for (const TextCell &cell : cells) {
            const Control *c = cell.control;
            // Cell edges must grow from left to right; stacked controls get a cell of their own.
            const int right = std::max(lastRight + 400, twips(c->rect.right()));
            row += "\\cellx" + QByteArray::number(right);
            lastRight = right;
        }
        row += "\r\n";
        for (const TextCell &cell : cells) {
            const Control *c = cell.control;
            const bool times = c->font.family().contains(QLatin1String("Times"), Qt::CaseInsensitive);
            // \fs counts half-points: 9 points gives 18. A font with no point size gives a value
            // of 0 or less, and 16 (8 points) is used instead.
            const int halfPoints = static_cast<int>(std::lround(c->font.pointSizeF() * 2));
            row += "\\pard\\intbl";
            if (c->alignment & Qt::AlignRight)
                row += "\\qr";
            else if (c->alignment & Qt::AlignHCenter)
                row += "\\qc";
            row += QByteArray(times ? "\\f1" : "\\f0") + "\\fs" + QByteArray::number(halfPoints > 0 ? halfPoints : 16);
            // \pard resets only paragraph formatting, so weight is set both ways in each cell to
            // keep a bold cell from making the next one bold.
            row += c->font.bold() ? "\\b " : "\\b0 ";
            row += rtfText(cell.shown->text) + "\\cell\r\n";
        }
        row += "\\row\r\n";
        rtf += row;
    }
    rtf += "}\r\n";
    saveWhole(FileName, rtf);
}

void XlsExport::write(const Document &document)
{
    // The library writes straight into the file it is given, so a full disk would leave a cut
    // workbook in place of the one before: it writes a scratch file beside it, which then
    // replaces the file whole.
    QTemporaryFile scratch(FileName + QStringLiteral(".XXXXXX"));
    // Opening creates the uniquely named file. It is closed again so the library can open the path
    // itself, and QTemporaryFile still removes it on destruction.
    if (!scratch.open())
        raiseAccess(FileName);
    scratch.close();
    const QByteArray path = scratch.fileName().toLocal8Bit();
    lxw_workbook *workbook = workbook_new(path.constData());
    if (!workbook)
        raiseAccess(FileName);
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Report");
    lxw_format *bold = workbook_add_format(workbook);
    format_set_bold(bold);
    // One format per display pattern and weight of the figures; the workbook owns them.
    QHash<QPair<QString, bool>, lxw_format *> figureFormats;
    const auto figureFormat = [&](const TextCell &c) -> lxw_format * {
        const bool isBold = c.control->font.bold();
        const QString &pattern = c.shown->numberFormat;
        if (pattern.isEmpty())
            return isBold ? bold : nullptr;
        // The slot is null on a key's first lookup, so each pattern and weight pair gets one
        // format that later cells reuse.
        lxw_format *&format = figureFormats[qMakePair(pattern, isBold)];
        if (!format) {
            format = workbook_add_format(workbook);
            // The report's display patterns read the same in a spreadsheet ("#,##0.00").
            format_set_num_format(format, pattern.toUtf8().constData());
            if (isBold)
                format_set_bold(format);
        }
        return format;
    };
    lxw_row_t row = 0;
    lxw_col_t widest = 0;
    for (const PlacedBand *band : document.bands()) {
        const QList<TextCell> cells = textControls(*band);
        if (cells.isEmpty())
            continue;
        lxw_col_t col = 0;
        for (const TextCell &c : cells) {
            // A figure is written as its number, so a spreadsheet can add it up; it shows as
            // the report shows it.
            const std::optional<double> &number = c.shown->number;
            // NaN and infinities take the text route.
            if (number && std::isfinite(*number)) {
                worksheet_write_number(sheet, row, col, *number, figureFormat(c));
            } else {
                const QByteArray text = c.shown->text.toUtf8();
                worksheet_write_string(sheet, row, col, text.constData(), c.control->font.bold() ? bold : nullptr);
            }
            ++col;
        }
        // widest holds the most cells of any row, and those columns are set 14 characters wide.
        widest = std::max(widest, col);
        ++row;
    }
    // lxw_col_t is unsigned: with no rows, widest - 1 would wrap.
    if (widest > 0)
        worksheet_set_column(sheet, 0, widest - 1, 14, nullptr);
    // workbook_close writes the file and frees the workbook. Only after that is the scratch file
    // reopened to read the bytes.
    if (workbook_close(workbook) != LXW_NO_ERROR || !scratch.open())
        raiseAccess(FileName);
    const QByteArray bytes = scratch.readAll();
    if (scratch.error() != QFileDevice::NoError)
        raiseAccess(FileName);
    saveWhole(FileName, bytes);
}

void TextExport::write(const Document &document)
{
    QString text;
    for (const PlacedBand *band : document.bands()) {
        const QList<TextCell> cells = textControls(*band);
        if (cells.isEmpty())
            continue;
        QStringList fields;
        for (const TextCell &c : cells)
            fields.append(quoted(c.shown->text));
        // Fields Name and a"b give Name, a tab, then "a""b" and CR LF.
        text += fields.join(QLatin1Char('\t')) + QLatin1String("\r\n");
    }
    // toUtf8 writes no byte-order mark.
    saveWhole(FileName, text.toUtf8());
}

} // namespace report
