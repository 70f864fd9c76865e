/*
 * Tests the bill path. FormatForPrint turns a log string of times, goods amounts and rate plan
 * joined by "|" into its printable form. DoPrint decides from the settings whether to ask, prints
 * through the console's print services and advances the receipt number. BillHall seeds a
 * three-line goods list and routes printing to a recording printer, so tests read the printed
 * lines, the printer's document events and the message boxes.
 */
#include "ovpro/core/clsOV_Main.h"
#include "ovpro/core/modOV_CodeShare.h"
#include "ovpro/core/modOV_Reciept.h"

#include "ovdblib/clsOVRegPrint.h"
#include "ovprint/modMain.h"

#include "tests/ovpro/core/ConsoleFixture.h"
#include "tests/support/PrintFakes.h"
#include "tests/support/TestMain.h"

#include <QTest>

using consoletest::Console;
using printfakes::RecordingPrinter;

namespace {

// A hall selling Coffee, Tea and Cake, printing bills on the recording printer "Till".
struct BillHall
{
    BillHall()
    {
        // The goods list is cleared first so the amounts' positions map only to the three lines
        // inserted here.
        hall.exec(QStringLiteral("DELETE FROM Goods"));
        const QStringList names { QStringLiteral("Coffee"), QStringLiteral("Tea"), QStringLiteral("Cake") };
        // Goods IDs run 1 to 3 and rates 1.0, 2.0, 3.0 in list order, so position n in the goods
        // part names goods n: Coffee, Tea, Cake.
        for (int n = 1; n <= names.size(); ++n) {
            hall.exec(QStringLiteral("INSERT INTO Goods (Goods_ID,Goods_Caption,Goods_Rate) VALUES(?,?,?)"),
                { n, names.at(n - 1), 1.0 * n });
        }
        printer->installed = { QStringLiteral("Till") };
        printer->current = QStringLiteral("Till");
        // The factory captures this, so a BillHall must stay where it was built; printer and
        // spreadsheet are shared pointers so the test can still read them after the console has
        // used them.
        hall.setup.createPrintServices = [this] {
            ovprint::PrintServices services;
            services.printer = printer;
            services.spreadsheets = printfakes::spreadsheetFactory(spreadsheet);
            return services;
        };
        // By default no spreadsheet application is present; billPrinterOnTheConsoleSettings
        // switches it per row.
        spreadsheet->installed = false;
    }

    ovpro::clsOV_Main &root() { return hall.root(); }
    std::shared_ptr<ovdblib::clsOVRegItem> settings() { return root().OV_RegSettings()->OVRegItem(); }

    // Printing on, the printer chosen, no question before a bill.
    void printingOn()
    {
        settings()->setUsePrint(true);
        settings()->setAskBeforePrint(false);
        settings()->OVPrint()->setDefaultPrinter(QStringLiteral("Till"));
    }

    Console hall;
    std::shared_ptr<RecordingPrinter> printer = std::make_shared<RecordingPrinter>();
    std::shared_ptr<printfakes::SpreadsheetScript> spreadsheet = std::make_shared<printfakes::SpreadsheetScript>();
};

// Times part: PC, start, end and total time, comma-separated; the space before the start time
// survives into the time array.
const QString kTimes = QStringLiteral("PC 3, 14:05,15:35,1:30");
// Rate plan part: plan name with its rate, then a comma, a space and the total; it passes through
// FormatForPrint unchanged.
const QString kUser = QStringLiteral("Standard %10:\u00a32.7, \u00a31238.4");

} // namespace

