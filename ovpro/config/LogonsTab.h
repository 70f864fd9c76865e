#pragma once

#include "ovlogon/clsLogonAccount.h"
#include "ovlogon/clsProgramOption.h"
#include "ovpro/config/FormControls.h"
#include "platform/vbrt/Collection.h"

#include <QString>

#include <cstdint>

namespace ovpro::config {

class frmOV_OptionsForm;

using ProgramOptions = vbrt::CollectionPtr<ovlogon::clsProgramOption>;

// "4. Logons ": the staff accounts of the suite, their passwords, the programs each may open
// and the options inside each program, on the console's own account objects (edited in place);
// and the setting that forces staff to sign on and off. Every apply writes all accounts in one
// transaction of the staff service.
//
// The password box never shows a stored password: an account that has one shows a fixed
// stand-in text until the box is edited. Left unedited the stored password stays; emptied, the
// account loses its password; anything typed becomes the new one (kept only as its hash).
class LogonsTab
{
public:
    static constexpr int ColName = 0;
    static constexpr int ColAccess = 1;

    explicit LogonsTab(frmOV_OptionsForm &form);

    void mSetLogonAccounts();
    void mApplyLogonAccounts();

    bool ForceSignOnOff() const { return m_forceSignOnOff; }

    // The text the box shows for an account that has a password.
    static QString storedPasswordStandIn();

    FormControl fraProgramLogons { QStringLiteral("fraProgramLogons") };
    ComboBox cboLogonAccount { QStringLiteral("cboLogonAccount") };
    TextBox txtPassword { QStringLiteral("txtPassword") };
    GridControl fgPrograms { QStringLiteral("fgPrograms") };
    GridControl fgOptions { QStringLiteral("fgOptions") };
    Label lblLogonTips { QStringLiteral("lblLogonTips") };
    FormControl Frame3 { QStringLiteral("Frame3") };
    CheckBox chkForceSignOn { QStringLiteral("chkForceSignOn") };

    void cboLogonAccount_Click();
    void txtPassword_Change();
    void txtPassword_KeyPress(int16_t &KeyAscii);
    void txtPassword_LostFocus();
    void chkForceSignOn_Click();
    void fgPrograms_BeforeEdit(int Row, int Col, bool &Cancel);
    void fgPrograms_AfterEdit(int Row, int Col);
    void fgPrograms_CellChanged(int Row, int Col);
    void fgPrograms_EnterCell();
    void fgOptions_BeforeEdit(int Row, int Col, bool &Cancel);
    void fgOptions_AfterEdit(int Row, int Col);

    // The account chosen in the list (0 when none).
    int16_t mlGetSelectedAccountID() const;
    bool mbAdminHasPassword() const;

private:
    ovlogon::LogonAccountPtr mChosenAccount() const;
    void mLoadProgramsGrid();
    void mLoadOptionsGrid(const ProgramOptions &options);
    void mShowPassword(int accountID);
    void mShowLogonTips();
    void mValidateGrids();
    void mColourOptionsGrid();
    // True when the chosen account is to have no password: none stored and none typed, or the
    // box emptied.
    bool mbPasswordEmpty() const;
    ProgramOptions mRowOptions(int row) const;
    void mShowError(const vbrt::VbError &error) const;

    frmOV_OptionsForm &m_form;
    bool m_forceSignOnOff = false;
    // The box holds what the operator typed (not what the dialog put there).
    bool m_passwordEdited = false;
    bool m_fillingPassword = false;
    // Set while the list goes back to Admin, so that choice runs no rule of its own.
    bool m_reselecting = false;
};

} // namespace ovpro::config
