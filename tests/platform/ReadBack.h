#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QString>
#include <QStringList>

// Reads exported files back through programs that share no code with the suite: python3 with
// openpyxl for workbooks, unrtf for RTF, pdftotext for PDF.
namespace readback {

inline bool have(const QString &program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// The system's python, where Debian's python3-openpyxl lives, before any other on the path.
inline QString python()
{
    const QString system = QStandardPaths::findExecutable(QStringLiteral("python3"), { QStringLiteral("/usr/bin") });
    return system.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("python3")) : system;
}

// Standard output of the program; error gets its standard error when it fails.
inline QString run(const QString &program, const QStringList &arguments, QString *error = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        if (error)
            *error = QString::fromUtf8(process.readAllStandardError());
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Every row of the first worksheet, each cell as the spreadsheet shows it ("" for an empty
// cell): a number in its number format ("#,##0.00", or General: up to fifteen digits). The
// file is opened as a stream, so openpyxl reads the workbook whatever the file's name ends in.
inline QList<QStringList> workbookRows(const QString &path, QString *error)
{
    const QString script = QStringLiteral("import sys, json, openpyxl\n"
                                          "wb = openpyxl.load_workbook(open(sys.argv[1], 'rb'), read_only=True)\n"
                                          "ws = wb.worksheets[0]\n"
                                          "def shown(c):\n"
                                          "    v = c.value\n"
                                          "    if v is None:\n"
                                          "        return ''\n"
                                          "    if isinstance(v, bool) or not isinstance(v, (int, float)):\n"
                                          "        return str(v)\n"
                                          "    if c.number_format == '#,##0.00':\n"
                                          "        return '{:,.2f}'.format(v)\n"
                                          "    return '%.15g' % v\n"
                                          "print(json.dumps([[shown(c) for c in row] for row in ws.iter_rows()]))\n");
    const QString out = run(python(), { QStringLiteral("-c"), script, path }, error);
    QList<QStringList> rows;
    for (const QJsonValue &row : QJsonDocument::fromJson(out.toUtf8()).array()) {
        QStringList cells;
        for (const QJsonValue &cell : row.toArray())
            cells.append(cell.toString());
        // Trailing empty cells are only the sheet's width.
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        rows.append(cells);
    }
    return rows;
}

// A cell of a workbook as a spreadsheet sees it: a number stays a number, a text a text, an
// empty cell is null; and the number format it is shown in ("General", "#,##0.00").
struct WorkbookCell
{
    QJsonValue value;
    QString format;
};

// Every row of the first worksheet, cell by cell.
inline QList<QList<WorkbookCell>> workbookCells(const QString &path, QString *error)
{
    const QString script = QStringLiteral(
        "import sys, json, openpyxl\n"
        "wb = openpyxl.load_workbook(open(sys.argv[1], 'rb'), read_only=True)\n"
        "ws = wb.worksheets[0]\n"
        "def value(c):\n"
        "    return c.value if isinstance(c.value, (int, float, str)) and not isinstance(c.value, bool) else None\n"
        "print(json.dumps([[[value(c), c.number_format] for c in row] for row in ws.iter_rows()]))\n");
    const QString out = run(python(), { QStringLiteral("-c"), script, path }, error);
    QList<QList<WorkbookCell>> rows;
    for (const QJsonValue &row : QJsonDocument::fromJson(out.toUtf8()).array()) {
        QList<WorkbookCell> cells;
        for (const QJsonValue &cell : row.toArray())
            cells.append({ cell.toArray().at(0), cell.toArray().at(1).toString() });
        rows.append(cells);
    }
    return rows;
}

// unrtf writes code-page letters as single bytes; they are Latin-1 there.
inline QString rtfAsText(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("unrtf"), { QStringLiteral("--text"), path });
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return {};
    const QByteArray bytes = process.readAllStandardOutput();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

// Ligatures the PDF keeps ("ﬃ") are read as their letters.
inline QString pdfAsText(const QString &path)
{
    return run(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), path, QStringLiteral("-") })
        .normalized(QString::NormalizationForm_KC);
}

// A word of a PDF's first page and where it stands, in points from the top and the left of the
// page.
struct Word
{
    QString text;
    double top = 0;
    double bottom = 0;
    double left = 0;
    double right = 0;
};

// The words as pdftotext places them (its -bbox output).
inline QList<Word> pdfWords(const QString &pdf)
{
    const QString page = readback::run(QStringLiteral("pdftotext"),
        { QStringLiteral("-bbox"), QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-") });
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([^\"]*)\" yMin=\"([^\"]*)\" xMax=\"([^\"]*)\" yMax=\"([^\"]*)\">([^<]*)</word>"));
    QList<Word> words;
    for (auto match = word.globalMatch(page); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        words.append({ found.captured(5), found.captured(2).toDouble(), found.captured(4).toDouble(),
            found.captured(1).toDouble(), found.captured(3).toDouble() });
    }
    return words;
}

} // namespace readback
