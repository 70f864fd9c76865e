#pragma once

#include "ovpro/config/frmOV_SettingsTestForm.h"

#include <QDialog>

#include <memory>

namespace ovan14 {
class ctlOvan14;
}
namespace ovan21 {
class ucB4Screen;
}

namespace ovpro {

class clsOV_Main;

namespace config {

// The configuration test bench's window "Configuration Test": the note that the guard is left
// out, the switch, the real post-paid and pre-paid station panels at one place, the box of the
// daily log's lines and the frame with the box of its copy, and Exit. The panels raise their
// events to the logic (frmOV_SettingsTestForm); they have their own charge library, so what
// they are given never reaches the console's panels.
class frmOV_SettingsTest : public QDialog, public ISettingsTestView
{
    Q_OBJECT

public:
    explicit frmOV_SettingsTest(frmOV_SettingsTestForm &form, QWidget *parent = nullptr);
    ~frmOV_SettingsTest() override;

    void ShowModal() override;
    void Hide() override;
    void Unload() override;
    void setPostPaidPanel(const BenchPanelSettings &settings) override;
    void setPrePaidPanel(const BenchPanelSettings &settings) override;
    QString PostPaidLogString() const override;
    QString PrePaidLogString() const override;

    ovan14::ctlOvan14 *postPaidPanel() const { return m_ovaScreen; }
    ovan21::ucB4Screen *prePaidPanel() const { return m_ovaB4Screen; }

    // The bench "Test Configuration..." opens over the console's root object.
    static std::unique_ptr<ISettingsTest> create(clsOV_Main &objMain);

    void reject() override;

private:
    frmOV_SettingsTestForm &m_form;
    ovan14::ctlOvan14 *m_ovaScreen = nullptr;
    ovan21::ucB4Screen *m_ovaB4Screen = nullptr;
};

} // namespace config
} // namespace ovpro
