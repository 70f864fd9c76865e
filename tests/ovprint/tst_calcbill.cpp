#include "BillFixture.h"
#include "CalcTemplate.h"
#include "tests/support/PrintFakes.h"
#include "tests/support/ProgramPath.h"
#include "tests/support/TestMain.h"

#include "ovprint/CalcSpreadsheetApp.h"
#include "ovprint/clsPrintMain.h"
#include "platform/AppPaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <functional>
#include <map>

#include <sys/types.h>

// Template bills through the real LibreOffice Calc. One Calc serves the whole suite, as one
// serves a console's run; the fault cases kill or freeze it and the next bill starts another.
using namespace ovprint;
using Map = std::map<int, QString>; // map row -> template cell

namespace {

const QString kTemplate = QStringLiteral("Bill.xlsx");

QByteArray digest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// What the bill printer does at PrintOut, for the fault cases: a chosen thing happens to the
// application first.
class Interfering : public ISpreadsheetApp, public ISpreadsheetWorkbook
{
public:
    Interfering(std::unique_ptr<ISpreadsheetApp> real, std::function<void()> beforePrint)
        : m_real(std::move(real))
        , m_beforePrint(std::move(beforePrint))
    { }
    std::shared_ptr<ISpreadsheetWorkbook> WorkbooksOpen(const QString &path) override
    {
        m_book = m_real->WorkbooksOpen(path);
        return std::shared_ptr<ISpreadsheetWorkbook>(m_book, this);
    }
    void Quit() override { m_real->Quit(); }
    std::shared_ptr<ISpreadsheetWorksheet> Worksheets(int index) override { return m_book->Worksheets(index); }
    void PrintOut() override
    {
        m_beforePrint();
        m_book->PrintOut();
    }
    void Close(bool saveChanges) override { m_book->Close(saveChanges); }

private:
    std::unique_ptr<ISpreadsheetApp> m_real;
    std::shared_ptr<ISpreadsheetWorkbook> m_book;
    std::function<void()> m_beforePrint;
};

enum class Fault { MissingWorkbook, RejectedCell, Killed, Hung };

// The first word of that text on the page; a word "missing ..." at -1 when there is none.
calctemplate::Word wordOf(const QList<calctemplate::Word> &words, const QString &text)
{
    for (const calctemplate::Word &word : words) {
        if (word.text == text)
            return word;
    }
    return calctemplate::Word { QStringLiteral("missing ") + text, -1, -1 };
}

} // namespace
Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(calctemplate::Rows)

class TestCalcBill : public QObject
{
    Q_OBJECT

    std::shared_ptr<CalcApplication> m_calc;
    qint64 m_firstPid = 0;

    // A world with the template and its map in the library's folder, and a bill printer over
    // the suite's Calc that prints into "Bills" (no printer is installed in the fake).
    struct Hall
    {
        BillFixture f;
        std::shared_ptr<printfakes::RecordingPrinter> printer = std::make_shared<printfakes::RecordingPrinter>();
        QString bills = platform::joinPath(platform::programFolder(), QStringLiteral("Bills"));
        QString workbook = platform::joinPath(platform::dllFolder(), kTemplate);

        PrintServices services(SpreadsheetFactory spreadsheets) const { return { printer, spreadsheets, {}, {} }; }

        SpreadsheetFactory calc(std::shared_ptr<CalcApplication> app) const
        {
            return calcSpreadsheets(app, SpreadsheetOutput { [p = printer] { return p->current; }, bills });
        }
    };

    void setUp(Hall &h, const Map &cells, bool vertical = true, bool onlyValues = false,
        calctemplate::Rows rows = calctemplate::Rows::Wrapped, calctemplate::Column column = calctemplate::Column::Wide)
    {
        const QString made = calctemplate::makeWorkbook(h.workbook, rows, column);
        QVERIFY2(made.isEmpty(), qPrintable(made));
        BillFixture::saveCellMap(kTemplate, cells);
        h.f.settings->setTemplate(kTemplate);
        h.f.settings->setIsVertical(vertical);
        h.f.settings->setOnlyValues(onlyValues);
        h.f.settings->setDontUseExcel(false);
        // No installed printer by that name: the current one, none here, so a PDF.
        h.f.settings->setDefaultPrinter(QStringLiteral("Counter printer"));
    }

private slots:
    void initTestCase()
    {
        m_calc = std::make_shared<CalcApplication>();
        try {
            m_calc->start();
        } catch (const vbrt::VbError &e) {
            QFAIL(qPrintable(
                QStringLiteral("LibreOffice Calc does not start (scripts/deps.sh installs it): ") + e.description()));
        }
        m_firstPid = m_calc->applicationPid();
        QVERIFY(m_firstPid > 0);
    }

