#include "ovprint/widgets/QtPrintServices.h"

#include "ovprint/widgets/QtPrinterDevice.h"
#include "ovprint/widgets/frmFlexPrint.h"
#include "ovprint/widgets/frmSelectPrinter.h"
#include "platform/AppPaths.h"

namespace ovprint {

PrintServices makeQtPrintServices(const QString &pdfFolder)
{
    PrintServices services;
    services.printer = std::make_shared<QtPrinterDevice>(
        pdfFolder.isEmpty() ? platform::joinPath(platform::programFolder(), QStringLiteral("Bills")) : pdfFolder);
    services.spreadsheets = CreateSpreadsheetApp;
    services.printerSelect = [printer = services.printer] { return std::make_unique<frmSelectPrinter>(printer); };
    services.pageSetup = [](std::shared_ptr<ovdblib::clsOVRegPrint> settings) {
        return std::make_unique<frmFlexPrint>(std::move(settings), CreateSpreadsheetApp);
    };
    return services;
}

} // namespace ovprint
