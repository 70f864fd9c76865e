/*
 * Unit tests of clsPrintMain over scripted fakes. Rig wires a RecordingPrinter, a
 * SpreadsheetScript that logs each spreadsheet call, and two DialogScripts (printer choice and
 * page setup) into one PrintServices. Each test builds a BillFixture for the settings and the fake
 * message box, constructs clsPrintMain over those services, and calls setPrintSettings before
 * PrintData, ShowPrinterSelect or ShowPageSetup. A message box answer has to be queued with expect
 * before the call that asks the question. The test then checks what was printed, what was asked,
 * and what was stored or reloaded.
 */
#include "BillFixture.h"
#include "tests/support/PrintFakes.h"

#include "ovprint/clsPrintMain.h"
#include "tests/support/TestMain.h"

#include <QFile>
#include <QTest>

using namespace ovprint;
using namespace printfakes;
using platform::vb::ResultNo;
using platform::vb::ResultYes;

namespace {

// Compared character for character by checkQuestion, including the "\r\n" between the two
// sentences, so this text must match what clsPrintMain shows exactly.
const QString kPrinterQuestion = QStringLiteral(
    "You need to specify printer before you can print from Orvane.\r\nWould you like to select printer now?");
const QString kTemplateQuestion
    = QStringLiteral("You need to specify a template for the reciept.\r\nWould you like to select it now?");

// By default two printers are installed with "Office" current, and the spreadsheet application
// reports not installed, so PrintData takes the text-bill path unless a test sets
// excel->installed.
struct Rig
{
    std::shared_ptr<RecordingPrinter> printer = std::make_shared<RecordingPrinter>();
    std::shared_ptr<SpreadsheetScript> excel = std::make_shared<SpreadsheetScript>();
    std::shared_ptr<DialogScript> printerDialog = std::make_shared<DialogScript>();
    std::shared_ptr<DialogScript> setupDialog = std::make_shared<DialogScript>();

    Rig()
    {
        printer->installed = { QStringLiteral("Office"), QStringLiteral("Till") };
        printer->current = QStringLiteral("Office");
        excel->installed = false;
    }

    // The dialog factories capture the shared scripts, so every dialog made later reads the script
    // fields as they are at that moment, and `shown` counts across all dialogs made from one
    // script.
    PrintServices services() const
    {
        PrintServices s;
        s.printer = printer;
        s.spreadsheets = spreadsheetFactory(excel);
        s.printerSelect = [d = printerDialog] { return std::make_unique<FakePrinterSelect>(d); };
        // The page-setup factory ignores the settings object it is handed; the dialog's answers
        // come only from setupDialog.
        s.pageSetup
            = [d = setupDialog](std::shared_ptr<ovdblib::clsOVRegPrint>) { return std::make_unique<FakePageSetup>(d); };
        return s;
    }
};

// Checks all four parts of a Yes/No question box: text, the "OVPrint" title, the buttons and the
// Question icon.
void checkQuestion(const testsupport::FakeMessageBox::Call &call, const QString &text)
{
    QCOMPARE(call.text, text);
    QCOMPARE(call.title, QStringLiteral("OVPrint"));
    QCOMPARE(call.buttons(), platform::vb::YesNo);
    QCOMPARE(call.icon(), platform::vb::Question);
}

} // namespace

class TestPrintMain : public QObject
{
    Q_OBJECT

private slots:
    // A PrintServices with only a printer has no spreadsheet factory. The probe then answers false
    // without a message box, and NoSpreadsheetApp raises error 429.
    void noSpreadsheetApplicationByDefault()
    {
        BillFixture f;
        PrintServices services;
        services.printer = std::make_shared<RecordingPrinter>();
        clsPrintMain main(services);
        QVERIFY(!main.IsExcelInstalled());
        QVERIFY(f.env.messageBox.calls.isEmpty());
        try {
            NoSpreadsheetApp(QStringLiteral("Excel.Application"));
            QFAIL("a spreadsheet application was created");
        } catch (const vbrt::VbError &e) {
            QCOMPARE(e.number(), 429);
        }
    }

    // The probe creates the application and quits it, leaving exactly two log entries. Later tests
    // compare the log size to 2 to mean "only the probe ran".
    void probeStartsAndQuitsTheApplication()
    {
        Rig rig;
        rig.excel->installed = true;
        clsPrintMain main(rig.services());
        QVERIFY(main.IsExcelInstalled());
        QCOMPARE(rig.excel->log, QStringList({ QStringLiteral("Create Excel.Application"), QStringLiteral("Quit") }));
    }

