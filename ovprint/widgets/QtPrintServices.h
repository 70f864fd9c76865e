#pragma once

#include "ovprint/clsPrintMain.h"

#include <QString>

namespace ovprint {

// What a program hands to its bill printer: the Qt printer (bills as PDF files in pdfFolder
// where no printer is set up), no spreadsheet application, and the two set-up dialogs.
PrintServices makeQtPrintServices(const QString &pdfFolder);

} // namespace ovprint
