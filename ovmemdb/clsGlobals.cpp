/*
 * Hands out the shared members services built on one host. The settings object is asked of the
 * host on every call. The search object and the member factory are made from the host on first use
 * and then kept, so every caller shares their state. Member printing passes the host and the
 * stored viewer on to the report library.
 */
#include "ovmemdb/clsGlobals.h"

#include "patronstore/clsMemberFactory.h"
#include "patronstore/clsRegistry.h"
#include "patronstore/clsSerach.h"
#include "patronstore/report/MemberReports.h"

namespace ovmemdb {

clsGlobals::clsGlobals(patronstore::HostPtr host, report::IReportViewer *viewer)
    : m_host(std::move(host))
    , m_viewer(viewer)
{ }

clsGlobals::~clsGlobals() = default;

patronstore::clsRegistry &clsGlobals::Registry()
{
    // Nothing is cached here; the host makes or keeps the settings object.
    return m_host->ensureRegistry();
}

patronstore::clsSerach &clsGlobals::Search()
{
    if (!m_search)
        m_search = std::make_unique<patronstore::clsSerach>(m_host);
    return *m_search;
}

patronstore::clsMemberFactory &clsGlobals::DBMember()
{
    if (!m_factory)
        m_factory = patronstore::createMemberFactory(m_host);
    return *m_factory;
}

void clsGlobals::PrintMember(const patronstore::MemberPtr &objMember, bool bModal, bool bToPrinter)
{
    patronstore::PrintMember(m_host, objMember, bModal, bToPrinter, m_viewer);
}

} // namespace ovmemdb
