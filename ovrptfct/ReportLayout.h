#pragma once

#include "platform/db/Recordset.h"
#include "platform/report/BandReport.h"

#include <QString>

namespace ovrptfct {

class clsRPTFactory;

// What every layout of a report on the reports database shares: the rows it is handed, the
// "Sort by:" text, the page footer, and closing the rows at the end.
class ReportLayout : public report::BandReport
{
public:
    ReportLayout(clsRPTFactory &factory, QString moduleLabel);

    // RPTRecordSet
    void setRPTRecordSet(db::Recordset rows) { m_rows = std::move(rows); }
    // RPTSort: the text of the header field fldSortBy.
    void setRPTSort(const QString &sort);

protected:
    void pageFooterFormat(int page) override;
    void reportEnd() override;

    // "label:procedure" for the error reporter.
    QString place(const char *procedure) const;

    clsRPTFactory &m_factory;
    QString m_label;
    db::Recordset m_rows;
};

} // namespace ovrptfct
