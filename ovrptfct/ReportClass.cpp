/*
 * Holds the SQL helpers of the session reports and the common query path of every report that
 * reads the reports database. CreateReport stores the sort and the range, checks the factory's
 * connection and calls mbGetRecords. That step asks beforeQuery, joins selectFrom, whereText,
 * groupBy and orderBy with the range dates bound, and wraps any returned rows in the subclass's
 * layout. ShowReport runs that layout into the viewer; CurrentReport hands it out.
 */
#include "ovrptfct/ReportClass.h"

#include "common/modErrorHandling.h"
#include "ovlogimp/clsConnection.h"
#include "ovrptfct/ReportLayout.h"
#include "ovrptfct/clsRPTFactory.h"
#include "ovrptfct/modRPTFunc.h"
#include "platform/Services.h"
#include "platform/db/Connection.h"
#include "platform/report/IReportViewer.h"

namespace ovrptfct {

// Example: "2:05" gives 2 x 60 + 5 = 125 minutes, and "3" with no colon gives 180; the minutes are
// whatever follows the first colon.
QString sessionMinutesSql()
{
    // CAST reads the leading whole number of the text: the hours.
    return QStringLiteral("(CAST(Session.TotalTime AS INTEGER) * 60 + CASE WHEN instr(Session.TotalTime, ':') > 0 "
                          "THEN CAST(substr(Session.TotalTime, instr(Session.TotalTime, ':') + 1) AS INTEGER) "
                          "ELSE 0 END)");
}

QString rangeCondition(const QDate &from, const QDate &to, QVariantList *params)
{
    // The range is bound, never written into the text.
    QStringList conditions;
    // The from date is appended before the to date, matching the order of the placeholders in the
    // joined text; with only the to date valid, the result is "DateRange.LogDate <= ?" with one
    // bound value.
    if (from.isValid()) {
        conditions << QStringLiteral("DateRange.LogDate >= ?");
        params->append(from);
    }
    if (to.isValid()) {
        conditions << QStringLiteral("DateRange.LogDate <= ?");
        params->append(to);
    }
    return conditions.join(QStringLiteral(" AND "));
}

QString sumOfSessionMinutesSql()
{
    return QStringLiteral("Sum(") + sessionMinutesSql() + QLatin1Char(')');
}

QString moneyUnitsSql(const QString &column)
{
    // Example: 1.23456 becomes round(12345.6) = 12346 units, so the sum adds whole numbers rather
    // than fractional amounts.
    return QStringLiteral("CAST(round(") + column + QStringLiteral(" * 10000) AS INTEGER)");
}

QString sumOfMoneySql(const QString &units)
{
    // The 10000.0 divisor keeps the result fractional: units 12346 and 1000 sum to 13346, which
    // gives 1.3346.
    return QStringLiteral("(Sum(") + units + QStringLiteral(")/10000.0)");
}

QString sessionRowsSql(bool withMemberID)
{
    // The member column is optional, but both forms end with a space, so the FROM text always
    // stays apart from the last column.
    return QStringLiteral("SELECT DateRange.LogDate, Session.PC_No, Session.StartTime, Session.EndTime, "
                          "Session.TotalTime, Session.TotalGoods AS Goods, User.UserName, Session.UserCharge, "
                          "Session.Total")
        + (withMemberID ? QStringLiteral(", Session.MemberID ") : QStringLiteral(" "))
        + QStringLiteral("FROM [User] INNER JOIN (DateRange INNER JOIN [Session] ON DateRange.Date_ID = "
                         "Session.Date_ID) ON User.User_ID = Session.User_ID ");
}

QString sessionRowsOrderBy(int eSort)
{
    // Under any single-column sort, ties fall back to the date and then the log line; the date
    // sort uses that pair alone.
    const QString then = QStringLiteral(",DateRange.LogDate, Session.LineNo");
    switch (eSort) {
    case enuRPT_ByPCNumber:
        return QStringLiteral(" ORDER BY Session.PC_No") + then;
    case enuRPT_ByUserCategory:
        return QStringLiteral(" ORDER BY User.UserName") + then;
    case enuRPT_ByStartTime:
        return QStringLiteral(" ORDER BY Session.StartTime") + then;
    case enuRPT_ByEndTime:
        return QStringLiteral(" ORDER BY Session.EndTime") + then;
    case enuRPT_ByTotalTime:
        return QStringLiteral(" ORDER BY Session.TotalTime") + then;
    case enuRPT_ByCharge:
        return QStringLiteral(" ORDER BY Session.UserCharge") + then;
    case enuRPT_ByTotalPaid:
        return QStringLiteral(" ORDER BY Session.Total") + then;
    case enuRPT_ByLogDate:
        return QStringLiteral(" ORDER BY DateRange.LogDate, Session.LineNo");
    default:
        return QString();
    }
}

ReportClass::ReportClass(clsRPTFactory &factory, const char *moduleLabel)
    : m_factory(factory)
    , m_module(common::Deliverable::OVRptFct, moduleLabel)
{ }

ReportClass::~ReportClass() = default;

bool ReportClass::CreateReport(int eSort, const QDate &from, const QDate &to)
{
    return create(eSort, from, to, "IOVReports_CreateReport");
}

bool ReportClass::create(int eSort, const QDate &from, const QDate &to, const char *name)
{
    common::Procedure proc = procedure(name);
    bool result = false;
    platform::pointer().setScreen(platform::PointerHourglass);
    proc.run([&] {
        proc.step("01");
        // Stored before the connection check, so sqlText and the sort caption follow the latest
        // request even when this call fails.
        m_sort = eSort;
        m_from = from;
        m_to = to;
        // A null connection cuts the check short; the flag is kept for ShowReport, which shows
        // nothing without it.
        m_connected = m_factory.RPTConnection() && m_factory.RPTConnection()->IsConnected();
        proc.step("02");
        if (!m_connected) {
            platform::MsgBox(QStringLiteral("Cannot connect to the Orvane Report database"), platform::vb::Critical,
                QStringLiteral("OVRptFct"));
            return;
        }
        result = mbGetRecords();
    });
    platform::pointer().setScreen(platform::PointerDefault);
    return result;
}

QString ReportClass::whereText(QVariantList *params) const
{
    const QString range = rangeCondition(m_from, m_to, params);
    // "1=1" lets the fixed condition and the range each begin with AND, whichever of them is
    // present.
    return QStringLiteral(" Where 1=1 ") + fixedCondition()
        + (range.isEmpty() ? QString() : QStringLiteral(" AND ") + range);
}

QString ReportClass::sqlText(QVariantList *params) const
{
    // Only whereText receives params, so the bound dates line up with the range placeholders in
    // the text.
    return selectFrom() + whereText(params) + groupBy() + orderBy(m_sort);
}

bool ReportClass::mbGetRecords()
{
    common::Procedure proc = procedure("mbGetRecords");
    bool result = false;
    platform::pointer().setScreen(platform::PointerHourglass);
    proc.run([&] {
        proc.step("01");
        // Dropped before the query, so an early return or an empty result leaves CurrentReport
        // null.
        m_layout.reset();
        if (!beforeQuery()) {
            result = true;
            return;
        }
        QVariantList params;
        const QString sql = sqlText(&params);
        proc.step("02");
        db::Recordset rows = m_factory.RPTConnection()->DBConnection()->query(sql, params, db::adOpenDynamic);
        proc.step("03");
        // Bof and Eof together mean no rows; the user is told, but the step still returns true
        // because the query ran.
        if (rows.Bof() && rows.Eof()) {
            platform::MsgBox(QStringLiteral("No records found."), platform::vb::Information,
                common::errorTitle(common::Deliverable::OVRptFct));
            rows.Close();
            result = true;
            return;
        }
        proc.step("04");
        m_layout = makeLayout(std::move(rows));
        // The header names the sort from the start, so an export made without a preview shows
        // it too.
        m_layout->setRPTSort(GetSortCaption(m_sort));
        result = true;
    });
    platform::pointer().setScreen(platform::PointerDefault);
    return result;
}

void ReportClass::ShowReport()
{
    common::Procedure proc = procedure("IOVReports_ShowReport");
    platform::pointer().setScreen(platform::PointerHourglass);
    proc.run([&] {
        proc.step("01");
        if (!m_connected || !m_layout)
            return;
        if (!m_layout->hasRun())
            m_layout->setRPTSort(GetSortCaption(m_sort));
        proc.step("02");
        const report::Document &document = m_layout->Run();
        if (report::IReportViewer *viewer = m_factory.viewer())
            viewer->showReport(document, false);
    });
    platform::pointer().setScreen(platform::PointerDefault);
}

report::BandReport *ReportClass::CurrentReport()
{
    platform::pointer().setScreen(platform::PointerHourglass);
    report::BandReport *layout = m_layout.get();
    platform::pointer().setScreen(platform::PointerDefault);
    return layout;
}

} // namespace ovrptfct
