#pragma once

#include "tests/platform/ReadBack.h"
#include "tests/support/PdfText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>

// A bill template as a hall would design it, made with openpyxl (which shares no code with the
// suite or with LibreOffice): labels in column A, the cells the map fills in column B, a heading
// and a closing line that the bill keeps as they are.
//
//   row 1 "Orvane Hall"      rows 3-4 "Station:" "Receipt:"    row 6 "Times:" (wraps)
//   rows 7-9 "From:" "To:" "Used:"   row 11 "Goods:" (wraps)   rows 13-16 "Plan:" "Charge:"
//   "Total:" "Printed:"      row 18 "Thank you"
namespace calctemplate {

// How the hall laid out the cells that take several lines ("Times:" and "Goods:"): wrapped in rows
// that fit their text; not wrapped; or not wrapped and every row of a fixed height, as a sheet
// whose rows were sized by hand is saved.
enum class Rows { Wrapped, NotWrapped, FixedHeight };

// How wide column B is: wide enough for every line of a bill, or narrower than a goods line, with
// a note in column C beside "Times:" and "Goods:" that shows where the column ends.
enum class Column { Wide, Narrow };

inline QString makeWorkbook(const QString &path, Rows rows = Rows::Wrapped, Column column = Column::Wide)
{
    const QString script = QStringLiteral(
        "import sys, openpyxl\n"
        "from openpyxl.styles import Alignment\n"
        "wb = openpyxl.Workbook()\n"
        "ws = wb.active\n"
        "ws.title = 'Bill'\n"
        "ws.column_dimensions['A'].width = 12\n"
        "ws.column_dimensions['B'].width = 8 if sys.argv[3] == 'narrow' else 34\n"
        "labels = {1: 'Orvane Hall', 3: 'Station:', 4: 'Receipt:', 6: 'Times:', 7: 'From:', 8: 'To:', 9: 'Used:',\n"
        "          11: 'Goods:', 13: 'Plan:', 14: 'Charge:', 15: 'Total:', 16: 'Printed:', 18: 'Thank you'}\n"
        "for row, text in labels.items():\n"
        "    ws.cell(row=row, column=1, value=text).alignment = Alignment(vertical='top')\n"
        "if sys.argv[2] == 'wrapped':\n"
        "    for row in (6, 11):\n"
        "        ws.cell(row=row, column=2).alignment = Alignment(wrap_text=True, vertical='top')\n"
        "if sys.argv[3] == 'narrow':\n"
        "    ws['C6'] = 'Note'\n"
        "    ws['C11'] = 'Note'\n"
        "if sys.argv[2] == 'fixed':\n"
        "    for row in range(1, 19):\n"
        "        ws.row_dimensions[row].height = 15\n"
        "wb.save(sys.argv[1])\n");
    const QString mode = rows == Rows::Wrapped ? QStringLiteral("wrapped")
        : rows == Rows::NotWrapped             ? QStringLiteral("plain")
                                               : QStringLiteral("fixed");
    QString error;
    const QString width = column == Column::Narrow ? QStringLiteral("narrow") : QStringLiteral("wide");
    readback::run(readback::python(), { QStringLiteral("-c"), script, path, mode, width }, &error);
    return QFile::exists(path) ? QString() : QStringLiteral("openpyxl could not make the template: ") + error;
}

// The bill's text as pdftotext reads it, blanks between a label and its cell made one.
inline QStringList billText(const QString &pdf)
{
    QStringList lines = testsupport::pdfLines(pdf);
    for (QString &line : lines)
        line = line.simplified();
    return lines;
}

using readback::pdfWords;
using readback::Word;

// The PDF files written into the folder, oldest name first.
inline QStringList pdfFiles(const QString &folder)
{
    const QDir dir(folder);
    QStringList files;
    for (const QString &name : dir.entryList({ QStringLiteral("*.pdf") }, QDir::Files, QDir::Name))
        files.append(dir.filePath(name));
    return files;
}

// The processes this one has started and that still run, by number.
inline QList<qint64> childProcesses()
{
    const QByteArray self = QByteArray::number(QCoreApplication::applicationPid());
    QList<qint64> children;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks and brackets.
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(0) != "Z" && fields.at(1) == self)
            children.append(entry.toLongLong());
    }
    std::sort(children.begin(), children.end());
    return children;
}

// Gone, or only waiting to be reaped.
inline bool processGone(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 || text.mid(close + 2, 1) == "Z";
}

} // namespace calctemplate
