#pragma once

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
    ReportClass(clsRPTFactory &factory, QString moduleLabel);
    ~ReportClass() override;

    void ShowReport() override;
    report::BandReport *CurrentReport() override;
    bool CreateReport(int eSort = enuRPT_SortUnspecified, const QDate &from = {}, const QDate &to = {}) override;

    // The SQL text the query step runs, with its bound values.
    QString sqlText(QVariantList *params) const;

protected:
    // "SELECT ... FROM ..." of the report.
    virtual QString selectFrom() const = 0;
    // " GROUP BY ..." for grouping reports.
    virtual QString groupBy() const { return {}; }
    // " ORDER BY ..." for the sorts the report honours; empty for any other.
    virtual QString orderBy(int eSort) const = 0;
    // The column the date range restricts.
    virtual QString dateColumn() const { return QStringLiteral("DateRange.LogDate"); }
    virtual std::unique_ptr<ReportLayout> makeLayout(db::Recordset rows) = 0;

    clsRPTFactory &factory() const { return m_factory; }

private:
    bool mbGetRecords();
    QString place(const char *procedure) const;

    clsRPTFactory &m_factory;
    QString m_label;
    int m_sort = enuRPT_SortUnspecified;
    QDate m_from;
    QDate m_to;
    bool m_connected = false;
    std::unique_ptr<ReportLayout> m_layout;
};

} // namespace ovrptfct