    // The fixture stores no default printer, so the question is asked. Answering No prints the 13
    // text lines on the current printer "Office", keeps the setting empty and leaves the pointer
    // at its default.
    void noPrinterAnsweredNoPrintsOnTheCurrentPrinter()
    {
        BillFixture f;
        Rig rig;
        clsPrintMain main(rig.services());
        main.setPrintSettings(f.settings);
        f.env.messageBox.expect(ResultNo);

        QVERIFY(main.PrintData(BillFixture::bill()));
        QCOMPARE(f.env.messageBox.calls.size(), 1);
        checkQuestion(f.env.messageBox.last(), kPrinterQuestion);
        QCOMPARE(rig.printerDialog->shown, 0);
        QCOMPARE(rig.printer->lines.constFirst().printer, QStringLiteral("Office"));
        QCOMPARE(rig.printer->texts(1).size(), 13);
        QCOMPARE(f.settings->DefaultPrinter(), QString());
        QCOMPARE(f.env.pointer.screen(), platform::PointerDefault);
    }

    // Answering Yes shows the dialog once. Its choice "Till" is used for the bill and is also
    // saved, which is why it survives a reload.
    void noPrinterAnsweredYesPrintsOnTheChosenOneAndKeepsIt()
    {
        BillFixture f;
        Rig rig;
        rig.printerDialog->chosenPrinter = QStringLiteral("Till");
        clsPrintMain main(rig.services());
        main.setPrintSettings(f.settings);
        f.env.messageBox.expect(ResultYes);

        QVERIFY(main.PrintData(BillFixture::bill()));
        QCOMPARE(rig.printerDialog->shown, 1);
        QCOMPARE(rig.printer->lines.constFirst().printer, QStringLiteral("Till"));
        QCOMPARE(f.settings->DefaultPrinter(), QStringLiteral("Till"));
        QCOMPARE(f.reloaded()->DefaultPrinter(), QStringLiteral("Till"));

        // Known from now on: the next bill asks nothing.
        QVERIFY(main.PrintData(BillFixture::bill()));
        QCOMPARE(f.env.messageBox.calls.size(), 1);
    }

    // When the dialog fails to initialise, it is never shown and PrintData returns false. The
    // receipt number stays at the fixture's 41, so a stopped bill does not use up a number.
    void printerDialogThatCannotOpenStopsTheBill()
    {
        BillFixture f;
        Rig rig;
        rig.printerDialog->initialiseResult = false;
        clsPrintMain main(rig.services());
        main.setPrintSettings(f.settings);
        f.env.messageBox.expect(ResultYes);

        QVERIFY(!main.PrintData(BillFixture::bill()));
        QCOMPARE(rig.printerDialog->shown, 0);
        QVERIFY(rig.printer->lines.isEmpty());
        QCOMPARE(f.settings->ReceiptNo(), 41);
    }

    // A printer passed as an argument bypasses the question, and it is not written to the stored
    // default.
    void printerPassedByTheCallerAsksNothing()
    {
        BillFixture f;
        Rig rig;
        clsPrintMain main(rig.services());
        main.setPrintSettings(f.settings);

        QVERIFY(main.PrintData(BillFixture::bill(), QStringLiteral("Till")));
        QVERIFY(f.env.messageBox.calls.isEmpty());
        QCOMPARE(rig.printer->lines.constFirst().printer, QStringLiteral("Till"));
        QCOMPARE(f.settings->DefaultPrinter(), QString());
    }

    // "Removed printer" is not among the installed printers. The second bill tries to select it,
    // yet its lines still go to "Till", the printer the first call made current.
    void printerMadeCurrentStaysCurrent()
    {
        BillFixture f;
        Rig rig;
        f.settings->setDefaultPrinter(QStringLiteral("Removed printer"));
        clsPrintMain main(rig.services());
        main.setPrintSettings(f.settings);

        QVERIFY(main.PrintData(BillFixture::bill(), QStringLiteral("Till")));
        QVERIFY(main.PrintData(BillFixture::bill()));
        QCOMPARE(rig.printer->selected, QStringList({ QStringLiteral("Till"), QStringLiteral("Removed printer") }));
        QCOMPARE(rig.printer->texts(2).size(), 13);
        QCOMPARE(rig.printer->lines.constLast().printer, QStringLiteral("Till"));
        QVERIFY(f.env.messageBox.calls.isEmpty());
    }

    // The feature is refused only when font size, font and colour are all given; any one empty
    // lets the bill print.
    void fontSizeFontAndColourTogetherAreNotImplemented_data()
    {
        QTest::addColumn<QStringList>("optional"); // font size, font, colour
        QTest::addColumn<bool>("refused");
        QTest::newRow("all three") << QStringList({ QStringLiteral("10"), QStringLiteral("Arial"),
            QStringLiteral("0") }) << true;
        QTest::newRow("no colour") << QStringList({ QStringLiteral("10"), QStringLiteral("Arial"), QString() })
                                   << false;
        QTest::newRow("only a font") << QStringList({ QString(), QStringLiteral("Arial"), QString() }) << false;
    }

