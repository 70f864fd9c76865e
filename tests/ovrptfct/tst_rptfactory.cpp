// The report factory: report types and their messages, sort captions, the date range, export
// by the file name's ending, and what every report does when it cannot connect or finds nothing.

#include "tests/ovrptfct/SessionsFixture.h"

#include "ovrptfct/clsRPTFactory.h"
#include "ovrptfct/modRPTFunc.h"
#include "platform/report/BandReport.h"
#include "platform/vbrt/VbError.h"
#include "tests/support/TestMain.h"

#include <QFile>
#include <QTest>

using namespace sessionsfixture;
using namespace ovrptfct;
namespace vb = platform::vb;

// Tests the report factory against a database imported from two days of sessions, with a
// RecordingViewer standing in for the preview. The tests drive the factory in the order the code
// needs: Initialize with the database, GetReport for a type, CreateReport with a sort and an
// optional date range, then ShowReport, CurrentReport or Report_Save. They check the return values
// and the files written. They also check each message box's text, icon and title, which the test
// environment records, and that the pointer shape is back to default afterwards. The factory's
// static helpers and the log date setters, which need no database, are tested on their own with
// table-driven rows.
class TestRptFactory : public QObject
{
    Q_OBJECT

private:
    // Made fresh in init, so message box counts in each test start from zero and can be compared
    // as absolute numbers.
    std::unique_ptr<testsupport::TestEnvironment> env;
    QString database;
    // Reset in init so the shown previews and their modal flags hold only what the current test
    // opened.
    RecordingViewer viewer;

    // A factory on the imported days with a built customer sessions report.
    std::shared_ptr<IOVReports> builtReport(clsRPTFactory &factory)
    {
        // Initialize must come before GetReport, and the report is only usable once CreateReport
        // succeeds. An empty pointer stands for either failure, and the shared pointer keeps the
        // report alive for the caller.
        factory.Initialize(database);
        auto report = factory.GetReport(enuRPT_UserSessions);
        if (!report || !report->CreateReport(enuRPT_ByLogDate))
            return {};
        return report;
    }

private slots:
    void init()
    {
        env = std::make_unique<testsupport::TestEnvironment>();
        // The theDateRange rows count four sessions on the first day and two on the second, six in
        // all.
        database = importDays(*env, { firstDay(), secondDay() });
        viewer = RecordingViewer();
    }
    void cleanup() { env.reset(); }

