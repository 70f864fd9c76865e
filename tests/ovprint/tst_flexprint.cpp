/*
 * Checks FlexPrintEngine, which fills a spreadsheet template from a bill string using a saved map
 * from receipt fields to cells. Each print test first writes a placeholder Bill.xls and its cell
 * map into the library's folder. It then builds the engine on the fixture's settings and a
 * SpreadsheetScript fake, and checks the fake's call log, the message boxes raised and the receipt
 * counter reloaded from storage. Other tests pin down the map's grid layout, the rule that turns a
 * template name into a map file name, and how mLoadGrid reads a map back.
 */
#include "BillFixture.h"
#include "tests/support/PrintFakes.h"

#include "ovprint/FlexPrintEngine.h"
#include "platform/AppPaths.h"
#include "platform/grid/FlexGridModel.h"
#include "tests/support/TestMain.h"

#include <QFile>
#include <QTest>

#include <map>

using namespace ovprint;
using namespace printfakes;
using Map = std::map<int, QString>; // map row -> template cell

namespace {

// Opening for writing creates or truncates the file. A failed open is recorded as a test failure,
// but QVERIFY only returns from this helper, not from the calling test.
void writeFile(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("workbook");
}

// The template "Bill.xls" in the library's folder, with the cell map the set-up saved.
void setUpTemplate(const Map &cells)
{
    // The missing-map test relies on this leaving bill.fgt beside the workbook, since it removes
    // that file and checks that the removal succeeds.
    writeFile(platform::joinPath(platform::dllFolder(), QStringLiteral("Bill.xls")));
    BillFixture::saveCellMap(QStringLiteral("Bill.xls"), cells);
}

} // namespace

