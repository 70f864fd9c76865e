#include "ovprint/widgets/QtPrintServices.h"

#include "common/modErrorHandling.h"
#include "ovprint/CalcSpreadsheetApp.h"
#include "ovprint/widgets/QtPrinterDevice.h"
#include "ovprint/widgets/frmFlexPrint.h"
#include "ovprint/widgets/frmSelectPrinter.h"
#include "platform/AppPaths.h"

namespace ovprint {

PrintServices makeQtPrintServices(const QString &pdfFolder)
{
    PrintServices services;
    const QString bills
        = pdfFolder.isEmpty() ? platform::joinPath(platform::programFolder(), QStringLiteral("Bills")) : pdfFolder;
    auto printer = std::make_shared<QtPrinterDevice>(bills);
    services.printer = printer;
    // Template bills go where text bills go: the current printer, or a PDF file beside them.
    const std::shared_ptr<CalcApplication> calc = CalcApplication::shared();
    services.spreadsheets
        = calcSpreadsheets(calc, SpreadsheetOutput { [printer] { return printer->outputPrinter(); }, bills });
    services.printerSelect = [printer] { return std::make_unique<frmSelectPrinter>(printer); };
    services.pageSetup
        = [calc, spreadsheets = services.spreadsheets](std::shared_ptr<ovdblib::clsOVRegPrint> settings) {
              // Calc starts with the template set-up, so that the bills to come do not wait for it; one
              // that does not start is reported by the first bill that needs it.
              common::ignoringErrors([&] { calc->start(); });
              return std::make_unique<frmFlexPrint>(std::move(settings), spreadsheets);
          };
    return services;
}

} // namespace ovprint
