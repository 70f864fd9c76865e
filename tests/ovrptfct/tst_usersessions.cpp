// The customer sessions report on days imported by the log import: its rows, totals and
// figures through the band log, each sort order, the contents, and the exported files read
// back by programs of their own.

#include "tests/ovrptfct/SessionsFixture.h"
#include "tests/platform/ReadBack.h"

#include "ovrptfct/SessionsLayout.h"
#include "ovrptfct/clsRPTFactory.h"
#include "platform/report/BandReport.h"
#include "platform/report/PageRenderer.h"
#include "platform/vbrt/VbError.h"
#include "tests/support/Raised.h"
#include "tests/support/TestMain.h"

#include <QFile>
#include <QTest>

using namespace sessionsfixture;
using namespace ovrptfct;
using report::bandLog;

namespace {

// Expected detail rows: category, PC, start, end, time spent, goods, charge, total paid and log
// date. The first four fall on 26 Oct and the last two on 27 Oct.
const QStringList kR1 { "Normal", "PC 1", "09:05", "10:35", "1:30", "1.5", "2.25", "3.75", "26/Oct/2005" };
const QStringList kR2 { "Student", "PC 2", "10:00", "10:45", "0:45", "0", "1", "1", "26/Oct/2005" };
const QStringList kR3 { "Normal", "PC 3", "11:00", "12:00", "1:00", "0", "1.9", "1.9", "26/Oct/2005" };
const QStringList kR4 { "Student", "PC 1", "13:00", "13:30", "0:30", "2", "1", "3", "26/Oct/2005" };
const QStringList kR5 { "Normal", "PC 4", "08:10", "09:10", "1:00", "1", "1", "2", "27/Oct/2005" };
const QStringList kR6 { "Guest", "PC 5", "09:30", "11:45", "2:15", "0", "3.5", "3.5", "27/Oct/2005" };

} // namespace

// init gives every test a fresh environment, database and factory, and cleanup drops them, so rows
// that a test adds never reach another test.
class TestUserSessions : public QObject
{
    Q_OBJECT

private:
    // Recreated by init before each test. The imported database and the exported files are made
    // through its paths.
    std::unique_ptr<testsupport::TestEnvironment> env;
    QString database;
    std::unique_ptr<clsRPTFactory> factory;

    // Returns null when CreateReport fails, so callers QVERIFY the result. Empty dates are passed
    // on as they are, and the tests that build without dates get rows from both days.
    report::BandReport *build(int sort, const QDate &from = {}, const QDate &to = {})
    {
        auto report = factory->GetReport(enuRPT_UserSessions);
        if (!report->CreateReport(sort, from, to))
            return nullptr;
        return report->CurrentReport();
    }
    // first() needs at least one logged GroupFooter1 band, so call this only after a successful
    // build.
    const report::LoggedBand footer(report::BandReport *layout)
    {
        return bandLog(layout->Run(), QStringLiteral("GroupFooter1")).first();
    }
    void addSession(const QString &pc, const QString &time, double charge, double total)
    {
        // A row as the import stores it, put straight into the second day.
        logfixture::exec(database,
            QStringLiteral(
                "INSERT INTO Session (Date_ID, LineNo, PC_No, StartTime, EndTime, TotalTime, TotalGoods, "
                "User_ID, UserCharge, Total, MemberID) VALUES (2, 99, ?, '00:00', '00:00', ?, 0, 1, ?, ?, ' ')"),
            { pc, time, charge, total });
    }

private slots:
    // The factory's range is the one that page headers show. Rows are narrowed only by the dates
    // given to CreateReport, which is why eachSortOrder, building without dates, still gets all
    // six rows.
    void init()
    {
        env = std::make_unique<testsupport::TestEnvironment>();
        database = importDays(*env, { firstDay(), secondDay() });
        factory = std::make_unique<clsRPTFactory>();
        factory->Initialize(database);
        factory->setLogDateFrom(QStringLiteral("26/10/2005"));
        factory->setLogDateTo(QStringLiteral("26/10/2005"));
    }
    // The factory is reset before the environment whose files it was initialised with.
    void cleanup()
    {
        factory.reset();
        env.reset();
    }

