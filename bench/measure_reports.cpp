// Reports of a busy month: the customer sessions report (60,000 sessions) and the income
// history over 30 days of 2,000 sessions each, imported by the log import, from CreateReport to
// a PDF file and to a ".xls" workbook, against the raw SELECT of the same rows.

#include "bench/Measures.h"
#include "bench/RawSql.h"

#include "ovrptfct/clsRPTFactory.h"
#include "platform/report/BandReport.h"
#include "platform/report/PageRenderer.h"
#include "tests/ovrptfct/BusyMonth.h"

#include <QFile>

namespace bench {

namespace {

// 30 days of 2,000 sessions give the 60,000 rows named in the case labels.
constexpr int kDays = 30;
constexpr int kPerDay = 2000;
const QDate kFrom(2005, 10, 1);
const QDate kTo(2005, 10, 30);
// The same span as kFrom to kTo, written out as a WHERE clause for the raw queries. It has to move
// together with those dates, or the two sides would read different rows.
const QString kRange = QStringLiteral(" Where 1=1  AND DateRange.LogDate >= '2005-10-01' AND DateRange.LogDate <= "
                                      "'2005-10-30'");

// The report built and written: "pdf" through the page renderer, "xls" through the factory's
// export. The time of the whole road, query included.
double reportToFile(const QString &database, int type, const QString &path, bool pdf, int *pages)
{
    // The timer covers the factory's construction and Initialize, the query in CreateReport, and
    // the writing of the file.
    QElapsedTimer timer;
    timer.start();
    ovrptfct::clsRPTFactory factory;
    factory.Initialize(database);
    auto report = factory.GetReport(type);
    // -1 marks a report that could not be built. The caller prints REPORT FAILED for a negative
    // median.
    if (!report || !report->CreateReport(ovrptfct::enuRPT_ByLogDate, kFrom, kTo) || !report->CurrentReport())
        return -1;
    if (pdf)
        report::writePdf(report->CurrentReport()->Run(), path);
    else
        factory.Report_Save(path);
    *pages = static_cast<int>(report->CurrentReport()->Run().pages.size());
    const double ms = elapsedMs(timer);
    // The file is removed after the time is taken, so the removal is not timed and each run writes
    // afresh.
    QFile::remove(path);
    return ms;
}

} // namespace

void reports(Report &report)
{
    Scratch scratch;
    // An empty path means the busy month could not be imported; nothing is measured then.
    const QString database = busymonth::importBusyMonth(scratch.path(QString()), kDays, kPerDay);
    if (database.isEmpty()) {
        report.note(QStringLiteral("IMPORT FAILED"));
        return;
    }

    const QString sessionsSql
        = QStringLiteral("SELECT DateRange.LogDate, Session.PC_No, Session.StartTime, Session.EndTime, "
                         "Session.TotalTime, Session.TotalGoods AS Goods, User.UserName, Session.UserCharge, "
                         "Session.Total FROM [User] INNER JOIN (DateRange INNER JOIN [Session] ON DateRange.Date_ID "
                         "= Session.Date_ID) ON User.User_ID = Session.User_ID ")
        + kRange + QStringLiteral(" ORDER BY DateRange.LogDate, Session.LineNo");
    // TotalTime is H:MM text, converted to minutes. For "1:35", CAST keeps the leading 1, giving
    // 60, and the part after the colon adds 35, so 95. Text with no colon counts as whole hours
    // only. The per-day sum is divided by 60.0 to give hours.
    const QString incomeSql
        = QStringLiteral("SELECT DateRange.LogDate, DateRange.DateTotal, Sum(CAST(Session.TotalTime AS INTEGER) * 60 "
                         "+ CASE WHEN instr(Session.TotalTime, ':') > 0 THEN CAST(substr(Session.TotalTime, "
                         "instr(Session.TotalTime, ':') + 1) AS INTEGER) ELSE 0 END)/60.0 AS SumOfTotalTime FROM "
                         "DateRange INNER JOIN [Session] ON DateRange.Date_ID = Session.Date_ID")
        + kRange
        + QStringLiteral(" GROUP BY DateRange.LogDate, DateRange.DateTotal  ORDER BY DateRange.LogDate, "
                         "DateRange.DateTotal");

    struct Case
    {
        const char *what;
        int type;
        // Points at the local query strings above, which outlive the loop.
        const QString *sql;
        bool pdf;
        const char *file;
    };
    const Case cases[] = {
        { "customer sessions to PDF (60,000 rows)", ovrptfct::enuRPT_UserSessions, &sessionsSql, true, "sessions.pdf" },
        { "customer sessions to .xls (60,000 rows)", ovrptfct::enuRPT_UserSessions, &sessionsSql, false,
            "sessions.xls" },
        { "income history to PDF (30 days)", ovrptfct::enuRPT_IncomeHistory, &incomeSql, true, "income.pdf" },
        { "income history to .xls (30 days)", ovrptfct::enuRPT_IncomeHistory, &incomeSql, false, "income.xls" },
    };
    for (const Case &c : cases) {
        // Each run overwrites pages, so the last run's page count is reported.
        int pages = 0;
        const double ours = medianOfMs(
            3, [&] { return reportToFile(database, c.type, scratch.path(QLatin1String(c.file)), c.pdf, &pages); });
        int fields = 0;
        const double raw = medianMs(3, [&] {
            // Opening the connection is inside the raw timing, just as the factory's Initialize is
            // inside ours.
            RawSql sql(database);
            fields = sql.readAll(*c.sql);
        });
        report.line(QLatin1String(c.what), ours, QStringLiteral("raw SELECT of the rows"), raw,
            ours < 0 ? QStringLiteral("REPORT FAILED") : QStringLiteral("%1 pages, %2 fields").arg(pages).arg(fields));
    }
}

} // namespace bench
