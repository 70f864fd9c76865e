// A busy month's Customers Sessions opened in the preview window, as the reports program opens
// it: CreateReport, ShowReport, the window with its two contents trees shown and its first page
// painted; against the raw SELECT of the same rows. The month's amounts vary as a real month's
// do, so nearly every session adds a contents entry of its own under its category and PC. The
// first view of a fresh reports program is timed apart, in a process of its own (this harness,
// started as "orvane_bench sessions-view-child ..."): it grows the program's memory that later
// views find ready.

#include "bench/Measures.h"
#include "bench/RawSql.h"

#include "ovrptfct/clsRPTFactory.h"
#include "platform/AppPaths.h"
#include "platform/report/BandReport.h"
#include "platform/report/widgets/ReportPreview.h"
#include "tests/ovrptfct/BusyMonth.h"

#include <QApplication>
#include <QProcess>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace bench {

namespace {

constexpr int kDays = 30;
const QDate kFrom(2005, 10, 1);
const QDate kTo(2005, 10, 30);

// The preview the factory hands the report to, kept so the measure closes it.
class KeptPreview : public report::IReportViewer
{
public:
    void showReport(const report::Document &document, bool modal) override
    {
        (void)modal;
        window = std::make_unique<report::ReportPreview>(document);
        window->show();
    }
    bool printReport(const report::Document &) override { return false; }

    std::unique_ptr<report::ReportPreview> window;
};

// From the report asked for to its first page on screen.
double openPreview(const QString &database, int *pages)
{
    QElapsedTimer timer;
    timer.start();
    KeptPreview viewer;
    ovrptfct::clsRPTFactory factory(&viewer);
    factory.Initialize(database);
    auto report = factory.GetReport(ovrptfct::enuRPT_UserSessions);
    if (!report || !report->CreateReport(ovrptfct::enuRPT_ByLogDate, kFrom, kTo))
        return -1;
    report->ShowReport();
    if (!viewer.window)
        return -1;
    viewer.window->repaint();
    QApplication::processEvents();
    const double ms = elapsedMs(timer);
    *pages = static_cast<int>(report->CurrentReport()->Run().pages.size());
    return ms;
}

// Distinct totals paid under one category and PC, the most of any: the widest last level of the
// contents.
int widestLevel(const QString &database)
{
    RawSql sql(database);
    QSqlQuery query(sql.database());
    query.exec(QStringLiteral("SELECT Max(n) FROM (SELECT Count(DISTINCT Session.Total) AS n FROM [Session] GROUP BY "
                              "Session.User_ID, Session.PC_No)"));
    return query.next() ? query.value(0).toInt() : 0;
}

// The median of the first views of that many fresh programs on the database; -1 when one failed.
double medianFirstView(const QString &database, int runs)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("sessions-view-child"), database, platform::programFolder(), platform::settingsFile() });
        child.waitForFinished(600000);
        const QString line = QString::fromLatin1(child.readAllStandardOutput()).trimmed();
        if (!line.startsWith(QLatin1String("view ")))
            return -1;
        times.push_back(line.section(QLatin1Char(' '), 1, 1).toDouble());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

void sessionsView(Report &report)
{
    const QString sessionsSql
        = QStringLiteral("SELECT DateRange.LogDate, Session.PC_No, Session.StartTime, Session.EndTime, "
                         "Session.TotalTime, Session.TotalGoods AS Goods, User.UserName, Session.UserCharge, "
                         "Session.Total FROM [User] INNER JOIN (DateRange INNER JOIN [Session] ON DateRange.Date_ID "
                         "= Session.Date_ID) ON User.User_ID = Session.User_ID  Where 1=1  AND DateRange.LogDate >= "
                         "'2005-10-01' AND DateRange.LogDate <= '2005-10-30' ORDER BY DateRange.LogDate, "
                         "Session.LineNo");
    for (const int perDay : { 1200, 2000 }) {
        Scratch scratch;
        const QString database
            = busymonth::importBusyMonth(scratch.path(QString()), kDays, perDay, busymonth::Amounts::Varied);
        if (database.isEmpty()) {
            report.note(QStringLiteral("IMPORT FAILED"));
            return;
        }
        int pages = 0;
        const double ours = medianOfMs(3, [&] { return openPreview(database, &pages); });
        int fields = 0;
        const double raw = medianMs(3, [&] {
            RawSql sql(database);
            fields = sql.readAll(sessionsSql);
        });
        const double first = medianFirstView(database, 3);
        report.line(QStringLiteral("first sessions preview (%L1 rows)").arg(kDays * perDay), first,
            QStringLiteral("raw SELECT of the rows"), raw,
            first < 0 ? QStringLiteral("REPORT FAILED") : QStringLiteral("the first view of a fresh program"));
        report.line(QStringLiteral("customer sessions preview (%L1 rows)").arg(kDays * perDay), ours,
            QStringLiteral("raw SELECT of the rows"), raw,
            ours < 0 ? QStringLiteral("REPORT FAILED")
                     : QStringLiteral("%1 pages, %2 fields, up to %3 amounts a PC")
                           .arg(pages)
                           .arg(fields)
                           .arg(widestLevel(database)));
    }
}

int sessionsViewChild(const QStringList &args)
{
    // orvane_bench sessions-view-child <database> <program folder> <settings file>
    platform::setProgramFolder(args.value(3));
    platform::setSettingsFile(args.value(4));
    int pages = 0;
    const double ms = openPreview(args.value(2), &pages);
    if (ms < 0)
        return 2;
    std::printf("view %.3f %d\n", ms, pages);
    std::fflush(stdout);
    return 0;
}

} // namespace bench
