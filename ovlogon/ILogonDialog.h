#pragma once

#include "ovlogon/clsLogonAccount.h"
#include "platform/vbrt/Collection.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace ovlogon {

// What DoLogon needs of the program logon dialog. The dialog itself is a window and lives in
// the widgets library (frmOV_ProgramLogin); programs install it with installProgramLogin(),
// so the logon service stays usable, and testable, without a window system.
class ILogonDialog
{
public:
    virtual ~ILogonDialog() = default;

    virtual bool Initialise(vbrt::CollectionPtr<clsLogonAccount> colLogonAccounts, int16_t intProgramID) = 0;
    // Shows the dialog modally; returns once it is hidden or closed.
    virtual void ShowModal() = 0;
    virtual bool Valid() const = 0;
    virtual int LogedOnID() const = 0;
};

using LogonDialogFactory = std::function<std::unique_ptr<ILogonDialog>()>;

// The dialog DoLogon creates. Without one, DoLogon fails with error 429 (reported).
void setLogonDialogFactory(LogonDialogFactory factory);
const LogonDialogFactory &logonDialogFactory();

} // namespace ovlogon
