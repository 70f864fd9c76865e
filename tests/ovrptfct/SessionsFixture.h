#pragma once

#include "tests/ovlogimp/LogFixture.h"
#include "tests/support/TestEnvironment.h"

#include "ovlogimp/ReportsDatabase.h"
#include "ovlogimp/clsLogAnalysis.h"
#include "platform/report/BandLog.h"
#include "platform/report/IReportViewer.h"
#include "tests/support/RecordingViewer.h"

#include <QList>
#include <QStringList>

// Two days of the console's daily log imported by the log import into a fresh reports
// database, and a viewer that records what it is asked to show.
namespace sessionsfixture {

using logfixture::date;
using logfixture::session;
using logfixture::text;

using testsupport::RecordingViewer;

// 26/10/2005: four sessions on PCs 1-3; 27/10/2005: two on PCs 4 and 5.
inline QStringList firstDay()
{
    return {
        date(QDateTime(QDate(2005, 10, 26), QTime(9, 0, 0))),
        text(QStringLiteral(">> 26/10/2005 09:00:10 Sign On: Ann >>")),
        text(session(1, "09:05", "10:35", "1:30", "1.5", "Normal", "$2.25", "$3.75", "M17")),
        text(session(2, "10:00", "10:45", "0:45", "0", "Student", "$1.00", "$1.00")),
        text(session(3, "11:00", "12:00", "1:00", "0", "Normal", "$1.90", "$1.90")),
        text(session(1, "13:00", "13:30", "0:30", "2", "Student", "$1.00", "$3.00")),
        text(QStringLiteral("End Total 9.65")),
    };
}

inline QStringList secondDay()
{
    return {
        date(QDateTime(QDate(2005, 10, 27), QTime(8, 0, 0))),
        text(session(4, "08:10", "09:10", "1:00", "1", "Normal", "$1.00", "$2.00")),
        text(session(5, "09:30", "11:45", "2:15", "0", "Guest", "$3.50", "$3.50")),
        text(QStringLiteral("End Total 5.50")),
    };
}

// Imports the days' logs (each list a day) into <folder>/ovrpt.mdb; returns its path.
inline QString importDays(testsupport::TestEnvironment &env, const QList<QStringList> &days)
{
    const QString database = env.path(QStringLiteral("ovrpt.mdb"));
    ovlogimp::CreateNewReportsDatabase(database);
    ovlogimp::clsLogAnalysis import;
    import.Initialize(database);
    int n = 0;
    for (const QStringList &day : days) {
        const QString path = env.path(QStringLiteral("%1-10-2005.txt").arg(26 + n++));
        logfixture::writeLog(path, day);
        if (!import.ProcessLogFile(path))
            qFatal("the log import refused a fixture day");
    }
    return database;
}

// The detail rows of a run as their nine field texts, in the column order of the report.
inline QList<QStringList> detailRows(const report::Document &document)
{
    QList<QStringList> rows;
    for (const report::LoggedBand &band : report::bandLog(document, QStringLiteral("Detail"))) {
        QStringList row;
        for (const char *name : { "fldUserCategory", "fldPCNo", "fldStart", "fldEnd", "fldTimeSpent", "fldTotalGoods",
                 "fldCharge", "fldTotalPaid", "fldLogDate" })
            row << band.field(QLatin1String(name));
        rows << row;
    }
    return rows;
}

} // namespace sessionsfixture