    void templateBillPrintsEveryMappedValueInItsCell_data()
    {
        QTest::addColumn<Map>("cells");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<bool>("onlyValues");
        QTest::addColumn<QStringList>("text");
        QTest::addColumn<int>("receiptNo");

        QTest::newRow("vertical, every field")
            << Map { { 1, "B3" }, { 2, "B4" }, { 4, "B6" }, { 9, "B11" }, { 11, "B13" }, { 12, "B14" }, { 14, "B15" },
                   { 16, "B16" } }
            << true << false
            << QStringList { "Orvane Hall", "Station: PC 3", "Receipt: A-42", "Times: PC 3", "14:05", "15:35", "1:30",
                   "From:", "To:", "Used:", "Goods: Coffee:\u00a31.20", "Cake:\u00a31234.50", "Plan: Standard %10",
                   "Charge: \u00a32.70", "Total: \u00a31238.40", "Printed: 14/12/2026 10:00:00", "Thank you" }
            << 42;
        QTest::newRow("horizontal, goods values only, no receipt number")
            << Map { { 1, "B3" }, { 4, "B6" }, { 9, "B11" }, { 14, "B15" } } << false << true
            << QStringList { "Orvane Hall", "Station: PC 3", "Receipt:", "Times: PC 3,14:05,15:35,1:30",
                   "From:", "To:", "Used:", "Goods: \u00a31.20,\u00a31234.50",
                   "Plan:", "Charge:", "Total: \u00a31238.40", "Printed:", "Thank you" }
            << 41;
        QTest::newRow("the times one to a cell")
            << Map { { 2, "B4" }, { 5, "B7" }, { 6, "B8" }, { 7, "B9" }, { 11, "B13" } } << true << false
            << QStringList { "Orvane Hall", "Station:", "Receipt: A-42", "Times:", "From: 14:05", "To: 15:35",
                   "Used: 1:30", "Goods:", "Plan: Standard %10", "Charge:", "Total:", "Printed:", "Thank you" }
            << 42;
    }

    void templateBillPrintsEveryMappedValueInItsCell()
    {
        QFETCH(Map, cells);
        QFETCH(bool, vertical);
        QFETCH(bool, onlyValues);
        QFETCH(QStringList, text);
        QFETCH(int, receiptNo);
        Hall h;
        setUp(h, cells, vertical, onlyValues);
        const QByteArray before = digest(h.workbook);
        const QStringList folder = QDir(platform::dllFolder()).entryList(QDir::Files | QDir::Hidden);

        clsPrintMain main(h.services(h.calc(m_calc)));
        QVERIFY(main.IsExcelInstalled());
        main.setPrintSettings(h.f.settings);
        QVERIFY(main.PrintData(BillFixture::bill()));

        QCOMPARE(h.f.env.messageBox.calls.size(), 0);
        const QStringList pdfs = calctemplate::pdfFiles(h.bills);
        QCOMPARE(pdfs.size(), 1);
        QCOMPARE(calctemplate::billText(pdfs.first()), text);
        QCOMPARE(h.f.reloaded()->ReceiptNo(), receiptNo);
        // The template is as it was, and nothing was left beside it.
        QCOMPARE(digest(h.workbook), before);
        QCOMPARE(QDir(platform::dllFolder()).entryList(QDir::Files | QDir::Hidden), folder);
        // The probe and the bill were served by the application the suite started.
        QCOMPARE(m_calc->applicationPid(), m_firstPid);
        if (const QString keep = qEnvironmentVariable("OVPRINT_SHOT_DIR"); !keep.isEmpty())
            QFile::copy(pdfs.first(), QDir(keep).filePath(QStringLiteral("template-bill-%1.pdf").arg(receiptNo)));
    }

