#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>

namespace ovpro {

// The component classes the console creates by programmatic identifier ("PatronStore.
// clsMemberFactory") instead of linking them: a library registers its factory here, and the
// console creates the object only when it first needs it. The program's start-up owns the one
// registry and hands it to each root object it creates, so the registrations outlive a
// re-initialisation; tests build their own.
class ComponentRegistry
{
public:
    using Factory = std::function<std::shared_ptr<QObject>()>;

    // A later registration of the same identifier replaces the earlier one. Identifiers compare
    // without regard to case, as the system's class registry did.
    void Register(const QString &sProgID, Factory factory);
    bool IsRegistered(const QString &sProgID) const;

    // A new object of the class. An identifier nobody registered, or a factory that gives no
    // object, raises 429 ("ActiveX component can't create object").
    std::shared_ptr<QObject> CreateObject(const QString &sProgID) const;

private:
    std::map<QString, Factory> m_factories;
};

} // namespace ovpro
