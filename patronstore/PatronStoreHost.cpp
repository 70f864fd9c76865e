#include "patronstore/PatronStoreHost.h"

#include "dbgate/clsSignOn.h"
#include "patronstore/clsMemberFactory.h"
#include "patronstore/MembersDatabase.h"
#include "patronstore/clsRegistry.h"
#include "platform/db/Connection.h"
#include "platform/vbrt/VbError.h"

namespace patronstore {

PatronStoreHost::PatronStoreHost() = default;

PatronStoreHost::~PatronStoreHost() = default;

std::shared_ptr<PatronStoreHost> PatronStoreHost::create()
{
    return std::shared_ptr<PatronStoreHost>(new PatronStoreHost());
}

dbgate::clsSignOn &PatronStoreHost::ensureSignOn()
{
    if (!m_signOn)
        m_signOn = std::make_unique<dbgate::clsSignOn>(common::Deliverable::PatronStore);
    return *m_signOn;
}

db::Connection &PatronStoreHost::connection() const
{
    if (!m_signOn)
        vbrt::raise(vbrt::errnum::ObjectNotSet);
    if (const auto &signedOn = m_signOn->DBConnection(); signedOn && signedOn->State() == db::adStateOpen) {
        m_reopened.reset();
        m_heldTold = false;
        return *signedOn;
    }
    if (m_reopened && m_reopened->State() == db::adStateOpen)
        return *m_reopened;
    if (m_databasePath.isEmpty())
        vbrt::raise(vbrt::errnum::ObjectNotSet);
    m_reopened = OpenQuietly(m_databasePath);
    m_heldTold = false;
    return *m_reopened;
}

std::shared_ptr<db::Connection> PatronStoreHost::OpenQuietly(const QString &path)
{
    auto connection = std::make_shared<db::Connection>();
    connection->Open(path);
    UpgradeMembersDatabase(*connection);
    return connection;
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
    if (m_firstFactory.expired())
        m_firstFactory = factory;
}

} // namespace patronstore
