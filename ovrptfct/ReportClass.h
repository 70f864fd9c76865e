#pragma once

#include "common/modErrorHandling.h"
#include "ovrptfct/IOVReports.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <QVariantList>

#include <memory>

namespace ovrptfct {

class clsRPTFactory;
class ReportLayout;

// What every report class that reads the reports database does the same way: check the
// connection, run its query with the date range bound, keep a layout of the rows (or say that
// none were found), show it and hand it out. A report class gives its SQL pieces and its layout.
class ReportClass : public IOVReports
{
public:
    // moduleLabel: a string literal, the place the reports name.
    ReportClass(clsRPTFactory &factory, const char *moduleLabel);
    ~ReportClass() override;

    void ShowReport() override;
    report::BandReport *CurrentReport() override;
    bool CreateReport(int eSort = enuRPT_SortUnspecified, const QDate &from = {}, const QDate &to = {}) override;

    // The SQL text the query step runs, with its bound values.
    QString sqlText(QVariantList *params) const;

protected:
    // "SELECT ... FROM ..." of the report.
    virtual QString selectFrom() const = 0;
    // A fixed condition of the report, " AND ...", before the range.
    virtual QString fixedCondition() const { return {}; }
    // " GROUP BY ..." for grouping reports.
    virtual QString groupBy() const { return {}; }
    // " ORDER BY ..." for the sorts the report honours; empty for any other.
    virtual QString orderBy(int eSort) const = 0;
    // What a report needs to know before its query; false ends the query step there, having
    // said why (the step still counts as run).
    virtual bool beforeQuery() { return true; }
    virtual std::unique_ptr<ReportLayout> makeLayout(db::Recordset rows) = 0;

    // The steps of CreateReport, reported under the procedure named.
    bool create(int eSort, const QDate &from, const QDate &to, const char *name);
    // " Where 1=1 ", the fixed condition and the range, bound.
    QString whereText(QVariantList *params) const;

    clsRPTFactory &factory() const { return m_factory; }
    // name: a string literal.
    common::Procedure procedure(const char *name) const { return m_module.procedure(name); }
    QDate rangeFrom() const { return m_from; }
    QDate rangeTo() const { return m_to; }

private:
    bool mbGetRecords();

    clsRPTFactory &m_factory;
    common::Module m_module;
    int m_sort = enuRPT_SortUnspecified;
    QDate m_from;
    QDate m_to;
    bool m_connected = false;
    std::unique_ptr<ReportLayout> m_layout;
};

// The conditions of a log date range on DateRange.LogDate joined by " AND ", their dates bound
// (an invalid date leaves that end open); empty for an open range.
QString rangeCondition(const QDate &from, const QDate &to, QVariantList *params);

// The minutes of a session in SQL: hours x 60 + minutes of its "H:MM" TotalTime text, whatever
// the hours; and their sum over a group.
QString sessionMinutesSql();
QString sumOfSessionMinutesSql();

// Money in SQL added as currency: an amount column in whole ten-thousandths, and the sum over a
// group of such whole numbers as money again, so thousands of sessions add up to the cent;
// Null when every amount is.
QString moneyUnitsSql(const QString &column);
QString sumOfMoneySql(const QString &units);

// "SELECT ... FROM ..." of the sessions reports: every session with its date and category; the
// members sessions report reads the member as well.
QString sessionRowsSql(bool withMemberID);
// " ORDER BY ..." of the sessions reports for a sort by a column of the session (1 to 8), then
// by date and log line; empty for any other sort.
QString sessionRowsOrderBy(int eSort);

} // namespace ovrptfct
