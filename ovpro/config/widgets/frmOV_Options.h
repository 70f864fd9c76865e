#pragma once

#include "ovpro/config/IConfigDialogs.h"
#include "ovpro/config/frmOV_OptionsForm.h"
#include "ovpro/config/widgets/FormWidgets.h"

#include <memory>

class QTabWidget;
class QWidget;

namespace ovpro::config {

// The options dialog's window "OV Configuration": six tabs of widgets bound to the controls of
// its logic (frmOV_OptionsForm), the Apply button of each tab, the progress bar, and Test
// Configuration, Help, OK and Cancel. Escape is Cancel; F1 is Help.
class frmOV_Options : public FormDialog
{
    Q_OBJECT

public:
    explicit frmOV_Options(frmOV_OptionsForm &form, QWidget *parent = nullptr);
    ~frmOV_Options() override;

    QTabWidget *tabs() const { return m_tabs; }

    // The options dialog the console opens: the logic with this window.
    static std::unique_ptr<IOptionsDialog> create(OptionsHost host);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *mGeneralPage();
    QWidget *mBillingPage();
    QWidget *mWardenPage();
    QWidget *mLogonsPage();
    QWidget *mAdvancedPage();
    QWidget *mOtherPage();
    void mFitPages();

    frmOV_OptionsForm &m_form;
    QTabWidget *m_tabs = nullptr;
    bool m_fitted = false;
};

} // namespace ovpro::config
