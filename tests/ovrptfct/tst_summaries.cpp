// The PC summary and the customer summary on days imported by the log import: their lines,
// totals and money per hour through the band log, their sort orders, the range, hours of a day
// or more, what no time at all gives, and the PC summary's one query.

#include "tests/ovrptfct/HallFixture.h"

#include "tests/support/DatabaseFaults.h"
#include "tests/support/TestMain.h"

#include <QTest>

using namespace hallfixture;
using namespace ovrptfct;
namespace vb = platform::vb;

namespace {

// Columns read from each Detail band of the PC summary, in the order that the expected lines list
// them. A line's total paid is its goods plus its charge, and its productivity is total paid over
// time spent.
const QStringList kPCFields { "fldPCNo", "fldTimeSpent", "fldTotalGoods", "fldCharge", "fldTotalPaid",
    "fldProductivity" };
// The same columns as kPCFields, but keyed by user category instead of PC number, for the customer
// summary.
const QStringList kCategoryFields { "fldUserCategory", "fldTimeSpent", "fldTotalGoods", "fldCharge", "fldTotalPaid",
    "fldProductivity" };
// Totals read from the one GroupFooter1 band. Both summaries use the same field names, so a single
// list serves both.
const QStringList kTotals { "fldE_TotalTimeSpent", "fldE_TotalGoods", "fldE_TotalCharge", "fldE_TotalPaid",
    "fldE_TotalProductivity" };

// value(0) gives an empty list when no GroupFooter1 band was logged, so a missing footer fails the
// comparison instead of reading past the end.
QStringList totals(const report::Document &document)
{
    return fields(document, QStringLiteral("GroupFooter1"), kTotals).value(0);
}

// The sort caption sits in the first GroupHeader1 band. If there is none, value(0) gives an empty
// band and this returns an empty string.
QString sortCaption(const report::Document &document)
{
    return report::bandLog(document, QStringLiteral("GroupHeader1")).value(0).field(QStringLiteral("fldSortBy"));
}

} // namespace

// Each test builds a Hall over the fixture's days, builds one report and reads what its run logged
// per band.
class TestSummaries : public QObject
{
    Q_OBJECT

private slots:
    // Covers both days, one line per PC, in PC number order.
    void pcSummaryLinesAndTotals()
    {
        Hall hall({ firstDay(), secondDay() });
        report::BandReport *layout = hall.build(enuRPT_PCSummary, enuRPT_ByPCNumber);
        QVERIFY(layout);
        const report::Document &document = layout->Run();
        // PC 1: goods 3.5 plus charge 3.25 gives 6.75 paid, and 6.75 over 2.00 hours gives 3.375,
        // shown as 3.38. PC 5 gives 3.5 / 2.25 = 1.556, shown as 1.56.
        QCOMPARE(fields(document, QStringLiteral("Detail"), kPCFields),
            (QList<QStringList> {
                { "PC 1", "2.00", "3.5", "3.25", "6.75", "3.38" },
                { "PC 2", "0.75", "0", "1", "1", "1.33" },
                { "PC 3", "1.00", "0", "1.9", "1.9", "1.90" },
                { "PC 4", "1.00", "1", "1", "2", "2.00" },
                { "PC 5", "2.25", "0", "3.5", "3.5", "1.56" },
            }));
        // The hours add up as the lines show them and print as a plain number.
        QCOMPARE(totals(document), (QStringList { "7", "4.5", "10.65", "15.15", "2.16" }));
        // Taken by value, because the band log returned by bandLog is a temporary.
        const report::LoggedBand header = report::bandLog(document, QStringLiteral("GroupHeader1")).value(0);
        // This report shows the range with four-digit years.
        QCOMPARE(header.field(QStringLiteral("fldLogDateFrom")), QStringLiteral("01/Oct/2005"));
        QCOMPARE(header.field(QStringLiteral("fldLogDateTo")), QStringLiteral("31/Oct/2005"));
        QCOMPARE(header.field(QStringLiteral("fldSortBy")), QStringLiteral("PC Number"));
        // Building and running the report must raise no message box.
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
    }

