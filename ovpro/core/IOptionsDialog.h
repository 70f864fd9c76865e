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

// The guard connection dialog frmOV_WardenConfig: OK stores the connections itself.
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

// Until the configuration dialogs exist, the console's Options and guard connection commands
// get these: each says so and changes nothing.
class OptionsNotAvailable : public IOptionsDialog
{
public:
    bool Initialise(int accountID) override;
    void ShowModal() override;
    bool UpdateCancel() const override { return true; }
    vbrt::CollectionPtr<ovdblib::clsUserItem> Users() const override { return {}; }
    vbrt::CollectionPtr<ovdblib::clsHookItem> Hooks() const override { return {}; }
    bool HideDontPrintReciept() const override { return false; }
    bool B4AsDefault() const override { return false; }
    bool UsePrint() const override { return false; }
    bool AskBeforePrint() const override { return false; }
    bool DontUseExcel() const override { return false; }
    bool HideMemDBAccount() const override { return false; }
    bool HideTotal() const override { return false; }
    bool UseWEF() const override { return false; }
    bool UseOfWardenGeneral() const override { return false; }
    bool ForceSignOnOff() const override { return false; }
    bool DisableDontRunWarden() const override { return false; }
    bool EnableClear() const override { return false; }
    bool DisableStartEnd() const override { return false; }
    bool LockSartEndText() const override { return false; }
    bool DisableStartAfterEnd() const override { return false; }
    bool DisableStartAfterStart() const override { return false; }
    bool WriteLogOnClear() const override { return false; }
    bool WriteLogOnStart() const override { return false; }
    bool AddToLogCopy() const override { return false; }
    bool ResetLogAtMidnight() const override { return false; }
    bool UseHooks() const override { return false; }
    bool AlwaysOnline() const override { return false; }
    bool AutoCheck() const override { return false; }
    bool UseBookmarks() const override { return false; }
    int16_t AutorecoveryMin() const override { return 0; }
    int32_t NetConnectionMode() const override { return 1; }
    int32_t PingPeriod() const override { return 0; }
    QString WEFLocation() const override { return {}; }
    QString DynamicIPStart() const override { return {}; }
    QString DynamicIPEnd() const override { return {}; }
};

class WardenConfigNotAvailable : public IWardenConfigDialog
{
public:
    bool Initialse() override;
    void ShowModal() override { }
    bool Canceled() const override { return true; }
};

} // namespace ovpro
