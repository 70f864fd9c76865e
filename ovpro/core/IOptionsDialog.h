#pragma once

#include "ovdblib/clsHookItem.h"
#include "ovdblib/clsUserItem.h"
#include "platform/vbrt/Collection.h"

#include <QString>

#include <cstdint>

namespace ovpro {

// The six-tab options dialog frmOV_Options as the console applies it. Apply has already written
// the strings bag and the goods list in place; the values below are what the last Apply took
// from the dialog.
class IOptionsDialog
{
public:
    virtual ~IOptionsDialog() = default;

    // Loads every tab for the staff account that passed the options logon; does not show.
    virtual bool Initialise(int accountID) = 0;
    // Shows the dialog modally; returns when it is hidden or closed.
    virtual void ShowModal() = 0;
    // True after Cancel or the close box.
    virtual bool UpdateCancel() const = 0;

    virtual vbrt::CollectionPtr<ovdblib::clsUserItem> Users() const = 0;
    virtual vbrt::CollectionPtr<ovdblib::clsHookItem> Hooks() const = 0;

    virtual bool HideDontPrintReciept() const = 0;
    virtual bool B4AsDefault() const = 0;
    virtual bool UsePrint() const = 0;
    virtual bool AskBeforePrint() const = 0;
    virtual bool DontUseExcel() const = 0;
    virtual bool HideMemDBAccount() const = 0;
    virtual bool HideTotal() const = 0;
    virtual bool UseWEF() const = 0;
    virtual bool UseOfWardenGeneral() const = 0;
    virtual bool ForceSignOnOff() const = 0;
    virtual bool DisableDontRunWarden() const = 0;
    virtual bool EnableClear() const = 0;
    virtual bool DisableStartEnd() const = 0;
    virtual bool LockSartEndText() const = 0;
    virtual bool DisableStartAfterEnd() const = 0;
    virtual bool DisableStartAfterStart() const = 0;
    virtual bool WriteLogOnClear() const = 0;
    virtual bool WriteLogOnStart() const = 0;
    virtual bool AddToLogCopy() const = 0;
    virtual bool ResetLogAtMidnight() const = 0;
    virtual bool UseHooks() const = 0;
    virtual bool AlwaysOnline() const = 0;
    virtual bool AutoCheck() const = 0;
    virtual bool UseBookmarks() const = 0;

    virtual int16_t AutorecoveryMin() const = 0;
    virtual int32_t NetConnectionMode() const = 0;
    virtual int32_t PingPeriod() const = 0;
    virtual QString WEFLocation() const = 0;
    virtual QString DynamicIPStart() const = 0;
    virtual QString DynamicIPEnd() const = 0;
};

// The guard connection dialog frmOV_WardenConfig: OK stores the connections itself and hands
// them to the guard link.
class IWardenConfigDialog
{
public:
    virtual ~IWardenConfigDialog() = default;

    // Builds the connection grid for the current connection mode; does not show.
    virtual bool Initialse() = 0;
    virtual void ShowModal() = 0;
    // True only after Cancel.
    virtual bool Canceled() const = 0;
};

} // namespace ovpro
