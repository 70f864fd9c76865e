#pragma once

#include "ovrptfct/OVReportTypes.h"

#include <QDate>

namespace report {
class BandReport;
}

namespace ovrptfct {

// What every report object of the factory offers its caller.
class IOVReports
{
public:
    virtual ~IOVReports() = default;

    // Opens the built report in the preview (not modal); nothing when none was built.
    virtual void ShowReport() = 0;
    // The built layout, or null when none was built. It stays owned by the report object.
    virtual report::BandReport *CurrentReport() = 0;
    // Queries and builds the report for the log dates from..to (a null date leaves that end
    // open). True when the database was connected and the query ran, also with no rows.
    virtual bool CreateReport(int eSort = enuRPT_SortUnspecified, const QDate &from = {}, const QDate &to = {}) = 0;
};

} // namespace ovrptfct
