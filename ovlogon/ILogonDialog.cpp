#include "ovlogon/ILogonDialog.h"

namespace ovlogon {
namespace {

LogonDialogFactory &factoryRef()
{
    static LogonDialogFactory factory;
    return factory;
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
