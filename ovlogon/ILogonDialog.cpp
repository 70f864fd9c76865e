#include "ovlogon/ILogonDialog.h"

#include "platform/Context.h"

namespace ovlogon {
namespace {

// The program's one factory, kept in its Context.
struct InstalledLogonDialog
{
    LogonDialogFactory factory;
};

LogonDialogFactory &factoryRef()
{
    return platform::Context::current().shared<InstalledLogonDialog>().factory;
}

} // namespace

void setLogonDialogFactory(LogonDialogFactory factory)
{
    factoryRef() = std::move(factory);
}

const LogonDialogFactory &logonDialogFactory()
{
    return factoryRef();
}

} // namespace ovlogon
