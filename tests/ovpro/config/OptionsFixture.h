#pragma once

#include "ovdblib/clsOVRegItem.h"
#include "ovlogon/clsLogonMain.h"
#include "ovpro/config/AdvancedTab.h"
#include "ovpro/config/BillingTab.h"
#include "ovpro/config/GeneralTab.h"
#include "ovpro/config/LogonsTab.h"
#include "ovpro/config/OtherTab.h"
#include "ovpro/config/WardenTab.h"
#include "ovpro/config/frmOV_OptionsForm.h"
#include "tests/ovpro/core/ConsoleFixture.h"
#include "tests/support/DatabasePeek.h"
#include "tests/support/GuardPeer.h"

#include <QCryptographicHash>
#include <QFile>

#include <functional>
#include <memory>

// A hall for the options dialog: the console's model on a fresh main database and settings
// file, the staff accounts as the console's logon for its options leaves them, and the
// dialog's logic without a window. The administrator's password is kept in the clear form an
// older database has (it still opens the account), so no test pays for hashing it.
namespace optionstest {

using ovpro::config::frmOV_OptionsForm;

// The rate-plan editor: each showing runs the script on the plan it was given.
class ScriptedRates : public ovpro::config::IRatesDialog
{
public:
    using Script = std::function<ovcalc::CalcNamePtr(ovcalc::CalcNamePtr plan, ovcalc::clsCalcMain &engine)>;
    explicit ScriptedRates(Script script)
        : m_script(std::move(script))
    { }
    bool Initialise(ovcalc::CalcNamePtr plan, std::shared_ptr<ovcalc::clsCalcMain> engine) override
    {
        m_plan = std::move(plan);
        m_engine = std::move(engine);
        return true;
    }
    void ShowModal() override { m_plan = m_script(m_plan, *m_engine); }
    ovcalc::CalcNamePtr CalcName() const override { return m_plan; }

private:
    Script m_script;
    ovcalc::CalcNamePtr m_plan;
    std::shared_ptr<ovcalc::clsCalcMain> m_engine;
};

// The dialog's window: records what the logic asked of it, and runs a script while "shown".
class ScriptedView : public ovpro::config::IOptionsView
{
public:
    explicit ScriptedView(QStringList &calls)
        : m_calls(calls)
    { }
    void ShowModal() override
    {
        m_calls << QStringLiteral("show");
        if (script)
            script();
    }
    void Hide() override { m_calls << QStringLiteral("hide"); }
    void Unload() override { m_calls << QStringLiteral("unload"); }
    std::function<void()> script;

private:
    QStringList &m_calls;
};

// The operator editing a cell as the grid window does it: BeforeEdit first (false when it
// refused), then the text, then AfterEdit.
inline bool editCell(platform::FlexGridModel &grid, int row, int col, const QString &text)
{
    if (!grid.requestEdit(row, col))
        return false;
    grid.setTextMatrix(row, col, text);
    emit grid.AfterEdit(row, col);
    return true;
}

// The operator clicking a tick box cell.
inline bool tickCell(platform::FlexGridModel &grid, int row, int col, bool ticked)
{
    grid.setRow(row);
    grid.setCol(col);
    if (!grid.requestEdit(row, col))
        return false;
    grid.setCell(platform::flexcpChecked, row, col, ticked ? platform::flexChecked : platform::flexUnchecked);
    emit grid.AfterEdit(row, col);
    return true;
}

// A column's texts below the header row.
inline QStringList columnTexts(const platform::FlexGridModel &grid, int col)
{
    QStringList texts;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
        texts << grid.TextMatrix(r, col);
    return texts;
}

class Hall
{
public:
    explicit Hall(int stations = 12)
    {
        console.setString(9, QString::number(stations));
        console.exec(QStringLiteral("UPDATE Account SET Password=? WHERE Account_ID=1"), { QStringLiteral("secret") });
        logons = ovlogon::clsLogonMain::create();
        logons->DBConnect(console.dbPath);
        logons->GetAllLogons();
        // A guard link, should one be made, speaks on ports of its own on this machine.
        console.setup.guardEndpoints
            = { QStringLiteral("127.0.0.1"), testsupport::GuardPeer::freePort(), testsupport::GuardPeer::freePort() };
        // The console's model is made before the test changes its settings.
        console.root();
    }

    ~Hall()
    {
        form.reset();
        logons.reset();
        ovlogon::clsLogonMain::releaseCurrent();
    }

    ovpro::config::OptionsHost host()
    {
        ovpro::config::OptionsHost h;
        h.main = &console.root();
        h.logons = logons;
        h.showWardenConfig = [this] {
            viewCalls << QStringLiteral("warden config");
            return true;
        };
        if (ratesEditor)
            h.createRates = ratesEditor;
        else if (rates)
            h.createRates = [this] { return std::make_unique<ScriptedRates>(rates); };
        h.createSettingsTest = settingsTest;
        return h;
    }

    // The dialog for an account, loaded; a view that records what the logic asks of it.
    frmOV_OptionsForm &open(int accountID = 1, bool expectLoaded = true)
    {
        form = std::make_unique<frmOV_OptionsForm>(host(), [this](frmOV_OptionsForm &) {
            auto made = std::make_unique<ScriptedView>(viewCalls);
            view = made.get();
            return made;
        });
        loaded = form->Initialise(accountID);
        if (expectLoaded && !loaded)
            qWarning("the options dialog did not load");
        return *form;
    }

    // Presses the Apply button of a tab (every tab's runs the whole apply step).
    void apply(int tab = 0) { form->cmdApply(tab).click(); }

    ovdblib::clsOVRegItem &settings() { return *console.root().OV_RegSettings()->OVRegItem(); }
    ovdblib::clsMain &data() { return *console.root().OV_Options()->OVDBLib(); }

    QList<QStringList> rows(const QString &sql, const QVariantList &params = {})
    {
        return testsupport::dbpeek::rows(console.dbPath, sql, params);
    }
    QVariant value(const QString &sql, const QVariantList &params = {})
    {
        return testsupport::dbpeek::value(console.dbPath, sql, params);
    }

    // What is on disk: the main database file and the settings file.
    QByteArray diskState() const
    {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (const QString &path : { console.dbPath, console.env.settingsFile() }) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                hash.addData(file.readAll());
            hash.addData(QByteArrayLiteral("|"));
        }
        return hash.result();
    }

    consoletest::Console console;
    std::shared_ptr<ovlogon::clsLogonMain> logons;
    ScriptedRates::Script rates;
    // The editor itself, in place of the script; and the test bench.
    ovpro::config::RatesDialogFactory ratesEditor;
    ovpro::config::SettingsTestFactory settingsTest;
    std::unique_ptr<frmOV_OptionsForm> form;
    ScriptedView *view = nullptr;
    QStringList viewCalls;
    bool loaded = false;
};

} // namespace optionstest
