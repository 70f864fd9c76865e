#pragma once

#include "common/modErrorHandling.h"
#include "ovdblib/clsIPCItem.h"
#include "ovpro/config/FormControls.h"
#include "ovpro/core/IOptionsDialog.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>

namespace ovpro {

class clsOV_Main;

namespace config {

class frmOV_WardenConfigForm;

// The dialog's window: Cancel hides it, OK unloads it.
using WardenConfigViewFactory = std::function<std::unique_ptr<IFormView>(frmOV_WardenConfigForm &form)>;

// The dialog reports as "Warden Config" (the place its error reports name), with the console's title.
inline constexpr common::Module kWardenConfigModule(common::Deliverable::OVPro, "Warden Config");

// frmOV_WardenConfig ("Warden Config") without its window: how the console reaches the guard
// of each client PC, one grid row per PC record of the data service: its IP address in
// static-IP mode, the path of its guard file "guard.tmr" in network-path mode. OK writes the
// connections into the records (the data service's own objects, so every holder sees them at
// once), stores them in the main database and hands the records to the guard link, which sends
// to them from then on. Cancel and the close box change nothing.
class frmOV_WardenConfigForm : public IWardenConfigDialog
{
public:
    static constexpr int ColPC = 0;
    static constexpr int ColConnection = 1;
    static constexpr int ColSkip = 2;
    static constexpr int ColBrowse = 3;

    // The connection modes of the console's settings.
    static constexpr int32_t StaticIP = 1;
    static constexpr int32_t NetworkPath = 2;

    // makeView: the window; empty, the dialog has none (ShowModal returns at once).
    explicit frmOV_WardenConfigForm(clsOV_Main &objMain, WardenConfigViewFactory makeView = {});
    ~frmOV_WardenConfigForm() override;
    frmOV_WardenConfigForm(const frmOV_WardenConfigForm &) = delete;
    frmOV_WardenConfigForm &operator=(const frmOV_WardenConfigForm &) = delete;

    // ---- IWardenConfigDialog ------------------------------------------------------------------
    bool Initialse() override;
    void ShowModal() override;
    bool Canceled() const override { return m_canceled; }

    int32_t ConnectionMode() const { return m_mode; }

    // ---- controls -----------------------------------------------------------------------------
    Label lblHeading { QStringLiteral("lblHeading") };
    GridControl fgConfig { QStringLiteral("fgConfig") };
    CommandButton cmdOK { QStringLiteral("cmdOK") };
    CommandButton cmdCAnce { QStringLiteral("cmdCAnce") };

    // ---- handlers -----------------------------------------------------------------------------
    void cmdOK_Click();
    void cmdCAnce_Click();
    void fgConfig_BeforeEdit(int Row, int Col, bool &Cancel);
    void fgConfig_AfterEdit(int Row, int Col);
    void fgConfig_CellButtonClick(int Row, int Col);

private:
    bool mbSet_GUI();
    bool mbLoadGrid();
    void mSetCells(int nRow, const QString &sName, const QString &sConnection);
    std::shared_ptr<ovdblib::clsIPCItem> mobjConnection(const QString &sKey);
    QString msInitDir(const QString &sPath, bool &bNoFile);
    bool mbIsDuplicateConnection(const QString &sConnection, int nRow);
    // The "not configured" value of the mode: an address or a path that reaches no guard.
    QString msNotConfigured() const;

    clsOV_Main &m_objMain;
    WardenConfigViewFactory m_makeView;
    std::unique_ptr<IFormView> m_view;
    int32_t m_mode = 0;
    // The connection and Skip of the row whose edit began, given back to a refused address.
    QString m_editedConnection;
    QVariant m_editedSkip;
    bool m_canceled = false;
};

} // namespace config
} // namespace ovpro
