// The band report engine: bands in order, page breaks with headers and numbered footers, group
// breaks, the table of contents, and the exports read back by programs of their own.

#include "tests/platform/ReadBack.h"
#include "tests/platform/ReportFixture.h"

#include "platform/report/BandLog.h"
#include "platform/report/ExportFilter.h"
#include "platform/report/PageRenderer.h"
#include "platform/vbrt/VbError.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace reportfixture;
using report::bandLog;

namespace {

// One field in a page header, nothing else.
class OneField : public report::BandReport
{
public:
    // The text is set once here, and the page header is 100 points tall so the field's own
    // rectangle, not the band, bounds what is painted.
    OneField(const QString &text, const QRectF &rect, double points, Qt::Alignment alignment, bool multiLine)
    {
        auto &page = addSection(report::Section::PageHeader, QStringLiteral("PageHeader"), 100);
        auto &field = addField(page, QStringLiteral("fldText"), rect, arial(points), alignment);
        field.multiLine = multiLine;
        shown(QStringLiteral("fldText")).text = text;
    }
};

// The page painted as the preview paints it, at 2 pixels a point.
QImage painted(const report::Document &document)
{
    QImage image(qRound(document.pageSize.width() * 2), qRound(document.pageSize.height() * 2), QImage::Format_RGB32);
    image.fill(Qt::white);
    // 144 dots an inch is 72 points times 2, stated in dots per meter as QImage takes it: 144 /
    // 0.0254 ≈ 5669.
    image.setDotsPerMeterX(qRound(144 / 0.0254));
    image.setDotsPerMeterY(qRound(144 / 0.0254));
    QPainter painter(&image);
    // The scale lets paintPage draw in points; page 0 is the first page.
    painter.scale(2, 2);
    report::paintPage(painter, document, 0);
    return image;
}

// Pixels that are not white inside and outside the rectangle (points from the page's top left).
QPair<int, int> inkInAndOut(const QImage &image, const QRectF &points)
{
    // Points become pixels at 2 a point, and toAlignedRect rounds outward so a partly covered edge
    // pixel counts inside; (100, 20, 80, 14) becomes (200, 40, 160, 28).
    const QRect inside = QRectF(points.topLeft() * 2, points.size() * 2).toAlignedRect();
    int in = 0;
    int out = 0;
    // Every pixel of the page is visited, so ink anywhere outside the rectangle is caught.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                ++(inside.contains(x, y) ? in : out);
    return { in, out };
}

// Band section names in the order the log holds them.
QStringList sections(const report::Document &document)
{
    QStringList names;
    for (const report::LoggedBand &band : bandLog(document))
        names << band.section;
    return names;
}

} // namespace

class TestBandReport : public QObject
{
    Q_OBJECT

private slots:
    void detailsPrintInRowOrderBetweenTheGroupHeaderAndFooter()
    {
        // Three rows of group A: the total is 1.5 + 3.0 + 4.5 = 9.00.
        ListLayout layout(rows(3));
        const report::Document &document = layout.Run();

        QCOMPARE(sections(document),
            (QStringList { "PageHeader", "GroupHeader1", "Detail", "Detail", "Detail", "GroupFooter1", "PageFooter" }));
        QStringList items;
        for (const report::LoggedBand &band : bandLog(document, QStringLiteral("Detail")))
            items << band.field(QStringLiteral("fldItem"));
        QCOMPARE(items, (QStringList { "Item 1", "Item 2", "Item 3" }));
        QCOMPARE(bandLog(document, QStringLiteral("GroupFooter1")).first().field(QStringLiteral("fldTotal")),
            QStringLiteral("9.00"));
        // "detail" comes before "header" because the first row is read before the group header is
        // formatted.
        QCOMPARE(layout.events, (QStringList { "start", "detail", "header", "detail", "detail", "footer", "end" }));
    }

    // A second Run must return the same document and call no hook again, so events stays as it
    // was.
    void aRunIsLaidOutOnceAndKept()
    {
        ListLayout layout(rows(2));
        const report::Document *first = &layout.Run();
        const QStringList events = layout.events;
        QCOMPARE(&layout.Run(), first);
        QCOMPARE(layout.events, events);
    }

    void noRowsStillGiveHeaderAndFooterOnce()
    {
        // detailFormat returns false at once, yet the group header and footer still print once,
        // with a zero total.
        ListLayout layout({});
        QCOMPARE(sections(layout.Run()), (QStringList { "PageHeader", "GroupHeader1", "GroupFooter1", "PageFooter" }));
        QCOMPARE(bandLog(layout.Run(), QStringLiteral("GroupFooter1")).first().field(QStringLiteral("fldTotal")),
            QStringLiteral("0.00"));
    }