    // Groups the same sessions by user category. Normal is 1.5 + 1 + 1 = 3.50 hours for 7.65 paid,
    // which gives 2.19.
    void customerSummaryLinesAndTotals()
    {
        Hall hall({ firstDay(), secondDay() });
        report::BandReport *layout = hall.build(enuRPT_UserSummary, enuRPT_ByUserCategory);
        QVERIFY(layout);
        const report::Document &document = layout->Run();
        QCOMPARE(fields(document, QStringLiteral("Detail"), kCategoryFields),
            (QList<QStringList> {
                { "Guest", "2.25", "0", "3.5", "3.5", "1.56" },
                { "Normal", "3.50", "2.5", "5.15", "7.65", "2.19" },
                { "Student", "1.25", "2", "2", "4", "3.20" },
            }));
        // The totals equal the PC summary's because the same sessions are only grouped another
        // way. Productivity is 15.15 / 7 = 2.164, shown as 2.16.
        QCOMPARE(totals(document), (QStringList { "7", "4.5", "10.65", "15.15", "2.16" }));
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
    }

    // Both summaries put the largest value first for every sort except names. Where values tie,
    // the expected rows keep the lower PC number first: PC 3 before PC 4 at 1.00 hours, and PC 2
    // before PC 4 at a charge of 1.
    void sortOrders_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("sort");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("order");
        // Held as int so that each row streams an int, matching the type of the "type" column.
        const int pcs = enuRPT_PCSummary;
        const int categories = enuRPT_UserSummary;
        QTest::newRow("PCs by time spent, most first")
            << pcs << 5 << "Time Spent" << QStringList { "PC 5", "PC 1", "PC 3", "PC 4", "PC 2" };
        QTest::newRow("PCs by charge, most first")
            << pcs << 6 << "Charge" << QStringList { "PC 5", "PC 1", "PC 3", "PC 2", "PC 4" };
        QTest::newRow("PCs by total paid, most first")
            << pcs << 7 << "Total Paid" << QStringList { "PC 1", "PC 5", "PC 4", "PC 3", "PC 2" };
        QTest::newRow("PCs by productivity, most first")
            << pcs << 12 << "Productivity" << QStringList { "PC 1", "PC 4", "PC 3", "PC 5", "PC 2" };
        QTest::newRow("categories by name")
            << categories << 2 << "User Category" << QStringList { "Guest", "Normal", "Student" };
        QTest::newRow("categories by time spent, most first")
            << categories << 5 << "Time Spent" << QStringList { "Normal", "Guest", "Student" };
        QTest::newRow("categories by charge, most first")
            << categories << 6 << "Charge" << QStringList { "Normal", "Guest", "Student" };
        QTest::newRow("categories by total paid, most first")
            << categories << 7 << "Total Paid" << QStringList { "Normal", "Student", "Guest" };
        QTest::newRow("categories by productivity, most first")
            << categories << 12 << "Productivity" << QStringList { "Student", "Normal", "Guest" };
    }
    // Only the key column is checked, together with the caption, which shows that the sort number
    // picked both the order and the header text.
    void sortOrders()
    {
        QFETCH(int, type);
        QFETCH(int, sort);
        QFETCH(QString, caption);
        QFETCH(QStringList, order);
        Hall hall({ firstDay(), secondDay() });
        // build takes the report type and the sort as plain ints.
        report::BandReport *layout = hall.build(type, sort);
        QVERIFY(layout);
        QCOMPARE(column(layout->Run(), type == enuRPT_PCSummary ? "fldPCNo" : "fldUserCategory"), order);
        QCOMPARE(sortCaption(layout->Run()), caption);
    }

    // A sort the report does not honour still names itself under "Sort by:".
    void sortsNotHonouredKeepEveryLine_data()
    {
        // Sorts a report does not order by. These rows check only that no line is lost and that
        // the caption is still right.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("sort");
        QTest::addColumn<QString>("caption");
        QTest::newRow("PCs by user category") << int(enuRPT_PCSummary) << 2 << "User Category";
        QTest::newRow("PCs by log date") << int(enuRPT_PCSummary) << 8 << "Log Date";
        QTest::newRow("categories by PC number") << int(enuRPT_UserSummary) << 1 << "PC Number";
        QTest::newRow("categories by start time") << int(enuRPT_UserSummary) << 3 << "Start time";
    }
    void sortsNotHonouredKeepEveryLine()
    {
        QFETCH(int, type);
        QFETCH(int, sort);
        QFETCH(QString, caption);
        Hall hall({ firstDay(), secondDay() });
        report::BandReport *layout = hall.build(type, sort);
        QVERIFY(layout);
        QStringList keys = column(layout->Run(), type == enuRPT_PCSummary ? "fldPCNo" : "fldUserCategory");
        // The order of lines under these sorts is not asserted, so the keys are sorted before
        // being compared with the full set.
        keys.sort();
        const QStringList all = type == enuRPT_PCSummary ? QStringList { "PC 1", "PC 2", "PC 3", "PC 4", "PC 5" }
                                                         : QStringList { "Guest", "Normal", "Student" };
        QCOMPARE(keys, all);
        QCOMPARE(sortCaption(layout->Run()), caption);
    }

    // An empty QDate leaves that end of the range open.
    void theRangeNarrowsTheLines()
    {
        Hall hall({ firstDay(), secondDay() });
        report::BandReport *pcs = hall.build(enuRPT_PCSummary, enuRPT_ByPCNumber, QDate(2005, 10, 27), {});
        QVERIFY(pcs);
        // Only PC 4 and PC 5 worked on 27 Oct.
        QCOMPARE(column(pcs->Run(), "fldPCNo"), (QStringList { "PC 4", "PC 5" }));
        report::BandReport *categories = hall.build(enuRPT_UserSummary, enuRPT_ByUserCategory, {}, QDate(2005, 10, 26));
        QVERIFY(categories);
        // Guest sessions fall only on 27 Oct, so a range ending on 26 Oct drops that category.
        QCOMPARE(column(categories->Run(), "fldUserCategory"), (QStringList { "Normal", "Student" }));
    }

    // Time spent is hours and minutes of the stored text, however many hours: 25:30 is 25.5
    // hours, not a time of day that cannot be read.
    void sessionsOfADayOrMoreCountInFull()
    {
        // A Hall built without days. The 28 Oct check below shows that its data holds a 25:30
        // session on PC 3 for the Night category.
        Hall hall;
        const QDate third(2005, 10, 28);
        // Sorting by total time puts the long session on the first line.
        report::BandReport *pcs = hall.build(enuRPT_PCSummary, enuRPT_ByTotalTime, third, third);
        QVERIFY(pcs);
        // 20 paid over 25.5 hours gives 0.784, shown as 0.78.
        QCOMPARE(fields(pcs->Run(), QStringLiteral("Detail"), kPCFields).value(0),
            (QStringList { "PC 3", "25.50", "0", "20", "20", "0.78" }));
        report::BandReport *categories = hall.build(enuRPT_UserSummary, enuRPT_ByTotalTime, third, third);
        QVERIFY(categories);
        QCOMPARE(fields(categories->Run(), QStringLiteral("Detail"), kCategoryFields).value(0),
            (QStringList { "Night", "25.50", "0", "20", "20", "0.78" }));
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
    }

    // A PC of no time is given 0.02 minutes (its productivity is 3000 times its takings); a
    // category of no time has no productivity and shows 0.00. Neither footer divides by zero
    // hours: it shows 0.00, never an error box or the name of its field.
    void noTimeAtAll_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("line");
        // PC 1 took 6.75, and 6.75 times 3000 is 20250. The thousands are printed with a
        // separator.
        QTest::newRow("PC summary") << int(enuRPT_PCSummary)
                                    << QStringList { "PC 1", "0.00", "3.5", "3.25", "6.75", "20,250.00" };
        QTest::newRow("customer summary")
            << int(enuRPT_UserSummary) << QStringList { "Guest", "0.00", "0", "3.5", "3.5", "0.00" };
    }
    void noTimeAtAll()
    {
        QFETCH(int, type);
        QFETCH(QStringList, line);
        Hall hall({ firstDay(), secondDay() });
        // Sets the time of every session in the reports database to zero before the report is
        // built.
        logfixture::exec(hall.reports, QStringLiteral("UPDATE Session SET TotalTime = '0:00'"));
        // Sort 1 for PCs and sort 2 for categories, so the first line is PC 1 or Guest, as the
        // rows expect.
        report::BandReport *layout = hall.build(type, type == enuRPT_PCSummary ? 1 : 2);
        QVERIFY(layout);
        QCOMPARE(fields(layout->Run(), QStringLiteral("Detail"), type == enuRPT_PCSummary ? kPCFields : kCategoryFields)
                     .value(0),
            line);
        // The hours total prints as a plain 0, and the footer productivity shows 0.00.
        QCOMPARE(totals(layout->Run()), (QStringList { "0", "4.5", "10.65", "15.15", "0.00" }));
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
    }

    // A new PC summary waits for CreateReport, as every report does: its query runs once per
    // report, and what it finds (or that it cannot connect) is said once.
    void aPCSummaryQueriesOnce_data()
    {
        // database picks the setup, created is CreateReport's expected result, queries is how many
        // PC queries run, boxes are the texts expected in order, and pcs is the expected column,
        // empty when no report is kept.
        QTest::addColumn<QString>("database");
        QTest::addColumn<bool>("created");
        QTest::addColumn<int>("queries");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("pcs");
        QTest::newRow("a day of sessions is queried once and its PCs come sorted by total paid")
            << "sessions" << true << 1 << QStringList {} << QStringList { "PC 1", "PC 3", "PC 2" };
        QTest::newRow("a database of no sessions is queried once and says \"No records found.\" once")
            << "no sessions" << true << 1 << QStringList { "No records found." } << QStringList {};
        QTest::newRow("a missing database is never queried and says it cannot connect once")
            << "missing" << false << 0 << QStringList { "Cannot connect to the Orvane Report database" }
            << QStringList {};
    }
    void aPCSummaryQueriesOnce()
    {
        QFETCH(QString, database);
        QFETCH(bool, created);
        QFETCH(int, queries);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, pcs);
        // Only the first day is imported, which holds PCs 1 to 3.
        Hall hall({ firstDay() });
        if (database == QLatin1String("no sessions"))
            logfixture::exec(hall.reports, QStringLiteral("DELETE FROM Session"));
        if (database == QLatin1String("missing")) {
            // Every box is answered OK so that initializing on a file that does not exist does not
            // wait for a reply.
            hall.env.messageBox.answerAllWith(vb::ResultOK);
            hall.factory->Initialize(hall.env.path(QStringLiteral("missing.mdb")));
        }
        // Boxes raised before this point, Initialize's among them, are left out of the comparison.
        const int boxesBefore = hall.env.messageBox.calls.size();
        testsupport::DatabaseFaults seen;
        // Counts the recorded statements that group by PC number, which is the PC summary's query.
        const auto pcQueries = [&] { return seen.statements.filter(QStringLiteral("GROUP BY Session.PC_No")).size(); };

        auto report = hall.factory->GetReport(enuRPT_PCSummary);
        QVERIFY(report);
        // GetReport alone must not query.
        QCOMPARE(pcQueries(), 0);
        QVERIFY(!report->CurrentReport());
        // CreateReport fails only for the missing database. When there are no sessions it still
        // succeeds, but keeps no report.
        QCOMPARE(report->CreateReport(enuRPT_ByTotalPaid), created);
        QCOMPARE(pcQueries(), queries);

        QStringList shown;
        // Collects the text of each box raised since boxesBefore, in order.
        for (int i = boxesBefore; i < hall.env.messageBox.calls.size(); ++i)
            shown << hall.env.messageBox.calls.at(i).text;
        QCOMPARE(shown, boxes);
        if (pcs.isEmpty()) {
            QVERIFY(!report->CurrentReport());
        } else {
            QVERIFY(report->CurrentReport());
            // By total paid: PC 1 took 6.75, PC 3 took 1.9 and PC 2 took 1.
            QCOMPARE(column(report->CurrentReport()->Run(), "fldPCNo"), pcs);
            QCOMPARE(sortCaption(report->CurrentReport()->Run()), QStringLiteral("Total Paid"));
        }
        // Whether CreateReport succeeded or failed, the pointer must be back to default
        // afterwards.
        QCOMPARE(hall.env.pointer.screen(), platform::PointerDefault);
    }
};

ORVANE_TEST_MAIN(TestSummaries)
#include "tst_summaries.moc"