    // With log-date order, the rows come in the order the import stored them for 26 Oct.
    void oneDetailLinePerSessionOfTheRange()
    {
        report::BandReport *layout = build(enuRPT_ByLogDate, QDate(2005, 10, 26), QDate(2005, 10, 26));
        QVERIFY(layout);
        QCOMPARE(detailRows(layout->Run()), (QList<QStringList> { kR1, kR2, kR3, kR4 }));
        QCOMPARE(env->messageBox.calls.size(), 0);
    }

    // Each row's texts and figures are its own, set without a copy of the band's controls: the
    // detail bands of a run share one list of them, however many rows the range holds.
    void rowsShareTheDetailBandsControls()
    {
        // Two days give six Detail bands, one per session.
        report::BandReport *layout = build(enuRPT_ByLogDate, QDate(2005, 10, 26), QDate(2005, 10, 27));
        QVERIFY(layout);
        const report::Document &document = layout->Run();
        QCOMPARE(detailRows(document), (QList<QStringList> { kR1, kR2, kR3, kR4, kR5, kR6 }));
        QList<const report::PlacedBand *> details;
        for (const report::PlacedBand *band : document.bands())
            if (band->kind == report::Section::Detail)
                details << band;
        QCOMPARE(details.size(), 6);
        for (const report::PlacedBand *band : details)
            QVERIFY(band->controls.isSharedWith(details.first()->controls));
    }

    // Totals for 26 Oct only.
    void totalsAndFiguresOfTheFooter()
    {
        report::BandReport *layout = build(enuRPT_ByLogDate, QDate(2005, 10, 26), QDate(2005, 10, 26));
        QVERIFY(layout);
        const report::LoggedBand totals = footer(layout);
        // Charge is 2.25 + 1 + 1.9 + 1, goods are 1.5 + 0 + 0 + 2, and paid is the sum of both.
        QCOMPARE(totals.field(QStringLiteral("fldE_TotalCharge")), QStringLiteral("6.15"));
        QCOMPARE(totals.field(QStringLiteral("fldE_TotalGoods")), QStringLiteral("3.5"));
        QCOMPARE(totals.field(QStringLiteral("fldE_TotalPaid")), QStringLiteral("9.65"));
        QCOMPARE(totals.field(QStringLiteral("fldETotalUsers")), QStringLiteral("4 users"));
        // 90 + 45 + 60 + 30 minutes.
        QCOMPARE(totals.field(QStringLiteral("fldE_TotalTimeSpent")), QStringLiteral("3.75 hrs."));
        QCOMPARE(totals.field(QStringLiteral("fldProductivity")), QStringLiteral("2.57")); // 9.65 / 3.75
        QCOMPARE(totals.field(QStringLiteral("fldAverageIncome")), QStringLiteral("2.41")); // 9.65 / 4
        // Three PCs worked that day, but the whole table knows five: the figures divide by 5.
        QCOMPARE(totals.field(QStringLiteral("fldSystemUsage")), QStringLiteral("0.75")); // 3.75 / 5
        QCOMPARE(totals.field(QStringLiteral("fldUtilisation")), QStringLiteral("0.80")); // 4 / 5
        QCOMPARE(totals.field(QStringLiteral("fldSystemEffectivity")), QStringLiteral("1.93")); // 9.65 / 5
        // Exactly one group header is logged for the run.
        QCOMPARE(bandLog(layout->Run(), QStringLiteral("GroupHeader1")).size(), 1);
    }

