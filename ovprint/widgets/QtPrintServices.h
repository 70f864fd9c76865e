#pragma once

#include "ovprint/clsPrintMain.h"

#include <QString>

namespace ovprint {

// What a program hands to its bill printer: the Qt printer, LibreOffice Calc for template bills, and
// the two set-up dialogs. Where no printer is set up, bills are written as PDF files into
// pdfFolder (by default the "Bills" folder of the program folder).
PrintServices makeQtPrintServices(const QString &pdfFolder = {});

} // namespace ovprint