    // A value of several lines (the times and the goods laid out vertically) makes its row as tall
    // as its lines need, however the hall left the cell: each line is printed on a line of its
    // own inside its row, under the receipt number above it and over the label below it.
    void linesOfACellGrowItsRow_data()
    {
        QTest::addColumn<calctemplate::Rows>("rows");
        QTest::newRow("cells that wrap") << calctemplate::Rows::Wrapped;
        QTest::newRow("cells that do not wrap") << calctemplate::Rows::NotWrapped;
        QTest::newRow("rows of a fixed height") << calctemplate::Rows::FixedHeight;
    }

    void linesOfACellGrowItsRow()
    {
        QFETCH(calctemplate::Rows, rows);
        Hall h;
        setUp(h, Map { { 2, "B4" }, { 4, "B6" }, { 9, "B11" } }, true, false, rows);

        clsPrintMain main(h.services(h.calc(m_calc)));
        main.setPrintSettings(h.f.settings);
        QVERIFY(main.PrintData(BillFixture::bill()));

        QCOMPARE(h.f.env.messageBox.calls.size(), 0);
        const QStringList pdfs = calctemplate::pdfFiles(h.bills);
        QCOMPARE(pdfs.size(), 1);
        const QList<calctemplate::Word> words = calctemplate::pdfWords(pdfs.first());
        const auto at = [&](const QString &text) { return wordOf(words, text); };
        // Each cell's lines in order, between what stands above the cell and the next row's label;
        // a line under another begins below the middle of that one (the boxes of two lines in a
        // row may touch, two lines printed over each other share their middle).
        const QList<QStringList> cells {
            { QStringLiteral("A-42"), QStringLiteral("PC"), QStringLiteral("14:05"), QStringLiteral("15:35"),
                QStringLiteral("1:30"), QStringLiteral("From:") },
            { QStringLiteral("Used:"), QStringLiteral("Coffee:\u00a31.20"), QStringLiteral("Cake:\u00a31234.50"),
                QStringLiteral("Plan:") },
        };
        for (const QStringList &column : cells) {
            for (int i = 1; i < column.size(); ++i) {
                const calctemplate::Word above = at(column.at(i - 1));
                const calctemplate::Word below = at(column.at(i));
                QVERIFY2(above.top >= 0 && below.top >= 0 && (above.top + above.bottom) / 2 < below.top,
                    qPrintable(QStringLiteral("\"%1\" (%2-%3) is not above \"%4\" (%5-%6)")
                                   .arg(above.text)
                                   .arg(above.top)
                                   .arg(above.bottom)
                                   .arg(below.text)
                                   .arg(below.top)
                                   .arg(below.bottom)));
            }
        }
        if (const QString keep = qEnvironmentVariable("OVPRINT_SHOT_DIR"); !keep.isEmpty())
            QFile::copy(pdfs.first(),
                QDir(keep).filePath(
                    QStringLiteral("template-rows-%1.pdf").arg(QString::fromLatin1(QTest::currentDataTag()))));
    }

    // A column narrower than a goods line: every line of the goods and of the times is printed
    // whole, one under the other, inside its own column (left of the note in the next one),
    // however the hall laid the cells out.
    void eachLineOfACellStaysWhole_data() { linesOfACellGrowItsRow_data(); }