    // These rows come in ascending order, and equal values keep log order: three rows charge 1,
    // and they come as kR2, kR4 and kR5.
    void eachSortOrder_data()
    {
        QTest::addColumn<int>("sort");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::newRow("PC number, then date and line")
            << 1 << "PC Number" << QList<QStringList> { kR1, kR4, kR2, kR3, kR5, kR6 };
        // Within Normal, the 26 Oct rows come before the 27 Oct row.
        QTest::newRow("user category") << 2 << "User Category" << QList<QStringList> { kR6, kR1, kR3, kR5, kR2, kR4 };
        QTest::newRow("start time") << 3 << "Start time" << QList<QStringList> { kR5, kR1, kR6, kR2, kR3, kR4 };
        QTest::newRow("end time") << 4 << "End time" << QList<QStringList> { kR5, kR1, kR2, kR6, kR3, kR4 };
        // Every stored time here has a one-digit hour, so ordering as text and ordering as a
        // number agree.
        QTest::newRow("time spent as stored")
            << 5 << "Time Spent" << QList<QStringList> { kR4, kR2, kR3, kR5, kR1, kR6 };
        QTest::newRow("charge") << 6 << "Charge" << QList<QStringList> { kR2, kR4, kR5, kR3, kR1, kR6 };
        QTest::newRow("total paid") << 7 << "Total Paid" << QList<QStringList> { kR2, kR3, kR5, kR4, kR6, kR1 };
        QTest::newRow("log date") << 8 << "Log Date" << QList<QStringList> { kR1, kR2, kR3, kR4, kR5, kR6 };
    }
    void eachSortOrder()
    {
        QFETCH(int, sort);
        QFETCH(QString, caption);
        QFETCH(QList<QStringList>, rows);
        report::BandReport *layout = build(sort);
        QVERIFY(layout);
        QCOMPARE(detailRows(layout->Run()), rows);
        QCOMPARE(
            bandLog(layout->Run(), QStringLiteral("PageHeader")).first().field(QStringLiteral("fldSortBy")), caption);
    }

    // These sorts leave the row order unasserted. Sort 14 has no caption, so the header shows
    // empty text.
    void sortsTheReportDoesNotHonourKeepEveryRow_data()
    {
        QTest::addColumn<int>("sort");
        QTest::addColumn<QString>("caption");
        QTest::newRow("unspecified") << 0 << "Unspecified";
        QTest::newRow("productivity") << 12 << "Productivity";
        QTest::newRow("member") << 13 << "MemberID";
        QTest::newRow("first name") << 14 << "";
    }
    void sortsTheReportDoesNotHonourKeepEveryRow()
    {
        QFETCH(int, sort);
        QFETCH(QString, caption);
        report::BandReport *layout = build(sort);
        QVERIFY(layout);
        QList<QStringList> rows = detailRows(layout->Run());
        // The rows are sorted on both sides so that only the set of rows is compared.
        std::sort(rows.begin(), rows.end());
        QList<QStringList> all { kR1, kR2, kR3, kR4, kR5, kR6 };
        std::sort(all.begin(), all.end());
        QCOMPARE(rows, all);
        QCOMPARE(
            bandLog(layout->Run(), QStringLiteral("PageHeader")).first().field(QStringLiteral("fldSortBy")), caption);
    }

    // Each row adds two entries: Users, category, PC and paid, then Systems, PC, category and
    // paid. Each "\\" in the literal is a single backslash.
    void contentsHoldUsersAndSystemsTreesPerRow()
    {
        report::BandReport *layout = build(enuRPT_ByLogDate, QDate(2005, 10, 26), QDate(2005, 10, 26));
        QVERIFY(layout);
        QStringList paths;
        for (const report::TocEntry &entry : layout->Run().toc) {
            paths << entry.path;
            // Four rows fit on one page, so every entry points at page 1.
            QCOMPARE(entry.page, 1);
        }
        QCOMPARE(paths,
            (QStringList { "Users\\Normal\\PC 1\\3.75", "Systems\\PC 1\\Normal\\3.75", "Users\\Student\\PC 2\\1",
                "Systems\\PC 2\\Student\\1", "Users\\Normal\\PC 3\\1.9", "Systems\\PC 3\\Normal\\1.9",
                "Users\\Student\\PC 1\\3", "Systems\\PC 1\\Student\\3" }));
    }

