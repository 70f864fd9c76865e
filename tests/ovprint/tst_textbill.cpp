/*
 * Tests clsPrintMain::PrintData printing a bill as text lines. It prints both through
 * QtPrinterDevice, which writes PDF files, and through the RecordingPrinter fake, which records
 * each line's text, position and printer and the document events. The tests check the lines, their
 * twip positions and receipt numbering across bills. They also check what happens when the printer
 * fails part way through or the disk cannot take the file. In that case the failure is reported
 * through the message box fake, the document is killed rather than ended, PrintData still returns
 * true, and the next bill prints as a whole document. FailingPrinter wraps the real device to
 * raise an error on a chosen printText call, while pdfLines and the pdfinfo tool read the produced
 * PDFs back.
 */
#include "BillFixture.h"
#include "tests/support/PdfText.h"
#include "tests/support/PrintFakes.h"

#include "ovprint/clsPrintMain.h"
#include "ovprint/widgets/QtPrintServices.h"
#include "ovprint/widgets/QtPrinterDevice.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace ovprint;
using printfakes::RecordingPrinter;
using testsupport::pdfLines;

namespace {

// Keeps a copy of a bill for looking at, when asked to.
void keepForViewing(const QString &pdf, const QString &name)
{
    // Does nothing unless OVPRINT_SHOT_DIR is set. Any old copy is removed first, because
    // QFile::copy does not overwrite an existing file.
    const QString folder = qEnvironmentVariable("OVPRINT_SHOT_DIR");
    if (!folder.isEmpty()) {
        QFile::remove(QDir(folder).filePath(name));
        QFile::copy(pdf, QDir(folder).filePath(name));
    }
}

// A printer that fails on a chosen line and otherwise passes everything to the real one.
class FailingPrinter : public IPrinterDevice
{
public:
    explicit FailingPrinter(std::shared_ptr<QtPrinterDevice> real)
        : m_real(std::move(real))
    { }
    // The 1-based number of the printText call that fails. The count is incremented before the
    // comparison, so 0 never matches and the default passes every line through.
    int failAtCall = 0;

    QStringList printerNames() override { return m_real->printerNames(); }
    QString currentPrinter() const override { return m_real->currentPrinter(); }
    bool selectPrinter(const QString &name) override { return m_real->selectPrinter(name); }
    int currentX() const override { return m_real->currentX(); }
    void setCurrentX(int twips) override { m_real->setCurrentX(twips); }
    int currentY() const override { return m_real->currentY(); }
    void setCurrentY(int twips) override { m_real->setCurrentY(twips); }
    void printText(const QString &text) override
    {
        // On call number failAtCall, raises error 482 before the real device is given the text.
        if (++m_calls == failAtCall)
            vbrt::raise(482, QStringLiteral("Printer error"));
        m_real->printText(text);
    }
    void endDoc() override { m_real->endDoc(); }
    // killDoc is forwarded, so the real device is the one that abandons its partial document.
    void killDoc() override { m_real->killDoc(); }

private:
    std::shared_ptr<QtPrinterDevice> m_real;
    int m_calls = 0;
};

// Services holding only a printer; every other member keeps its default.
PrintServices withPrinter(std::shared_ptr<IPrinterDevice> printer)
{
    PrintServices services;
    services.printer = std::move(printer);
    return services;
}

} // namespace

class TestTextBill : public QObject
{
    Q_OBJECT

private slots:
    void billGoesToThePdfPrinterLineByLine()
    {
        BillFixture f;
        // A printer name no longer installed: the bill goes to the current printer, here the PDF
        // file, without a word. The program's own services without their spreadsheet
        // application (template bills have a suite of their own): the text bill it is.
        f.settings->setDefaultPrinter(QStringLiteral("Counter printer"));
        f.settings->setDontUseExcel(false);
        PrintServices services = makeQtPrintServices();
        services.spreadsheets = NoSpreadsheetApp;
        // makeQtPrintServices supplies a QtPrinterDevice, and the cast gives access to
        // lastOutputFile.
        auto printer = std::dynamic_pointer_cast<QtPrinterDevice>(services.printer);
        QVERIFY(printer);
        clsPrintMain main(services);
        QVERIFY(!main.IsExcelInstalled());
        main.setPrintSettings(f.settings);

        QVERIFY(main.PrintData(BillFixture::bill()));
        QVERIFY(f.env.messageBox.calls.isEmpty());
        const QString pdf = printer->lastOutputFile();
        QVERIFY2(QFile::exists(pdf), qPrintable(pdf));
        // The PDF is written to the Bills folder under the program folder.
        QCOMPARE(QFileInfo(pdf).absolutePath(), QDir(f.env.programFolder()).filePath(QStringLiteral("Bills")));
        keepForViewing(pdf, QStringLiteral("bill.pdf"));
        QCOMPARE(pdfLines(pdf), BillFixture::billLines());
        // The reloaded settings hold 42, the receipt number this bill used.
        QCOMPARE(f.reloaded()->ReceiptNo(), 42);
    }