    void fontSizeFontAndColourTogetherAreNotImplemented()
    {
        QFETCH(QStringList, optional);
        QFETCH(bool, refused);
        BillFixture f;
        Rig rig;
        clsPrintMain main(rig.services());
        main.setPrintSettings(f.settings);

        // The colour "0" is a non-empty string, so it counts as given.
        QVERIFY(main.PrintData(BillFixture::bill(), QStringLiteral("Till"), optional[0], optional[1], optional[2]));
        if (refused) {
            QCOMPARE(f.env.messageBox.calls.size(), 1);
            QCOMPARE(f.env.messageBox.last().text, QStringLiteral("This functionality is not implemented yet"));
            QCOMPARE(f.env.messageBox.last().title, QStringLiteral("OVPrint"));
            QCOMPARE(f.env.messageBox.last().style, platform::vb::OKOnly);
            QVERIFY(rig.printer->lines.isEmpty());
            // A refused bill prints nothing and does not advance the receipt number.
            QCOMPARE(f.settings->ReceiptNo(), 41);
        } else {
            QVERIFY(f.env.messageBox.calls.isEmpty());
            QCOMPARE(rig.printer->texts(1).size(), 13);
        }
    }

    // Asking for the spreadsheet when none is installed falls back silently to the text bill, and
    // its lines match the fixture's expected lines exactly.
    void spreadsheetWantedButMissingPrintsTheTextBill()
    {
        BillFixture f;
        Rig rig;
        f.settings->setDontUseExcel(false);
        clsPrintMain main(rig.services());
        main.setPrintSettings(f.settings);

        QVERIFY(main.PrintData(BillFixture::bill(), QStringLiteral("Till")));
        QCOMPARE(rig.printer->texts(1), BillFixture::billLines());
        QVERIFY(f.env.messageBox.calls.isEmpty());
    }

    // With the spreadsheet switched off, the installed application is only probed and never used
    // for the bill.
    void textBillWhenSpreadsheetIsSwitchedOff()
    {
        BillFixture f;
        Rig rig;
        rig.excel->installed = true;
        f.settings->setDontUseExcel(true);
        f.settings->setTemplate(QStringLiteral("bill.xls"));
        clsPrintMain main(rig.services());
        main.setPrintSettings(f.settings);

        QVERIFY(main.PrintData(BillFixture::bill(), QStringLiteral("Till")));
        QCOMPARE(rig.printer->texts(1).size(), 13);
        QCOMPARE(rig.excel->log.size(), 2); // only the probe
    }

    // The template bill goes where a text bill would: the printer chosen for the bill is made
    // current before the workbook is printed.
    void templateBillGoesToTheChosenPrinter()
    {
        // An empty workbook file in the library folder plus a one-cell map is enough for the fake
        // spreadsheet to print. No text lines appear because the bill goes through PrintOut.
        BillFixture f;
        Rig rig;
        rig.excel->installed = true;
        f.settings->setDontUseExcel(false);
        f.settings->setTemplate(QStringLiteral("Bill.xls"));
        QFile workbook(platform::joinPath(platform::dllFolder(), QStringLiteral("Bill.xls")));
        QVERIFY(workbook.open(QIODevice::WriteOnly));
        workbook.close();
        BillFixture::saveCellMap(QStringLiteral("Bill.xls"), { { 14, QStringLiteral("B2") } });
        clsPrintMain main(rig.services());
        main.setPrintSettings(f.settings);

        QVERIFY(main.PrintData(BillFixture::bill(), QStringLiteral("Till")));
        QVERIFY(f.env.messageBox.calls.isEmpty());
        QCOMPARE(rig.printer->current, QStringLiteral("Till"));
        QVERIFY(rig.excel->log.contains(QStringLiteral("PrintOut")));
        QVERIFY(rig.printer->lines.isEmpty());
    }

    // The template question is the first message box. The error report from the failed population
    // follows it as the last one.
    void noTemplateAnsweredNoGoesThroughTheSpreadsheet()
    {
        BillFixture f;
        Rig rig;
        rig.excel->installed = true;
        f.settings->setDontUseExcel(false);
        clsPrintMain main(rig.services());
        main.setPrintSettings(f.settings);
        f.env.messageBox.expect(ResultNo);

        QVERIFY(main.PrintData(BillFixture::bill(), QStringLiteral("Till")));
        checkQuestion(f.env.messageBox.calls.constFirst(), kTemplateQuestion);
        QCOMPARE(rig.setupDialog->shown, 0);
        // The empty template is no workbook: reported, nothing printed, the application closed.
        QVERIFY(rig.printer->lines.isEmpty());
        QVERIFY(!rig.excel->log.contains(QStringLiteral("PrintOut")));
        QCOMPARE(rig.excel->log.constLast(), QStringLiteral("Quit"));
        QVERIFY(f.env.messageBox.last().text.contains(QStringLiteral("frmFlexPrint:mbPopulateExcel")));
    }

