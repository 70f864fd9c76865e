/*
 * Tests the report form's logic without a window: the form works over a plain grid model and a
 * fake view that records prints and unloads. A ReportHost supplies the log name, the logon records
 * and the deliverable. Logs are written raw with setLog or through the console's own writer, then
 * loaded with Initialise or LoadBlank. The tests check cells, pictures, formats, sizes, captions
 * and menu states. A frozen clock fixes generated names, and queued box and dialog answers steer
 * overwrite questions, Open and Save As.
 */
#include "common/ovComFuncs.h"
#include "ovpro/window/frmOV_ReportForm.h"

#include "ovpro/core/clsShiftLog.h"
#include "platform/VbColor.h"
#include "platform/grid/FlexGridModel.h"

#include "tests/ovpro/window/ReportFixture.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTest>

using consoletest::Console;
using ovpro::frmOV_ReportForm;
using ovpro::ReportHost;
using platform::FlexGridModel;
using reporttest::FakeReportView;

namespace {

// One report form over its own grid, hosted as the console hosts it.
struct Report
{
    // Sets the time separator before building the form. A host with no log name lookup gets a
    // fixed one, so the form always gets an answer.
    explicit Report(ReportHost host = {})
    {
        // Both host programs set the time separator at start; the form relies on it.
        common::InitTimeSeparator();
        if (!host.GetLogFileName)
            host.GetLogFileName = [] { return QStringLiteral("14-12-2026.txt"); };
        form = std::make_unique<frmOV_ReportForm>(grid, view, std::move(host));
    }
    QString cell(int row, int col) const { return grid.TextMatrix(row, col); }
    // Reads columns from through to, both included; the default 1 to 10 spans the ID column
    // through Total Paid.
    QStringList row(int r, int from = 1, int to = 10) const
    {
        QStringList cells;
        for (int c = from; c <= to; ++c)
            cells << grid.TextMatrix(r, c);
        return cells;
    }
    // Session rows carry the PC picture in column 2; the title picture sits in row 1, column 1.
    QString picture(int row, int col) const { return grid.Cell(platform::flexcpPicture, row, col).toString(); }

    // form is declared last, so it is destroyed before the grid and view it was constructed over.
    FlexGridModel grid;
    FakeReportView view;
    std::unique_ptr<frmOV_ReportForm> form;
};

// Each record gets CRLF. If the file cannot be opened, QVERIFY fails the test and returns from
// this helper.
void setLog(const QString &path, const QStringList &records)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (const QString &record : records)
        file.write((record + QStringLiteral("\r\n")).toUtf8());
}

// A day of the given session lines, written by the console's own log writer, with its date line
// first; returns the daily log's path.
QString dayOfSessions(Console &hall, const QStringList &sessions)
{
    // The clock is set to 08:00 of the fixture day. The empty AppendData writes the date line
    // ahead of the sessions.
    hall.env.clock.set(QDateTime(reporttest::kDay, QTime(8, 0, 0)));
    hall.startLog(true, false);
    ovpro::AppendData(hall.root(), QString(), 0);
    for (const QString &line : sessions)
        ovpro::AppendData(hall.root(), line, 0);
    return hall.mainFile(QStringLiteral("13-12-2026.txt"));
}

} // namespace

