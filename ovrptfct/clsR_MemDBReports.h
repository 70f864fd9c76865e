#pragma once

#include "ovrptfct/IOVReports.h"

#include <memory>

namespace patronstore {
class IReport;
}

namespace ovrptfct {

class clsRPTFactory;

// The three membership reports (valid memberships, expired memberships, members statement):
// the members service builds, shows and hands out the report; this class picks which one from
// the factory's report type and translates the sort order. The range plays no part.
class clsR_MemDBReports : public IOVReports
{
public:
    explicit clsR_MemDBReports(clsRPTFactory &factory);
    ~clsR_MemDBReports() override;

    // Raise 91 while CreateReport has made no members report.
    void ShowReport() override;
    report::BandReport *CurrentReport() override;
    bool CreateReport(int eSort = enuRPT_SortUnspecified, const QDate &from = {}, const QDate &to = {}) override;

    // The members service's sort of a factory sort (0 for any it has none of).
    static int mGetMemDBSort(int eSort);
    // The members service's report type of a factory report type; -1 for a type of no
    // membership report.
    static int memDBReportType(int eWhatReport);

private:
    patronstore::IReport &report() const;

    clsRPTFactory &m_factory;
    std::unique_ptr<patronstore::IReport> m_report;
};

} // namespace ovrptfct
