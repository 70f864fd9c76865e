#pragma once

#include "ovlogon/ILogonDialog.h"
#include "ovlogon/clsLogonAccount.h"
#include "platform/vbrt/Collection.h"

#include <QDialog>
#include <QString>

#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ovlogon {

// The modal dialog with which a member of staff logs on to one program. Logon mode: pick an
// account, type its password. Change-password mode, while the administrator has no password:
// type a new one twice; it becomes account 1's password and account 1 is logged on.
class frmOV_ProgramLogin : public QDialog, public ILogonDialog
{
    Q_OBJECT

public:
    explicit frmOV_ProgramLogin(QWidget *parent = nullptr);
    ~frmOV_ProgramLogin() override;

    int LogedOnID() const override { return m_LogedOnID; }
    bool Valid() const override { return m_Valid; }

    bool Initialise(vbrt::CollectionPtr<clsLogonAccount> colLogonAccounts, int16_t intProgramID) override;
    void ShowModal() override;

private slots:
    void cmdOK_Click();
    void cmdCancel_Click();
    void txtPassword_Change();
    void txtPassword1_Change();

private:
    bool mbSet_GUI();
    bool mbCheckPassword(QString &message);
    int16_t mGetSelectedAccount();
    void mAccept();
    void mRefuse(const QString &message);
    void mEnableOK(const QLineEdit *changed);
    void mFitSize();

    QLabel *lblLogonAccount = nullptr;
    QLineEdit *txtPassword1 = nullptr;
    QComboBox *cboLogonAccount = nullptr;
    QLabel *lblPassword = nullptr;
    QLineEdit *txtPassword = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    QLabel *imgLogon = nullptr;

    vbrt::CollectionPtr<clsLogonAccount> m_colLogonAccounts;
    int16_t m_intProgramID = 0;
    bool m_bChangePassword = false;
    bool m_Valid = false;
    int m_LogedOnID = 0;
};

// Makes DoLogon show this dialog. Programs call it once their QApplication exists.
void installProgramLogin();

} // namespace ovlogon
