#pragma once

#include "ovprint/IPrintDialogs.h"
#include "ovprint/IPrinterDevice.h"
#include "ovprint/ISpreadsheetApp.h"

#include <QString>

#include <memory>

namespace ovdblib {
class clsOVRegPrint;
}

namespace ovprint {

// What a bill printer works with; the program builds it once (see ovprint/widgets) and a test
// builds it from fakes.
struct PrintServices
{
    // The printer every bill of the run goes to; it stays shared between bill printers.
    std::shared_ptr<IPrinterDevice> printer;
    // Starts the spreadsheet application; by default there is none (the program hands LibreOffice
    // Calc, see ovprint/widgets/QtPrintServices.h).
    SpreadsheetFactory spreadsheets = NoSpreadsheetApp;
    // The two set-up dialogs; a missing factory means the dialog cannot be opened.
    PrinterSelectFactory printerSelect;
    PageSetupFactory pageSetup;
};

// The bill printer: prints the bill of one saved session, as a text bill on the printer or
// through a spreadsheet template, and opens the printer choice and the receipt set-up. What it
// remembers lives in the print settings its owner hands to it, which it saves after each
// dialog and with each receipt number.
class clsPrintMain
{
public:
    // Finds out once whether the spreadsheet application can be started.
    explicit clsPrintMain(PrintServices services);
    ~clsPrintMain();
    clsPrintMain(const clsPrintMain &) = delete;
    clsPrintMain &operator=(const clsPrintMain &) = delete;

    bool IsExcelInstalled() const { return m_isExcelInstalled; }

    // Set by the owner before any other call.
    std::shared_ptr<ovdblib::clsOVRegPrint> PrintSettings() const { return m_settings; }
    void setPrintSettings(std::shared_ptr<ovdblib::clsOVRegPrint> settings) { m_settings = std::move(settings); }

    // Prints one bill from the bill data string. False only when a printer or template question
    // was answered yes and its dialog could not be opened (or, for the template, was cancelled);
    // true otherwise, also when the printing itself failed (that failure has been reported).
    bool PrintData(const QString &sData, const QString &sDefalutPrinter = {}, const QString &sFontSize = {},
        const QString &sFont = {}, const QString &sColor = {});

    // The receipt set-up: true when it was confirmed and saved.
    bool ShowPageSetup();
    // The printer choice: true when the dialog was shown, confirmed or cancelled.
    bool ShowPrinterSelect();

private:
    bool mbExec_Print();

    PrintServices m_services;
    std::shared_ptr<ovdblib::clsOVRegPrint> m_settings;
    QString m_printerName;
    QString m_data;
    bool m_isExcelInstalled = false;
};

} // namespace ovprint