    void everyPageHeaderShowsTheRangeAndEveryFooterItsPage()
    {
        // Sixty extra rows, all on the second day, make the report run onto a second page.
        for (int i = 0; i < 60; ++i)
            addSession(QStringLiteral("PC 9"), QStringLiteral("0:10"), 0.5, 0.5);
        // Only the header text changes here, because build below passes no dates.
        factory->setLogDateFrom(QStringLiteral("01/10/2005"));
        factory->setLogDateTo(QStringLiteral("31/10/2005"));
        report::BandReport *layout = build(enuRPT_ByPCNumber);
        QVERIFY(layout);
        const report::Document &document = layout->Run();
        QCOMPARE(document.pages.size(), 2);
        const auto headers = bandLog(document, QStringLiteral("PageHeader"));
        const auto footers = bandLog(document, QStringLiteral("PageFooter"));
        QCOMPARE(headers.size(), 2);
        QCOMPARE(footers.size(), 2);
        for (int p = 0; p < 2; ++p) {
            QCOMPARE(headers.at(p).field(QStringLiteral("fldLogDateFrom")), QStringLiteral("01/Oct/2005"));
            QCOMPARE(headers.at(p).field(QStringLiteral("fldLogDateTo")), QStringLiteral("31/Oct/2005"));
            QCOMPARE(headers.at(p).field(QStringLiteral("fldSortBy")), QStringLiteral("PC Number"));
            QCOMPARE(footers.at(p).field(QStringLiteral("fldPage")), QStringLiteral("Page %1").arg(p + 1));
        }
        // The 6 imported sessions plus the 60 added ones give 66 users.
        QCOMPARE(footer(layout).field(QStringLiteral("fldETotalUsers")), QStringLiteral("66 users"));
    }