    void eachLineOfACellStaysWhole()
    {
        QFETCH(calctemplate::Rows, rows);
        Hall h;
        setUp(h, Map { { 4, "B6" }, { 9, "B11" } }, true, false, rows, calctemplate::Column::Narrow);

        clsPrintMain main(h.services(h.calc(m_calc)));
        main.setPrintSettings(h.f.settings);
        QVERIFY(main.PrintData(BillFixture::bill()));

        QCOMPARE(h.f.env.messageBox.calls.size(), 0);
        const QStringList pdfs = calctemplate::pdfFiles(h.bills);
        QCOMPARE(pdfs.size(), 1);
        const QList<calctemplate::Word> words = calctemplate::pdfWords(pdfs.first());
        // Column C begins where its notes do.
        double columnEnd = -1;
        for (const calctemplate::Word &word : words) {
            if (word.text == QLatin1String("Note") && (columnEnd < 0 || word.left < columnEnd))
                columnEnd = word.left;
        }
        QVERIFY(columnEnd > 0);
        const QList<QStringList> cells {
            { QStringLiteral("PC"), QStringLiteral("14:05"), QStringLiteral("15:35"), QStringLiteral("1:30") },
            { QStringLiteral("Coffee:\u00a31.20"), QStringLiteral("Cake:\u00a31234.50") },
        };
        QString seen;
        for (const calctemplate::Word &word : words)
            seen += QStringLiteral("%1 (%2-%3, %4-%5)\n")
                        .arg(word.text)
                        .arg(word.left)
                        .arg(word.right)
                        .arg(word.top)
                        .arg(word.bottom);
        for (const QStringList &lines : cells) {
            for (int i = 0; i < lines.size(); ++i) {
                const calctemplate::Word line = wordOf(words, lines.at(i));
                QVERIFY2(line.top >= 0 && line.right < columnEnd,
                    qPrintable(lines.at(i) + QStringLiteral(" is not whole in its column:\n") + seen));
                if (i > 0) {
                    const calctemplate::Word above = wordOf(words, lines.at(i - 1));
                    QVERIFY2((above.top + above.bottom) / 2 < line.top,
                        qPrintable(above.text + QStringLiteral(" is not above ") + line.text + '\n' + seen));
                }
            }
        }
        // "PC 3" is one line: the number beside the letters.
        const calctemplate::Word pc = wordOf(words, QStringLiteral("PC"));
        const auto three = std::find_if(words.cbegin(), words.cend(), [&](const calctemplate::Word &w) {
            return w.text == QLatin1String("3") && w.left > pc.right && w.top < pc.bottom && w.bottom > pc.top;
        });
        QVERIFY2(three != words.cend() && three->right < columnEnd, qPrintable(seen));
        if (const QString keep = qEnvironmentVariable("OVPRINT_SHOT_DIR"); !keep.isEmpty())
            QFile::copy(pdfs.first(),
                QDir(keep).filePath(
                    QStringLiteral("template-narrow-%1.pdf").arg(QString::fromLatin1(QTest::currentDataTag()))));
    }

