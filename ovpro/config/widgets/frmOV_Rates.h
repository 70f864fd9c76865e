#pragma once

#include "ovpro/config/IConfigDialogs.h"
#include "ovpro/config/frmOV_RatesForm.h"
#include "ovpro/config/widgets/FormWidgets.h"

#include <memory>

namespace ovpro::config {

// The rate-plan editor's window: the minimum charge, the model options, the rate matrix with
// its row buttons, Apply (Enter), Cancel (Escape), Help (F1) and Test, and below them the two
// try-out panels and the calculation trace, shown or hidden with Test. Bound to the controls of
// its logic (frmOV_RatesForm).
class frmOV_Rates : public FormDialog
{
    Q_OBJECT

public:
    explicit frmOV_Rates(frmOV_RatesForm &form, QWidget *parent = nullptr);
    ~frmOV_Rates() override;

    void ShowModal() override;

    // The editor the options dialog opens: the logic with this window.
    static std::unique_ptr<IRatesDialog> create();

private:
    QWidget *mTestArea();

    frmOV_RatesForm &m_form;
};

} // namespace ovpro::config