class TestFlexPrint : public QObject
{
    Q_OBJECT

private slots:
    void mapFileNames_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QString>("mapName");
        // The rows give the rule: the name is lowercased and every .xls becomes .fgt. So .xlsx
        // becomes .fgtx, a doubled extension is converted twice, and no template gives no map
        // name.
        QTest::newRow("upper case") << QStringLiteral("Bill.XLS") << QStringLiteral("bill.fgt");
        QTest::newRow("newer workbook") << QStringLiteral("bill.xlsx") << QStringLiteral("bill.fgtx");
        QTest::newRow("every .xls") << QStringLiteral("Till.Xls.xls") << QStringLiteral("till.fgt.fgt");
        QTest::newRow("no template") << QString() << QString();
    }

    void mapFileNames()
    {
        QFETCH(QString, templateName);
        QFETCH(QString, mapName);
        QCOMPARE(FlexPrintEngine::MapFileName(templateName), mapName);
    }

    void mapGridLayout()
    {
        // The grid has 17 rows and 3 columns, with one fixed header row and one fixed column of
        // field names. Column 1 holds the operator's cells and column 2 is hidden.
        platform::FlexGridModel grid;
        FlexPrintEngine::SetUpMapGrid(grid);
        QCOMPARE(grid.Rows(), 17);
        QCOMPARE(grid.Cols(), 3);
        QCOMPARE(grid.FixedRows(), 1);
        QCOMPARE(grid.FixedCols(), 1);
        const QStringList names { QStringLiteral("Receipt Fields:"), QStringLiteral("PC No"),
            QStringLiteral("Receipt No"), QString(), QStringLiteral("Time All"), QStringLiteral("[start time]"),
            QStringLiteral("[end time]"), QStringLiteral("[spent time]"), QString(), QStringLiteral("Goods"), QString(),
            QStringLiteral("User Name"), QStringLiteral("User Charge"), QString(), QStringLiteral("Total"), QString(),
            QStringLiteral("Date and Time") };
        // Rows with an empty name (3, 8, 10, 13 and 15) are separators. MapRowTakesCell must be
        // false exactly for them, so no cell can be assigned there.
        for (int row = 0; row < 17; ++row) {
            QCOMPARE(grid.TextMatrix(row, 0), names.at(row));
            QCOMPARE(FlexPrintEngine::MapRowTakesCell(row), !names.at(row).isEmpty());
        }
        QCOMPARE(grid.TextMatrix(0, 1), QStringLiteral("Excel Cells:"));
        QCOMPARE(grid.ColWidth(0), 1245);
        QCOMPARE(grid.ColWidth(1), 1365);
        QCOMPARE(grid.ColWidth(2), 1110);
        QVERIFY(grid.ColHidden(2));
    }

    void spreadsheetBillWriteOrder_data()
    {
        QTest::addColumn<Map>("cells");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<bool>("onlyValues");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QStringList>("writes");
        QTest::addColumn<int>("receiptNo");

        // Row 5 is mapped too, yet no Range(A5) write is expected: with row 4 mapped, the times go
        // only into the Time All cell, one per line because the layout is vertical. Row 2 is
        // mapped, so the fixture's counter 41 advances to 42, is printed after its prefix as A-42
        // and is stored.
        const Map every { { 1, QStringLiteral("A1") }, { 2, QStringLiteral("A2") }, { 4, QStringLiteral("A4") },
            { 5, QStringLiteral("A5") }, { 9, QStringLiteral("A9") }, { 11, QStringLiteral("A11") },
            { 12, QStringLiteral("A12") }, { 14, QStringLiteral("A14") }, { 16, QStringLiteral("A16") } };
        QTest::newRow("every field; Time All wins over the start time")
            << every << true << false << BillFixture::bill()
            << QStringList({ QStringLiteral("Range(A1)=PC 3"), QStringLiteral("Range(A2)=A-42"),
                   QStringLiteral("Range(A4)=PC 3\n14:05\n15:35\n1:30"),
                   QStringLiteral("Range(A9)=Coffee:\u00a31.20\nCake:\u00a31234.50"),
                   QStringLiteral("Range(A11)=Standard %10"), QStringLiteral("Range(A12)=\u00a32.70"),
                   QStringLiteral("Range(A14)=\u00a31238.40"), QStringLiteral("Range(A16)=14/12/2026 10:00:00") })
            << 42;

        // With row 4 unmapped, rows 5 to 7 each get one time. onlyValues drops the goods' names,
        // leaving the values joined by commas because the layout is horizontal. Row 2 is unmapped,
        // so the counter stays at 41.
        const Map times { { 5, QStringLiteral("B5") }, { 6, QStringLiteral("B6") }, { 7, QStringLiteral("B7") },
            { 9, QStringLiteral("B9") } };
        QTest::newRow("separate times, goods values across, no receipt number")
            << times << false << true << BillFixture::bill()
            << QStringList({ QStringLiteral("Range(B5)=14:05"), QStringLiteral("Range(B6)=15:35"),
                   QStringLiteral("Range(B7)=1:30"), QStringLiteral("Range(B9)=\u00a31.20,\u00a31234.50") })
            << 41;

        // In the horizontal layout the Time All sub-sections are joined with commas instead of new
        // lines.
        QTest::newRow("time all across") << Map { { 4, QStringLiteral("C4") } } << false << false << BillFixture::bill()
                                         << QStringList({ QStringLiteral("Range(C4)=PC 3,14:05,15:35,1:30") }) << 41;

        // The goods section of this bill, between the two bars, is empty. The mapped goods cell is
        // still written, with empty text, rather than skipped.
        QTest::newRow("no goods sold blanks the goods cell")
            << Map { { 9, QStringLiteral("D9") }, { 14, QStringLiteral("D14") } } << true << false
            << QStringLiteral("PC 1,10:00,11:00,1:00||Standard:\u00a32.00, \u00a32.00")
            << QStringList({ QStringLiteral("Range(D9)="), QStringLiteral("Range(D14)=\u00a32.00") }) << 41;

        // Rows 11 and 14 share cell E1. Writes follow row order, so the total lands last and
        // replaces the user name.
        QTest::newRow("two fields in one cell: the later one wins")
            << Map { { 11, QStringLiteral("E1") }, { 14, QStringLiteral("E1") } } << true << false
            << BillFixture::bill()
            << QStringList({ QStringLiteral("Range(E1)=Standard %10"), QStringLiteral("Range(E1)=\u00a31238.40") })
            << 41;
    }

    void spreadsheetBillWriteOrder()
    {
        QFETCH(Map, cells);
        QFETCH(bool, vertical);
        QFETCH(bool, onlyValues);
        QFETCH(QString, data);
        QFETCH(QStringList, writes);
        QFETCH(int, receiptNo);
        BillFixture f;
        f.settings->setTemplate(QStringLiteral("Bill.xls"));
        f.settings->setIsVertical(vertical);
        f.settings->setOnlyValues(onlyValues);
        setUpTemplate(cells);
        auto excel = std::make_shared<SpreadsheetScript>();
        {
            // The engine lives in an inner scope so that its destructor has closed the workbook
            // and quit before the log is compared.
            FlexPrintEngine form(f.settings, spreadsheetFactory(excel));
            form.PrintExcel(data);
        }
        const QStringList expected = QStringList({ QStringLiteral("Create Excel.Application"),
                                         QStringLiteral("Open Bill.xls"), QStringLiteral("Worksheets(1)") })
            + writes
            + QStringList({ QStringLiteral("PrintOut"), QStringLiteral("Close(False)"), QStringLiteral("Quit") });
        QCOMPARE(excel->log, expected);
        // A clean run raises no message box and leaves the pointer back at its default shape.
        QVERIFY(f.env.messageBox.calls.isEmpty());
        QCOMPARE(f.reloaded()->ReceiptNo(), receiptNo);
        QCOMPARE(f.env.pointer.screen(), platform::PointerDefault);
    }

    void rejectedCellPrintsNothingAndClosesTheApplication()
    {
        BillFixture f;
        f.settings->setTemplate(QStringLiteral("Bill.xls"));
        setUpTemplate({ { 1, QStringLiteral("A1") }, { 14, QStringLiteral("ZZZ") }, { 16, QStringLiteral("A16") } });
        auto excel = std::make_shared<SpreadsheetScript>();
        // The fake refuses ZZZ, the Total row's cell. Row 1 is written first, and the failure
        // stops the run before row 16 and before PrintOut.
        excel->rejectedAddresses = { QStringLiteral("ZZZ") };
        {
            FlexPrintEngine form(f.settings, spreadsheetFactory(excel));
            form.PrintExcel(BillFixture::bill());
            QVERIFY(!excel->log.contains(QStringLiteral("PrintOut")));
            QCOMPARE(f.env.messageBox.calls.size(), 1);
            // The message starts with error number 1004 and names the routine where the error
            // arose.
            QVERIFY(f.env.messageBox.last().text.startsWith(QStringLiteral("1004\r\n")));
            QVERIFY(f.env.messageBox.last().text.contains(QStringLiteral("frmFlexPrint:mbPopulateExcel")));
        }
        // Letting the form go closes the workbook unsaved and quits.
        QCOMPARE(excel->log.mid(excel->log.size() - 3),
            QStringList({ QStringLiteral("Range(A1)=PC 3"), QStringLiteral("Close(False)"), QStringLiteral("Quit") }));
    }

    void missingMapWarnsAndMapsNothing()
    {
        BillFixture f;
        f.settings->setTemplate(QStringLiteral("Bill.xls"));
        setUpTemplate({ { 1, QStringLiteral("A1") } });
        // Deleting the map after set-up leaves the workbook with no cell map.
        QVERIFY(QFile::remove(platform::joinPath(platform::dllFolder(), QStringLiteral("bill.fgt"))));
        auto excel = std::make_shared<SpreadsheetScript>();
        {
            FlexPrintEngine form(f.settings, spreadsheetFactory(excel));
            form.PrintExcel(BillFixture::bill());
        }
        // One exclamation warning titled OVPrint names the map file and the folder, and printing
        // still goes ahead.
        QCOMPARE(f.env.messageBox.calls.size(), 1);
        QCOMPARE(f.env.messageBox.last().text,
            QStringLiteral("Could not locate file: bill.fgt\r\n in ") + platform::dllFolder()
                + QStringLiteral(" directory.\r\n\r\nPlease setup template for the receipt again"));
        QCOMPARE(f.env.messageBox.last().title, QStringLiteral("OVPrint"));
        QCOMPARE(f.env.messageBox.last().icon(), platform::vb::Exclamation);
        // The template prints with its own contents only.
        QCOMPARE(excel->log,
            QStringList({ QStringLiteral("Create Excel.Application"), QStringLiteral("Open Bill.xls"),
                QStringLiteral("Worksheets(1)"), QStringLiteral("PrintOut"), QStringLiteral("Close(False)"),
                QStringLiteral("Quit") }));
    }

    void mapLoadKeepsTheCellsInRowOrder()
    {
        BillFixture f;
        // The cell text includes a sheet prefix, a comma and quotes. Each must come back whole in
        // its own row after loading.
        setUpTemplate(
            { { 2, QStringLiteral("Receipt!B2") }, { 9, QStringLiteral("B9,C9") }, { 16, QStringLiteral("\"Now\"") } });
        FlexPrintEngine form(f.settings, spreadsheetFactory(std::make_shared<SpreadsheetScript>()));
        // mLoadGrid is given only the map's file name, which setUpTemplate placed in the library's
        // folder.
        form.mLoadGrid(QStringLiteral("bill.fgt"));
        QCOMPARE(form.grid().Rows(), 17);
        QCOMPARE(form.grid().TextMatrix(2, 1), QStringLiteral("Receipt!B2"));
        QCOMPARE(form.grid().TextMatrix(9, 1), QStringLiteral("B9,C9"));
        QCOMPARE(form.grid().TextMatrix(16, 1), QStringLiteral("\"Now\""));
        // Loading fills column 1 and keeps the 17-row layout and the field names in column 0.
        QCOMPARE(form.grid().TextMatrix(16, 0), QStringLiteral("Date and Time"));
        QVERIFY(f.env.messageBox.calls.isEmpty());
    }
};

// The tests here build no widgets, only the grid model and the engine.
ORVANE_TEST_GUILESS_MAIN(TestFlexPrint)
#include "tst_flexprint.moc"
