/*
 * Keeps factories under a trimmed, case-folded key, so Register, IsRegistered and CreateObject all
 * match the same entry; CreateObject raises error 429 when no callable factory or no object
 * results.
 */
#include "ovpro/core/ComponentRegistry.h"

#include "platform/vbrt/VbError.h"

namespace ovpro {
namespace {

QString keyOf(const QString &sProgID)
{
    // " PatronStore.clsMemberFactory" and "patronstore.clsmemberfactory" become one key.
    return sProgID.trimmed().toCaseFolded();
}

} // namespace

void ComponentRegistry::Register(const QString &sProgID, Factory factory)
{
    m_factories[keyOf(sProgID)] = std::move(factory);
}

bool ComponentRegistry::IsRegistered(const QString &sProgID) const
{
    return m_factories.count(keyOf(sProgID)) > 0;
}

std::shared_ptr<QObject> ComponentRegistry::CreateObject(const QString &sProgID) const
{
    const auto found = m_factories.find(keyOf(sProgID));
    // An entry holding an empty factory counts as unregistered and is never called.
    if (found == m_factories.end() || !found->second)
        vbrt::raise(vbrt::errnum::CannotCreateObject, QStringLiteral("ActiveX component can't create object"));
    std::shared_ptr<QObject> object = found->second();
    if (!object)
        vbrt::raise(vbrt::errnum::CannotCreateObject, QStringLiteral("ActiveX component can't create object"));
    return object;
}

} // namespace ovpro