    // Cancelling the page setup stops the bill with false before any workbook is opened; the log
    // holds only the probe's two entries.
    void noTemplateAnsweredYesAndCancelledStopsTheBill()
    {
        BillFixture f;
        Rig rig;
        rig.excel->installed = true;
        rig.setupDialog->cancel = true;
        f.settings->setDontUseExcel(false);
        clsPrintMain main(rig.services());
        main.setPrintSettings(f.settings);
        f.env.messageBox.expect(ResultYes);

        QVERIFY(!main.PrintData(BillFixture::bill(), QStringLiteral("Till")));
        QCOMPARE(rig.setupDialog->shown, 1);
        QCOMPARE(rig.excel->log.size(), 2);
        QVERIFY(rig.printer->lines.isEmpty());
    }

    // The dialog starts from the stored printer. Because it is cancelled, its chosen "Till" is
    // neither kept in memory nor saved.
    void cancellingThePrinterChoiceKeepsTheStoredPrinter()
    {
        BillFixture f;
        Rig rig;
        f.settings->setDefaultPrinter(QStringLiteral("Office"));
        f.settings->SavePrintSettings(BillFixture::app());
        rig.printerDialog->cancel = true;
        rig.printerDialog->chosenPrinter = QStringLiteral("Till");
        clsPrintMain main(rig.services());
        main.setPrintSettings(f.settings);

        QVERIFY(main.ShowPrinterSelect());
        QCOMPARE(rig.printerDialog->initialisedWith, QStringLiteral("Office"));
        QCOMPARE(rig.printerDialog->shown, 1);
        QCOMPARE(f.settings->DefaultPrinter(), QStringLiteral("Office"));
        QCOMPARE(f.reloaded()->DefaultPrinter(), QStringLiteral("Office"));
    }

    // The set-up script is reset to a default DialogScript before its answers are filled in. Each
    // confirmed answer, including the template name's letter case, is then checked on reloaded
    // settings.
    void pageSetupConfirmedIsStored()
    {
        BillFixture f;
        Rig rig;
        f.settings->setTemplate(QStringLiteral("old.xls"));
        *rig.setupDialog = DialogScript();
        rig.setupDialog->templateName = QStringLiteral("Bill.XLS");
        rig.setupDialog->isVertical = false;
        rig.setupDialog->onlyValues = true;
        rig.setupDialog->receiptNo = 500;
        rig.setupDialog->receiptPrefix = QStringLiteral("B/");
        clsPrintMain main(rig.services());
        main.setPrintSettings(f.settings);

        QVERIFY(main.ShowPageSetup());
        QCOMPARE(rig.setupDialog->initialisedWith, QStringLiteral("old.xls"));
        const auto stored = f.reloaded();
        QCOMPARE(stored->Template(), QStringLiteral("Bill.XLS"));
        QCOMPARE(stored->IsVertical(), false);
        QCOMPARE(stored->OnlyValues(), true);
        QCOMPARE(stored->ReceiptNo(), 500);
        QCOMPARE(stored->ReceiptPrefix(), QStringLiteral("B/"));
    }

    // A cancelled page setup returns false, and the receipt number 7 from the dialog reaches
    // neither the live nor the saved settings.
    void pageSetupCancelledChangesNothing()
    {
        BillFixture f;
        Rig rig;
        rig.setupDialog->cancel = true;
        rig.setupDialog->receiptNo = 7;
        clsPrintMain main(rig.services());
        main.setPrintSettings(f.settings);

        QVERIFY(!main.ShowPageSetup());
        QCOMPARE(f.settings->ReceiptNo(), 41);
        QCOMPARE(f.reloaded()->ReceiptNo(), 41);
    }

    // With no dialog factories, each show method returns false and reports an error naming itself,
    // and the pointer ends at its default.
    void dialogsThatCannotBeCreatedAreReported()
    {
        BillFixture f;
        PrintServices services;
        services.printer = std::make_shared<RecordingPrinter>();
        clsPrintMain main(services);
        main.setPrintSettings(f.settings);

        QVERIFY(!main.ShowPrinterSelect());
        QVERIFY(f.env.messageBox.last().text.contains(QStringLiteral("clsPrintMain:ShowPrinterSelect")));
        QVERIFY(!main.ShowPageSetup());
        QVERIFY(f.env.messageBox.last().text.contains(QStringLiteral("clsPrintMain:ShowPageSetup")));
        QCOMPARE(f.env.pointer.screen(), platform::PointerDefault);
    }
};

// Runs the suite without a GUI application, as tst_calcbill does.
ORVANE_TEST_GUILESS_MAIN(TestPrintMain)
#include "tst_clsPrintMain.moc"
