/*
 * Drives the report window end to end through its menu actions and checks the files it writes with
 * outside tools. Printed PDFs are read back with pdfinfo, pdftotext and pdfimages, and exported
 * text is parsed with Python's csv module. Each test builds a fake environment whose clock,
 * message boxes and file dialogs answer as queued. It loads a log with Initialise or LoadBlank,
 * then triggers actions found by object name. End-of-shift tests first place a file at the
 * automatic save name and queue a No, so the save is declined and the window stays in that mode.
 */
#include "ovpro/window/frmOV_Report.h"

#include "platform/grid/FlexGridModel.h"
#include "platform/widgets/FlexGrid.h"

#include "tests/ovpro/window/ReportFixture.h"
#include "tests/support/TestMain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using consoletest::Console;
using ovpro::frmOV_Report;
using ovpro::ReportHost;

namespace {

// Gives the window a host whose log name lookup always returns the same file name, so no test
// depends on the real day.
ReportHost consoleHost()
{
    ReportHost host;
    host.GetLogFileName = [] { return QStringLiteral("13-12-2026.txt"); };
    return host;
}

void pdfTo(frmOV_Report &window, const QString &pdf)
{
    // Sends the report grid's printer output to a PDF file, so Print writes there instead of to a
    // device; an empty name stands for a machine with no printer.
    QPrinter &printer = window.fgReport().printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A program that does not start, does not finish within 30 s or exits non-zero yields a
    // "<failed: ...>" text with its stderr. The callers' contains() checks then fail with that
    // message in view instead of reading partial output.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<failed: %1>").arg(QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A daily log with many sessions, each with its own plan name.
QString longDay(testsupport::TestEnvironment &env, int sessions)
{
    // Records end in CRLF. The PC number is i % 20 + 1, so session 1 is PC 2. Plan names are
    // padded to three digits (session 7 is Plan007), so below 1000 sessions no plan name is a
    // prefix of another. Each session lasts 1:30, with goods 1.5, time charge 3 and total 4.5.
    const QString path = env.path("13-12-2026.txt");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("#2026-12-13 08:00:00#\r\n");
    for (int i = 1; i <= sessions; ++i) {
        const QString line = QStringLiteral("\"PC %1, 08:10,09:40,1:30|1.5,,|Plan%2:£3, £4.5,\"\r\n")
                                 .arg(i % 20 + 1)
                                 .arg(i, 3, 10, QLatin1Char('0'));
        file.write(line.toUtf8());
    }
    return path;
}

} // namespace

class TestReportWindow : public QObject
{
    Q_OBJECT

private slots:
    void printsThreePagesWithTheColumnTitlesOnEach()
    {
        testsupport::TestEnvironment env;
        env.clock.set(QDateTime(reporttest::kDay, QTime(18, 30, 0)));
        // 130 session rows are enough to run onto a third page.
        const int sessions = 130;
        frmOV_Report window(consoleHost());
        QVERIFY(window.Initialise(longDay(env, sessions), false, -1));
        const QString pdf = env.path("report.pdf");
        pdfTo(window, pdf);
        window.findChild<QAction *>("mnuFilePrint")->trigger();

        // pdfinfo's page count line; pdftotext separates pages with form feeds, which the split
        // below checks a second time.
        QCOMPARE(run("pdfinfo", { pdf }).contains(QRegularExpression("Pages:\\s+3\\n")), true);
        // The document title carries the frozen clock's time.
        QVERIFY(run("pdfinfo", { pdf }).contains("Printed at 13/12/2026 18:30:00"));
        const QStringList pages
            = run("pdftotext", { "-layout", pdf, "-" }).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), 3);
        // The column titles must head every page, not only the first.
        for (const QString &page : pages) {
            QVERIFY2(page.contains(QRegularExpression("PC No\\s+Charge Name\\s+Start\\s+End\\s+Time Spent\\s+Goods\\s+"
                                                      "Time Charge\\s+Total Paid")),
                qPrintable(page.left(400)));
        }
        // Every session row once, in order, and the totals on the last page.
        const QString all = pages.join(QString());
        // Each search starts just past the previous hit, which proves that every plan is present
        // and that the plans appear in order.
        int from = 0;
        for (int i = 1; i <= sessions; ++i) {
            const QString plan = QStringLiteral("Plan%1").arg(i, 3, 10, QLatin1Char('0'));
            const int at = all.indexOf(plan, from);
            QVERIFY2(at >= 0, qPrintable(plan));
            from = at + plan.size();
        }
        QVERIFY(pages.first().contains("13-Dec-2026"));
        // The title picture and the PC pictures are in the printout as well.
        const QStringList images = run("pdfimages", { "-list", pdf }).split('\n', Qt::SkipEmptyParts);
        // pdfimages -list prints two heading lines and then one line per image. More lines than 2
        // + sessions means one PC picture per session row plus the title picture.
        QVERIFY2(images.size() > 2 + sessions, qPrintable(images.mid(0, 4).join('\n')));
        // Totals for 130 sessions: time 130 × 1:30 = 195:00, goods 130 × 1.5 = 195, time charge
        // 130 × 3 = 390, paid 130 × 4.5 = 585.
        QVERIFY2(pages.last().contains(QRegularExpression("195:00\\s+195\\.\\s+390\\.\\s+585\\.")),
            qPrintable(pages.last().right(600)));
        // Session 1 lands on PC 2, since 1 % 20 + 1 = 2.
        QVERIFY(pages.first().contains(
            QRegularExpression("PC 2\\s+Plan001\\s+08:10\\s+09:40\\s+1:30\\s+1.5\\s+3.\\s+4.5")));
    }

    void exportReadsBackCellForCell_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("delimiter");
        // The type is the index of the filter the dialog reports as chosen: 0 for comma, 1 for
        // tab.
        QTest::newRow("comma text") << "day.csv" << 0 << ",";
        QTest::newRow("tab text") << "day.txt" << 1 << "\t";
    }

    void exportReadsBackCellForCell()
    {
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(QString, delimiter);
        const QString python = QStandardPaths::findExecutable("python3");
        if (python.isEmpty())
            QSKIP("python3 is not installed");
        Console hall;
        const QString log = reporttest::WorkedDay::write(hall);
        frmOV_Report window(consoleHost());
        QVERIFY(window.Initialise(log, false, -1));
        const QString csv = hall.env.path(name);
        hall.env.fileDialog.expect(csv, type);
        window.findChild<QAction *>("mnuFileSaveAs")->trigger();

        // Python's csv reader undoes quoting, so its rows must equal the grid cell for cell,
        // including cells that hold the delimiter or double quotes.
        const QString json = run(python,
            { "-c",
                "import csv, json, sys\n"
                "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                "    print(json.dumps(list(csv.reader(f, delimiter=sys.argv[2]))))\n",
                csv, delimiter });
        const QJsonArray rows = QJsonDocument::fromJson(json.toUtf8()).array();
        const auto &grid = window.fgReport().grid();
        QCOMPARE(rows.size(), grid.Rows());
        for (int r = 0; r < grid.Rows(); ++r) {
            const QJsonArray cells = rows.at(r).toArray();
            QCOMPARE(cells.size(), grid.Cols());
            for (int c = 0; c < grid.Cols(); ++c)
                QCOMPARE(cells.at(c).toString(), grid.TextDisplay(r, c));
        }
        // Row 4 holds the staff names joined by a comma, and row 7 a plan name with quotes: these
        // are the cells that need quoting.
        QCOMPARE(rows.at(4).toArray().at(4).toString(), QStringLiteral("Ann,Bob"));
        QCOMPARE(rows.at(7).toArray().at(4).toString(), QStringLiteral("Kids \"Special\""));
    }

    void closeBoxIsRefusedUntilSavedOrPrinted()
    {
        testsupport::TestEnvironment env;
        env.clock.set(QDateTime(reporttest::kDay, QTime(9, 0, 0)));
        const QString log = longDay(env, 3);
        // A file already at the automatic end-of-shift name makes the save ask whether to
        // overwrite. The queued No declines, so Initialise returns false and Exit and Open Log
        // stay disabled.
        QFile old(env.path("EOS_13-Dec-2026_9h0m0s.sft"));
        old.open(QIODevice::WriteOnly);
        old.close();
        env.messageBox.expect(platform::vb::ResultNo);
        frmOV_Report window(consoleHost());
        QVERIFY(!window.Initialise(log, true, -1));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("End Of Shift report"));
        QVERIFY(!window.findChild<QAction *>("mnuFileExit")->isEnabled());
        QVERIFY(!window.findChild<QAction *>("mnuFileOpenLog")->isEnabled());

        // The refusal shows one information box; the queued OK answers it and the window stays
        // open.
        env.messageBox.expect(platform::vb::ResultOK);
        QVERIFY(!window.close());
        QVERIFY(window.isVisible());
        QCOMPARE(env.messageBox.last().text, QStringLiteral("Please Save or Print report before you can exit."));

        // Printing counts as keeping the report: the mode ends, the caption changes, and closing
        // goes through without a third box.
        pdfTo(window, env.path("eos.pdf"));
        window.findChild<QAction *>("mnuFilePrint")->trigger();
        QVERIFY(QFile::exists(env.path("eos.pdf")));
        QCOMPARE(window.windowTitle(), QStringLiteral("Daily report"));
        QVERIFY(window.findChild<QAction *>("mnuFileExit")->isEnabled());
        QVERIFY(window.close());
        QCOMPARE(env.messageBox.calls.size(), 2);
    }

    void exitClosesEvenInEndOfShiftMode()
    {
        testsupport::TestEnvironment env;
        env.clock.set(QDateTime(reporttest::kDay, QTime(9, 0, 0)));
        const QString log = longDay(env, 1);
        QFile old(env.path("EOS_13-Dec-2026_9h0m0s.sft"));
        old.open(QIODevice::WriteOnly);
        old.close();
        env.messageBox.expect(platform::vb::ResultNo);
        frmOV_Report window(consoleHost());
        window.Initialise(log, true, -1);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Closing by code (the console's exit) is not stopped.
        window.Unload();
        QVERIFY(!window.isVisible());
        // Only the overwrite question was shown; Unload raised no refusal box.
        QCOMPARE(env.messageBox.calls.size(), 1);
    }

    void printSetUpAsksForThePrinterFirst_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }

    void printSetUpAsksForThePrinterFirst()
    {
        QFETCH(bool, confirmed);
        testsupport::TestEnvironment env;
        frmOV_Report window(consoleHost());
        window.LoadBlank(-1);
        const QString pdf = env.path("setup.pdf");
        int asked = 0;
        // Replaces the print dialog with a callback that counts calls and points output at a PDF.
        // The file appears only when the callback reports the dialog as accepted.
        window.fgReport().setPrintDialog([&](QPrinter &printer, QWidget *) {
            ++asked;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return confirmed;
        });
        window.findChild<QAction *>("mnuFilePrintSetup")->trigger();
        QCOMPARE(asked, 1);
        QCOMPARE(QFile::exists(pdf), confirmed);
    }

    // With no printer to print on, Print says so once and leaves the printer usable: Print
    // Set-up then prints to the file the operator chose, after proposing a name that can be
    // written (the document name holds the date's "/").
    void printWithoutAPrinterThenToAFile()
    {
        testsupport::TestEnvironment env;
        env.clock.set(QDateTime(QDate(2026, 12, 14), QTime(14, 9, 55)));
        frmOV_Report window(consoleHost());
        window.LoadBlank(-1);
        // What a machine without any printer offers: PDF output with no file to write to.
        pdfTo(window, QString());
        window.findChild<QAction *>("mnuFilePrint")->trigger();
        // One box tells that nothing could be printed, and the printer stays usable for the next
        // step.
        QCOMPARE(env.messageBox.calls.size(), 1);

        const QString chosen = env.path("report.pdf");
        QString proposed;
        // The callback records the name the form offered before replacing it with the operator's
        // choice.
        window.fgReport().setPrintDialog([&](QPrinter &printer, QWidget *) {
            proposed = printer.outputFileName();
            printer.setOutputFileName(chosen);
            return true;
        });
        window.findChild<QAction *>("mnuFilePrintSetup")->trigger();
        QVERIFY(QFile::exists(chosen));
        // The proposed name turns the date's "/" and the time's ":" into "-", and it lies in a
        // folder that exists.
        QCOMPARE(QFileInfo(proposed).fileName(), QStringLiteral("Printed at 14-12-2026 14-09-55.pdf"));
        QVERIFY(QFileInfo(proposed).dir().exists());
        // No further box appeared, so printing through Print Set-up succeeded.
        QCOMPARE(env.messageBox.calls.size(), 1);
    }

    void screenshots()
    {
        Console hall;
        const QString log = reporttest::WorkedDay::write(hall);
        hall.env.clock.set(QDateTime(reporttest::kDay, QTime(18, 30, 0)));
        frmOV_Report daily(consoleHost());
        QVERIFY(daily.Initialise(log, false, -1));
        daily.show();
        QVERIFY(QTest::qWaitForWindowExposed(&daily));
        // Hovering row 8 puts the hover markers into the screenshot.
        daily.form().fgReport_MouseMove(8);
        QApplication::processEvents();
        // Saves pictures to /tmp for inspection by eye; only the save results are checked.
        QVERIFY(daily.grab().save("/tmp/report_daily.png"));
        pdfTo(daily, "/tmp/report_daily.pdf");
        daily.findChild<QAction *>("mnuFilePrint")->trigger();

        // The shift log of the same day, its automatic save declined so it shows in its mode.
        const auto shift = hall.root().ShiftLogFile()->FullFilePath();
        hall.env.clock.set(QDateTime(reporttest::kDay, QTime(19, 0, 0)));
        // The end-of-shift report is saved in the environment's dllFolder(), so a file placed
        // there triggers the overwrite question that the queued No declines.
        QFile old(platform::joinPath(hall.env.dllFolder(), "EOS_13-Dec-2026_19h0m0s.sft"));
        old.open(QIODevice::WriteOnly);
        old.close();
        hall.env.messageBox.expect(platform::vb::ResultNo);
        frmOV_Report eos(consoleHost());
        eos.Initialise(shift, true, -1);
        eos.show();
        QVERIFY(QTest::qWaitForWindowExposed(&eos));
        QVERIFY(eos.grab().save("/tmp/report_eos.png"));
    }
};

ORVANE_TEST_MAIN(TestReportWindow)
#include "tst_frmOV_Report.moc"