    void longReportsBreakIntoPagesWithHeaderAndNumberedFooter()
    {
        ListLayout layout(rows(120));
        const report::Document &document = layout.Run();
        QVERIFY(document.pages.size() >= 3);

        // 24 is the page footer's height, so this is the top the footer must stand at on each
        // page.
        const double footerTop = document.pageSize.height() - document.margin - 24;
        int details = 0;
        for (int p = 0; p < document.pages.size(); ++p) {
            const QList<report::PlacedBand> &bands = document.pages.at(p).bands;
            QCOMPARE(bands.first().section, QStringLiteral("PageHeader"));
            QCOMPARE(bands.last().section, QStringLiteral("PageFooter"));
            QCOMPARE(bands.last().top, footerTop);
            for (const report::PlacedBand &band : bands) {
                if (band.kind != report::Section::PageFooter)
                    QVERIFY2(band.top + band.height <= footerTop + 1e-6, qPrintable(band.section));
                if (band.kind == report::Section::Detail)
                    ++details;
            }
        }
        // All 120 rows appear once across the pages, none lost or repeated at a break.
        QCOMPARE(details, 120);
        const QList<report::LoggedBand> footers = bandLog(document, QStringLiteral("PageFooter"));
        QCOMPARE(footers.size(), document.pages.size());
        // Footers are numbered from 1 in page order.
        for (int p = 0; p < footers.size(); ++p)
            QCOMPARE(footers.at(p).field(QStringLiteral("fldPage")), QStringLiteral("Page %1").arg(p + 1));
        // The group header stands once, above the first row only.
        QCOMPARE(bandLog(document, QStringLiteral("GroupHeader1")).size(), 1);
    }

    void aChangedBreakValueClosesTheGroupAndOpensTheNext()
    {
        // Each rows() call numbers its items from 1: A holds 1.5 and 3.0 (4.50), B holds 1.5, C
        // holds 1.5, 3.0 and 4.5 (9.00).
        QList<Row> list = rows(2, QStringLiteral("A")) + rows(1, QStringLiteral("B")) + rows(3, QStringLiteral("C"));
        ListLayout layout(list, true);
        const report::Document &document = layout.Run();

        QCOMPARE(sections(document),
            (QStringList { "PageHeader", "GroupHeader1", "Detail", "Detail", "GroupFooter1", "GroupHeader1", "Detail",
                "GroupFooter1", "GroupHeader1", "Detail", "Detail", "Detail", "GroupFooter1", "PageFooter" }));
        QStringList headers, totals;
        for (const report::LoggedBand &band : bandLog(document, QStringLiteral("GroupHeader1")))
            headers << band.field(QStringLiteral("fldGroupName"));
        for (const report::LoggedBand &band : bandLog(document, QStringLiteral("GroupFooter1")))
            totals << band.field(QStringLiteral("fldTotal"));
        QCOMPARE(headers, (QStringList { "A", "B", "C" }));
        // Each total counts only its own group's rows, the row that triggered the break excluded.
        QCOMPARE(totals, (QStringList { "4.50", "1.50", "9.00" }));
    }

    void contentsEntriesCarryThePageTheirRowStandsOn()
    {
        ListLayout layout(rows(120));
        const report::Document &document = layout.Run();
        const QList<report::LoggedBand> details = bandLog(document, QStringLiteral("Detail"));
        QCOMPARE(document.toc.size(), 120);
        for (int i = 0; i < details.size(); ++i) {
            // One contents entry per printed row, in row order, with the page that row was placed
            // on.
            QCOMPARE(document.toc.at(i).path, QStringLiteral("A\\Item %1").arg(i + 1));
            QCOMPARE(document.toc.at(i).page, details.at(i).page);
        }
        // With 120 rows the contents must reach past the first page.
        QVERIFY(document.toc.last().page > 1);
    }

    void textExportIsOneTabSeparatedLinePerBand()
    {
        QTemporaryDir dir;
        QList<Row> list { { QStringLiteral("A"), QStringLiteral("Tab\there"), 1 },
            { QStringLiteral("A"), QStringLiteral("Say \"hi\""), 2 } };
        ListLayout layout(list);
        report::TextExport filter;
        filter.FileName = dir.filePath(QStringLiteral("list.TXT"));
        layout.Export(filter);

        QFile file(filter.FileName);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // A field holding a tab or a quote is wrapped in quotes with inner quotes doubled; the
        // title line holds no text, and the group header line ends with the group name A.
        QCOMPARE(text,
            QStringLiteral("Item list\r\n"
                           "Group\tItem\tAmount\tA\r\n"
                           "A\t\"Tab\there\"\t1.00\r\n"
                           "A\t\"Say \"\"hi\"\"\"\t2.00\r\n"
                           "3.00\r\n"
                           "Page 1\r\n"));
    }