    // A long goods list runs on to a second page instead of off the end of the first.
    void longBillRunsOnToANewPage()
    {
        BillFixture f;
        f.settings->setDefaultPrinter(QStringLiteral("Till"));
        auto printer = std::make_shared<QtPrinterDevice>(f.env.path(QStringLiteral("bills")));
        clsPrintMain main(withPrinter(printer));
        main.setPrintSettings(f.settings);

        QStringList goods;
        // Sixty goods lines, from Item 1 at £1.00 to Item 60 at £60.00, which is more than one
        // page holds.
        for (int i = 1; i <= 60; ++i)
            goods.append(QStringLiteral("Item %1:\u00a3%2.00").arg(i).arg(i));
        const QString data = QStringLiteral("PC 3, 14:05,15:35,1:30|") + goods.join(QLatin1Char(','))
            + QStringLiteral("|Standard %10:\u00a32.70, \u00a31238.40");
        QVERIFY(main.PrintData(data));
        QVERIFY(f.env.messageBox.calls.isEmpty());

        QProcess pdfinfo;
        // Runs the pdfinfo program, which must be on the PATH; its Pages line has to read 2.
        pdfinfo.start(QStringLiteral("pdfinfo"), { printer->lastOutputFile() });
        QVERIFY(pdfinfo.waitForFinished(20000));
        QVERIFY(QString::fromUtf8(pdfinfo.readAllStandardOutput())
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b"))));
        const QStringList lines = pdfLines(printer->lastOutputFile());
        // There are 11 lines around the goods: the goods start at index 7, and the total is the
        // last line.
        QCOMPARE(lines.size(), 11 + 60);
        QCOMPARE(lines.mid(7, 60), goods);
        QCOMPARE(lines.constLast(), QStringLiteral("Total: \u00a31238.40"));
    }

    void linesArePlacedInTwips()
    {
        BillFixture f;
        auto printer = std::make_shared<RecordingPrinter>();
        printer->installed = { QStringLiteral("Office"), QStringLiteral("Till") };
        printer->current = QStringLiteral("Office");
        f.settings->setDefaultPrinter(QStringLiteral("Till"));
        clsPrintMain main(withPrinter(printer));
        main.setPrintSettings(f.settings);

        QVERIFY(main.PrintData(BillFixture::bill()));
        const QStringList expected = BillFixture::billLines();
        // As used here, texts(1) and texts(2) hold the lines of the first and second bill printed.
        QCOMPARE(printer->texts(1), expected);
        for (int i = 0; i < printer->lines.size(); ++i) {
            const RecordingPrinter::Line &line = printer->lines.at(i);
            const bool goods = expected.at(i).startsWith(QStringLiteral("Coffee"))
                || expected.at(i).startsWith(QStringLiteral("Cake"));
            QCOMPARE(line.x, goods ? 0 : 100);
            QCOMPARE(line.y, 100 + i * printer->lineHeight);
            // Every line goes to the settings' Till, even though Office was current before
            // printing.
            QCOMPARE(line.printer, QStringLiteral("Till"));
        }
        // A good bill is exactly one StartDoc on the chosen printer followed by one EndDoc.
        QCOMPARE(printer->events, QStringList({ QStringLiteral("StartDoc Till"), QStringLiteral("EndDoc") }));
    }

    void billWithoutGoodsHasAnEmptyGoodsLine()
    {
        BillFixture f;
        auto printer = std::make_shared<RecordingPrinter>();
        f.settings->setDefaultPrinter(QStringLiteral("Till"));
        clsPrintMain main(withPrinter(printer));
        main.setPrintSettings(f.settings);

        // An empty goods section still prints one empty goods line between the two rules: 11 fixed
        // lines plus 1 gives 12.
        QVERIFY(main.PrintData(QStringLiteral("PC 1,10:00,11:00,1:00||Standard:\u00a32.00, \u00a32.00")));
        const QStringList texts = printer->texts(1);
        QCOMPARE(texts.size(), 12);
        QCOMPARE(texts.at(6), QStringLiteral("--------------"));
        QCOMPARE(texts.at(7), QString());
        QCOMPARE(printer->lines.at(7).x, 0);
        QCOMPARE(texts.at(8), QStringLiteral("--------------"));
    }

    void billsInARowCarryConsecutiveNumbers()
    {
        BillFixture f;
        auto printer = std::make_shared<RecordingPrinter>();
        f.settings->setDefaultPrinter(QStringLiteral("Till"));
        clsPrintMain main(withPrinter(printer));
        main.setPrintSettings(f.settings);

        QVERIFY(main.PrintData(BillFixture::bill()));
        QVERIFY(main.PrintData(BillFixture::bill()));
        QCOMPARE(printer->texts(1).at(2), QStringLiteral("Receipt No: A-42"));
        QCOMPARE(printer->texts(2).at(2), QStringLiteral("Receipt No: A-43"));
        // The two bills used 42 and 43, and the saved counter ends at 43.
        QCOMPARE(f.reloaded()->ReceiptNo(), 43);
    }

    // A failure half-way through a bill abandons its document, so the next bill is a whole
    // document of its own rather than the rest of the broken one.
    void failureMidPrintAbortsTheJob_data()
    {
        QTest::addColumn<int>("failAtLine");
        QTest::addColumn<QString>("data");
        QTest::addColumn<int>("printedBeforeFailure");
        QTest::newRow("printer error on the start time") << 4 << BillFixture::bill() << 3;
        QTest::newRow("printer error in the goods block") << 9 << BillFixture::bill() << 8;
        // Here the printer never fails; the data without a user section stops the bill after nine
        // lines, and the job is still killed.
        QTest::newRow("bill data without a user section")
            << 0 << QStringLiteral("PC 3, 14:05,15:35,1:30|Coffee:\u00a31.20") << 9;
    }

    void failureMidPrintAbortsTheJob()
    {
        QFETCH(int, failAtLine);
        QFETCH(QString, data);
        QFETCH(int, printedBeforeFailure);
        BillFixture f;
        auto printer = std::make_shared<RecordingPrinter>();
        printer->failAtLine = failAtLine;
        f.settings->setDefaultPrinter(QStringLiteral("Till"));
        clsPrintMain main(withPrinter(printer));
        main.setPrintSettings(f.settings);

        QVERIFY(main.PrintData(data)); // the failure has been reported, not handed back
        QCOMPARE(printer->texts(1).size(), printedBeforeFailure);
        // The failed document is killed, never ended.
        QCOMPARE(printer->events, QStringList({ QStringLiteral("StartDoc "), QStringLiteral("KillDoc") }));
        QVERIFY(!f.env.messageBox.calls.isEmpty());
        QVERIFY(f.env.messageBox.last().text.contains(QStringLiteral("clsPrintMain:mbExec_Print")));
        QCOMPARE(f.env.messageBox.last().title, QStringLiteral("OVPrint"));
        // The pointer is back to default even after the failure.
        QCOMPARE(f.env.pointer.screen(), platform::PointerDefault);

        printer->failAtLine = 0;
        QVERIFY(main.PrintData(BillFixture::bill()));
        QStringList next = BillFixture::billLines();
        next[2] = QStringLiteral("Receipt No: A-43"); // the number of the failed bill stays used
        QCOMPARE(printer->texts(2), next);
        // The next bill starts again at y 100 rather than continuing below the broken bill's
        // lines.
        QCOMPARE(printer->lines.at(printedBeforeFailure).y, 100);
        // The first two events belong to the failed bill; the next bill has its own StartDoc and
        // EndDoc.
        QCOMPARE(printer->events.mid(2), QStringList({ QStringLiteral("StartDoc "), QStringLiteral("EndDoc") }));
    }

    void failureMidPrintOnTheQtPrinter()
    {
        BillFixture f;
        auto real = std::make_shared<QtPrinterDevice>(f.env.path(QStringLiteral("bills")));
        auto failing = std::make_shared<FailingPrinter>(real);
        // The fifth printText call raises the error.
        failing->failAtCall = 5;
        f.settings->setDefaultPrinter(QStringLiteral("Till"));
        clsPrintMain main(withPrinter(failing));
        main.setPrintSettings(f.settings);

        QVERIFY(main.PrintData(BillFixture::bill()));
        const QString broken = real->lastOutputFile();
        QVERIFY(!broken.isEmpty());
        // The abandoned document has a file name, but no file exists under it.
        QVERIFY2(!QFile::exists(broken), "the abandoned bill was written all the same");

        QVERIFY(main.PrintData(BillFixture::bill()));
        const QString whole = real->lastOutputFile();
        QVERIFY(QFile::exists(whole));
        QStringList expected = BillFixture::billLines();
        expected[2] = QStringLiteral("Receipt No: A-43");
        QCOMPARE(pdfLines(whole), expected);
        // Only the whole bill remains in the folder.
        QCOMPARE(QDir(f.env.path(QStringLiteral("bills"))).entryList(QDir::Files).size(), 1);
    }

    // A bill the disk does not take is a failed print, reported, and no empty or cut PDF is left
    // to pass for it; the next bill, with room again, prints.
    void aBillTheDiskCannotTakeIsReportedAndLeavesNoFile_data()
    {
        QTest::addColumn<qint64>("room"); // bytes a file may reach
        QTest::addColumn<int>("reports");
        // The receipt counter cannot be saved either, and says so (the settings' own report).
        QTest::newRow("disk full") << qint64(0) << 2;
        // Room for the settings, not for the bill of about 10 KB.
        QTest::newRow("disk full part way through the bill") << qint64(8192) << 1;
    }
    void aBillTheDiskCannotTakeIsReportedAndLeavesNoFile()
    {
        QFETCH(qint64, room);
        QFETCH(int, reports);
        BillFixture f;
        f.settings->setDefaultPrinter(QStringLiteral("Counter printer"));
        const QString bills = f.env.path(QStringLiteral("bills"));
        QVERIFY(QDir().mkpath(bills));
        auto printer = std::make_shared<QtPrinterDevice>(bills);
        clsPrintMain main(withPrinter(printer));
        main.setPrintSettings(f.settings);

        {
            // FullDisk limits how large files may grow only inside this block, and it must be
            // active or the test proves nothing.
            testsupport::FullDisk full(room);
            QVERIFY(full.isActive());
            QVERIFY(main.PrintData(BillFixture::bill())); // reported, not handed back
        }

        // With room 0 the settings' own save fails too, giving two messages; with 8192 only the
        // print fails.
        QCOMPARE(f.env.messageBox.calls.size(), reports);
        const QStringList report = f.env.messageBox.last().text.split(QStringLiteral("\r\n"));
        // The first line of the report is the error number, and either 61 or 57 is accepted; the
        // second line names the routine.
        QVERIFY2(report.constFirst() == QLatin1String("61") || report.constFirst() == QLatin1String("57"),
            qPrintable(report.join(QLatin1Char('|'))));
        QCOMPARE(report.value(1), QStringLiteral("08/clsPrintMain:mbExec_Print"));
        QCOMPARE(f.env.messageBox.last().icon(), platform::vb::Critical);
        // No file at all is left, hidden ones included, so no cut PDF and no temporary file
        // remains.
        QCOMPARE(QDir(bills).entryList(QDir::Files | QDir::Hidden), QStringList());

        QVERIFY(main.PrintData(BillFixture::bill()));
        // With room again there is no new message, and exactly one PDF is written, whose second
        // line is PC 3.
        QCOMPARE(f.env.messageBox.calls.size(), reports);
        const QStringList files = QDir(bills).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(files.size(), 1);
        QCOMPARE(pdfLines(QDir(bills).filePath(files.constFirst())).value(1), QStringLiteral("PC 3"));
    }
};

ORVANE_TEST_MAIN(TestTextBill)
#include "tst_textbill.moc"