class TestReportForm : public QObject
{
    Q_OBJECT

private slots:
    void workedDayGivesTheReport()
    {
        Console hall;
        const QString log = reporttest::WorkedDay::write(hall);
        hall.env.clock.set(QDateTime(reporttest::kDay, QTime(18, 30, 0)));
        Report report;
        QVERIFY(report.form->Initialise(log, false, -1));

        // Four sessions give header rows 0 to 5, session rows 6 to 9 from RowBase, an empty row 10
        // and totals in row 11: 4 + 8 = 12 rows.
        QCOMPARE(report.form->Sessions().count(), 4);
        QCOMPARE(report.form->RowBase(), 6);
        QCOMPARE(report.grid.Rows(), 12);
        QCOMPARE(report.grid.Cols(), 13);
        QCOMPARE(report.form->LogDate(), QStringLiteral("13-Dec-2026"));

        // Header: title, date, creation, staff (each signed-on name once).
        QCOMPARE(report.row(1, 1, 7), QStringList(7, QStringLiteral(" ")));
        QCOMPARE(report.picture(1, 1), QStringLiteral("imgTitle"));
        // The title picture's cell is merged across columns 1 to 7.
        QCOMPARE(report.grid.MergedColumns(1, 4), std::make_pair(1, 7));
        QCOMPARE(report.row(2, 3, 4), (QStringList { "Date:", "13-Dec-2026" }));
        QVERIFY(report.grid.Cell(platform::flexcpFontBold, 2, 4).toBool());
        // The creation time is the frozen clock's.
        QCOMPARE(report.row(3, 3, 4), (QStringList { "Created:", "13/12/2026 18:30:00" }));
        QCOMPARE(report.row(4, 3, 4), (QStringList { "Staff:", "Ann,Bob" }));
        QCOMPARE(report.row(5),
            (QStringList { "ID", "", "PC No", "Charge Name", "Start", "End", "Time Spent", "Goods", "Time Charge",
                "Total Paid" }));

        // One row per session line, in the order written; the comment, sign-off and end lines give none.
        QCOMPARE(
            report.row(6), (QStringList { "1", "", "PC 1", "Standard", "08:10", "09:40", "1:30", "3.5", "3", "6.5" }));
        QCOMPARE(report.row(7),
            (QStringList { "2", "", "PC 2", "Kids \"Special\"", "09:00", "1:00", "0:45", "0", "2", "2" }));
        QCOMPARE(report.row(8),
            (QStringList { "3", "", "PC 3", "Standard%10", "10:00", "11:15", "1:15", "0.8", "2.25", "3.05" }));
        QCOMPARE(report.row(9), (QStringList { "4", "", "PC 4", "Standard", "11:30", "0:30", "0:30", "1", "1", "2" }));
        // PC pictures alternate, blue on the first session row and pink on the next.
        QCOMPARE(report.picture(6, 2), QStringLiteral("imgPCBlue"));
        QCOMPARE(report.picture(7, 2), QStringLiteral("imgPCPink"));
        QCOMPARE(report.picture(8, 2), QStringLiteral("imgPCBlue"));
        QCOMPARE(report.picture(9, 2), QStringLiteral("imgPCPink"));
        QCOMPARE(report.row(10, 0, 12), QStringList(13, QString()));

        // Totals.
        QCOMPARE(report.row(11, 7, 10), (QStringList { "04:00", "5.30", "8.25", "13.55" }));
        QCOMPARE(report.form->MinutesSum(), 240);

        // Looks: formats, alignment, colours, widths, heights.
        QCOMPARE(report.grid.TextDisplay(6, 8), QStringLiteral("3.5"));
        QCOMPARE(report.grid.Cell(platform::flexcpFormat, 11, 10).toString(), QStringLiteral("#,###.##"));
        QCOMPARE(report.grid.ColFormat(9), QStringLiteral("####.##"));
        QCOMPARE(report.grid.Cell(platform::flexcpAlignment, 7, 6).toInt(), int(platform::flexAlignCenterCenter));
        QCOMPARE(report.grid.Cell(platform::flexcpAlignment, 5, 10).toInt(), int(platform::flexAlignRightCenter));
        QCOMPARE(report.grid.Cell(platform::flexcpForeColor, 5, 12).value<platform::OleColor>(), 0xFFFFFFu);
        QCOMPARE(report.grid.Cell(platform::flexcpBackColor, 5, 11).value<platform::OleColor>(),
            platform::vbcolor::ActiveTitleBar);
        QVERIFY(!report.grid.Cell(platform::flexcpBackColor, 5, 12).isValid());
        // The totals row is coloured from column 7 onward; column 6 gets no colour.
        QCOMPARE(report.grid.Cell(platform::flexcpBackColor, 11, 7).value<platform::OleColor>(),
            platform::vbcolor::InfoBackground);
        QCOMPARE(report.grid.Cell(platform::flexcpFontSize, 11, 10).toDouble(), 10.0);
        QVERIFY(!report.grid.Cell(platform::flexcpBackColor, 11, 6).isValid());
        QCOMPARE(report.grid.ColWidth(0), 300);
        QCOMPARE(report.grid.ColWidth(2), 360);
        QCOMPARE(report.grid.ColWidth(11), 300);
        // Column 1, which holds the ID, is hidden; column 2 has empty text beside its PC picture.
        QVERIFY(report.grid.ColHidden(1));
        QCOMPARE(report.grid.RowHeight(1), 540);
        QCOMPARE(report.grid.RowHeight(6), 280);
        QVERIFY(report.grid.ColWidth(4) > report.grid.ColWidth(7));
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
        QCOMPARE(report.form->Caption(), QStringLiteral("Daily report"));
    }

