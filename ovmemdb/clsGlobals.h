#pragma once

#include "patronstore/PatronStoreHost.h"
#include "patronstore/clsMemberItem.h"

#include <memory>

namespace patronstore {
class clsMemberFactory;
class clsRegistry;
class clsSerach;
} // namespace patronstore
namespace report {
class IReportViewer;
}

namespace ovmemdb {

// The one holder of the members service objects every window of the program uses: one member
// factory (with the member collections it holds), one search object (with the results of the
// last search, whoever ran it) and one settings object. Each is made on first use and kept.
class clsGlobals
{
public:
    // viewer: where member statements are previewed and printed.
    clsGlobals(patronstore::HostPtr host, report::IReportViewer *viewer);
    ~clsGlobals();
    clsGlobals(const clsGlobals &) = delete;
    clsGlobals &operator=(const clsGlobals &) = delete;

    // The service's own settings object, so a preference stored here is the one the service
    // reads (its database path included).
    patronstore::clsRegistry &Registry();
    patronstore::clsSerach &Search();
    patronstore::clsMemberFactory &DBMember();

    // The factory's member printing, which lives beside it in the report library.
    void PrintMember(const patronstore::MemberPtr &objMember, bool bModal, bool bToPrinter);

    const patronstore::HostPtr &host() const { return m_host; }

private:
    patronstore::HostPtr m_host;
    report::IReportViewer *m_viewer;
    std::unique_ptr<patronstore::clsSerach> m_search;
    std::shared_ptr<patronstore::clsMemberFactory> m_factory;
};

} // namespace ovmemdb
