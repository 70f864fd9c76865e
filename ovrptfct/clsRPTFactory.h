#pragma once

#include "ovrptfct/IOVReports.h"
#include "ovrptfct/OVReportTypes.h"
#include "patronstore/PatronStoreHost.h"

#include <QDate>
#include <QString>

#include <memory>

namespace ovlogimp {
class clsConnection;
}
namespace patronstore {
class clsMemberFactory;
}
namespace report {
class IReportViewer;
}

namespace ovrptfct {

// The report factory: connects to the reports database, keeps the chosen date range and hands
// out a fresh report object per report type. Reports reach the connection, the range and the
// viewer through the factory that made them.
//
//     ovrptfct::clsRPTFactory factory(&viewer);
//     factory.Initialize(path);
//     factory.setLogDateFrom("01/10/2005");
//     factory.setLogDateTo("31/10/2005");
//     if (auto report = factory.GetReport(enuRPT_UserSessions)) {
//         if (report->CreateReport(enuRPT_ByPCNumber, from, to))
//             report->ShowReport();
//     }
//     factory.Report_Save(path);   // ".rtf", ".xls" or ".txt" picks the format
class clsRPTFactory
{
public:
    // The viewer shows and prints the reports; none: previews are not shown.
    explicit clsRPTFactory(report::IReportViewer *viewer = nullptr);
    ~clsRPTFactory();
    clsRPTFactory(const clsRPTFactory &) = delete;
    clsRPTFactory &operator=(const clsRPTFactory &) = delete;

    // Null before Initialize.
    ovlogimp::clsConnection *RPTConnection() const { return m_connection.get(); }

    // The kept dates as short dates ("dd/mm/yyyy"). Writing converts the text to a date and
    // raises 13 for a text that is not one; the kept date is then unchanged.
    QString LogDateTo() const;
    void setLogDateTo(const QString &date);
    QString LogDateFrom() const;
    void setLogDateFrom(const QString &date);
    QDate dateTo() const { return m_dateTo; }
    QDate dateFrom() const { return m_dateFrom; }

    // A new report object, or null for 0 ("No report selected") and for a type the system
    // has no report of ("Report is not configured in the system").
    std::shared_ptr<IOVReports> GetReport(int eWhatReport);
    // Exports the report handed out last; the file name's ending picks the format. Without a
    // report to export (none handed out, or one that found no records) it says so.
    void Report_Save(const QString &sFullPath);
    // The ending of each format's files (".rtf", ".xls", ".txt"), as Report_Save knows them.
    static QString ExtensionOf(enumOVReprotSaveType type);
    // Connects to the reports database (empty: "ovrpt.mdb" in the library's folder).
    void Initialize(const QString &sDBPath = {});

    int CurrentReportType() const { return m_currentType; }
    // Whether a report has been laid out that Report_Save can write: one handed out and
    // viewed, with records.
    bool HasReportToSave() const;
    report::IReportViewer *viewer() const { return m_viewer; }

    // The members service, for the membership reports: made and connected to its own configured
    // database on first use. A first connection that failed is not tried again.
    std::shared_ptr<patronstore::clsMemberFactory> MemDBFactory();
    // Every member keyed by ID, or null when the members database cannot be read.
    patronstore::MemberCollection AllMembersCollection();

    // The format a path's last four characters name (blanks around them removed, any case).
    static enumOVReprotSaveType SaveTypeOf(const QString &sFullPath);

private:
    bool mbConnectMemDB();

    report::IReportViewer *m_viewer;
    std::unique_ptr<ovlogimp::clsConnection> m_connection;
    int m_currentType = enuRPT_Unspecified;
    std::shared_ptr<IOVReports> m_current;
    QDate m_dateTo;
    QDate m_dateFrom;
    std::shared_ptr<patronstore::clsMemberFactory> m_members;
};

} // namespace ovrptfct
