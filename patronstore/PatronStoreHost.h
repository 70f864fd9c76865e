#pragma once

#include "platform/vbrt/Collection.h"

#include <QString>

#include <functional>
#include <memory>

class QObject;

namespace db {
class Connection;
}
namespace dbgate {
class clsSignOn;
}

// The objects every member record, account, search and factory of one host shares: the one
// connection to the members database, the service's settings and the first factory made. The
// host (the console's root, the members program, a test) creates one PatronStoreHost and
// hands it to everything of the service it makes; a ConnectTo of any of its factories
// therefore moves all of them to the new database.
namespace patronstore {

class clsMemberFactory;
class clsMemberItem;
class clsRegistry;
class ISearchSelectDialog;

using MemberCollection = vbrt::CollectionPtr<clsMemberItem>;

// The library's version; its settings live under "PatronStore\<major>.<minor>".
inline constexpr int PatronStoreMajor = 2;
inline constexpr int PatronStoreMinor = 0;

// The selection dialog is a window, so it lives in the widgets library; a host that wants
// ShowSearchSelect to show it installs its maker (installSearchSelect in
// patronstore/widgets/frmSearchSelect.h).
using SearchSelectDialogFactory = std::function<std::unique_ptr<ISearchSelectDialog>()>;

class PatronStoreHost
{
public:
    static std::shared_ptr<PatronStoreHost> create();
    ~PatronStoreHost();
    PatronStoreHost(const PatronStoreHost &) = delete;
    PatronStoreHost &operator=(const PatronStoreHost &) = delete;

    // gobjSignOn: null until the first ConnectTo of a factory of this host.
    dbgate::clsSignOn *SignOn() const { return m_signOn.get(); }
    dbgate::clsSignOn &ensureSignOn();

    // The connection every statement of the service runs on, the one the last ConnectTo opened.
    // The service opens its database again here, at a use, without a word, when it holds none
    // open (it could not open it, or a ConnectTo could not) or SQLite finds the file it holds
    // moved away or replaced at its path (a restore puts a copy in its place); never while a
    // transaction is open on it, whose statements all go to one file. What stops that (the file
    // missing, held by another program past the wait) is raised as the database says it, for the
    // caller to tell. Raises 91 while no factory has tried to connect. The host lets go of a
    // connection it replaces: whoever still works on it holds it until done.
    std::shared_ptr<db::Connection> connection();

    // The members database the factories last tried to connect to; the one opened again.
    void setDatabasePath(const QString &path) { m_databasePath = path; }
    // The connection a ConnectTo opened becomes the service's; none (a ConnectTo that could not
    // open the file) leaves the next use to open it again.
    void adopt(std::shared_ptr<db::Connection> connection);
    // The database held by another program, met by a ConnectTo: told once, and not waited for
    // again by a ConnectTo until a use of the service finds its connection open.
    bool HeldTold() const { return m_heldTold; }
    void setHeldTold(bool value) { m_heldTold = value; }

    // gobjRegistry: made by the first factory. Raises 91 before that.
    clsRegistry &Registry() const;
    bool hasRegistry() const { return m_registry != nullptr; }
    clsRegistry &ensureRegistry();

    // gobjMemberFactory: the first factory made for this host. The host only watches it (the
    // factory's collections hold records that hold the host); once its owner lets it go, the
    // next factory made takes its place. Raises 91 while there is none.
    std::shared_ptr<clsMemberFactory> MemberFactory() const;
    void offerFirstFactory(const std::shared_ptr<clsMemberFactory> &factory);

    void setSearchSelectDialogFactory(SearchSelectDialogFactory factory) { m_dialogFactory = std::move(factory); }
    const SearchSelectDialogFactory &searchSelectDialogFactory() const { return m_dialogFactory; }

private:
    PatronStoreHost();

    std::unique_ptr<dbgate::clsSignOn> m_signOn;
    QString m_databasePath;
    std::shared_ptr<db::Connection> m_connection;
    bool m_heldTold = false;
    std::unique_ptr<clsRegistry> m_registry;
    std::weak_ptr<clsMemberFactory> m_firstFactory;
    SearchSelectDialogFactory m_dialogFactory;
};

using HostPtr = std::shared_ptr<PatronStoreHost>;

} // namespace patronstore
