#pragma once

#include "ovpro/core/modOV_Login.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ovpro {

// The staff sign-on and sign-off dialog. Everything it decides is in frmOV_LoginForm; the
// window shows the mode's controls and hands OK and Cancel to it. Esc and the close box count
// as Cancel, so a forced sign-on cannot be closed away.
class frmOV_Login : public QDialog
{
    Q_OBJECT

public:
    explicit frmOV_Login(frmOV_LoginForm &form, QWidget *parent = nullptr);

    void reject() override;

private:
    void cmdOK_Click();

    frmOV_LoginForm &m_form;
    QLabel *lblUserName = nullptr;
    QLineEdit *txtUserName = nullptr;
    QComboBox *cboSignOff = nullptr;
    QLabel *lblPassword = nullptr;
    QLineEdit *txtPassword = nullptr;
    QLabel *imgSignOn = nullptr;
    QLabel *imgSignOff = nullptr;
    QLabel *lblSignOnNote = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
};

// The view the console hands to modOV_Login: a modal frmOV_Login with no owner.
class SignOnOffDialogView : public ISignOnOffView
{
public:
    void ShowModal(frmOV_LoginForm &form) override;
};

} // namespace ovpro
