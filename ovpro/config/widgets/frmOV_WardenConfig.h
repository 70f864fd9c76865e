#pragma once

#include "ovpro/config/frmOV_WardenConfigForm.h"

#include <QDialog>

#include <memory>

namespace ovpro {

class clsOV_Main;

namespace config {

// The guard connection dialog's window "Warden Config": the heading of the connection mode, the
// connections grid (PC, address or guard-file path, Skip, Browse), OK (Enter) and Cancel
// (Escape); F1 is help. Bound to the controls of its logic (frmOV_WardenConfigForm).
class frmOV_WardenConfig : public QDialog, public IFormView
{
    Q_OBJECT

public:
    explicit frmOV_WardenConfig(frmOV_WardenConfigForm &form, QWidget *parent = nullptr);
    ~frmOV_WardenConfig() override;

    void ShowModal() override;
    void Hide() override;
    void Unload() override;

    // The dialog the console's ShowWardenConfig opens: the logic with this window.
    static std::unique_ptr<IWardenConfigDialog> create(clsOV_Main &objMain);

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    frmOV_WardenConfigForm &m_form;
};

} // namespace config
} // namespace ovpro