    // Each fault is reported once, prints nothing, and leaves the next bill to print.
    void faultIsReportedOnceAndTheNextBillPrints_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QStringList>("report"); // number, step/place, description
        const QString gone = QStringLiteral("The remote server machine does not exist or is unavailable");
        QTest::newRow("template missing")
            << Fault::MissingWorkbook
            << QStringList { "1004", "02/frmFlexPrint:mbPopulateExcel", "'Bill.xlsx' could not be found." };
        QTest::newRow("address the sheet rejects") << Fault::RejectedCell
                                                   << QStringList { "1004", "06/frmFlexPrint:mbPopulateExcel",
                                                          "Method 'Range' of object '_Worksheet' failed" };
        QTest::newRow("application killed mid-print")
            << Fault::Killed << QStringList { "462", "04/frmFlexPrint:PrintExcel", gone };
        QTest::newRow("application hangs mid-print")
            << Fault::Hung << QStringList { "462", "04/frmFlexPrint:PrintExcel", gone };
    }

    void faultIsReportedOnceAndTheNextBillPrints()
    {
        QFETCH(Fault, fault);
        QFETCH(QStringList, report);
        Hall h;
        const Map good { { 1, "B3" }, { 14, "B15" } };
        setUp(h, fault == Fault::RejectedCell ? Map { { 1, "B3" }, { 14, "NOT A CELL" } } : good);
        if (fault == Fault::MissingWorkbook)
            QVERIFY(QFile::rename(h.workbook, h.workbook + QStringLiteral(".away")));
        qint64 victim = 0;
        std::function<void()> beforePrint = [] {};
        if (fault == Fault::Killed || fault == Fault::Hung) {
            beforePrint = [&] {
                victim = m_calc->applicationPid();
                // A frozen application is given a few seconds, not the production minute.
                if (fault == Fault::Hung)
                    m_calc->setCallTimeout(3000);
                ::kill(pid_t(victim), fault == Fault::Killed ? SIGKILL : SIGSTOP);
            };
        }
        const auto restoreTimeOut
            = qScopeGuard([this] { m_calc->setCallTimeout(CalcApplication::TimeOuts {}.callMs); });

        const SpreadsheetFactory calc = h.calc(m_calc);
        clsPrintMain main(h.services([&](const QString &progId) -> std::unique_ptr<ISpreadsheetApp> {
            return std::make_unique<Interfering>(calc(progId), beforePrint);
        }));
        QVERIFY(main.IsExcelInstalled());
        main.setPrintSettings(h.f.settings);
        QVERIFY(main.PrintData(BillFixture::bill()));

        QCOMPARE(h.f.env.messageBox.calls.size(), 1);
        QCOMPARE(h.f.env.messageBox.last().text.split(QStringLiteral("\r\n")).mid(0, 3), report);
        QCOMPARE(h.f.env.messageBox.last().icon(), platform::vb::Critical);
        QVERIFY(calctemplate::pdfFiles(h.bills).isEmpty());
        if (victim > 0)
            QTRY_VERIFY_WITH_TIMEOUT(calctemplate::processGone(victim), 60000);

        // Put right what the operator would put right; the next bill prints.
        m_calc->setCallTimeout(CalcApplication::TimeOuts {}.callMs);
        if (fault == Fault::MissingWorkbook)
            QVERIFY(QFile::rename(h.workbook + QStringLiteral(".away"), h.workbook));
        if (fault == Fault::RejectedCell)
            BillFixture::saveCellMap(kTemplate, good);
        beforePrint = [] {};
        QVERIFY(main.PrintData(BillFixture::bill()));
        QCOMPARE(h.f.env.messageBox.calls.size(), 1);
        const QStringList pdfs = calctemplate::pdfFiles(h.bills);
        QCOMPARE(pdfs.size(), 1);
        const QStringList text = calctemplate::billText(pdfs.first());
        QVERIFY2(
            text.contains(QStringLiteral("Station: PC 3")) && text.contains(QStringLiteral("Total: \u00a31238.40")),
            qPrintable(text.join(QLatin1Char('\n'))));
        if (victim > 0)
            QVERIFY(m_calc->applicationPid() != victim);
    }

    // Asking whether the application is installed starts nothing; the first template bill starts
    // it, and the bill prints.
    void theFirstBillStartsTheApplication()
    {
        Hall h;
        setUp(h, Map { { 1, "B3" }, { 14, "B15" } });
        const QList<qint64> before = calctemplate::childProcesses();
        const auto calc = std::make_shared<CalcApplication>();

        clsPrintMain main(h.services(h.calc(calc)));
        QVERIFY(main.IsExcelInstalled());
        QCOMPARE(calc->applicationPid(), 0);
        QCOMPARE(calctemplate::childProcesses(), before);

        main.setPrintSettings(h.f.settings);
        QVERIFY(main.PrintData(BillFixture::bill()));
        QCOMPARE(h.f.env.messageBox.calls.size(), 0);
        const qint64 started = calc->applicationPid();
        QVERIFY(started > 0 && started != m_firstPid);
        QVERIFY(!calctemplate::processGone(started));
        QCOMPARE(calctemplate::pdfFiles(h.bills).size(), 1);
    }

    // Without LibreOffice on the path the probe says no, quietly, and CreateObject raises 429.
    void probeIsFalseWhenTheApplicationIsNotInstalled()
    {
        Hall h;
        testsupport::ProgramPath nothing;

        const auto calc = std::make_shared<CalcApplication>();
        clsPrintMain main(h.services(h.calc(calc)));
        QVERIFY(!main.IsExcelInstalled());
        QCOMPARE(h.f.env.messageBox.calls.size(), 0);
        try {
            h.calc(calc)(QLatin1String(ExcelProgId));
            QFAIL("an application was created");
        } catch (const vbrt::VbError &e) {
            QCOMPARE(e.number(), 429);
        }
        QCOMPARE(calc->applicationPid(), 0);
    }

    // The application ends with its owner: nothing of it outlives the run.
    void cleanupTestCase()
    {
        const qint64 pid = m_calc ? m_calc->applicationPid() : 0;
        m_calc.reset();
        if (pid > 0)
            QTRY_VERIFY_WITH_TIMEOUT(calctemplate::processGone(pid), 60000);
    }
};

ORVANE_TEST_GUILESS_MAIN(TestCalcBill)
#include "tst_calcbill.moc"