class TestBill : public QObject
{
    Q_OBJECT

private slots:
    void billDataString_data()
    {
        // A goods part lists amounts by goods position; the expected section names each sold line
        // with the sign and two decimals, comma-separated, and entries counts the lines the bill
        // printer finds. For example ",,2.5" sets only the third amount, so it becomes Cake with
        // 2.50.
        QTest::addColumn<QString>("goodsPart");
        QTest::addColumn<QString>("sign");
        QTest::addColumn<QString>("goodsSection");
        QTest::addColumn<int>("entries");

        QTest::newRow("only the third goods line sold") << ",,2.5"
                                                        << "\u00a3"
                                                        << "Cake:\u00a32.50" << 1;
        QTest::newRow("an amount written as 0 is printed, a blank one is not")
            << "0,,2.5"
            << "\u00a3"
            << "Coffee:\u00a30.00,Cake:\u00a32.50" << 2;
        QTest::newRow("every line sold") << "1.2,0.9,3"
                                         << "\u00a3"
                                         << "Coffee:\u00a31.20,Tea:\u00a30.90,Cake:\u00a33.00" << 3;
        QTest::newRow("an amount of 1000 or more stays one entry") << "1.2,,1234.5"
                                                                   << "\u00a3"
                                                                   << "Coffee:\u00a31.20,Cake:\u00a31234.50" << 2;
        QTest::newRow("a large amount is written without grouping") << ",1234567.891,"
                                                                    << "\u00a3"
                                                                    << "Tea:\u00a31234567.89" << 1;
        // Half-cent amounts land on the even cent: 1.125 gives 1.12, 2.675 gives 2.68, and 0.005
        // gives 0.00 yet is still listed.
        QTest::newRow("rounded to cents, a half to the even cent")
            << "1.125,2.675,0.005"
            << "\u00a3"
            << "Coffee:\u00a31.12,Tea:\u00a32.68,Cake:\u00a30.00" << 3;
        QTest::newRow("blanks around an amount") << " 3 , ,  "
                                                 << "\u00a3"
                                                 << "Coffee:\u00a33.00" << 1;
        QTest::newRow("no currency sign") << ",,2.5"
                                          << ""
                                          << "Cake:2.50" << 1;
        QTest::newRow("a sign of several characters") << "2"
                                                      << "EUR "
                                                      << "Coffee:EUR 2.00" << 1;
        QTest::newRow("nothing sold") << ",,"
                                      << "\u00a3"
                                      << "" << 0;
        QTest::newRow("an empty goods part") << ""
                                             << "\u00a3"
                                             << "" << 0;
    }

    void billDataString()
    {
        QFETCH(QString, goodsPart);
        QFETCH(QString, sign);
        QFETCH(QString, goodsSection);
        QFETCH(int, entries);
        BillHall h;
        // The sign is set before formatting, since it is written into each goods entry.
        h.root().OV_Options()->Strings()->setSign(sign);

        // The times and rate plan parts must come back unchanged around the rewritten goods
        // section.
        const QString data
            = ovpro::FormatForPrint(h.root(), kTimes + QLatin1Char('|') + goodsPart + QLatin1Char('|') + kUser);

        QCOMPARE(data, kTimes + QLatin1Char('|') + goodsSection + QLatin1Char('|') + kUser);
        // A readable string raises no message box.
        QCOMPARE(h.hall.env.messageBox.calls.size(), 0);
        // The bill printer finds one goods entry per line sold, and the times and the rate plan
        // where it looks for them.
        QCOMPARE(ovprint::GetGoodsArray(data, false).size(), entries);
        // The time array keeps the space that follows the first comma in kTimes.
        QCOMPARE(ovprint::GetTimeArray(data), (QStringList { "PC 3", " 14:05", "15:35", "1:30" }));
        QCOMPARE(ovprint::GetUserArray(data), (QStringList { "Standard %10:\u00a32.7", " \u00a31238.4" }));
    }

    // Without goods the two "|" stand side by side, and the amounts are not looked up at all.
    void billWithoutGoodsNeedsNoGoodsList()
    {
        BillHall h;
        // With the goods list removed, a goods part of blanks only is still dropped without error,
        // since no amount is looked up.
        h.root().OV_Options()->OVDBLib()->setValuesCollection(nullptr);
        QCOMPARE(ovpro::FormatForPrint(h.root(), kTimes + QStringLiteral("| , ,|") + kUser),
            kTimes + QStringLiteral("||") + kUser);
        QCOMPARE(h.hall.env.messageBox.calls.size(), 0);
    }

    // A log string the bill cannot be built from is reported once, by the builder; the bill
    // printer is not troubled with an empty bill (no second box, no receipt number used).
    void unreadableLogStringPrintsNothing_data()
    {
        QTest::addColumn<QString>("logString");
        QTest::newRow("no goods and no rate plan part") << kTimes;
        QTest::newRow("no rate plan part") << kTimes + QStringLiteral("|1.2,,2.5");
        // Four positions against three goods.
        QTest::newRow("an amount beyond the goods list") << kTimes + QStringLiteral("|,,,4|") + kUser;
        QTest::newRow("empty") << QString();
    }