    // A goods item of a negative price sold is a refund: the report shows it as one.
    void refundsKeepTheirSign_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QStringList>("totals");
        QTest::newRow("a refund alone") << "PC 1, 10:00,10:05,0:05|-5|Example1:£0, £-5,"
                                        << QStringList { "-5", "0", "-5" } << QStringList { "-5.00", "0.00", "-5.00" };
        // The older layout gives the goods amount as a comma field instead of in the "|" sections.
        QTest::newRow("a refund in the older layout")
            << "PC 1, 10:00,10:05,0:05,£-5,,,,,,,,,Example1:£0, £-5" << QStringList { "-5", "0", "-5" }
            << QStringList { "-5.00", "0.00", "-5.00" };
        QTest::newRow("a sale of 12.30 and a refund of 12.10")
            << "PC 1, 10:00,10:05,0:05|12.3,-12.1|Example1:£0, £0.2," << QStringList { "0.2", "0", "0.2" }
            << QStringList { "0.20", "0.00", "0.20" };
    }
    void refundsKeepTheirSign()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, amounts);
        QFETCH(QStringList, totals);
        Console hall;
        const QString log = dayOfSessions(hall, { line, QStringLiteral("End Total -5") });
        Report report;
        QVERIFY(report.form->Initialise(log, false, -1));
        // Row 6 is the only session, row 7 the empty row and row 8 the totals. In the third data
        // row, goods net to 12.3 - 12.1 = 0.2.
        QCOMPARE(report.row(6, 8, 10), amounts);
        QCOMPARE(report.row(8, 8, 10), totals);
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
    }

    // Amounts with a half cent added up 41 times: a sum of doubles falls short of the half and
    // the total shows a cent too few.
    void totalsAreAddedToTheCent_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("totals");
        QTest::newRow("goods at 2.335") << "PC 1, 10:00,10:05,0:05|2.335|Day:£0, £2.335,"
                                        << QStringList { "95.74", "0.00", "95.74" };
        QTest::newRow("time at 2.335") << "PC 1, 10:00,11:05,1:05||Day:£2.335, £2.335,"
                                       << QStringList { "0.00", "95.74", "95.74" };
    }
    void totalsAreAddedToTheCent()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, totals);
        Console hall;
        // 41 identical sessions put the totals at row 6 + 41 + 1 = 48. 41 × 2.335 = 95.735, which
        // must come out as 95.74.
        const QString log = dayOfSessions(hall, QStringList(41, line));
        Report report;
        QVERIFY(report.form->Initialise(log, false, -1));
        QCOMPARE(report.form->Sessions().count(), 41);
        QCOMPARE(report.row(48, 8, 10), totals);
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
    }

    void blankLayouts_data()
    {
        QTest::addColumn<bool>("blank");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("totalsRow");
        QTest::addColumn<QString>("date");
        // LoadBlank has no empty row before the totals (7 rows, totals in row 6); a log without
        // sessions keeps that row (8 rows, totals in row 7).
        QTest::newRow("LoadBlank") << true << 7 << 6 << "";
        QTest::newRow("log without sessions") << false << 8 << 7 << "13-Dec-2026";
    }

    void blankLayouts()
    {
        QFETCH(bool, blank);
        QFETCH(int, rows);
        QFETCH(int, totalsRow);
        QFETCH(QString, date);
        testsupport::TestEnvironment env;
        Report report;
        if (blank) {
            QVERIFY(report.form->LoadBlank(-1));
        } else {
            const QString log = env.path("13-12-2026.txt");
            setLog(log, { "#2026-12-13 08:00:00#", "\"End Total 0\"" });
            QVERIFY(report.form->Initialise(log, false, -1));
        }
        QCOMPARE(report.grid.Rows(), rows);
        QCOMPARE(report.row(2, 3, 4), (QStringList { "Date:", date }));
        QCOMPARE(report.row(4, 3, 4), (QStringList { "", "" }));
        QCOMPARE(report.cell(5, 3), QStringLiteral("PC No"));
        QCOMPARE(report.row(totalsRow, 7, 10), (QStringList { "00:00", "0.00", "0.00", "0.00" }));
        if (!blank)
            QCOMPARE(report.row(6, 0, 12), QStringList(13, QString()));
    }

    void blankPathChangesNothing()
    {
        testsupport::TestEnvironment env;
        Report report;
        report.form->LoadBlank(-1);
        // A path of only spaces is refused before anything changes. Mode, logon ID and the blank
        // grid stay as LoadBlank left them, and no box appears.
        QVERIFY(!report.form->Initialise(QStringLiteral("   "), true, 4));
        QVERIFY(!report.form->EndOfShift());
        QCOMPARE(report.form->LogedOnID(), -1);
        QCOMPARE(report.grid.Rows(), 7);
        QCOMPARE(env.messageBox.calls.size(), 0);
    }

    void missingFileIsReported()
    {
        testsupport::TestEnvironment env;
        Report report;
        report.form->LoadBlank(-1);
        env.messageBox.expect(platform::vb::ResultOK);
        // A missing file yields one box with an error number and the procedure name under the
        // product's title.
        QVERIFY(!report.form->Initialise(env.path("13-12-2026.txt"), true, -1));
        QCOMPARE(env.messageBox.calls.size(), 1);
        QVERIFY(env.messageBox.last().text.contains(QLatin1String("53")));
        QVERIFY(env.messageBox.last().text.contains(QLatin1String("frmReport:Initialise")));
        QCOMPARE(env.messageBox.last().title, QStringLiteral("Orvane Pro"));
        // The grid keeps its content; the mode and captions are already the new call's.
        QCOMPARE(report.grid.Rows(), 7);
        QVERIFY(report.form->EndOfShift());
        QCOMPARE(report.form->Caption(), QStringLiteral("End Of Shift report"));
        QVERIFY(!report.form->Menus().exit);
        QVERIFY(!report.form->Menus().openLog);
    }

    void lineKinds_data()
    {
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("staff");
        QTest::addColumn<int>("sessions");
        // Each row gives the raw records, the expected date cell, staff cell and session count.
        QTest::newRow("the later date line wins")
            << QStringList { "#2026-12-12 23:00:00#", "#2026-12-13#" } << "13-Dec-2026"
            << "" << 0;
        // Sign-on words match in any case and names are trimmed. A name already seen is not added
        // again, so names keep their first-seen order.
        QTest::newRow("every signed-on name once") << QStringList { "\">> 13/12/2026 08:01:00 Sign On: Ann >>\"",
            "\">> 13/12/2026 08:05:00 Sign On: Ann,Bob >>\"", "\">> 13/12/2026 09:00:00 sign on:  Ann, Bob ,Carl >>\"" }
                                                   << "13-12-2026"
                                                   << "Ann,Bob,Carl" << 0;
        QTest::newRow("a sign-on line without the words adds nobody")
            << QStringList { "\">> 13/12/2026 08:01:00 Ann >>\"" } << "13-12-2026"
            << "" << 0;
        QTest::newRow("sign-off, end total and blank records give no row")
            << QStringList { "\"<< 13/12/2026 12:00:00 Sign Off: Ann <<\"", "", "   ", "\"End Total 5\"",
                   "\"PC 1, 08:00,09:00,1:00|,,|Standard:£1, £1,\"" }
            << "13-12-2026"
            << "" << 1;
        QTest::newRow("no date line: the file's name stands for it")
            << QStringList { "\"PC 1, 08:00,09:00,1:00|,,|Standard:£1, £1,\"" } << "13-12-2026"
            << "" << 1;
    }

    void lineKinds()
    {
        QFETCH(QStringList, records);
        QFETCH(QString, date);
        QFETCH(QString, staff);
        QFETCH(int, sessions);
        testsupport::TestEnvironment env;
        const QString log = env.path("13-12-2026.txt");
        setLog(log, records);
        Report report;
        QVERIFY(report.form->Initialise(log, false, -1));
        QCOMPARE(report.cell(2, 4), date);
        QCOMPARE(report.cell(4, 4), staff);
        QCOMPARE(report.form->Sessions().count(), sessions);
        // The layout keeps 8 fixed rows, the empty row before the totals included, so rows =
        // sessions + 8.
        QCOMPARE(report.grid.Rows(), sessions + 8);
        // In the sign-off row the non-blank records are the sign-off line (1), End Total (2) and
        // the PC line (3).
        if (sessions == 1) {
            // Blank records are not counted as lines; every other record is.
            QCOMPARE(report.form->Sessions().item(QStringLiteral("1"))->LineNo(), int16_t(records.size() == 1 ? 1 : 3));
        }
    }

    void endOfShiftSavesBesideTheShiftLog()
    {
        Console hall;
        hall.env.clock.set(QDateTime(reporttest::kDay, QTime(8, 0, 0)));
        hall.startLog(true, false);
        const auto shift = hall.root().ShiftLogFile();
        // The shift log is filled through the console's writer before the clock moves on to the
        // next morning.
        shift->Initialise();
        ovpro::AppendData(hall.root(), QStringLiteral(">> 13/12/2026 08:01:00 Sign On: Ann >>"), 0);
        ovpro::AppendData(hall.root(), QStringLiteral("PC 1, 08:10,09:40,1:30|1.5,,2|Standard:£3, £6.5,"), 0);
        hall.env.clock.set(QDateTime(reporttest::kDay.addDays(1), QTime(9, 5, 3)));

        Report report;
        QVERIFY(report.form->Initialise(shift->FullFilePath(), true, -1));
        // The name takes the log's date but the clock's time, with unpadded hour, minute and
        // second. It sits in dllFolder() beside the shift log.
        const QString expected = platform::joinPath(hall.env.dllFolder(), "EOS_13-Dec-2026_9h5m3s.sft");
        QCOMPARE(report.form->EndOfShiftRptFullPath(), expected);
        QVERIFY(QFile::exists(expected));
        // Saved, the report has left end-of-shift mode.
        QVERIFY(!report.form->EndOfShift());
        QCOMPARE(report.form->Caption(), QStringLiteral("Daily report"));
        QVERIFY(report.form->Menus().exit);

        // The file is the whole grid: it opens back as the same report.
        Report again;
        again.form->LoadBlank(-1);
        // Copying to an upper-case .SFT name checks that the extension is recognised in any case.
        const QString upper = platform::joinPath(hall.env.dllFolder(), "REPORT.SFT");
        QVERIFY(QFile::copy(expected, upper));
        hall.env.fileDialog.expect(upper);
        again.form->mnuFileOpenLog_Click();
        QCOMPARE(hall.env.fileDialog.requests.size(), 1);
        const auto &open = hall.env.fileDialog.requests.first();
        QCOMPARE(open.title, QStringLiteral("Select file to view"));
        // The open dialog lists logs first, defaults to txt and starts in the program folder.
        QCOMPARE(open.filter, QStringLiteral("Log File (*.txt)|*.txt|End of Shift report (*.sft)|*.sft|"));
        QCOMPARE(open.defaultExt, QStringLiteral("txt"));
        QCOMPARE(open.initialDir, platform::programFolder());
        // Reopening the .sft brings back every cell, picture, colour, merge, width and the hidden
        // column.
        QCOMPARE(again.grid.Rows(), report.grid.Rows());
        for (int r = 0; r < report.grid.Rows(); ++r)
            QCOMPARE(again.row(r, 0, 12), report.row(r, 0, 12));
        QCOMPARE(again.picture(6, 2), QStringLiteral("imgPCBlue"));
        QCOMPARE(again.grid.Cell(platform::flexcpBackColor, 5, 3), report.grid.Cell(platform::flexcpBackColor, 5, 3));
        QCOMPARE(again.grid.MergedColumns(1, 1), std::make_pair(1, 7));
        QCOMPARE(again.grid.ColWidth(4), report.grid.ColWidth(4));
        QVERIFY(again.grid.ColHidden(1));
        // Opening a report file leaves the form's own state as it was.
        QCOMPARE(again.form->Sessions().count(), 0);
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
    }

    void failedAutomaticSaveKeepsTheShift_data()
    {
        QTest::addColumn<bool>("fileThere");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<bool>("stillEndOfShift");
        QTest::newRow("overwrite declined") << true << true << 1 << true;
        // Told by the console, with what becomes of the shift log.
        QTest::newRow("the name is taken by a folder") << false << false << 0 << false;
    }

    void failedAutomaticSaveKeepsTheShift()
    {
        QFETCH(bool, fileThere);
        QFETCH(bool, writable);
        QFETCH(int, boxes);
        QFETCH(bool, stillEndOfShift);
        testsupport::TestEnvironment env;
        env.clock.set(QDateTime(reporttest::kDay, QTime(9, 5, 3)));
        const QString folder = env.path("shift");
        QDir().mkpath(folder);
        const QString log = platform::joinPath(folder, "sft.tmp");
        setLog(log, { "#2026-12-13 08:00:00#", "\"PC 1, 08:10,09:40,1:30|1.5,,2|Standard:£3, £6.5,\"" });
        const QString target = platform::joinPath(folder, "EOS_13-Dec-2026_9h5m3s.sft");
        if (fileThere) {
            setLog(target, { "old" });
            env.messageBox.expect(platform::vb::ResultNo);
        }
        if (!writable)
            QDir().mkpath(target);
        Report report;
        // Both ways Initialise returns false and the target name is still recorded. Declining
        // keeps the mode, leaves no fault text and keeps the old file. A folder at the name shows
        // no box, sets SaveFault and leaves the mode.
        const bool result = report.form->Initialise(log, true, -1);
        QVERIFY(!result);
        QCOMPARE(report.form->EndOfShiftRptFullPath(), target);
        QCOMPARE(env.messageBox.calls.size(), boxes);
        if (fileThere) {
            QCOMPARE(env.messageBox.last().text, QStringLiteral("File exist. Overwrite?"));
            QCOMPARE(env.messageBox.last().style, platform::vb::YesNo + platform::vb::Question);
            QCOMPARE(consoletest::fileLines(target), QStringList { "old" });
            QCOMPARE(report.form->SaveFault(), QString());
        } else {
            QCOMPARE(report.form->SaveFault(),
                QDir::toNativeSeparators(target) + QStringLiteral(" cannot be written: a folder stands in its place."));
            QVERIFY(QFileInfo(target).isDir());
        }
        QCOMPARE(report.form->EndOfShift(), stillEndOfShift);
        // The shift's lines are all still there for the next attempt.
        QCOMPARE(consoletest::fileLines(log).size(), 2);
    }

    void logViewerHostNamesTheDayAndTitlesTheBoxes()
    {
        testsupport::TestEnvironment env;
        env.clock.set(QDateTime(reporttest::kDay, QTime(9, 5, 3)));
        const QString log = env.path("sft.tmp");
        setLog(log, { "\"PC 1, 08:10,09:40,1:30|1.5,,2|Standard:£3, £6.5,\"" });
        // A log without a date line: the report is named after the host's log of today.
        const QString target = env.path("EOS_13-12-2026_9h5m3s.sft");
        setLog(target, { "old" });
        env.messageBox.expect(platform::vb::ResultYes);
        int asked = 0;
        // The host gives a counting log name lookup, no logon root, and the log-viewer
        // deliverable, which changes the box titles.
        Report report(ReportHost { [&] {
                                      ++asked;
                                      return QStringLiteral("13-12-2026.txt");
                                  },
            {}, common::Deliverable::OVLogView });
        QVERIFY(report.form->Initialise(log, true, -1));
        QCOMPARE(asked, 1);
        // The report name's date is the host name's stem as given. The Yes overwrites the old file
        // with the whole grid, whose first line starts with "{".
        QCOMPARE(report.form->EndOfShiftRptFullPath(), target);
        QCOMPARE(env.messageBox.last().title, QStringLiteral("OVPro Log file viewer"));
        QVERIFY(consoletest::fileLines(target).value(0).startsWith("{"));
        // The date cell showed the log's own name, as the report was built before the save.
        QCOMPARE(report.cell(2, 4), QStringLiteral("sft"));
    }

    // The type chosen in the box (0 the first) decides the separator, and its extension goes to
    // a name typed without one.
    void saveAs_data()
    {
        QTest::addColumn<bool>("endOfShift");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("firstLine");
        const QString csv = "CSV (Comma delimited) (*.csv)|*.csv|Text (Tab delimited) (*.txt)|*.txt|";
        // Row 0 is 13 empty cells, so a delimited export starts with 12 delimiters; the
        // end-of-shift rows write the whole grid instead. An extension is added only to a name
        // without one, so x.csv.txt stays as typed.
        QTest::newRow("comma type") << false << "x.csv.txt" << 0 << "x.csv.txt"
                                    << "DR_13-Dec-2026" << csv << ",,,,,,,,,,,,";
        QTest::newRow("tab type, no extension") << false << "report" << 1 << "report.txt"
                                                << "DR_13-Dec-2026" << csv << "\t\t\t\t\t\t\t\t\t\t\t\t";
        QTest::newRow("end of shift: the whole grid") << true << "shift.sft" << 0 << "shift.sft"
                                                      << "EOS_13-Dec-2026_18h7m0s"
                                                      << "End of Shift report (*.sft)|*.sft|"
                                                      << "{";
        QTest::newRow("end of shift, no extension") << true << "shift" << 0 << "shift.sft"
                                                    << "EOS_13-Dec-2026_18h7m0s"
                                                    << "End of Shift report (*.sft)|*.sft|"
                                                    << "{";
    }

    void saveAs()
    {
        QFETCH(bool, endOfShift);
        QFETCH(QString, chosen);
        QFETCH(int, type);
        QFETCH(QString, written);
        QFETCH(QString, proposed);
        QFETCH(QString, filter);
        QFETCH(QString, firstLine);
        testsupport::TestEnvironment env;
        env.clock.set(QDateTime(reporttest::kDay, QTime(18, 7, 0)));
        const QString log = env.path("13-12-2026.txt");
        setLog(log, { "#2026-12-13 08:00:00#" });
        // The automatic save of end-of-shift mode is declined, so Save As is still in that mode.
        const QString eos = env.path("EOS_13-Dec-2026_18h7m0s.sft");
        if (endOfShift) {
            setLog(eos, { "old" });
            env.messageBox.expect(platform::vb::ResultNo);
        }
        Report report;
        report.form->Initialise(log, endOfShift, -1);
        QCOMPARE(report.form->EndOfShift(), endOfShift);
        // The fake dialog returns the chosen path and type. Its recorded request shows the title,
        // proposed name, filter and starting folder, which is the log's folder.
        env.fileDialog.expect(env.path(chosen), type);
        report.form->mnuFileSaveAs_Click();
        const auto &request = env.fileDialog.requests.last();
        QCOMPARE(request.title, QStringLiteral("Save report as:"));
        QCOMPARE(request.fileName, proposed);
        QCOMPARE(request.filter, filter);
        QCOMPARE(request.initialDir, QFileInfo(log).absolutePath());
        QCOMPARE(request.defaultExt, QString());
        QVERIFY(consoletest::fileLines(env.path(written)).value(0).startsWith(firstLine));
        // A successful Save As leaves end-of-shift mode.
        QVERIFY(!report.form->EndOfShift());
    }

    // A report Save As cannot write is told in one box, in words: the file and what the system
    // said, never a number and a procedure; a file already there stays as it was. A row is the
    // fault and its words.
    void aReportSaveAsCannotWriteIsToldInWords_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("reason");
        QTest::newRow("the disk full") << false << "the disk is full";
        QTest::newRow("a folder in the file's place") << true << "a folder stands in its place";
    }
    void aReportSaveAsCannotWriteIsToldInWords()
    {
        QFETCH(bool, folder);
        QFETCH(QString, reason);
        testsupport::TestEnvironment env;
        Report report;
        report.form->LoadBlank(-1);
        const QString target = env.path("report.csv");
        if (folder)
            QVERIFY(QDir().mkpath(target));
        env.fileDialog.expect(target);
        if (folder) {
            report.form->mnuFileSaveAs_Click();
        } else {
            // The disk takes a few bytes of the report, not the whole.
            testsupport::FullDisk full(16);
            QVERIFY(full.isActive());
            report.form->mnuFileSaveAs_Click();
        }
        // Exactly one exclamation box names the file and the reason. A short write leaves no file
        // behind, and a folder in place stays a folder.
        QCOMPARE(env.messageBox.calls.size(), 1);
        QCOMPARE(env.messageBox.last().text,
            QStringLiteral("The report is not saved: ") + QDir::toNativeSeparators(target)
                + QStringLiteral(" cannot be written: ") + reason + QLatin1Char('.'));
        QCOMPARE(env.messageBox.last().style, int(platform::vb::Exclamation));
        QCOMPARE(QFileInfo(target).isDir(), folder);
        QCOMPARE(QFileInfo::exists(target), folder);
    }

    void overwriteQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("written");
        QTest::newRow("Yes writes") << int(platform::vb::ResultYes) << true;
        QTest::newRow("No keeps the old file") << int(platform::vb::ResultNo) << false;
    }

    void overwriteQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, written);
        testsupport::TestEnvironment env;
        Report report;
        report.form->LoadBlank(-1);
        setLog(env.path("report.csv"), { "old" });
        env.messageBox.expect(answer);
        env.fileDialog.expect(env.path("report.csv"));
        report.form->mnuFileSaveAs_Click();
        QCOMPARE(env.messageBox.calls.size(), 1);
        QCOMPARE(env.messageBox.last().text, QStringLiteral("File exist. Overwrite?"));
        // Yes replaces the first line, while No keeps "old".
        QCOMPARE(consoletest::fileLines(env.path("report.csv")).value(0) != "old", written);
    }

    void existingNameIsFoundWhateverItsCase()
    {
        testsupport::TestEnvironment env;
        Report report;
        report.form->LoadBlank(-1);
        // The existing file differs from the chosen name only in case, yet it still raises the
        // question; the No then writes nothing under the chosen name.
        setLog(env.path("Report.CSV"), { "old" });
        env.messageBox.expect(platform::vb::ResultNo);
        env.fileDialog.expect(env.path("report.csv"));
        report.form->mnuFileSaveAs_Click();
        QCOMPARE(env.messageBox.calls.size(), 1);
        QVERIFY(!QFile::exists(env.path("report.csv")));
    }

    void cancelledDialogsAreSilent()
    {
        testsupport::TestEnvironment env;
        Report report;
        report.form->LoadBlank(-1);
        // An empty path from the dialog means cancel: no box, the blank grid stays at 7 rows, and
        // the pointer is back to default.
        env.fileDialog.expect(QString());
        report.form->mnuFileOpenLog_Click();
        env.fileDialog.expect(QString());
        report.form->mnuFileSaveAs_Click();
        QCOMPARE(env.messageBox.calls.size(), 0);
        QCOMPARE(report.grid.Rows(), 7);
        QCOMPARE(env.pointer.screen(), platform::PointerDefault);
    }

    void openReadsAnyOtherNameAsALog()
    {
        testsupport::TestEnvironment env;
        const QString log = env.path("13-12-2026.txt");
        setLog(log, { "#2026-12-13 08:00:00#", "\"PC 1, 08:10,09:40,1:30|1.5,,2|Standard:£3, £6.5,\"" });
        // Account 5 lacks the third right, so Print is off after LoadBlank(5).
        Report report(ReportHost { {},
            [] {
                return reporttest::logonRootWith({ { 5, { true, true, false } } });
            },
            common::Deliverable::OVPro });
        report.form->LoadBlank(5);
        QVERIFY(!report.form->Menus().print);
        env.fileDialog.expect(log);
        // Opening a log drops the account (LogedOnID -1) and keeps the log's folder as the next
        // dialog's start. The menus are not recomputed, so Print stays off.
        report.form->mnuFileOpenLog_Click();
        QCOMPARE(report.form->Sessions().count(), 1);
        QCOMPARE(report.form->LogedOnID(), -1);
        QCOMPARE(report.form->LogFolder(), QFileInfo(log).absolutePath());
        // Opened logs run with no account: the rights are not read again.
        QVERIFY(!report.form->Menus().print);
        env.fileDialog.expect(QString());
        report.form->mnuFileOpenLog_Click();
        QCOMPARE(env.fileDialog.requests.last().initialDir, QFileInfo(log).absolutePath());
    }

    void rights_data()
    {
        QTest::addColumn<int>("account");
        QTest::addColumn<bool>("endOfShift");
        QTest::addColumn<QList<bool>>("expected"); // open, save as, print set-up, print, exit
        // Accounts map to right triples: 7 has all, 8 only the first, 9 the second and third. Per
        // the rows, the first alone governs Open, the others Save As, Print Set-up and Print. Exit
        // follows end-of-shift mode instead.
        QTest::newRow("all rights") << 7 << false << QList<bool> { true, true, true, true, true };
        QTest::newRow("right 1 only") << 8 << false << QList<bool> { true, false, false, false, true };
        QTest::newRow("rights 2 and 3") << 9 << false << QList<bool> { false, true, true, true, true };
        QTest::newRow("no account: rights not read") << -1 << false << QList<bool> { true, true, true, true, true };
        QTest::newRow("end of shift, no account") << -1 << true << QList<bool> { false, true, true, true, false };
    }

    void rights()
    {
        QFETCH(int, account);
        QFETCH(bool, endOfShift);
        QFETCH(QList<bool>, expected);
        testsupport::TestEnvironment env;
        const QString log = env.path("13-12-2026.txt");
        setLog(log, { "#2026-12-13 08:00:00#" });
        int asked = 0;
        auto root = reporttest::logonRootWith(
            { { 7, { true, true, true } }, { 8, { true, false, false } }, { 9, { false, true, true } } });
        Report report(ReportHost { {},
            [&] {
                ++asked;
                return root;
            },
            common::Deliverable::OVPro });
        // End-of-shift mode is kept by declining the automatic save.
        if (endOfShift) {
            env.clock.set(QDateTime(reporttest::kDay, QTime(9, 0, 0)));
            setLog(env.path("EOS_13-Dec-2026_9h0m0s.sft"), { "old" });
            env.messageBox.expect(platform::vb::ResultNo);
        }
        report.form->Initialise(log, endOfShift, account);
        const auto &m = report.form->Menus();
        QCOMPARE((QList<bool> { m.openLog, m.saveAs, m.printSetup, m.print, m.exit }), expected);
        // The logon root is fetched only when an account number of zero or more is given.
        QCOMPARE(asked > 0, account >= 0);
    }

    void printLeavesEndOfShiftMode_data()
    {
        QTest::addColumn<bool>("setup");
        QTest::newRow("Print") << false;
        QTest::newRow("Print Set-up") << true;
    }

    void printLeavesEndOfShiftMode()
    {
        QFETCH(bool, setup);
        testsupport::TestEnvironment env;
        env.clock.set(QDateTime(reporttest::kDay, QTime(9, 0, 0)));
        const QString log = env.path("13-12-2026.txt");
        setLog(log, { "#2026-12-13 08:00:00#" });
        setLog(env.path("EOS_13-Dec-2026_9h0m0s.sft"), { "old" });
        env.messageBox.expect(platform::vb::ResultNo);
        Report report;
        report.form->Initialise(log, true, -1);
        QVERIFY(report.form->EndOfShift());
        // QueryUnload returning true means closing is refused, with the information box shown.
        QVERIFY(report.form->QueryUnload());
        QCOMPARE(env.messageBox.last().text, QStringLiteral("Please Save or Print report before you can exit."));
        QCOMPARE(env.messageBox.last().style, platform::vb::Information);
        QCOMPARE(env.messageBox.last().title, QStringLiteral("Orvane Pro"));

        if (setup)
            report.form->mnuFilePrintSetup_Click();
        else
            report.form->mnuFilePrint_Click();
        // The fake view records one print, with the clock-stamped document name and whether it
        // went through the set-up dialog.
        QCOMPARE(report.view.prints.size(), 1);
        QCOMPARE(report.view.prints.first().first, QStringLiteral("Printed at 13/12/2026 09:00:00"));
        QCOMPARE(report.view.prints.first().second, setup);
        QVERIFY(!report.form->EndOfShift());
        // After printing, closing is allowed without another box, and Exit unloads the view once.
        QVERIFY(!report.form->QueryUnload());
        QCOMPARE(env.messageBox.calls.size(), 2);
        report.form->mnuFileExit_Click();
        QCOMPARE(report.view.unloads, 1);
    }

    void hoverMarkers()
    {
        Console hall;
        const QString log = reporttest::WorkedDay::write(hall);
        Report report;
        report.form->Initialise(log, false, -1);
        // Hovering a session row sets markers in columns 0 and 11.
        report.form->fgReport_MouseMove(7);
        QCOMPARE(report.picture(7, 0), QStringLiteral("Image3"));
        QCOMPARE(report.picture(7, 11), QStringLiteral("Image1"));
        // The totals row has markers too; moving there clears the session row's.
        report.form->fgReport_MouseMove(11);
        QCOMPARE(report.picture(7, 0), QStringLiteral("imgClear"));
        QCOMPARE(report.picture(11, 11), QStringLiteral("Image1"));
        // The empty row before the totals and the header rows get none.
        report.form->fgReport_MouseMove(10);
        QCOMPARE(report.picture(10, 0), QStringLiteral("imgClear"));
        QCOMPARE(report.picture(11, 0), QStringLiteral("imgClear"));
        report.form->fgReport_MouseMove(3);
        QCOMPARE(report.picture(3, 0), QString());
        // A row of -1 clears the markers, like any row that takes none.
        report.form->fgReport_MouseMove(-1);
        QCOMPARE(report.picture(10, 0), QStringLiteral("imgClear"));
    }

    void columnTitlesHeadEveryPrintedPage()
    {
        testsupport::TestEnvironment env;
        Report report;
        report.form->LoadBlank(-1);
        // Every row from the first session row down maps to the column-title row 5 as its page
        // header; row 5 itself maps to -1.
        QCOMPARE(report.grid.headerRowFor(6), 5);
        QCOMPARE(report.grid.headerRowFor(40), 5);
        QCOMPARE(report.grid.headerRowFor(5), -1);
    }
};

ORVANE_TEST_GUILESS_MAIN(TestReportForm)
#include "tst_frmOV_ReportForm.moc"
