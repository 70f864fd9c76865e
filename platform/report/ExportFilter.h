#pragma once

#include "platform/report/ReportDocument.h"

#include <QString>
#include <QStringList>

// The export filters of the report component. Each is given a file name and then handed to a
// report's Export, which writes the laid-out document to the file. Every band becomes one row
// (RTF table row, spreadsheet row, text line) of its label and field texts in reading order.
// A file that cannot be written raises 75 (Path/File access error).
namespace report {

class ExportFilter
{
public:
    virtual ~ExportFilter() = default;
    QString FileName;
    virtual void write(const Document &document) = 0;
};

class RtfExport : public ExportFilter
{
public:
    void write(const Document &document) override;
};

// An Office Open XML workbook (libxlsxwriter), one worksheet, one row per band. A figure is a
// number cell in the display pattern of its text; every other text is a text cell.
class XlsExport : public ExportFilter
{
public:
    void write(const Document &document) override;
};

// UTF-8 text: one line per band, fields separated by tabs, CR LF after each line; a field
// holding a tab, a double quote, CR or LF is quoted with inner quotes doubled.
class TextExport : public ExportFilter
{
public:
    void write(const Document &document) override;
};

// A text control of a placed band and what it showed there.
struct TextCell
{
    const Control *control;
    const Shown *shown;
};

// The text controls of a band in reading order (top to bottom, then left to right).
QList<TextCell> textControls(const PlacedBand &band);

} // namespace report
