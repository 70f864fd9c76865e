/*
 * Adapts the members service's reports to the report factory's interface. CreateReport maps the
 * factory's current report type and the requested sort to the members service's codes. It then
 * gets the members service from the factory, asks it for the report and builds it. ShowReport and
 * CurrentReport forward to the kept report through report(), which raises 91 while none exists, so
 * CreateReport must succeed first.
 */
#include "ovrptfct/clsR_MemDBReports.h"

#include "common/modErrorHandling.h"
#include "ovrptfct/clsRPTFactory.h"
#include "patronstore/clsMemberFactory.h"
#include "patronstore/report/MemberReports.h"
#include "platform/Services.h"
#include "platform/vbrt/VbError.h"

namespace ovrptfct {

namespace {
const common::Module kModule(common::Deliverable::OVRptFct, "clsR_MemDBReports");
}

clsR_MemDBReports::clsR_MemDBReports(clsRPTFactory &factory)
    : m_factory(factory)
{ }

clsR_MemDBReports::~clsR_MemDBReports() = default;

int clsR_MemDBReports::mGetMemDBSort(int eSort)
{
    switch (eSort) {
    case enuRPT_ByMemberID:
        return patronstore::ersMemberID;
    case enuRPT_ByFirstName:
        return patronstore::ersFirstName;
    case enuRPT_ByLastName:
        return patronstore::ersLastName;
    case enuRPT_ByTimeUsed:
        return patronstore::ersMinutesUsed;
    default:
        return patronstore::ersUnspecified;
    }
}

int clsR_MemDBReports::memDBReportType(int eWhatReport)
{
    switch (eWhatReport) {
    case enuRPT_ValidMembers:
        return patronstore::ertValidMembers;
    case enuRPT_ExpiredMembers:
        return patronstore::ertDueMembers;
    case enuRPT_MembersStatement:
        return patronstore::ertMemberDetails;
    default:
        return -1;
    }
}

bool clsR_MemDBReports::CreateReport(int eSort, const QDate &, const QDate &)
{
    common::Procedure proc = kModule.procedure("IOVReports_CreateReport");
    bool result = false;
    proc.run([&] {
        proc.step("01");
        const int sort = mGetMemDBSort(eSort);
        const int type = memDBReportType(m_factory.CurrentReportType());
        // A report type that is not a membership report ends here with false, before the members
        // service is touched.
        if (type < 0)
            return;
        proc.step("02");
        const std::shared_ptr<patronstore::clsMemberFactory> members = m_factory.MemDBFactory();
        // A members service that could not be made or connected raises 91 here, before any report
        // is asked for.
        if (!members)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        proc.step("03");
        m_report = patronstore::GetReport(members->host(), type, m_factory.viewer());
        if (!m_report)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        // The date range does not narrow the membership reports.
        result = m_report->Create(sort);
    });
    // Puts the screen pointer back to the default once the run is over.
    platform::pointer().setScreen(platform::PointerDefault);
    return result;
}

patronstore::IReport &clsR_MemDBReports::report() const
{
    // This is the only guard for ShowReport and CurrentReport: without a report made, both raise
    // 91.
    if (!m_report)
        vbrt::raise(vbrt::errnum::ObjectNotSet);
    return *m_report;
}

void clsR_MemDBReports::ShowReport()
{
    report().Show(false);
}

report::BandReport *clsR_MemDBReports::CurrentReport()
{
    return report().CurrentReport();
}

} // namespace ovrptfct
