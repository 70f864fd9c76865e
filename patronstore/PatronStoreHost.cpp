/*
 * Keeps the objects one host's member service shares, each made on first demand. The sign-on is
 * made by ensureSignOn, and the connection is checked at every use. When that connection is
 * closed, or its file has moved outside a transaction, it is reopened and upgraded. The first
 * factory is only watched.
 */
#include "patronstore/PatronStoreHost.h"

#include "dbgate/clsSignOn.h"
#include "patronstore/clsMemberFactory.h"
#include "patronstore/MembersDatabase.h"
#include "patronstore/clsRegistry.h"
#include "platform/db/Connection.h"
#include "platform/vbrt/VbError.h"

#include <utility>

namespace patronstore {

PatronStoreHost::PatronStoreHost() = default;

PatronStoreHost::~PatronStoreHost() = default;

std::shared_ptr<PatronStoreHost> PatronStoreHost::create()
{
    // The constructor is private, so make_shared cannot reach it.
    return std::shared_ptr<PatronStoreHost>(new PatronStoreHost());
}

dbgate::clsSignOn &PatronStoreHost::ensureSignOn()
{
    if (!m_signOn)
        m_signOn = std::make_unique<dbgate::clsSignOn>(common::Deliverable::PatronStore);
    return *m_signOn;
}

std::shared_ptr<db::Connection> PatronStoreHost::connection()
{
    // No sign-on means no factory has tried to connect yet: 91.
    if (!m_signOn)
        vbrt::raise(vbrt::errnum::ObjectNotSet);
    // An open transaction keeps its connection even if the file moved, so its statements stay on
    // one file.
    const bool usable = m_connection && m_connection->State() == db::adStateOpen
        && (m_connection->inTransaction() || !m_connection->FileMoved());
    if (!usable) {
        if (m_databasePath.isEmpty())
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        m_connection.reset();
        auto opened = std::make_shared<db::Connection>();
        opened->Open(m_databasePath);
        // Stored only after Open and the upgrade succeed, so a failure leaves none and the next
        // use tries again.
        UpgradeMembersDatabase(*opened);
        m_connection = std::move(opened);
    }
    // A use that finds a connection lets the next ConnectTo wait for a held database again.
    m_heldTold = false;
    return m_connection;
}

void PatronStoreHost::adopt(std::shared_ptr<db::Connection> connection)
{
    m_connection = std::move(connection);
}

clsRegistry &PatronStoreHost::Registry() const
{
    if (!m_registry)
        vbrt::raise(vbrt::errnum::ObjectNotSet);
    return *m_registry;
}

clsRegistry &PatronStoreHost::ensureRegistry()
{
    if (!m_registry)
        m_registry = std::make_unique<clsRegistry>();
    return *m_registry;
}

std::shared_ptr<clsMemberFactory> PatronStoreHost::MemberFactory() const
{
    std::shared_ptr<clsMemberFactory> factory = m_firstFactory.lock();
    if (!factory)
        vbrt::raise(vbrt::errnum::ObjectNotSet);
    return factory;
}

void PatronStoreHost::offerFirstFactory(const std::shared_ptr<clsMemberFactory> &factory)
{
    // Later factories take the place only once the first has been released.
    if (m_firstFactory.expired())
        m_firstFactory = factory;
}

} // namespace patronstore