    // A day's worth of time or more is time spent, not a time of day.
    void sessionTimesCountAsHoursAndMinutes_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("minutes");
        // Hours times 60 plus minutes: 25:30 is 25 × 60 + 30 = 1530.
        QTest::newRow("an hour and a half") << "1:30" << 90;
        QTest::newRow("under an hour") << "0:45" << 45;
        QTest::newRow("nothing") << "0:00" << 0;
        QTest::newRow("just under a day") << "23:59" << 1439;
        QTest::newRow("a whole day") << "24:00" << 1440;
        QTest::newRow("more than a day") << "25:30" << 1530;
        QTest::newRow("1500 hours") << "1500:00" << 90000;
    }
    void sessionTimesCountAsHoursAndMinutes()
    {
        QFETCH(QString, time);
        QFETCH(int, minutes);
        QCOMPARE(minutesOfTotalTime(time), minutes);
    }

    // A time from a spoilt log that no count of minutes holds is an overflow (its row is
    // reported and passed over), never a wrapped or undefined number.
    void aTimeBeyondAnyCountIsAnOverflow_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("number");
        // 35791394 × 60 + 7 = 2147483647, the largest 32-bit signed count, so it still fits. One
        // more minute does not. The number column holds the error raised, where 0 means none and 6
        // is what an overflow gives here.
        QTest::newRow("the most minutes a count holds") << "35791394:07" << 0;
        QTest::newRow("one minute more") << "35791394:08" << 6;
        QTest::newRow("hours of twenty digits") << "99999999999999999999:00" << 6;
        QTest::newRow("minutes of 1e300") << "0:1e300" << 6;
    }
    void aTimeBeyondAnyCountIsAnOverflow()
    {
        QFETCH(QString, time);
        QFETCH(int, number);
        // errorOf returns the number of the error raised while the lambda ran.
        QCOMPARE(testsupport::errorOf([&] { minutesOfTotalTime(time); }), number);
    }

    void aLongSessionIsAddedInFullToTheTotals()
    {
        // A 1500-hour session worth 3000 is added to the second day.
        addSession(QStringLiteral("PC 6"), QStringLiteral("1500:00"), 3000, 3000);
        report::BandReport *layout = build(enuRPT_ByLogDate, QDate(2005, 10, 27), QDate(2005, 10, 27));
        QVERIFY(layout);
        const report::LoggedBand totals = footer(layout);
        // 60 + 135 minutes of the day's sessions and 1500 hours.
        QCOMPARE(totals.field(QStringLiteral("fldE_TotalTimeSpent")), QStringLiteral("1,503.25 hrs."));
        // Paid is 2 + 3.5 + 3000 = 3005.5, and dividing by 1503.25 hours gives 1.999, shown as
        // 2.00.
        QCOMPARE(totals.field(QStringLiteral("fldProductivity")), QStringLiteral("2.00")); // 3005.5 / 1503.25
        QCOMPARE(env->messageBox.calls.size(), 0);
    }

    // Sessions of no time: the figures divided by the hours show 0.00, never an error box or
    // the names of the fields.
    void noTimeSpentGivesZeroFigures()
    {
        // Zeroes every session's time, so every figure divided by hours meets zero hours.
        logfixture::exec(database, QStringLiteral("UPDATE Session SET TotalTime = '0:00'"));
        report::BandReport *layout = build(enuRPT_ByLogDate, QDate(2005, 10, 26), QDate(2005, 10, 26));
        QVERIFY(layout);
        const report::LoggedBand totals = footer(layout);
        QCOMPARE(totals.field(QStringLiteral("fldE_TotalTimeSpent")), QStringLiteral("0.00 hrs."));
        QCOMPARE(totals.field(QStringLiteral("fldProductivity")), QStringLiteral("0.00"));
        QCOMPARE(totals.field(QStringLiteral("fldSystemUsage")), QStringLiteral("0.00"));
        // Utilisation (4 users / 5 PCs) and average income (9.65 / 4) do not depend on hours, so
        // they keep their values.
        QCOMPARE(totals.field(QStringLiteral("fldUtilisation")), QStringLiteral("0.80"));
        QCOMPARE(totals.field(QStringLiteral("fldAverageIncome")), QStringLiteral("2.41"));
        QCOMPARE(env->messageBox.calls.size(), 0);
    }

    void aRowThatCannotBeShownIsReportedAndPassedOver()
    {
        // Only the PC 2 row of 26 Oct starts at 10:00, so only that row loses its total paid.
        logfixture::exec(database, QStringLiteral("UPDATE Session SET Total = NULL WHERE StartTime = '10:00'"));
        report::BandReport *layout = build(enuRPT_ByLogDate, QDate(2005, 10, 26), QDate(2005, 10, 26));
        QVERIFY(layout);
        QCOMPARE(detailRows(layout->Run()), (QList<QStringList> { kR1, kR3, kR4 }));
        QCOMPARE(env->messageBox.calls.size(), 1);
        QCOMPARE(env->messageBox.last().title, QStringLiteral("OV Reports Factory"));
        // The box text begins with the error number and a CR LF, then names the detail format
        // handler where the error arose.
        QVERIFY(env->messageBox.last().text.startsWith(QStringLiteral("94\r\n")));
        QVERIFY(env->messageBox.last().text.contains(QStringLiteral("acrUserSession:Detail_Format")));
        const report::LoggedBand totals = footer(layout);
        // The skipped row is also left out of the totals: charge is 6.15 − 1, and time is 3.75 −
        // 0.75 hours.
        QCOMPARE(totals.field(QStringLiteral("fldE_TotalCharge")), QStringLiteral("5.15"));
        QCOMPARE(totals.field(QStringLiteral("fldETotalUsers")), QStringLiteral("3 users"));
        QCOMPARE(totals.field(QStringLiteral("fldE_TotalTimeSpent")), QStringLiteral("3.00 hrs."));
    }

    void theWorkbookHoldsTheReportsCells()
    {
        // Reading the workbook back needs python3, so the test is skipped when it is missing.
        if (readback::python().isEmpty())
            QSKIP("python3 is not installed: the workbook cannot be read back (scripts/deps.sh installs it)");
        QVERIFY(build(enuRPT_ByLogDate, QDate(2005, 10, 26), QDate(2005, 10, 26)));
        const QString path = env->path(QStringLiteral("sessions.xls"));
        // Report_Save is given paths ending in .xls, .rtf and .txt in these tests.
        factory->Report_Save(path);
        QString error;
        const QList<QStringList> sheet = readback::workbookRows(path, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        // Each band becomes one row of cells, with one cell per field in band order.
        QCOMPARE(sheet.size(), 8); // page header, captions, four sessions, totals, page footer
        QCOMPARE(sheet.at(0),
            (QStringList { "Customers Sessions", "Log Date From:", "26/Oct/2005",
                "Sort by:", "Log Date To:", "26/Oct/2005", "Log Date" }));
        QCOMPARE(sheet.at(1),
            (QStringList { "User category", "PC No", "Start", "End", "Time spent", "Total Goods", "Charge",
                "Total paid", "Log Date" }));
        QCOMPARE(sheet.mid(2, 4), (QList<QStringList> { kR1, kR2, kR3, kR4 }));
        QCOMPARE(sheet.at(6),
            (QStringList { "4 users", "3.75 hrs.", "3.5", "6.15", "9.65",
                "Productivity [TotalPaid/TotalHoursSpent] =", "2.57", "User Efficiency [TotaPaid/UserCount] =", "2.41",
                "System Usage [TotalHrsSpent/PCCount] =", "0.75", "System Utilisation [UsersCount/PCCount] =", "0.80",
                "System Efficiency [TotalPaid/PCCount] =", "1.93" }));
        QCOMPARE(sheet.at(7),
            (QStringList { "Page 1", "Orvane Reports version: 3.8.4", "Printed at: 14/12/2026 10:00:00" }));
    }

    void theRtfReadsBackAsTheReportsText()
    {
        // Reading the RTF back needs unrtf, so the test is skipped when it is missing.
        if (!readback::have(QStringLiteral("unrtf")))
            QSKIP("unrtf is not installed (scripts/deps.sh installs it)");
        QVERIFY(build(enuRPT_ByLogDate, QDate(2005, 10, 26), QDate(2005, 10, 26)));
        const QString path = env->path(QStringLiteral("sessions.rtf"));
        factory->Report_Save(path);
        const QString text = readback::rtfAsText(path);
        QStringList lines;
        // Only the lines that unrtf starts with a tab are kept, stripped of that tab, which gives
        // one line per band.
        for (const QString &line : text.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1Char('\t')))
                lines << line.mid(1).trimmed();
        QVERIFY2(lines.size() == 8, qPrintable(text));
        QCOMPARE(lines.at(0).split(QLatin1Char('\t')).first(), QStringLiteral("Customers Sessions"));
        QCOMPARE(lines.at(2), kR1.join(QLatin1Char('\t')));
        QCOMPARE(lines.at(5), kR4.join(QLatin1Char('\t')));
        QVERIFY(lines.at(6).contains(QStringLiteral("User Efficiency [TotaPaid/UserCount] =\t2.41")));
        QVERIFY(lines.at(7).startsWith(QStringLiteral("Page 1\tOrvane Reports version: 3.8.4")));
    }

    void theTextExportIsTheBandsTabSeparated()
    {
        QVERIFY(build(enuRPT_ByLogDate, QDate(2005, 10, 26), QDate(2005, 10, 26)));
        const QString path = env->path(QStringLiteral("sessions.txt"));
        factory->Report_Save(path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The text export ends each band with CR LF, so splitting on CR LF leaves an empty last
        // element.
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 9); // eight lines and the empty text after the last CR LF
        QCOMPARE(lines.at(2), kR1.join(QLatin1Char('\t')));
        QCOMPARE(lines.at(8), QString());
    }

    void thePdfShowsThePage()
    {
        // Reading the PDF back needs pdftotext, so the test is skipped when it is missing.
        if (!readback::have(QStringLiteral("pdftotext")))
            QSKIP("pdftotext is not installed (poppler-utils)");
        report::BandReport *layout = build(enuRPT_ByPCNumber);
        QVERIFY(layout);
        const QString path = env->path(QStringLiteral("sessions.pdf"));
        QVERIFY(report::writePdf(layout->Run(), path));
        // When ORVANE_SHOT_DIR is set, a copy of the PDF is kept there for inspection.
        if (qEnvironmentVariableIsSet("ORVANE_SHOT_DIR"))
            QFile::copy(path, qEnvironmentVariable("ORVANE_SHOT_DIR") + QStringLiteral("/sessions.pdf"));
        const QString text = readback::pdfAsText(path);
        // Both days are covered, so the checks include a 27 Oct row and the count of 6 users.
        for (const char *expected : { "Customers Sessions", "Log Date From:", "26/Oct/2005", "PC Number",
                 "User category", "Guest", "27/Oct/2005", "6 users",
                 "System Efficiency [TotalPaid/PCCount] =", "Page 1", "Orvane Reports version: 3.8.4" })
            QVERIFY2(text.contains(QLatin1String(expected)), expected);
    }
};

ORVANE_TEST_MAIN(TestUserSessions)
#include "tst_usersessions.moc"
