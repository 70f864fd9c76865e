#pragma once

#include "ovcalc/ICalcName.h"
#include "ovcalc/clsCalcMain.h"

#include <functional>
#include <memory>

namespace ovlogon {
class clsLogonMain;
}

namespace ovpro {

class IOptionsDialog;
class clsOV_Main;

namespace config {

// The rate-plan editor frmOV_Rates as the Billing tab opens it from a category's rate button.
class IRatesDialog
{
public:
    virtual ~IRatesDialog() = default;
    // The plan and the engine that owns it. False when the editor cannot be opened: the
    // category then stays as it is.
    virtual bool Initialise(ovcalc::CalcNamePtr objCalcName, std::shared_ptr<ovcalc::clsCalcMain> objCalcMain) = 0;
    // Shows the editor modally; returns when it is closed.
    virtual void ShowModal() = 0;
    // The plan after editing (another object when its model was changed).
    virtual ovcalc::CalcNamePtr CalcName() const = 0;
};

// The configuration test bench frmOV_SettingsTest as "Test Configuration..." opens it.
class ISettingsTest
{
public:
    virtual ~ISettingsTest() = default;
    // The options dialog's own charge engine and the dialog itself, whose handed-back values
    // the bench reads. False when the bench cannot be opened.
    virtual bool Initialse(std::shared_ptr<ovcalc::clsCalcMain> objCalcMain, const IOptionsDialog &options) = 0;
    virtual void ShowModal() = 0;
};

using RatesDialogFactory = std::function<std::unique_ptr<IRatesDialog>()>;
using SettingsTestFactory = std::function<std::unique_ptr<ISettingsTest>()>;

// What the options dialog works with: the console's root object, its staff logon object (the
// accounts the Logons tab edits in place), and the dialogs it opens.
struct OptionsHost
{
    clsOV_Main *main = nullptr;
    std::shared_ptr<ovlogon::clsLogonMain> logons;
    // ShowWardenConfig of the console: the guard connection dialog; its result is not used.
    std::function<bool()> showWardenConfig;
    // The rate-plan editor and the test bench; empty, their buttons open nothing.
    RatesDialogFactory createRates;
    SettingsTestFactory createSettingsTest;
};

} // namespace config
} // namespace ovpro