    void unreadableLogStringPrintsNothing()
    {
        QFETCH(QString, logString);
        BillHall h;
        h.printingOn();

        // The builder returns empty and reports once.
        QCOMPARE(ovpro::FormatForPrint(h.root(), logString), QString());
        QCOMPARE(h.hall.env.messageBox.calls.size(), 1);
        QVERIFY(h.hall.env.messageBox.last().text.contains(QLatin1String("modOV_Reciept:FormatForPrint")));

        // DoPrint's own call to the builder reports again, so the count reaches two, both boxes
        // naming the builder; nothing reaches the printer and the receipt number stays 0.
        ovpro::DoPrint(h.root(), logString);
        QCOMPARE(h.hall.env.messageBox.calls.size(), 2);
        QVERIFY(h.hall.env.messageBox.last().text.contains(QLatin1String("modOV_Reciept:FormatForPrint")));
        QCOMPARE(h.printer->lines.size(), 0);
        QCOMPARE(h.printer->events, QStringList());
        QCOMPARE(h.settings()->OVPrint()->ReceiptNo(), 0);
    }

    void whetherABillIsPrinted_data()
    {
        QTest::addColumn<bool>("usePrint");
        QTest::addColumn<bool>("askBeforePrint");
        QTest::addColumn<int>("answer"); // 0: no question expected
        QTest::addColumn<bool>("printed");

        QTest::newRow("printing off") << false << true << 0 << false;
        QTest::newRow("printing off, no question") << false << false << 0 << false;
        QTest::newRow("asked, no") << true << true << int(platform::vb::ResultNo) << false;
        QTest::newRow("asked, yes") << true << true << int(platform::vb::ResultYes) << true;
        QTest::newRow("not asked") << true << false << 0 << true;
    }

    void whetherABillIsPrinted()
    {
        QFETCH(bool, usePrint);
        QFETCH(bool, askBeforePrint);
        QFETCH(int, answer);
        QFETCH(bool, printed);
        BillHall h;
        h.printingOn();
        h.settings()->setUsePrint(usePrint);
        h.settings()->setAskBeforePrint(askBeforePrint);
        // An answer is queued only for rows where the question should be asked.
        if (answer != 0)
            h.hall.env.messageBox.expect(answer);

        // Coffee 1.2 and Cake 1234.5; Tea is blank and left out.
        ovpro::DoPrint(h.root(), kTimes + QStringLiteral("|1.2,,1234.5|") + kUser);

        const auto &boxes = h.hall.env.messageBox.calls;
        if (answer != 0) {
            QCOMPARE(boxes.size(), 1);
            QCOMPARE(boxes.at(0).text, QStringLiteral("Do you want to print a bill?"));
            QCOMPARE(boxes.at(0).icon(), int(platform::vb::Question));
            QCOMPARE(boxes.at(0).buttons(), int(platform::vb::YesNo));
            QCOMPARE(boxes.at(0).title, QStringLiteral("Orvane Pro"));
        } else {
            QCOMPARE(boxes.size(), 0);
        }
        if (!printed) {
            QCOMPARE(h.printer->lines.size(), 0);
            QCOMPARE(h.printer->events, QStringList());
            return;
        }
        // One document per bill, started on the chosen printer.
        QCOMPARE(h.printer->events, (QStringList { "StartDoc Till", "EndDoc" }));
        // The first document's lines: the date, PC and receipt number, the three times each under
        // its label, a dashed rule, the sold lines, another rule, the rate plan, an underscore
        // rule and the total.
        QCOMPARE(h.printer->texts(1),
            (QStringList { "Date:14/12/2026 10:00:00", "PC 3", "Receipt No: 1", "Start time: 14:05", "End time:15:35",
                "Total time:1:30", "--------------", "Coffee:\u00a31.20", "Cake:\u00a31234.50", "--------------",
                "Standard %10:\u00a32.7", "______________", "Total: \u00a31238.4" }));
        // The first bill takes receipt number 1 and stores it.
        QCOMPARE(h.settings()->OVPrint()->ReceiptNo(), 1);
    }

