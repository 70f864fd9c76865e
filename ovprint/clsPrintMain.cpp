/*
 * Prints one bill, either as text on the printer device or through a spreadsheet template. It also
 * runs the printer-select and page set-up dialogs that fill the print settings. The constructor
 * checks once whether the spreadsheet factory can create an application. PrintData then settles
 * the printer name and picks the path from DontUseExcel, that check and the template. A template
 * bill goes to a FlexPrintEngine that lives only for that call. PrintData and both dialogs need
 * m_settings set and raise ObjectNotSet otherwise. m_data and m_printerName carry the bill from
 * PrintData to mbExec_Print.
 */
#include "ovprint/clsPrintMain.h"

#include "common/modErrorHandling.h"
#include "ovdblib/clsOVRegPrint.h"
#include "ovprint/FlexPrintEngine.h"
#include "ovprint/modMain.h"
#include "platform/Services.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Format.h"

namespace ovprint {
namespace {

// Positions of the text bill, in twips from the top left corner of the printable area.
constexpr int BillLeft = 100;
constexpr int BillTop = 100;

const common::Module kModule(common::Deliverable::OVPrint, "clsPrintMain");

// Any answer but Yes counts as No.
bool askYes(const QString &text)
{
    return platform::MsgBox(text, platform::vb::Question | platform::vb::YesNo, kModule.title())
        == platform::vb::ResultYes;
}

} // namespace

clsPrintMain::clsPrintMain(PrintServices services)
    : m_services(std::move(services))
{
    // Only whether the application starts matters; it is told to quit at once.
    m_isExcelInstalled = common::ignoringErrors([&] {
        // An empty factory, a null application or any raised error leaves m_isExcelInstalled
        // false.
        if (!m_services.spreadsheets)
            vbrt::raise(vbrt::errnum::CannotCreateObject);
        std::unique_ptr<ISpreadsheetApp> excel = m_services.spreadsheets(QLatin1String(ExcelProgId));
        if (!excel)
            vbrt::raise(vbrt::errnum::CannotCreateObject);
        excel->Quit();
    });
}

clsPrintMain::~clsPrintMain() = default;

bool clsPrintMain::PrintData(const QString &sData, const QString &sDefalutPrinter, const QString &sFontSize,
    const QString &sFont, const QString &sColor)
{
    common::Procedure proc = kModule.procedure("PrintData");
    bool result = false;
    proc.run([&] {
        platform::HourglassScope hourglass;
        proc.step("01");
        // Nothing is asked or printed without settings, and the result stays false.
        if (!m_settings)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        m_data = sData;

        proc.step("02");
        // Precedence: the printer passed in, then the saved default, then the user's choice.
        if (!sDefalutPrinter.isEmpty()) {
            m_printerName = sDefalutPrinter;
        } else if (!m_settings->DefaultPrinter().isEmpty()) {
            m_printerName = m_settings->DefaultPrinter();
        } else {
            if (askYes(QStringLiteral("You need to specify printer before you can print from Orvane.\r\n"
                                      "Would you like to select printer now?"))) {
                // ShowPrinterSelect returns true even when cancelled, so only a failure of the
                // dialog itself stops the bill here.
                if (!ShowPrinterSelect())
                    return;
            }
            // Still empty after no or a cancelled choice: the bill goes to the current printer.
            m_printerName = m_settings->DefaultPrinter();
        }

        proc.step("03");
        // Only when all three font arguments are given is the bill skipped, and the call still
        // reports true. If any one is empty, all three are ignored.
        if (!sFontSize.isEmpty() && !sFont.isEmpty() && !sColor.isEmpty()) {
            platform::MsgBox(
                QStringLiteral("This functionality is not implemented yet"), platform::vb::OKOnly, kModule.title());
            result = true;
            return;
        }

        proc.step("04");
        // DontUseExcel wins over an installed application. Without an application the text bill is
        // printed as well.
        if (m_settings->DontUseExcel()) {
            mbExec_Print();
        } else if (m_isExcelInstalled) {
            // Answering No goes on with the template as it stands. A cancelled or failed page
            // set-up ends the call with false.
            if (m_settings->Template().isEmpty()) {
                if (askYes(QStringLiteral("You need to specify a template for the reciept.\r\n"
                                          "Would you like to select it now?"))) {
                    if (!ShowPageSetup())
                        return;
                }
            }
            proc.step("05");
            // The template bill goes to the chosen printer as a text bill would: no installed
            // printer by that name leaves the current one.
            if (m_services.printer)
                m_services.printer->selectPrinter(m_printerName);
            // The engine goes out of scope with this block, which closes the workbook and quits
            // the application.
            FlexPrintEngine form(m_settings, m_services.spreadsheets);
            form.PrintExcel(m_data);
        } else {
            mbExec_Print();
        }
        result = true;
    });
    return result;
}

bool clsPrintMain::mbExec_Print()
{
    common::Procedure proc(common::Deliverable::OVPrint, common::Place(QStringLiteral("clsPrintMain:mbExec_Print")));
    bool result = false;
    IPrinterDevice *printer = m_services.printer.get();
    proc.run(
        [&] {
            platform::HourglassScope hourglass;
            proc.step("01");
            // The null check sits inside the body so the error handler runs, and the handler
            // checks the printer again.
            if (!printer)
                vbrt::raise(vbrt::errnum::ObjectNotSet);
            // No installed printer by that name: the bill goes to the current printer.
            printer->selectPrinter(m_printerName);

            proc.step("02");
            const QStringList times = GetTimeArray(m_data);
            const QStringList goods = GetGoodsArray(m_data, false);
            const QStringList user = GetUserArray(m_data);
            // The text bill always lays goods out vertically with full values, whatever the
            // template settings say.
            const QString goodsText = GetAllignedString(goods, 2, true);

            proc.step("03");
            // Y is set once; printText moves down a line after each call.
            printer->setCurrentX(BillLeft);
            printer->setCurrentY(BillTop);
            // printText leaves the position at the left edge, so each line first moves back to the
            // bill's margin.
            const auto line = [&](const QString &text) {
                printer->setCurrentX(BillLeft);
                printer->printText(text);
            };
            line(QStringLiteral("Date:") + vbrt::GeneralDate(platform::clock().now()));
            line(vbrt::field(times, 0));
            proc.step("04");
            // Unlike the template bill, every text bill advances the receipt counter.
            line(QStringLiteral("Receipt No: ") + GetNextReceiptNo(m_settings.get()));
            proc.step("05");
            line(QStringLiteral("Start time:") + vbrt::field(times, 1));
            line(QStringLiteral("End time:") + vbrt::field(times, 2));
            line(QStringLiteral("Total time:") + vbrt::field(times, 3));
            line(QStringLiteral("--------------"));
            proc.step("06");
            // The goods block starts at the left edge, where the previous line left the position.
            printer->printText(goodsText);
            line(QStringLiteral("--------------"));
            proc.step("07");
            line(vbrt::field(user, 0).trimmed());
            line(QStringLiteral("______________"));
            line(QStringLiteral("Total:") + vbrt::field(user, 1));

            proc.step("08");
            // Only a bill that reaches this step is sent to the printer.
            printer->endDoc();
            result = true;
        },
        [&](const vbrt::VbError &) {
            // The half-printed bill is abandoned, so the next bill starts a document of its own
            // instead of continuing this one.
            common::ignoringErrors([&] {
                if (printer)
                    printer->killDoc();
            });
            return false;
        });
    return result;
}

bool clsPrintMain::ShowPageSetup()
{
    common::Procedure proc = kModule.procedure("ShowPageSetup");
    bool result = false;
    proc.run([&] {
        platform::HourglassScope hourglass;
        proc.step("01");
        if (!m_settings)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        if (!m_services.pageSetup)
            vbrt::raise(vbrt::errnum::CannotCreateObject);
        // The dialog gets the settings so it can show their receipt counter.
        std::unique_ptr<IPageSetupDialog> form = m_services.pageSetup(m_settings);
        if (!form)
            vbrt::raise(vbrt::errnum::CannotCreateObject);
        // A dialog that cannot be filled ends the call with false, without showing it.
        if (!form->InitialisePageSetup(m_settings->Template(), m_settings->IsVertical(), m_settings->OnlyValues()))
            return;
        proc.step("02");
        form->ShowModal();
        if (form->Canceled())
            return;
        proc.step("03");
        // Settings change only after the dialog is confirmed, and they are saved under the
        // settings' own registry path.
        m_settings->setTemplate(form->Template());
        m_settings->setIsVertical(form->IsVertical());
        m_settings->setOnlyValues(form->OnlyValues());
        // The counter and prefix from the dialog replace the stored ones.
        m_settings->setReceiptNo(form->ReceiptNo());
        m_settings->setReceiptPrefix(form->ReceiptPrefix());
        m_settings->SavePrintSettings(m_settings->Registry_Path());
        result = true;
    });
    return result;
}

bool clsPrintMain::ShowPrinterSelect()
{
    common::Procedure proc = kModule.procedure("ShowPrinterSelect");
    bool result = false;
    proc.run([&] {
        platform::HourglassScope hourglass;
        proc.step("01");
        if (!m_settings)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        if (!m_services.printerSelect)
            vbrt::raise(vbrt::errnum::CannotCreateObject);
        std::unique_ptr<IPrinterSelectDialog> form = m_services.printerSelect();
        if (!form)
            vbrt::raise(vbrt::errnum::CannotCreateObject);
        // A dialog that cannot be filled ends the call with false, without showing it.
        if (!form->Initialise(m_settings->DefaultPrinter()))
            return;
        proc.step("02");
        form->ShowModal();
        // A cancelled choice keeps the stored default printer and still returns true.
        if (!form->Canceled()) {
            proc.step("03");
            m_settings->setDefaultPrinter(form->DefaultPrinter());
            m_settings->SavePrintSettings(m_settings->Registry_Path());
        }
        result = true;
    });
    return result;
}

} // namespace ovprint