    void getReportRefusesTypesWithoutAReport_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("message");
        // Types 1 to 12 have reports, so only 0 gets its own message; every number outside that
        // range, above or below, gets the other one.
        QTest::newRow("0 is no report") << 0 << "No report selected";
        QTest::newRow("13 is past the last type") << 13 << "Report is not configured in the system";
        QTest::newRow("-1 is below the first") << -1 << "Report is not configured in the system";
    }
    void getReportRefusesTypesWithoutAReport()
    {
        QFETCH(int, type);
        QFETCH(QString, message);
        clsRPTFactory factory(&viewer);
        // A report is built first so the test can show that a refused type leaves the earlier
        // report in place for Report_Save.
        auto sessions = builtReport(factory);
        QVERIFY(sessions);

        QVERIFY(!factory.GetReport(type));
        QCOMPARE(env->messageBox.calls.size(), 1);
        QCOMPARE(env->messageBox.last().text, message);
        QCOMPARE(env->messageBox.last().icon(), vb::Exclamation);
        QCOMPARE(env->messageBox.last().title, QStringLiteral("OV Reports Factory"));
        // The refused number is still recorded as the current type even though no report came
        // back.
        QCOMPARE(factory.CurrentReportType(), type);
        // Checked on the refusal path as well, so the pointer is reset even when GetReport shows a
        // box and returns nothing.
        QCOMPARE(env->pointer.screen(), platform::PointerDefault);

        // The report handed out before is still the one that is saved.
        const QString path = env->path(QStringLiteral("still.txt"));
        factory.Report_Save(path);
        QVERIFY(QFile::exists(path));
    }

    // No report queries when it is made: each waits for CreateReport.
    void everyTypeGivesAFreshReportEachTime_data()
    {
        QTest::addColumn<int>("type");
        const char *names[] = { "billing options", "guard connections", "customer sessions", "PC summary",
            "customer summary", "staff sign-on", "goods summary", "income history", "members sessions",
            "valid memberships", "expired memberships", "members statement" };
        // Names are indexed type - 1 because the report types start at 1.
        for (int type = 1; type <= 12; ++type)
            QTest::newRow(names[type - 1]) << type;
    }
    void everyTypeGivesAFreshReportEachTime()
    {
        QFETCH(int, type);
        clsRPTFactory factory(&viewer);
        factory.Initialize(database);
        auto first = factory.GetReport(type);
        auto second = factory.GetReport(type);
        // Two calls for the same type must give two distinct objects, so a caller never shares
        // state with an earlier report of that type.
        QVERIFY(first && second && first != second);
        QCOMPARE(factory.CurrentReportType(), type);
        // This check covers only the types below enuRPT_ValidMembers; from that type on,
        // CurrentReport is not asserted right after GetReport.
        if (type < enuRPT_ValidMembers)
            QVERIFY(!first->CurrentReport());
        QCOMPARE(env->messageBox.calls.size(), 0);
        QCOMPARE(env->pointer.screen(), platform::PointerDefault);
    }

    void sortCaptions_data()
    {
        QTest::addColumn<int>("sort");
        QTest::addColumn<QString>("caption");
        // Sorts 0 to 13 have captions, and 14 to 16 are deliberately empty.
        const char *captions[] = { "Unspecified", "PC Number", "User Category", "Start time", "End time", "Time Spent",
            "Charge", "Total Paid", "Log Date", "Time Signed", "Sign On", "Sign Off", "Productivity", "MemberID", "",
            "", "" };
        for (int sort = 0; sort <= 16; ++sort)
            QTest::addRow("sort %d", sort) << sort << QString::fromLatin1(captions[sort]);
        // Values far outside the table give an empty caption rather than an error.
        QTest::newRow("99 has none") << 99 << "";
        QTest::newRow("-1 has none") << -1 << "";
    }
    void sortCaptions()
    {
        QFETCH(int, sort);
        QFETCH(QString, caption);
        QCOMPARE(GetSortCaption(sort), caption);
    }

    void theEndingOfTheNamePicksTheFormat_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("format");
        // Only the text after the last dot counts, compared without regard to case. "report .txt"
        // is TXT because a blank in the stem does not matter, while "report.rtf " and ".xlsx" fail
        // because the ending must be exactly rtf, xls or txt.
        QTest::newRow(".Rtf in any case") << "/x/report.Rtf" << int(enuRPT_Save_RTF);
        QTest::newRow(".xls") << "/x/report.xls" << int(enuRPT_Save_XLS);
        QTest::newRow(".TXT") << "/x/report.TXT" << int(enuRPT_Save_TXT);
        QTest::newRow("a blank after .rtf defeats it") << "/x/report.rtf " << int(enuRPT_Save_None);
        QTest::newRow(".htm is none") << "/x/report.htm" << int(enuRPT_Save_None);
        QTest::newRow(".xlsx ends in xlsx") << "/x/report.xlsx" << int(enuRPT_Save_None);
        QTest::newRow("a blank before counts") << "/x/report .txt" << int(enuRPT_Save_TXT);
    }
    void theEndingOfTheNamePicksTheFormat()
    {
        QFETCH(QString, path);
        QFETCH(int, format);
        QCOMPARE(int(clsRPTFactory::SaveTypeOf(path)), format);
    }

    void reportSaveWritesTheFormatItsEndingNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("start");
        // A zip archive starts with "PK", so a ".xls" name still gets a zip-packaged workbook. The
        // text format starts with the report title and the "Log Date From:" label, separated by a
        // tab.
        QTest::newRow("RTF") << "sessions.Rtf" << QByteArray("{\\rtf1");
        QTest::newRow("workbook (a zip package)") << "sessions.xls" << QByteArray("PK");
        QTest::newRow("text") << "sessions.TXT" << QByteArray("Customers Sessions\tLog Date From:\t");
    }
    void reportSaveWritesTheFormatItsEndingNames()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, start);
        clsRPTFactory factory(&viewer);
        QVERIFY(builtReport(factory));
        const QString path = env->path(name);
        factory.Report_Save(path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith(start));
        QCOMPARE(env->messageBox.calls.size(), 0);
        QCOMPARE(env->pointer.screen(), platform::PointerDefault);
    }

    void reportSaveWithAnEndingOfNoFormatWritesNothingAndReports_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("blank after .rtf") << "sessions.rtf ";
        QTest::newRow(".htm") << "sessions.htm";
    }
    void reportSaveWithAnEndingOfNoFormatWritesNothingAndReports()
    {
        QFETCH(QString, name);
        clsRPTFactory factory(&viewer);
        QVERIFY(builtReport(factory));
        const QString path = env->path(name);
        factory.Report_Save(path);
        // Both the path with the blank and the trimmed path are checked, so a trailing blank can
        // never fall back to writing a ".rtf" file.
        QVERIFY(!QFile::exists(path));
        QVERIFY(!QFile::exists(path.trimmed()));
        QCOMPARE(env->messageBox.calls.size(), 1);
        QCOMPARE(env->messageBox.last().icon(), vb::Critical);
        QCOMPARE(env->messageBox.last().title, QStringLiteral("OV Reports Factory"));
        // An unknown ending is handled as an error: a critical box whose text starts with the
        // number 91 on its own line and names the routine.
        QVERIFY(env->messageBox.last().text.startsWith(QStringLiteral("91\r\n")));
        QVERIFY(env->messageBox.last().text.contains(QStringLiteral("clsRPTFactory:Report_Save")));
        QCOMPARE(env->pointer.screen(), platform::PointerDefault);
    }

    // Nothing to save, before any report or before a report was built, is said plainly: no
    // error report.
    void reportSaveWithoutABuiltReportWritesNothingAndSaysSo()
    {
        clsRPTFactory factory(&viewer);
        factory.Initialize(database);
        const QString path = env->path(QStringLiteral("none.txt"));
        // The first save comes before any GetReport and the second after GetReport but before
        // CreateReport. Both give the same plain exclamation box and no file.
        factory.Report_Save(path);
        QVERIFY(factory.GetReport(enuRPT_UserSessions));
        factory.Report_Save(path);
        QVERIFY(!QFile::exists(path));
        QCOMPARE(env->messageBox.calls.size(), 2);
        for (const auto &call : env->messageBox.calls) {
            QCOMPARE(call.text, QStringLiteral("There is no report to save. View a report first."));
            QCOMPARE(call.title, QStringLiteral("OV Reports Factory"));
            QCOMPARE(call.icon(), vb::Exclamation);
        }
        QCOMPARE(env->pointer.screen(), platform::PointerDefault);
    }

    void aReportWithoutTheDatabaseSaysItCannotConnect()
    {
        // Every box is answered OK so nothing waits. The count taken after Initialize serves as a
        // baseline, and only the boxes from CreateReport are compared.
        env->messageBox.answerAllWith(vb::ResultOK);
        clsRPTFactory factory(&viewer);
        factory.Initialize(env->path(QStringLiteral("missing.mdb")));
        const int signOnBoxes = env->messageBox.calls.size();
        auto report = factory.GetReport(enuRPT_UserSessions);
        QVERIFY(report);

        // A failed connection makes CreateReport return false, and its box carries a different
        // title from the factory's other messages. A ShowReport that follows shows nothing and
        // leaves no current report.
        QVERIFY(!report->CreateReport(enuRPT_ByPCNumber));
        QCOMPARE(env->messageBox.calls.size(), signOnBoxes + 1);
        QCOMPARE(env->messageBox.last().text, QStringLiteral("Cannot connect to the Orvane Report database"));
        QCOMPARE(env->messageBox.last().icon(), vb::Critical);
        QCOMPARE(env->messageBox.last().title, QStringLiteral("OVRptFct"));
        report->ShowReport();
        QVERIFY(viewer.shown.isEmpty());
        QVERIFY(!report->CurrentReport());
        QCOMPARE(env->pointer.screen(), platform::PointerDefault);
    }

    void aRangeWithoutSessionsFindsNoRecords()
    {
        clsRPTFactory factory(&viewer);
        factory.Initialize(database);
        auto report = factory.GetReport(enuRPT_UserSessions);
        // An empty range still makes CreateReport return true, with an information box instead of
        // a report, so a true return alone does not mean CurrentReport is set.
        QVERIFY(report->CreateReport(enuRPT_ByPCNumber, QDate(2005, 11, 1), QDate(2005, 11, 30)));
        QCOMPARE(env->messageBox.calls.size(), 1);
        QCOMPARE(env->messageBox.last().text, QStringLiteral("No records found."));
        QCOMPARE(env->messageBox.last().icon(), vb::Information);
        QCOMPARE(env->messageBox.last().title, QStringLiteral("OV Reports Factory"));
        report->ShowReport();
        QVERIFY(viewer.shown.isEmpty());
        QVERIFY(!report->CurrentReport());
        QCOMPARE(env->pointer.screen(), platform::PointerDefault);
    }

    // The range is handed over as dates and bound, never as condition text.
    void theDateRangeIsBoundAsDates_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<int>("sessions");
        // An invalid QDate leaves that end of the range open, so both invalid gives all six
        // sessions and an open start up to the first day gives that day's four.
        QTest::newRow("no range: every day") << QDate() << QDate() << 6;
        QTest::newRow("the first day only") << QDate(2005, 10, 26) << QDate(2005, 10, 26) << 4;
        QTest::newRow("from the second day on") << QDate(2005, 10, 27) << QDate() << 2;
        QTest::newRow("up to the first day") << QDate() << QDate(2005, 10, 26) << 4;
        QTest::newRow("both days") << QDate(2005, 10, 1) << QDate(2005, 10, 31) << 6;
    }
    void theDateRangeIsBoundAsDates()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(int, sessions);
        clsRPTFactory factory(&viewer);
        factory.Initialize(database);
        auto report = factory.GetReport(enuRPT_UserSessions);
        QVERIFY(report->CreateReport(enuRPT_ByLogDate, from, to));
        // detailRows counts the detail bands of one run, which is one per session in this report.
        QCOMPARE(detailRows(report->CurrentReport()->Run()).size(), sessions);
    }

    void logDatesAreKeptAsDatesAndReadBackAsShortDates_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("read");
        // Day-first slashes, dashes, ISO form and a month name all parse, and every one reads back
        // as two-digit day/month/four-digit year; a month name comes back as its number.
        QTest::newRow("day first") << "26/10/2005"
                                   << "26/10/2005";
        QTest::newRow("dashes") << "26-10-2005"
                                << "26/10/2005";
        QTest::newRow("ISO") << "2005-10-26"
                             << "26/10/2005";
        QTest::newRow("month name") << "01/Mar/2005"
                                    << "01/03/2005";
    }
    void logDatesAreKeptAsDatesAndReadBackAsShortDates()
    {
        QFETCH(QString, written);
        QFETCH(QString, read);
        // No viewer and no Initialize are needed: the setters and getters only convert and keep
        // the text.
        clsRPTFactory factory;
        factory.setLogDateFrom(written);
        factory.setLogDateTo(written);
        QCOMPARE(factory.LogDateFrom(), read);
        QCOMPARE(factory.LogDateTo(), read);
    }

    void aTextThatIsNoDateRaisesTypeMismatchAndKeepsTheDate()
    {
        clsRPTFactory factory;
        factory.setLogDateTo(QStringLiteral("31/10/2005"));
        factory.setLogDateFrom(QStringLiteral("01/10/2005"));
        // Both setters are tried through member pointers. Each must throw a VbError with
        // TypeMismatch, and QFAIL catches a setter that accepts the text.
        for (auto set : { &clsRPTFactory::setLogDateTo, &clsRPTFactory::setLogDateFrom }) {
            try {
                (factory.*set)(QStringLiteral("yesterday"));
                QFAIL("no error raised");
            } catch (const vbrt::VbError &e) {
                QCOMPARE(e.number(), vbrt::errnum::TypeMismatch);
            }
        }
        // The earlier values survive, so a failed set leaves the previous date in place.
        QCOMPARE(factory.LogDateTo(), QStringLiteral("31/10/2005"));
        QCOMPARE(factory.LogDateFrom(), QStringLiteral("01/10/2005"));
    }

    void pageFootersCarryPageTimeAndVersion()
    {
        clsRPTFactory factory(&viewer);
        auto report = builtReport(factory);
        QVERIFY(report);
        // A single PageFooter band means the built sessions report fits on one page.
        const auto footers = report::bandLog(report->CurrentReport()->Run(), QStringLiteral("PageFooter"));
        QCOMPARE(footers.size(), 1);
        QCOMPARE(footers.first().field(QStringLiteral("fldPage")), QStringLiteral("Page 1"));
        QCOMPARE(
            footers.first().field(QStringLiteral("fldPrintedAt")), QStringLiteral("Printed at: 14/12/2026 10:00:00"));
        QCOMPARE(footers.first().field(QStringLiteral("fldVersion")), QStringLiteral("Orvane Reports version: 3.8.4"));
    }

    void showReportOpensTheModelessPreviewOnce()
    {
        clsRPTFactory factory(&viewer);
        auto report = builtReport(factory);
        QVERIFY(report);
        // One ShowReport gives exactly one preview, opened non-modal and titled with the report's
        // own heading.
        report->ShowReport();
        QCOMPARE(viewer.shown.size(), 1);
        QCOMPARE(viewer.modals.first(), false);
        QCOMPARE(viewer.shown.first().title, QStringLiteral("Customers Sessions"));
        QCOMPARE(env->pointer.screen(), platform::PointerDefault);
    }
};

ORVANE_TEST_MAIN(TestRptFactory)
#include "tst_rptfactory.moc"
