#pragma once

#include "platform/report/ReportDocument.h"

#include <QString>

class QPagedPaintDevice;
class QPainter;

// Paints laid-out report pages: on the screen (the preview), a printer or a PDF writer.
namespace report {

// Paints one page (0-based) with the painter's coordinates in points from the page's top left;
// the painter's transformation maps points to the device.
void paintPage(QPainter &painter, const Document &document, int pageIndex);

// Every page on a paged device (QPrinter, QPdfWriter), one device page per report page. The
// device is set to the document's page size without margins. False when painting could not
// begin.
bool printDocument(const Document &document, QPagedPaintDevice &device);

// The document as a PDF file.
bool writePdf(const Document &document, const QString &path);

// The document on the default printer, no dialog. False when there is no printer or the job
// fails.
bool printToDefaultPrinter(const Document &document);

} // namespace report