    // Two sessions saved one after the other print on the one bill printer of the console.
    void billsFollowOneAnother()
    {
        BillHall h;
        h.printingOn();
        // The prefix is written before each receipt number.
        h.settings()->OVPrint()->setReceiptPrefix(QStringLiteral("A-"));
        ovpro::DoPrint(h.root(), kTimes + QStringLiteral("|,,2|") + kUser);
        // An empty goods part between the two "|".
        ovpro::DoPrint(h.root(), QStringLiteral("PC 4, 15:00,15:30,0:30||Standard:\u00a31, \u00a31"));
        QCOMPARE(h.printer->events, (QStringList { "StartDoc Till", "EndDoc", "StartDoc Till", "EndDoc" }));
        QCOMPARE(h.printer->texts(1).at(2), QStringLiteral("Receipt No: A-1"));
        QCOMPARE(h.printer->texts(2).at(1), QStringLiteral("PC 4"));
        QCOMPARE(h.printer->texts(2).at(2), QStringLiteral("Receipt No: A-2"));
        QCOMPARE(h.printer->texts(2).at(7), QString());
        QCOMPARE(h.hall.env.messageBox.calls.size(), 0);
    }

    void billPrinterOnTheConsoleSettings_data()
    {
        QTest::addColumn<bool>("spreadsheetInstalled");
        QTest::addColumn<bool>("dontUseExcel");
        QTest::newRow("no spreadsheet application: text bills") << false << true;
        QTest::newRow("a spreadsheet application: as set") << true << false;
    }

    void billPrinterOnTheConsoleSettings()
    {
        QFETCH(bool, spreadsheetInstalled);
        QFETCH(bool, dontUseExcel);
        BillHall h;
        h.spreadsheet->installed = spreadsheetInstalled;
        int made = 0;
        // The old factory is copied first, so the wrapper calls it and not itself.
        const auto services = h.hall.setup.createPrintServices;
        // made is captured by reference and only used while this function runs.
        h.hall.setup.createPrintServices = [&] {
            ++made;
            return services();
        };
        const auto settings = h.settings()->OVPrint();
        // Starts from false so the test shows whether making the printer changes it.
        settings->setDontUseExcel(false);

        const auto printer = h.root().OVPrint();
        QVERIFY(printer);
        // A second call returns the same object without calling the factory again.
        QCOMPARE(h.root().OVPrint(), printer);
        QCOMPARE(made, 1);
        QCOMPARE(printer->IsExcelInstalled(), spreadsheetInstalled);
        QCOMPARE(printer->PrintSettings(), settings);
        // With no spreadsheet application the setting becomes true; with one it keeps the false
        // set above.
        QCOMPARE(settings->DontUseExcel(), dontUseExcel);
        QCOMPARE(h.hall.env.messageBox.calls.size(), 0);
    }

    // A bill printer that cannot be made is the console's own failure to print.
    void billPrinterThatCannotBeMade()
    {
        BillHall h;
        h.hall.setup.createPrintServices
            = []() -> ovprint::PrintServices { vbrt::raise(vbrt::errnum::CannotCreateObject); };
        h.printingOn();
        ovpro::DoPrint(h.root(), kTimes + QStringLiteral("|,,2|") + kUser);
        QCOMPARE(h.hall.env.messageBox.calls.size(), 1);
        // The raised error is reported once under DoPrint, and no document is started.
        QVERIFY(h.hall.env.messageBox.last().text.contains(QLatin1String("modOV_CodeShare:DoPrint")));
        QCOMPARE(h.printer->events, QStringList());
    }

    // The program's printer is the console's business; without one a bill says it cannot print.
    void noPrintServicesReportsTheBill()
    {
        BillHall h;
        // An empty factory means the console has no print services at all.
        h.hall.setup.createPrintServices = nullptr;
        h.printingOn();
        ovpro::DoPrint(h.root(), kTimes + QStringLiteral("|,,2|") + kUser);
        QCOMPARE(h.hall.env.messageBox.calls.size(), 1);
        // The box names the print step rather than the builder.
        QVERIFY(h.hall.env.messageBox.last().text.contains(QLatin1String("mbExec_Print")));
        QCOMPARE(h.printer->events, QStringList());
    }
};

ORVANE_TEST_GUILESS_MAIN(TestBill)
#include "tst_ovpro_bill.moc"