    void rtfExportReadsBackAsTheReportsText()
    {
        if (!readback::have(QStringLiteral("unrtf")))
            QSKIP("unrtf is not installed (scripts/deps.sh installs it)");
        QTemporaryDir dir;
        // Braces, a backslash and an accented letter each need escaping in RTF, so the read-back
        // shows whether they survive.
        QList<Row> list { { QStringLiteral("Caf\u00e9 {x}"), QStringLiteral("Back\\slash"), 12.5 } };
        ListLayout layout(list);
        report::RtfExport filter;
        filter.FileName = dir.filePath(QStringLiteral("list.rtf"));
        layout.Export(filter);

        const QString text = readback::rtfAsText(filter.FileName);
        for (const QString &expected :
            { QStringLiteral("Item list"), QStringLiteral("Amount"), QStringLiteral("Caf\u00e9 {x}"),
                QStringLiteral("Back\\slash"), QStringLiteral("12.50"), QStringLiteral("Page 1") })
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing from:\n") + text));
    }

    void workbookExportHoldsOneRowPerBand()
    {
        if (readback::python().isEmpty())
            QSKIP("python3 is not installed: the workbook cannot be read back (scripts/deps.sh installs it)");
        QTemporaryDir dir;
        ListLayout layout(rows(2));
        report::XlsExport filter;
        // workbookRows opens the file as a stream, so the .xls name does not stop openpyxl reading
        // it.
        filter.FileName = dir.filePath(QStringLiteral("list.xls"));
        layout.Export(filter);

        QString error;
        const QList<QStringList> sheet = readback::workbookRows(filter.FileName, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Trailing empty cells are trimmed by workbookRows, so each band's row ends at its last
        // filled cell.
        QCOMPARE(sheet,
            (QList<QStringList> { { "Item list" }, { "Group", "Item", "Amount", "A" }, { "A", "Item 1", "1.50" },
                { "A", "Item 2", "3.00" }, { "4.50" }, { "Page 1" } }));
    }

    void anExportToAFolderThatDoesNotExistRaises75()
    {
        QTemporaryDir dir;
        ListLayout layout(rows(1));
        report::TextExport text;
        report::RtfExport rtf;
        report::XlsExport xls;
        // The casts give the braced list a single element type so it can be iterated.
        for (report::ExportFilter *filter : { static_cast<report::ExportFilter *>(&text),
                 static_cast<report::ExportFilter *>(&rtf), static_cast<report::ExportFilter *>(&xls) }) {
            filter->FileName = dir.filePath(QStringLiteral("missing/out.file"));
            try {
                layout.Export(*filter);
                QFAIL("no error raised");
            } catch (const vbrt::VbError &e) {
                QCOMPARE(e.number(), vbrt::errnum::PathFileAccessError);
            }
            // A failed export must leave no file behind.
            QVERIFY(!QFile::exists(filter->FileName));
        }
    }

    // An export the disk takes only part of raises the failure and leaves the file of before.
    void anExportTheDiskCannotHoldKeepsTheOldFile()
    {
        QTemporaryDir dir;
        ListLayout layout(rows(40));
        report::TextExport text;
        report::RtfExport rtf;
        report::XlsExport xls;
        for (report::ExportFilter *filter : { static_cast<report::ExportFilter *>(&text),
                 static_cast<report::ExportFilter *>(&rtf), static_cast<report::ExportFilter *>(&xls) }) {
            // The same file name is reused for each filter, and an older file is written first so
            // the test can show it survives.
            filter->FileName = dir.filePath(QStringLiteral("out.file"));
            QFile old(filter->FileName);
            QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
            old.write("the export of before");
            old.close();
            int number = 0;
            {
                // The FullDisk lives only in this block, so the disk is ordinary again when the
                // old file is reopened.
                testsupport::FullDisk full(200);
                QVERIFY(full.isActive());
                try {
                    layout.Export(*filter);
                } catch (const vbrt::VbError &e) {
                    number = e.number();
                }
            }
            // Any one of three error numbers is accepted; the message shows the number actually
            // raised.
            QVERIFY2(number == 61 || number == 57 || number == vbrt::errnum::PathFileAccessError,
                qPrintable(QString::number(number)));
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), QByteArray("the export of before"));
            old.close();
            // Nothing of the failed export is left beside it.
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "out.file" });
        }
    }

    // Text never leaves its control, whether it fits or not.
    void textStaysInsideItsControl_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("points");
        // Alignment is carried as an int in the test data and turned back into Qt::Alignment
        // below.
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("multiLine");
        const QString longText = QStringLiteral("A text far too long for the narrow field it stands in");
        QTest::newRow("fits, left") << QStringLiteral("PC 12") << 80.0 << 8.0 << int(Qt::AlignLeft) << false;
        QTest::newRow("fits, right") << QStringLiteral("1,234.50") << 80.0 << 8.0 << int(Qt::AlignRight) << false;
        QTest::newRow("too long, left") << longText << 80.0 << 8.0 << int(Qt::AlignLeft) << false;
        QTest::newRow("too long, right") << longText << 80.0 << 8.0 << int(Qt::AlignRight) << false;
        QTest::newRow("too long, centred") << longText << 80.0 << 8.0 << int(Qt::AlignHCenter) << false;
        // A 30-point font in a 14-point-tall field checks clipping on the vertical.
        QTest::newRow("too tall for its height")
            << QStringLiteral("Tall") << 80.0 << 30.0 << int(Qt::AlignLeft) << false;
        QTest::newRow("many lines") << (longText + QLatin1Char('\n') + longText) << 80.0 << 8.0 << int(Qt::AlignLeft)
                                    << true;
    }
    void textStaysInsideItsControl()
    {
        QFETCH(QString, text);
        QFETCH(double, width);
        QFETCH(double, points);
        QFETCH(int, alignment);
        QFETCH(bool, multiLine);
        // Every case uses a field 14 points tall placed at (100, 20).
        const QRectF rect(100, 20, width, 14);
        OneField layout(text, rect, points, Qt::Alignment(alignment) | Qt::AlignVCenter, multiLine);
        const report::Document &document = layout.Run();
        // Fields are placed relative to the page margin, so the rectangle is shifted by it before
        // pixels are counted.
        const auto [in, out] = inkInAndOut(painted(document), rect.translated(document.margin, document.margin));
        // Some ink inside proves the text was drawn at all, not merely kept out of the outside
        // area.
        QVERIFY(in > 0);
        QCOMPARE(out, 0);
    }

    void pdfWriterAndPrinterGiveOnePdfPagePerReportPage()
    {
        if (!readback::have(QStringLiteral("pdftotext")))
            QSKIP("pdftotext is not installed (poppler-utils)");
        QTemporaryDir dir;
        ListLayout layout(rows(80));
        const report::Document &document = layout.Run();
        // 80 rows fill exactly two pages, so each PDF must have two pages.
        QCOMPARE(document.pages.size(), 2);

        const QString viaWriter = dir.filePath(QStringLiteral("writer.pdf"));
        QVERIFY(report::writePdf(document, viaWriter));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString viaPrinter = dir.filePath(QStringLiteral("printer.pdf"));
        printer.setOutputFileName(viaPrinter);
        // Full-page mode keeps the printer from adding margins of its own to the document's.
        printer.setFullPage(true);
        QVERIFY(report::printDocument(document, printer));

        for (const QString &path : { viaWriter, viaPrinter }) {
            const QString text = readback::pdfAsText(path);
            // pdftotext ends each page with a form feed.
            QCOMPARE(text.count(QLatin1Char('\f')), 2);
            // The text after the first form feed is the second page, which must repeat the title
            // and carry its own page number.
            const QString second = text.section(QLatin1Char('\f'), 1, 1);
            QVERIFY(second.contains(QStringLiteral("Item list")));
            QVERIFY(second.contains(QStringLiteral("Page 2")));
            QVERIFY(second.contains(QStringLiteral("Item 80")));
            // The trailing space keeps "Item 1" from matching "Item 10" through "Item 19".
            QVERIFY(text.section(QLatin1Char('\f'), 0, 0).contains(QStringLiteral("Item 1 ")));
        }
        // When the variable is set, the writer's PDF is copied into that folder as bandreport.pdf.
        if (qEnvironmentVariableIsSet("ORVANE_SHOT_DIR"))
            QFile::copy(viaWriter, qEnvironmentVariable("ORVANE_SHOT_DIR") + QStringLiteral("/bandreport.pdf"));
    }
};

ORVANE_TEST_MAIN(TestBandReport)
#include "tst_bandreport.moc"
